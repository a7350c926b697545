// The UI thread and a debug check that UI-only calls run on it.
//
// The UI thread is the thread that loaded this library (the program's main thread) until a host
// program names another with setUiThread. WIN32_DCHECK_UI_THREAD() checks in debug builds only;
// a call off the UI thread goes to the violation handler, which by default writes to the debugger
// output and aborts. Tests may install a handler of their own.
#pragma once

#include <functional>
#include <thread>

namespace win32 {

void setUiThread(std::thread::id id = std::this_thread::get_id());
bool isUiThread();

using UiThreadViolationHandler = std::function<void(const char* file, int line, const char* function)>;
// Answers the handler it replaces; an empty handler restores the default.
UiThreadViolationHandler setUiThreadViolationHandler(UiThreadViolationHandler handler);

// Calls the violation handler when the calling thread is not the UI thread.
void checkUiThread(const char* file, int line, const char* function);

}  // namespace win32

#ifndef NDEBUG
#define WIN32_DCHECK_UI_THREAD() ::win32::checkUiThread(__FILE__, __LINE__, __func__)
#else
#define WIN32_DCHECK_UI_THREAD() static_cast<void>(0)
#endif
