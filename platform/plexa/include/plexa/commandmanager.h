// The process-wide host command manager. Commands are added by object and found, run and removed
// by name; adding a name that exists replaces the earlier command. Runs happen on the UI thread:
// runCommandByName at once, runCommandByNameAsync on a later turn of the loop, looking the name
// up only then (a command removed meanwhile does not run). Every run is recorded, found or not,
// so that tests and the simulated host can see which host commands a plug-in asked for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plexa/command.h"

namespace plexa {

struct CommandRun {
  std::string name;
  bool async = false;
  bool found = false;  // a command of that name existed and was enabled when the run came due
  std::shared_ptr<QuilloSelectionContextStruct> context;
};

class CommandManager {
 public:
  static CommandManager& instance();

  void addCommand(std::shared_ptr<Command> command);
  bool removeCommandByName(const std::string& name);
  bool hasCommand(const std::string& name) const;
  std::vector<std::string> commandNames() const;

  // Answers whether a command ran.
  bool runCommandByName(const std::string& name, std::shared_ptr<QuilloSelectionContextStruct> context);
  void runCommandByNameAsync(const std::string& name, std::shared_ptr<QuilloSelectionContextStruct> context);

  const std::vector<CommandRun>& runs() const { return m_runs; }
  void clearRuns() { m_runs.clear(); }
  // Drops every command and record (between tests).
  void reset();

 private:
  CommandManager() = default;
  bool run(const std::string& name, std::shared_ptr<QuilloSelectionContextStruct> context, bool async);

  std::vector<std::shared_ptr<Command>> m_commands;
  std::vector<CommandRun> m_runs;
};

}  // namespace plexa
