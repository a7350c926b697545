// No exception leaves the module through the COM boundary or a window procedure. The entry points,
// the class factory, the host-called operations and the module's window message maps run their
// bodies through guardedCall / guardedWindowCall: an exception is logged as an error (in the host
// log when a runtime is known, else on the debugger output) and turned into a failure answer.
// The plug-in object's host-called operations use guardedUiCall, which also checks the thread.
#pragma once

#include <exception>
#include <new>
#include <type_traits>
#include <utility>

#include "host/pluginruntime.h"
#include "win32/com.h"

namespace comboundary {

enum class Failure { OutOfMemory, Other };

// Writes the error record of a failed call; never throws. `what` may be null.
void reportFailure(IPluginRuntime* runtime, const wchar_t* tag, const char* what) noexcept;

// Hands a call off the UI thread to win32's violation handler, named by its tag.
void checkUiThread(const wchar_t* tag);

// Runs `body`; on an exception logs it and answers `onFailure(kind)`.
template <class Body, class OnFailure>
auto run(IPluginRuntime* runtime, const wchar_t* tag, Body&& body, OnFailure&& onFailure) noexcept
    -> std::invoke_result_t<Body> {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc& e) {
    reportFailure(runtime, tag, e.what());
    return onFailure(Failure::OutOfMemory);
  } catch (const std::exception& e) {
    reportFailure(runtime, tag, e.what());
    return onFailure(Failure::Other);
  } catch (...) {
    reportFailure(runtime, tag, nullptr);
    return onFailure(Failure::Other);
  }
}

}  // namespace comboundary

// A COM-style operation: the body's HRESULT, E_OUTOFMEMORY when it ran out of memory, E_FAIL for
// any other exception.
template <class Body>
[[nodiscard]] HRESULT guardedCall(IPluginRuntime* runtime, const wchar_t* tag, Body&& body) noexcept {
  static_assert(std::is_same_v<std::invoke_result_t<Body>, HRESULT>, "a guarded operation answers an HRESULT");
  return comboundary::run(runtime, tag, std::forward<Body>(body), [](comboundary::Failure failure) {
    return failure == comboundary::Failure::OutOfMemory ? E_OUTOFMEMORY : E_FAIL;
  });
}

// A host-called operation of the UI thread: checked in debug builds, then run as guardedCall.
template <class Body>
[[nodiscard]] HRESULT guardedUiCall(IPluginRuntime* runtime, const wchar_t* tag, Body&& body) noexcept {
#ifndef NDEBUG
  comboundary::checkUiThread(tag);
#endif
  return guardedCall(runtime, tag, std::forward<Body>(body));
}

// A window message handler (TRUE = handled, `result` the answer): a handler that throws has
// handled the message with the answer 0.
template <class Body>
BOOL guardedWindowCall(IPluginRuntime* runtime, const wchar_t* tag, LRESULT& result, Body&& body) noexcept {
  return comboundary::run(runtime, tag, std::forward<Body>(body), [&result](comboundary::Failure) -> BOOL {
    result = 0;
    return TRUE;
  });
}
