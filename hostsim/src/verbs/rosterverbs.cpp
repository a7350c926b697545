// The directory, the roster and the configuration, changed through the framework sim as the
// server would change them.
#include "hostsim/importreport.h"
#include "hostsim/presencenames.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simservices.h"
#include "quilloutils/stringutils.h"
#include "verbhelpers.h"

namespace hostsim {

namespace {

using namespace verbs;

// Lists the accepted names in the message, so a mistyped state shows what could have been written.
VerbResult unknownState(const std::string& text) {
  return VerbResult::badArguments("\"" + text + "\" is not a presence (" + presenceStateNames() + " or a number)");
}

// Null for an unknown address; unlike addPerson it creates nobody, so callers must test the
// result.
std::shared_ptr<ondrasim::SimContact> personOf(ScenarioSession& s, const std::string& address) {
  return s.framework().contactService()->person(address);
}

// The service returns a group by its general interface, and toSim turns it into the sim's type
// that applyAdd and applyRemove work on. Callers treat null as no such group.
std::shared_ptr<ondrasim::SimContactGroup> groupNamed(ScenarioSession& s, const std::string& name) {
  auto contacts = s.framework().contactService();
  return contacts->toSim(contacts->getContactGroupByName(name));
}

// Shared by presence and person. The text is quoted in the output and left out when empty, as in:
// ID is STATE "TEXT".
VerbResult setPresence(VerbCall& call, const std::shared_ptr<ondrasim::SimContact>& person, int state,
                       const std::string& text) {
  call.session.framework().presenceService()->setPresence(person, state, text);
  call.print(person->getId() + " is " + presenceStateName(state) + (text.empty() ? "" : " \"" + text + "\""));
  return VerbResult::ok();
}

// A state without a text clears the text the person showed before.
VerbResult presence(VerbCall& call) {
  auto person = personOf(call.session, call.args[0]);
  if (!person) return VerbResult::badArguments("nobody has the address " + call.args[0]);
  std::optional<int> state = presenceStateFromName(call.args[1]);
  if (!state) return unknownState(call.args[1]);
  const std::string text = call.args.size() > 2 ? call.args[2] : std::string();
  // Clears the old text before the state is set. The person verb also passes an empty text to
  // setPresence but does not take this step.
  if (text.empty()) person->simPresence()->setStatusText({});
  return setPresence(call, person, *state, text);
}

VerbResult person(VerbCall& call) {
  std::optional<int> state;
  // The state is parsed before addPerson, so a wrong one is refused without leaving a new or
  // renamed person behind.
  if (call.args.size() > 2 && !(state = presenceStateFromName(call.args[2]))) return unknownState(call.args[2]);
  auto contacts = call.session.framework().contactService();
  // Has to be asked before addPerson, after which the address would be found in either case.
  bool known = contacts->person(call.args[0]) != nullptr;
  auto person = contacts->addPerson(call.args[0]);
  person->setProperty(OndraUnified::ContactPropertyTypeEnum::DisplayName, call.args[1]);
  call.print(std::string(known ? "person " : "new person ") + person->getId() + " \"" + call.args[1] + "\"");
  // Without STATE the person's presence is not touched.
  return state ? setPresence(call, person, *state, {}) : VerbResult::ok();
}

// "ADDRESS to GROUP" / "ADDRESS from GROUP".
VerbResult changeMembership(VerbCall& call, const char* joiner, bool add) {
  // The middle word is checked so that "add X from G" is refused rather than carried out as an
  // add. All three words are verified before the group is changed.
  if (call.args[1] != joiner) return VerbResult::badArguments(std::string("expected \"") + joiner + "\"");
  auto person = personOf(call.session, call.args[0]);
  if (!person) return VerbResult::badArguments("nobody has the address " + call.args[0]);
  auto group = groupNamed(call.session, call.args[2]);
  if (!group) return VerbResult::badArguments("no group \"" + call.args[2] + "\"");
  auto contacts = call.session.framework().contactService();
  if (add) {
    contacts->applyAdd(group, {person});
  } else {
    contacts->applyRemove(group, person);
  }
  call.print(person->getId() + (add ? " added to " : " removed from ") + call.args[2]);
  return VerbResult::ok();
}

VerbResult newGroup(VerbCall& call) {
  // Refused as a failure, not as bad arguments: the command is well formed, but the roster already
  // has that name.
  if (groupNamed(call.session, call.args[0])) return VerbResult::failed("a group \"" + call.args[0] + "\" exists");
  call.session.framework().contactService()->createContactGroup(call.args[0]);
  // Settles first, then looks the group up again, because the answer to the request may not be
  // there when createContactGroup returns. A missing answer is still a success and is merely
  // worded differently.
  call.session.settle();
  // A slow framework answers later (advance).
  call.print(groupNamed(call.session, call.args[0]) ? "new group " + call.args[0]
                                                    : "new group " + call.args[0] + " asked for; no answer yet");
  return VerbResult::ok();
}

VerbResult renameGroup(VerbCall& call) {
  auto group = groupNamed(call.session, call.args[0]);
  if (!group) return VerbResult::badArguments("no group \"" + call.args[0] + "\"");
  call.session.framework().contactService()->applyRename(group, call.args[1]);
  // Both names come from the arguments, so the old one can still be printed after the rename.
  call.print("group " + call.args[0] + " is now " + call.args[1]);
  return VerbResult::ok();
}

VerbResult roster(VerbCall& call) {
  std::string text = describeRoster(*call.session.framework().contactService());
  // Appended to call.out directly and not through print, so the text for an empty roster brings
  // its own newline.
  call.out += text.empty() ? "the roster is empty\n" : text;
  return VerbResult::ok();
}

VerbResult config(VerbCall& call) {
  auto service = call.session.framework().configService();
  std::wstring key = quilloutils::toWideString(call.args[0]);
  // The number of words decides, not their content, so an empty VALUE is stored too and does not
  // turn the command into a query.
  if (call.args.size() > 1) service->setConfigValue(key, quilloutils::toWideString(call.args[1]));
  // Read back after setting, so the line shows what the service now holds rather than what was
  // typed. A null value and one that is not set are reported alike.
  auto value = service->getConfigValue(key);
  if (!value || !value->isSet()) {
    call.print(call.args[0] + " is not set");
  } else {
    call.print(call.args[0] + "=" + narrow(value->getValue()));
  }
  return VerbResult::ok();
}

}  // namespace

// The two numbers in an entry are the smallest and largest count of words the verb takes; the
// handlers index call.args without a check up to the smaller one.
void registerRosterVerbs(VerbTable& table) {
  table.add({"person", "person ADDRESS NAME [STATE]", "add a person to the directory, or rename one", 2, 3, person});
  table.add({"presence", "presence ADDRESS STATE [TEXT]",
             "change a person's presence (" + presenceStateNames() +
                 " or the framework's number); without TEXT the status text is cleared",
             2, 3, presence});
  // add and remove share changeMembership and differ in the expected middle word and the
  // direction.
  table.add({"add", "add ADDRESS to GROUP", "add a person to a roster group", 3, 3,
             [](VerbCall& c) { return changeMembership(c, "to", true); }});
  table.add({"remove", "remove ADDRESS from GROUP", "remove a person from a roster group", 3, 3,
             [](VerbCall& c) { return changeMembership(c, "from", false); }});
  table.add({"newgroup", "newgroup NAME", "create a roster group", 1, 1, newGroup});
  table.add({"renamegroup", "renamegroup GROUP NEW", "rename a roster group", 2, 2, renameGroup});
  table.add({"roster", "roster", "print the roster: each group and its members", 0, 0, roster});
  table.add({"config", "config KEY [VALUE]", "set a configuration value, or print it as KEY=VALUE", 1, 2, config});
}

}  // namespace hostsim
