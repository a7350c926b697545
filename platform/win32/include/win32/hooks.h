// Per-thread hook chains. Only the call-window-procedure kind (4) is called: SendMessageW calls the
// chain of the target window's thread, newest hook first, with a CWPSTRUCT before the window
// procedure (posted messages do not pass it, as on Windows). A hook passes the call on with
// CallNextHookEx, also after it has unhooked itself.
#pragma once

#include <functional>

#include "win32/types.h"
#include "win32/window.h"

using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

inline constexpr int WH_CALLWNDPROC = 4;
inline constexpr int HC_ACTION = 0;

struct CWPSTRUCT {
  LPARAM lParam;
  WPARAM wParam;
  UINT message;
  HWND hwnd;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// threadId 0 hooks every thread.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

namespace win32 {
using HookCallback = std::function<LRESULT(int code, WPARAM wParam, LPARAM lParam)>;

// A hook whose procedure is a bound callable (the form the module uses: there is no
// machine-code thunk on this platform). Answers null on failure.
HHOOK setWindowsHook(int idHook, HookCallback callback, HINSTANCE module, DWORD threadId);

// Test control and inspection.
void failNextHookInstalls(int count);
std::size_t installedHookCount(int idHook);

// Runs the thread's call-window-procedure chain for a message about to reach its window.
void callWindowProcHooks(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
}  // namespace win32
