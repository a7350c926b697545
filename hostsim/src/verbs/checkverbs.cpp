// The language itself: help, quit, prompt answers, the module's log and the checks a scenario
// makes on what the verb before printed.
#include "hostsim/importreport.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "verbhelpers.h"

namespace hostsim {

namespace {

using namespace verbs;

// Handlers for the scenario language's own verbs, and the function that enters them in the verb
// table. Each handler reads its arguments from the call, writes what it prints into the call and
// returns a VerbResult that says whether it went well. The checks print nothing themselves: they
// search the session's last output and answer with a held or failed expectation. Handlers index
// their arguments without testing the count, so they depend on the minimum counts given at
// registration.
VerbResult help(VerbCall& call) {
  if (!call.args.empty()) {
    const Verb* verb = call.table.find(call.args[0]);
    if (!verb) return VerbResult::badArguments("no verb \"" + call.args[0] + "\"");
    call.print("usage: " + verb->usage);
    call.print("  " + verb->help);
    return VerbResult::ok();
  }
  constexpr std::size_t kColumn = 38;
  for (const Verb& verb : call.table.verbs()) {
    // A long usage gets a line of its own.
    std::string usage = "  " + verb.usage;
    // Pads short usages so that every help text starts after 41 characters: "  quit" is 6 long and
    // gets 35 spaces. At 39 characters two spaces remain; from 40 on, the help moves to the next
    // line, indented by the same 41.
    usage += usage.size() < kColumn + 2 ? std::string(kColumn + 3 - usage.size(), ' ')
                                        : "\n" + std::string(kColumn + 3, ' ');
    call.print(usage + verb.help);
  }
  return VerbResult::ok();
}

VerbResult answer(VerbCall& call) {
  std::optional<long long> n = parseNumber(call.args[0], 4, true);
  if (!n) return VerbResult::badArguments("\"" + call.args[0] + "\" is not a number");
  call.session.host().runtime().prompts().scriptAnswer(static_cast<int>(*n));
  call.print("the next prompt is answered " + call.args[0]);
  return VerbResult::ok();
}

VerbResult prompts(VerbCall& call) {
  const auto& shown = call.session.host().runtime().prompts().shown();
  if (shown.empty()) call.print("no prompts");
  // Nothing is cleared here, so running the verb again lists the same prompts once more.
  for (const auto& prompt : shown) call.out += describePrompt(prompt);
  return VerbResult::ok();
}

// Levels by number (1-5) or name.
std::optional<long> logLevel(const std::string& text) {
  // Level 1 has no name here and can only be given as a number; "warning" and "3" both give 3.
  static const std::pair<const char*, long> kLevels[] = {{"error", 2}, {"warning", 3}, {"info", 4}, {"detail", 5}};
  for (const auto& [name, level] : kLevels) {
    if (text == name) return level;
  }
  std::optional<long long> n = parseNumber(text, 1);
  if (!n || *n < 1 || *n > 5) return std::nullopt;
  return static_cast<long>(*n);
}

VerbResult log(VerbCall& call) {
  // 0 lies outside the 1 to 5 that logLevel returns, so it stands for "no level given".
  long level = 0;
  if (!call.args.empty()) {
    std::optional<long> l = logLevel(call.args[0]);
    if (!l) return VerbResult::badArguments("\"" + call.args[0] + "\" is not a level (error, warning, info, detail)");
    level = *l;
  }
  std::string text = call.session.takeLog(level);
  call.out += text.empty() ? "no new log records\n" : text;
  return VerbResult::ok();
}

VerbResult expect(VerbCall& call, bool present) {
  bool found = call.session.lastOutput().find(call.args[0]) != std::string::npos;
  // One test serves both verbs: expect passes true, expect-not false. An empty TEXT is found in
  // any output, so expect holds for it and expect-not fails.
  if (found == present) return VerbResult::expectHeld();
  return VerbResult::expectFailed(std::string(present ? "expected" : "did not expect") + " \"" + call.args[0] +
                                  "\" in the output of the verb before");
}

// Each text on a line after the line of the text before it.
VerbResult expectOrder(VerbCall& call) {
  const std::string& out = call.session.lastOutput();
  std::size_t from = 0;
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    const std::string& text = call.args[i];
    std::size_t at = out.find(text, from);
    if (at == std::string::npos) {
      // The first text is searched from the start, so a miss means it is absent. For later texts a
      // second search over the whole output tells "absent" from "printed too early".
      if (i == 0 || out.find(text) == std::string::npos)
        return VerbResult::expectFailed("expected \"" + text + "\" in the output of the verb before");
      return VerbResult::expectFailed("expected \"" + text + "\" on a line after \"" + call.args[i - 1] +
                                      "\" in the output of the verb before");
    }
    std::size_t end = out.find('\n', at + text.size());
    // Moves past the whole line on which the match ends. With the output "a b\nb\n" and the texts
    // a and b, from becomes 4 and the second b counts; with "a b\n" alone the check fails.
    from = end == std::string::npos ? out.size() : end + 1;
  }
  return VerbResult::expectHeld();
}

}  // namespace

void registerCheckVerbs(VerbTable& table) {
  table.add({"help", "help [VERB]", "list every verb, or show one verb's usage", 0, 1, help});
  table.add({"quit", "quit", "leave (the end of input leaves too)", 0, 0, [](VerbCall& c) {
               c.quit = true;
               return VerbResult::ok();
             }});
  table.add(
      {"answer", "answer N", "answer the next prompt with N (unanswered prompts take their default, 0)", 1, 1, answer});
  table.add({"prompts", "prompts", "print every prompt shown so far", 0, 0, prompts});
  table.add({"log", "log [LEVEL]", "print the module's log records since the last log (error, warning, info, detail)",
             0, 1, log});
  table.add({"expect", "expect TEXT", "check that the verb before printed TEXT", 1, 1,
             [](VerbCall& c) { return expect(c, true); }});
  table.add({"expect-not", "expect-not TEXT", "check that the verb before did not print TEXT", 1, 1,
             [](VerbCall& c) { return expect(c, false); }});
  // At least two texts, since one alone has no order to check.
  table.add({"expect-order", "expect-order TEXT TEXT...",
             "check that the verb before printed the texts in that order, each on a line after the one before", 2,
             Verb::kAnyCount, expectOrder});
}

}  // namespace hostsim
