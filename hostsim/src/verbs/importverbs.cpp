// The contact import, through the module's exported C interface.
#include "hostsim/importreport.h"
#include "hostsim/programfiles.h"
#include "hostsim/shell/importrun.h"
#include "hostsim/shell/verbtable.h"
#include "ondra/sim/simservices.h"

namespace hostsim {

ImportOutcome importContacts(ScenarioSession& session, const std::string& path, std::string& out) {
  std::string file = findProgramFile(path, "import");
  out += "import " + path + "\n";
  auto contacts = session.framework().contactService();
  // Taken before the import starts, as the final description needs it to tell added members from
  // old ones.
  RosterEntries before = rosterEntries(*contacts);
  PromptService& prompts = session.host().runtime().prompts();
  // Earlier prompts stay in the list, so the outcome is judged only from those after this count.
  const std::size_t shownBefore = prompts.shown().size();
  // Without the interface nothing was started, so there is nothing to settle and no roster to
  // describe.
  if (!startImport(session.plugin().loader(), file, contacts)) {
    out += "the module has no import interface\n";
    return ImportOutcome::NoInterface;
  }
  session.settle();
  out += session.takeEvents();
  ImportOutcome outcome = importOutcome(prompts, shownBefore);
  if (outcome == ImportOutcome::NoPrompt) out += "no result prompt (the import is still waiting for its groups)\n";
  if (outcome == ImportOutcome::ErrorPrompt) out += "the import failed: the module showed an error prompt\n";
  // Printed for a failed or still waiting import too, so the output shows what reached the roster
  // in that case.
  out += describeRoster(*contacts, &before);
  return outcome;
}

namespace {

VerbResult importVerb(VerbCall& call) {
  // An import without a result prompt also counts as a success of the verb; only its printed text
  // tells the difference.
  ImportOutcome outcome = importContacts(call.session, call.args[0], call.out);
  // An error prompt is what the user sees, not a fault of the scenario.
  if (outcome == ImportOutcome::NoInterface) return VerbResult::failed("the module has no import interface");
  return VerbResult::ok();
}

}  // namespace

void registerImportVerbs(VerbTable& table) {
  table.add({"import", "import FILE",
             "import a contacts file (CSV, vCard, XML) through the module; the roster marks added members with +", 1, 1,
             importVerb});
}

}  // namespace hostsim
