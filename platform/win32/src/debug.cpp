#include "win32/debug.h"

#include <cstdio>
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
    std::fprintf(stderr, "%ls", text);
  }
}

void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  std::wstring wide;
  for (const char* p = text; *p; ++p) wide.push_back(static_cast<unsigned char>(*p));
  OutputDebugStringW(wide.c_str());
}

namespace win32 {
void setDebugOutputCapture(bool capture) {
  std::lock_guard lock(output().mutex);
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
