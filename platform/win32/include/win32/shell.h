// The shell: opening a document or URL with its registered program. Nothing is launched here;
// every call is recorded (tests read the records) and answers 42, a success value above 32.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT showCommand);

namespace win32 {

struct ShellExecuteRecord {
  HWND owner = nullptr;
  std::wstring operation;
  std::wstring file;
  // A null argument is recorded as absent.
  bool hasParameters = false;
  std::wstring parameters;
  bool hasDirectory = false;
  std::wstring directory;
  INT showCommand = 0;
};

std::vector<ShellExecuteRecord> shellExecuteRecords();
void clearShellExecuteRecords();

}  // namespace win32
