/*
 * Sends debug text either to stderr or, while capture is on, to a list that can be read back. The
 * narrow variant widens its text and goes through the wide one, so both obey the same switch, and
 * one mutex guards switch and list.
 */
#include "win32/debug.h"

#include <cstdio>
#include <cwchar>
#include <mutex>
#include <string>

namespace {
struct DebugOutput {
  std::mutex mutex;
  bool capture = false;
  std::vector<std::wstring> lines;
};
DebugOutput& output() {
  static DebugOutput o;
  return o;
}
}  // namespace

void OutputDebugStringW(LPCWSTR text) {
  if (!text) return;
  auto& o = output();
  std::lock_guard lock(o.mutex);
  if (o.capture) {
    o.lines.emplace_back(text);
  } else {
    // A debugger shows each string as a line of its own, whether or not it ends in one.
    const std::size_t length = std::wcslen(text);
    std::fprintf(stderr, length > 0 && text[length - 1] == L'\n' ? "%ls" : "%ls\n", text);
  }
}

void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  std::wstring wide;
  // The cast keeps bytes from 0x80 up from turning negative; each byte becomes the character of
  // the same value, with no code page applied.
  for (const char* p = text; *p; ++p) wide.push_back(static_cast<unsigned char>(*p));
  OutputDebugStringW(wide.c_str());
}

namespace win32 {
void setDebugOutputCapture(bool capture) {
  std::lock_guard lock(output().mutex);
  // Turning capture off keeps the lines gathered so far.
  output().capture = capture;
}
std::vector<std::wstring> capturedDebugOutput() {
  std::lock_guard lock(output().mutex);
  return output().lines;
}
void clearCapturedDebugOutput() {
  std::lock_guard lock(output().mutex);
  output().lines.clear();
}
}  // namespace win32
