// What the contact service reports on its own: an error event with its code and text, and the
// contact migration's availability and progress.
#include <string>

#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "ondra/sim/simcontactservice.h"
#include "quilloutils/stringutils.h"
#include "verbhelpers.h"

namespace hostsim {

namespace {

using namespace verbs;

// Passed with every error event as the id of the service that reports it.
constexpr int kContactServiceId = 1100;

// The rest of the line is the service's text, words joined by single spaces.
std::string restOf(const std::vector<std::string>& args, std::size_t first) {
  std::string text;
  // For the words 5, no, route and first = 1 this gives "no route". When first is past the last
  // word, the result is empty.
  for (std::size_t i = first; i < args.size(); ++i) text += (i == first ? "" : " ") + args[i];
  return text;
}

VerbResult error(VerbCall& call) {
  // The code is parsed before anything is raised, so a bad one sends no event.
  std::optional<long long> code = parseNumber(call.args[0], 9, true);
  if (!code) return VerbResult::badArguments("\"" + call.args[0] + "\" is not an error code");
  const std::string text = restOf(call.args, 1);
  call.session.framework().raiseServiceEvent(static_cast<int>(*code), kContactServiceId,
                                             quilloutils::toWideString(text));
  call.print("the contact service reports error " + call.args[0] + (text.empty() ? "" : ": " + text));
  return VerbResult::ok();
}

// Wrong words give badArguments, while a well-formed line that the contact service turns down
// gives failed.
VerbResult migration(VerbCall& call) {
  auto& contacts = *call.session.framework().contactService();
  if (call.args[0] == "available" && call.args.size() == 1) {
    if (!contacts.reportMigrationAvailable()) return VerbResult::failed("no migration check was asked");
    call.print("the contact service offers the migration");
    return VerbResult::ok();
  }
  if (call.args[0] == "status" && call.args.size() == 3) {
    std::optional<long long> status = parseNumber(call.args[1], 9, true);
    std::optional<long long> progress = parseNumber(call.args[2], 9);
    // Both numbers must parse before either is reported, so the service does not get half an
    // update.
    if (!status || !progress) return VerbResult::badArguments("status and progress are numbers");
    if (!contacts.reportMigrationStatus(static_cast<int>(*status), static_cast<int>(*progress))) {
      return VerbResult::failed("no migration check was asked");
    }
    call.print("the migration reports status " + call.args[1] + " at " + call.args[2] + "%");
    return VerbResult::ok();
  }
  // Also reached by a known word with the wrong number of values, such as "migration status 5",
  // which the table's limit of one to three words lets through.
  return VerbResult::badArguments("migration available | migration status S P");
}

}  // namespace

// The error verb takes any number of words because its text is not quoted: in "error 5 no route"
// each word is an argument of its own, and restOf joins them again.
void registerMigrationVerbs(VerbTable& table) {
  table.add({"error", "error CODE [TEXT]", "the contact service reports an error event with that code and text", 1,
             Verb::kAnyCount, error});
  table.add({"migration", "migration available|status S P",
             "the contact service offers the contact migration, or reports its status and progress", 1, 3, migration});
}

}  // namespace hostsim
