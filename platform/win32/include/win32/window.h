// The window registry: windows are small 32-bit handle values in one process-wide table, each
// with a chain of window procedures (the newest subclass first, the base procedure last, then
// DefWindowProcW). SendMessageW calls the chain at once, after the thread's call-window-procedure
// hooks; PostMessageW queues the message on the UI loop, whose dispatch calls the chain only.
//
// Windows are created, changed and destroyed on the UI thread. IsWindow and PostMessageW may be
// called from any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/messages.h"
#include "win32/types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

LRESULT SendMessageW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL IsWindow(HWND hWnd);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsZoomed(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL IsWindowEnabled(HWND hWnd);
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWnd, HWND newParent);
BOOL IsChild(HWND parent, HWND hWnd);
LONG_PTR GetWindowLongPtrW(HWND hWnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hWnd, int index, LONG_PTR value);
inline LONG GetWindowLongW(HWND hWnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hWnd, index)); }
inline LONG SetWindowLongW(HWND hWnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(hWnd, index, value));
}
BOOL SetWindowTextW(HWND hWnd, LPCWSTR text);
int GetWindowTextW(HWND hWnd, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND hWnd);
int GetClassNameW(HWND hWnd, LPWSTR buffer, int maxCount);
int GetDlgCtrlID(HWND hWnd);
HWND GetDlgItem(HWND dialog, int id);
BOOL GetWindowRect(HWND hWnd, RECT* rect);
BOOL GetClientRect(HWND hWnd, RECT* rect);
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// ATL's CWindow::ResizeClient: the client area becomes width x height; the window keeps its
// place and z-order and is not activated.
BOOL ResizeClient(HWND hWnd, int width, int height, BOOL redraw = TRUE);
BOOL ClientToScreen(HWND hWnd, POINT* point);
BOOL ScreenToClient(HWND hWnd, POINT* point);
BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hWnd);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
HWND GetTopWindow(HWND hWnd);

HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hWnd);
BOOL BringWindowToTop(HWND hWnd);
// Shares (or stops sharing) one thread's input state with another's; refused for one thread.
BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL on);

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* processId);

namespace win32 {

// The AttachThreadInput calls made so far, oldest first (tests).
struct ThreadInputAttachment {
  DWORD attach;
  DWORD attachTo;
  bool on;
};
std::vector<ThreadInputAttachment> threadInputAttachments();
void clearThreadInputAttachments();

using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
// A subclass procedure gets the rest of the chain as `next`.
using NextProc = std::function<LRESULT(UINT, WPARAM, LPARAM)>;
using SubclassProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, const NextProc& next)>;

struct WindowCreateInfo {
  HWND parent = nullptr;
  std::wstring className;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{0, 0, 0, 0};  // relative to the parent's client area (screen for top-level windows)
  int id = 0;
  HINSTANCE instance = nullptr;
  LPVOID createParams = nullptr;
};

// Makes a window whose base procedure is `proc` (null: DefWindowProcW only). Sends WM_NCCREATE
// and WM_CREATE (lParam: CREATESTRUCTW); a WM_CREATE answer of -1 destroys the window again and
// answers null.
HWND createWindow(const WindowCreateInfo& info, WindowProc proc = nullptr);

// Subclassing: the newest subclass runs first. Safe to add or remove during dispatch; a removed
// subclass is not called again.
UINT_PTR subclassWindow(HWND hWnd, SubclassProc proc);
bool removeSubclass(HWND hWnd, UINT_PTR subclassId);

// Children in creation order; top-level windows in creation order.
std::vector<HWND> childWindows(HWND hWnd);
std::vector<HWND> topLevelWindows();
std::size_t windowCount();

// Delivers a queued (posted) message when its window still lives; posted messages do not pass
// the call-window-procedure hooks.
LRESULT dispatchMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Simulated input devices.
void setKeyDown(int virtualKey, bool down);
void setKeyToggled(int virtualKey, bool toggled);
void resetKeyboard();
// The keyboard layout GetKeyboardLayout answers for the calling thread (its low word the input
// language, 0x0409 English (United States) until set); null goes back to that default.
void setKeyboardLayout(HKL layout);

}  // namespace win32

// The keyboard layout of a thread (0: the calling one).
HKL GetKeyboardLayout(DWORD threadId);

SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
