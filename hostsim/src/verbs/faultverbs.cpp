// Failures of the framework, injected through the sim, so a scenario shows what the user sees
// when a service fails.
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "verbhelpers.h"

namespace hostsim {

namespace {

using namespace verbs;

// The framework's services by their type name; the namespace may be left out.
std::string serviceTypeName(const std::string& name) {
  return name.find("::") == std::string::npos ? "OndraUnified::" + name : name;
}

VerbResult fault(VerbCall& call) {
  ondrasim::SimFramework& framework = call.session.framework();
  const std::string& target = call.args[0];
  const std::string& what = call.args[1];
  if (what == "missing" && call.args.size() == 2) {
    framework.setServiceMissing(serviceTypeName(target));
    call.print(serviceTypeName(target) + " is missing");
  } else if (what == "after-signout" && call.args.size() == 2) {
    framework.setDeliverAnswersAfterSignOut(true);
    call.print("answers pending at sign-out are still delivered");
  } else if (what == "error" && call.args.size() == 3) {
    std::optional<long long> code = parseNumber(call.args[2], 9, true);
    if (!code) return VerbResult::badArguments("\"" + call.args[2] + "\" is not an error code");
    // An operation name fails that operation's next call; a service raises the error as its event.
    if (target.find("::") == std::string::npos && !target.empty() && std::islower(target[0])) {
      framework.injectError(target, {static_cast<int>(*code)});
      call.print("the next " + target + " fails with error " + call.args[2]);
    } else {
      framework.raiseServiceEvent(static_cast<int>(*code));
      call.print(serviceTypeName(target) + " reports error " + call.args[2]);
    }
  } else if (what == "slow" && call.args.size() == 3) {
    std::optional<long long> ms = parseNumber(call.args[2]);
    if (!ms) return VerbResult::badArguments("\"" + call.args[2] + "\" is not a number of milliseconds");
    framework.setAnswerDelay(static_cast<std::uint32_t>(*ms));
    call.print("the framework answers " + call.args[2] + " ms late");
  } else {
    return VerbResult::badArguments("no fault \"" + what + "\"");
  }
  return VerbResult::ok();
}

}  // namespace

void registerFaultVerbs(VerbTable& table) {
  table.add({"fault", "fault SERVICE|OPERATION missing|error CODE|slow MS|after-signout",
             "make a SERVICE missing, fail an OPERATION (addContacts...) or raise a SERVICE's error, slow every "
             "answer, or deliver answers after sign-out",
             2, 3, fault});
}

}  // namespace hostsim
