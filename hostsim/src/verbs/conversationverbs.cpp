// The host's conversation window and the framework's conversation answers as a scenario sets
// them: the room the window shows, and answer pages that come in batches.
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "ondra/sim/simservices.h"
#include "verbhelpers.h"

namespace hostsim {

namespace {

using namespace verbs;

// Sets the simulated messaging service's state for a scenario: the current room, and how many
// batches an answer page is split into. The room has a verb of its own, while the batches extend
// the existing "framework" verb by wrapping its handler. That verb must therefore be in the table
// before registerConversationVerbs runs; otherwise the batches form is left out.
VerbResult conversationVerb(VerbCall& call) {
  auto& im = *call.session.framework().instantMessageService();
  const std::string& room = call.args[0];
  // Tested before the lookup, so "none" clears the room and is not searched for as a space.
  if (room == "none") {
    im.setCurrentRoom({});
    call.print("the conversation window shows no room");
    return VerbResult::ok();
  }
  // An unknown space is refused before anything is set, so the earlier room stays current.
  if (!im.getPersistentChatBookmark(room)) return VerbResult::badArguments("no space \"" + room + "\"");
  im.setCurrentRoom(room);
  call.print("the conversation window shows " + room);
  return VerbResult::ok();
}

// `framework batches N|off` beside the search verbs' own framework switches.
void wrapFramework(VerbTable& table) {
  const Verb* base = table.find("framework");
  if (!base) return;
  // A copy, so the name and the argument limits carry over from the verb being wrapped.
  Verb wrapped = *base;
  wrapped.usage += " | framework batches N|off";
  wrapped.help =
      "set the framework's system mode flag or mode text, or split every answer page of a space, message or file "
      "search into N batches (all but the last unfinished)";
  // The old handler is captured by value, so it does not depend on the table's entry once the
  // wrapper is added.
  wrapped.handler = [switches = base->handler](VerbCall& call) {
    if (call.args[0] != "batches") return switches(call);
    // 0 means no splitting and is reached only through "off"; a typed 0 is refused below.
    int batches = 0;
    if (call.args[1] != "off") {
      std::optional<long long> count = parseNumber(call.args[1], 3);
      if (!count || *count < 1) return VerbResult::badArguments("\"" + call.args[1] + "\" is not a batch count");
      batches = static_cast<int>(*count);
    }
    call.session.framework().instantMessageService()->setAnswerBatches(batches);
    call.print("framework batches set");
    return VerbResult::ok();
  };
  table.add(std::move(wrapped));
}

}  // namespace

void registerConversationVerbs(VerbTable& table) {
  table.add({"conversation", "conversation ROOM|none",
             "set the space the host's conversation window shows (its current conversation), or none", 1, 1,
             conversationVerb});
  wrapFramework(table);
}

}  // namespace hostsim
