// Debugger output: written to stderr, or captured for tests.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);

namespace win32 {
void setDebugOutputCapture(bool capture);
std::vector<std::wstring> capturedDebugOutput();
void clearCapturedDebugOutput();
}  // namespace win32
