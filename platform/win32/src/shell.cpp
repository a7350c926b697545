/*
 * Records ShellExecuteW calls in a list instead of launching anything, and hands out copies of
 * that list until it is cleared. One mutex guards the list.
 */
#include "win32/shell.h"

#include <cstdint>
#include <mutex>

namespace {
struct ShellRecords {
  std::mutex mutex;
  std::vector<win32::ShellExecuteRecord> records;
};
ShellRecords& shell() {
  static ShellRecords s;
  return s;
}
}  // namespace

HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT showCommand) {
  win32::ShellExecuteRecord record;
  record.owner = owner;
  record.operation = operation ? operation : L"";
  record.file = file ? file : L"";
  // The flag keeps null apart from empty: both leave an empty string in the record, but only a
  // non-null pointer sets it. The directory works alike.
  record.hasParameters = parameters != nullptr;
  if (parameters) record.parameters = parameters;
  record.hasDirectory = directory != nullptr;
  if (directory) record.directory = directory;
  record.showCommand = showCommand;
  auto& s = shell();
  std::lock_guard lock(s.mutex);
  s.records.push_back(std::move(record));
  // ShellExecute reports success by a value above 32, so callers take the launch as done.
  return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(42));
}

namespace win32 {

std::vector<ShellExecuteRecord> shellExecuteRecords() {
  std::lock_guard lock(shell().mutex);
  return shell().records;
}

void clearShellExecuteRecords() {
  std::lock_guard lock(shell().mutex);
  shell().records.clear();
}

}  // namespace win32
