// The scenario language's verbs: each has a name, a usage line, one line of help and a handler.
// Every subsystem registers its own verbs from a file of its own (hostsim/src/verbs/), so a new
// verb never touches the runner.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hostsim {

class ScenarioSession;

// What a handler answers: done, bad arguments (the runner adds the verb's usage), or a failure
// of the action itself.
struct VerbResult {
  // ExpectHeld, ExpectFailed: a check held, or did not (the run goes on and ends with status 1).
  enum class Status { Ok, BadArguments, Failed, ExpectHeld, ExpectFailed };
  Status status = Status::Ok;
  std::string message;

  static VerbResult ok() { return {}; }
  static VerbResult badArguments(std::string why) { return {Status::BadArguments, std::move(why)}; }
  static VerbResult failed(std::string why) { return {Status::Failed, std::move(why)}; }
  static VerbResult expectHeld() { return {Status::ExpectHeld, {}}; }
  static VerbResult expectFailed(std::string why) { return {Status::ExpectFailed, std::move(why)}; }
};

class VerbTable;

// One call of a verb: its arguments (the verb's name left out) and where it prints.
struct VerbCall {
  ScenarioSession& session;
  const VerbTable& table;
  const std::vector<std::string>& args;
  std::string& out;
  bool quit = false;  // set by a verb that ends the session

  void print(const std::string& line) { out += line + "\n"; }
};

struct Verb {
  std::string name;
  std::string usage;  // "show TAB"
  std::string help;   // one line
  std::size_t minArgs = 0;
  std::size_t maxArgs = 0;  // kAnyCount: no upper bound
  std::function<VerbResult(VerbCall&)> handler;

  static constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);
};

class VerbTable {
 public:
  // A later registration of the same name replaces the earlier one.
  void add(Verb verb);
  const Verb* find(const std::string& name) const;
  // In registration order.
  const std::vector<Verb>& verbs() const { return m_verbs; }

  // Every verb hostsim offers.
  static const VerbTable& standard();

 private:
  std::vector<Verb> m_verbs;
};

// One function per subsystem file; standard() calls them in this order.
void registerSessionVerbs(VerbTable& table);
void registerRosterVerbs(VerbTable& table);
void registerWindowVerbs(VerbTable& table);
void registerListVerbs(VerbTable& table);
void registerImportVerbs(VerbTable& table);
void registerFaultVerbs(VerbTable& table);
void registerMenuVerbs(VerbTable& table);
void registerCheckVerbs(VerbTable& table);
void registerListActionVerbs(VerbTable& table);
void registerMigrationVerbs(VerbTable& table);
void registerHoverVerbs(VerbTable& table);
void registerToolbarVerbs(VerbTable& table);
void registerDetailsVerbs(VerbTable& table);
void registerHostChangeVerbs(VerbTable& table);
void registerSearchVerbs(VerbTable& table);
void registerProfileVerbs(VerbTable& table);
void registerOverlayVerbs(VerbTable& table);
void registerPickingVerbs(VerbTable& table);
// The hover card and the colleague profile (cardverbs.cpp): after the list's and the window verbs
// it extends.
void registerCardVerbs(VerbTable& table);
void registerHubSearchVerbs(VerbTable& table);
// The host's conversation window and the framework's answer batches: after the search verbs'
// `framework`, which it extends.
void registerConversationVerbs(VerbTable& table);

}  // namespace hostsim
