/*
 * Holds commands by name and runs them at once or from the UI loop. Both ways end in run, which
 * looks the name up, records the attempt and then executes the command, so the run list also shows
 * names that were unknown or disabled. Exceptions from a command stop here and go to the debugger
 * output.
 */
#include "plexa/commandmanager.h"

#include <algorithm>
#include <exception>

#include "win32/debug.h"
#include "win32/uiloop.h"

namespace plexa {

CommandManager& CommandManager::instance() {
  static CommandManager manager;
  return manager;
}

// Dropping the holder of the same name first keeps names unique; the new command goes to the end
// of the list.
void CommandManager::addCommand(std::shared_ptr<Command> command) {
  if (!command) return;
  removeCommandByName(command->getName());
  m_commands.push_back(std::move(command));
}

bool CommandManager::removeCommandByName(const std::string& name) {
  auto it = std::find_if(m_commands.begin(), m_commands.end(), [&](const auto& c) { return c->getName() == name; });
  if (it == m_commands.end()) return false;
  m_commands.erase(it);
  return true;
}

bool CommandManager::hasCommand(const std::string& name) const {
  return std::any_of(m_commands.begin(), m_commands.end(), [&](const auto& c) { return c->getName() == name; });
}

std::vector<std::string> CommandManager::commandNames() const {
  std::vector<std::string> names;
  for (const auto& c : m_commands) names.push_back(c->getName());
  return names;
}

bool CommandManager::runCommandByName(const std::string& name, std::shared_ptr<QuilloSelectionContextStruct> context) {
  return run(name, std::move(context), false);
}

// Only the name is captured, so the lookup happens when the loop gets to it: a command removed or
// disabled in the meantime is recorded as not found.
void CommandManager::runCommandByNameAsync(const std::string& name,
                                           std::shared_ptr<QuilloSelectionContextStruct> context) {
  // The manager is process-wide and outlives every posted run.
  win32::UiLoop::instance().post(
      [this, name, context = std::move(context)]() mutable { run(name, std::move(context), true); });
}

bool CommandManager::run(const std::string& name, std::shared_ptr<QuilloSelectionContextStruct> context, bool async) {
  std::shared_ptr<Command> command;
  for (const auto& c : m_commands) {
    if (c->getName() == name) command = c;  // kept alive even if it removes itself while running
  }
  bool found = command && command->isEnabled();
  // Recorded before execution, so runs that a command starts itself come after it in the list.
  m_runs.push_back({name, async, found, context});
  if (!found) return false;
  try {
    command->execute(std::move(context));
  } catch (const std::exception& e) {
    std::string what = e.what();
    OutputDebugStringW(
        (L"command failed: " + std::wstring(name.begin(), name.end()) + L": " + std::wstring(what.begin(), what.end()))
            .c_str());
  } catch (...) {
    OutputDebugStringW((L"command failed: " + std::wstring(name.begin(), name.end())).c_str());
  }
  // True means the command was found and enabled; one that threw counts too.
  return true;
}

void CommandManager::reset() {
  m_commands.clear();
  m_runs.clear();
}

}  // namespace plexa
