#include "win32/uithread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

namespace win32 {

namespace {

std::atomic<std::thread::id>& uiThread() {
  static std::atomic<std::thread::id> id{std::this_thread::get_id()};
  return id;
}
// Taken at load time, so that the first caller of uiThread() does not decide the UI thread.
[[maybe_unused]] const bool g_uiThreadSet = (uiThread().load(), true);

std::mutex& handlerMutex() {
  static std::mutex m;
  return m;
}

UiThreadViolationHandler& handler() {
  static UiThreadViolationHandler h;
  return h;
}

void defaultViolation(const char* file, int line, const char* function) {
  std::string text = std::string("UI-only call off the UI thread: ") + (function ? function : "?") + " at " +
                     (file ? file : "?") + ":" + std::to_string(line) + "\n";
  // Straight to stderr: the debugger output may be captured, and this ends the program.
  std::fputs(text.c_str(), stderr);
  std::abort();
}

}  // namespace

void setUiThread(std::thread::id id) { uiThread().store(id); }

bool isUiThread() { return uiThread().load() == std::this_thread::get_id(); }

UiThreadViolationHandler setUiThreadViolationHandler(UiThreadViolationHandler h) {
  std::lock_guard<std::mutex> lock(handlerMutex());
  return std::exchange(handler(), std::move(h));
}

void checkUiThread(const char* file, int line, const char* function) {
  if (isUiThread()) return;
  UiThreadViolationHandler h;
  {
    std::lock_guard<std::mutex> lock(handlerMutex());
    h = handler();
  }
  if (h) {
    h(file, line, function);
  } else {
    defaultViolation(file, line, function);
  }
}

}  // namespace win32
