/*
 * Simulates the windows of one process: a registry maps handles to shared Window objects, and the
 * API functions read and change those. A message passes the window's subclasses from newest to
 * oldest, then its base procedure or, without one, DefWindowProcW. Sent messages run at once after
 * the hooks; posted ones wait in UiLoop and come back through dispatchMessage. The registry's
 * mutex covers the handle map, not the Window objects it hands out, and it is not held while
 * procedures run.
 */
#include "windowregistry.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "win32/hooks.h"
#include "win32/uiloop.h"

namespace win32::detail {

WindowRegistry& WindowRegistry::instance() {
  static WindowRegistry registry;
  return registry;
}

// The shared pointer keeps the Window alive for the caller even if a handler destroys it
// meanwhile. Unknown handles give null.
std::shared_ptr<Window> WindowRegistry::find(HWND h) const {
  std::lock_guard lock(m_mutex);
  auto it = m_windows.find(reinterpret_cast<std::uintptr_t>(h));
  return it == m_windows.end() ? nullptr : it->second;
}

HWND WindowRegistry::add(std::shared_ptr<Window> w) {
  std::lock_guard lock(m_mutex);
  // Small even values below 2^32, never reused, so a stale handle never names a new window.
  std::uintptr_t value = m_next;
  m_next += 2;
  w->handle = reinterpret_cast<HWND>(value);
  m_windows.emplace(value, std::move(w));
  return reinterpret_cast<HWND>(value);
}

void WindowRegistry::remove(HWND h) {
  std::lock_guard lock(m_mutex);
  m_windows.erase(reinterpret_cast<std::uintptr_t>(h));
}

// Returns copied handles, so callers can run callbacks over them without holding the lock.
std::vector<HWND> WindowRegistry::topLevel() const {
  std::lock_guard lock(m_mutex);
  std::vector<HWND> out;
  for (const auto& [value, w] : m_windows)
    if (!w->parent) out.push_back(w->handle);
  return out;
}

std::size_t WindowRegistry::count() const {
  std::lock_guard lock(m_mutex);
  return m_windows.size();
}

namespace {

thread_local DWORD t_threadId = 0;
std::atomic<DWORD> g_nextThreadId{1};

using SubclassChain = std::vector<std::shared_ptr<SubclassEntry>>;

// Calls the chain from position `index` of a snapshot (counting down from the newest) to the base.
// Working on a snapshot keeps positions stable when a subclass is added or removed meanwhile;
// removed entries are skipped.
LRESULT callChain(const std::shared_ptr<Window>& w, const std::shared_ptr<const SubclassChain>& chain,
                  std::ptrdiff_t index, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = w->handle;
  for (; index >= 0; --index) {
    const std::shared_ptr<SubclassEntry>& entry = (*chain)[static_cast<std::size_t>(index)];
    if (entry->removed) continue;
    // Captures the window and the snapshot by value, so both last as long as the procedure may
    // call next. Going on from index - 1 reaches the next older subclass, with whatever message
    // the caller passes.
    NextProc next = [w, chain, index](UINT m, WPARAM wp, LPARAM lp) {
      return callChain(w, chain, index - 1, m, wp, lp);
    };
    // The walk ends here: a subclass that does not call next keeps the message from older
    // subclasses and the base procedure.
    return entry->proc(h, msg, wParam, lParam, next);
  }
  if (w->baseProc) {
    WindowProc base = w->baseProc;  // the procedure may destroy the window
    return base(h, msg, wParam, lParam);
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Sent messages pass the thread's call-window-procedure hooks first; posted ones do not.
LRESULT deliver(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam, bool sent) {
  if (sent) callWindowProcHooks(w->handle, msg, wParam, lParam);
  // The vector is copied but its entries are shared, so a removed mark set during delivery shows
  // in the snapshot, while a subclass added meanwhile first sees the next message. An empty chain
  // starts at -1 and goes straight to the base procedure.
  auto chain = std::make_shared<const SubclassChain>(w->subclasses);
  return callChain(w, chain, static_cast<std::ptrdiff_t>(chain->size()) - 1, msg, wParam, lParam);
}

std::shared_ptr<Window> get(HWND h) { return WindowRegistry::instance().find(h); }

void dropFocusWithin(HWND h) {
  auto& reg = WindowRegistry::instance();
  if (reg.focus && (reg.focus == h || IsChild(h, reg.focus))) {
    HWND old = reg.focus;
    // Cleared before the message, so a handler that asks for the focus gets null and a nested call
    // finds nothing to drop.
    reg.focus = nullptr;
    if (IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, 0, 0);
  }
}

// Adds up the rectangles from the window to its top-level ancestor. Windows have no frame, so the
// client area starts at the window's corner: a child at (10, 20) in a parent at (100, 50) gives
// (110, 70).
POINT clientOrigin(HWND h) {
  POINT p{0, 0};
  for (auto w = get(h); w; w = get(w->parent)) {
    p.x += w->rect.left;
    p.y += w->rect.top;
  }
  return p;
}

}  // namespace
}  // namespace win32::detail

using win32::detail::Window;
using win32::detail::WindowRegistry;

DWORD GetCurrentThreadId() {
  using namespace win32::detail;
  // Zero means the thread has no number yet; threads are numbered from 1 in the order they first
  // ask.
  if (t_threadId == 0) t_threadId = g_nextThreadId.fetch_add(1);
  return t_threadId;
}

DWORD GetCurrentProcessId() { return 1; }

namespace win32 {

HWND createWindow(const WindowCreateInfo& info, WindowProc proc) {
  auto w = std::make_shared<Window>();
  // A dead parent is refused before anything is registered, so there is nothing to undo.
  if (info.parent && !IsWindow(info.parent)) return nullptr;
  w->parent = info.parent;
  w->className = info.className;
  w->text = info.text;
  w->style = info.style;
  w->exStyle = info.exStyle;
  w->rect = info.rect;
  w->id = info.id;
  w->instance = info.instance;
  w->threadId = GetCurrentThreadId();
  w->baseProc = std::move(proc);
  // Registered and linked to its parent before the first message, because handlers of the creation
  // messages already use the handle.
  HWND h = WindowRegistry::instance().add(w);
  if (auto parent = detail::get(info.parent)) parent->children.push_back(h);

  // Lives only for the two creation messages, and its strings point into the Window, so a handler
  // must copy what it wants to keep.
  CREATESTRUCTW cs{};
  cs.lpCreateParams = info.createParams;
  cs.hInstance = info.instance;
  cs.hwndParent = info.parent;
  cs.x = info.rect.left;
  cs.y = info.rect.top;
  cs.cx = info.rect.right - info.rect.left;
  cs.cy = info.rect.bottom - info.rect.top;
  cs.style = static_cast<LONG>(info.style);
  cs.lpszName = w->text.c_str();
  cs.lpszClass = w->className.c_str();
  cs.dwExStyle = info.exStyle;
  LPARAM lp = reinterpret_cast<LPARAM>(&cs);
  if (!SendMessageW(h, WM_NCCREATE, 0, lp) && w->baseProc) {
    // A procedure that refuses WM_NCCREATE is rare; DefWindowProcW accepts it.
  }
  // The procedure cancels creation with -1. The window is already registered by then, so it goes
  // through DestroyWindow and still receives WM_DESTROY and WM_NCDESTROY.
  if (SendMessageW(h, WM_CREATE, 0, lp) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  return h;
}

// The newest subclass goes to the back, where delivery starts. The counter is shared by all
// windows, so an id is not repeated on another window; 0 reports failure.
UINT_PTR subclassWindow(HWND hWnd, SubclassProc proc) {
  static UINT_PTR nextId = 1;
  auto w = detail::get(hWnd);
  if (!w || !proc) return 0;
  UINT_PTR id = nextId++;
  w->subclasses.push_back(std::make_shared<detail::SubclassEntry>(detail::SubclassEntry{id, std::move(proc)}));
  return id;
}

bool removeSubclass(HWND hWnd, UINT_PTR subclassId) {
  auto w = detail::get(hWnd);
  if (!w) return false;
  for (auto it = w->subclasses.begin(); it != w->subclasses.end(); ++it) {
    if ((*it)->id == subclassId) {
      (*it)->removed = true;  // a running dispatch may still hold it
      w->subclasses.erase(it);
      return true;
    }
  }
  return false;
}

// Hands out a copy, so callers may create or destroy children while they go through it.
std::vector<HWND> childWindows(HWND hWnd) {
  auto w = detail::get(hWnd);
  return w ? w->children : std::vector<HWND>{};
}

std::vector<HWND> topLevelWindows() { return WindowRegistry::instance().topLevel(); }
std::size_t windowCount() { return WindowRegistry::instance().count(); }

LRESULT dispatchMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = detail::get(hWnd);
  // The window may have been destroyed while the message sat in the queue.
  if (!w) return 0;
  return detail::deliver(w, msg, wParam, lParam, false);
}

}  // namespace win32

// Runs the procedure on the calling thread before returning, whichever thread created the window.
LRESULT SendMessageW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = win32::detail::get(hWnd);
  if (!w) return 0;
  return win32::detail::deliver(w, msg, wParam, lParam, true);
}

BOOL PostMessageW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A null window is accepted and queued; UiLoop drops such a message when its turn comes.
  if (hWnd && !IsWindow(hWnd)) return FALSE;
  win32::UiLoop::instance().postMessage(hWnd, msg, wParam, lParam);
  return TRUE;
}

LRESULT DefWindowProcW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = win32::detail::get(hWnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_SETTEXT:
      // A null pointer clears the text.
      w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      std::size_t max = static_cast<std::size_t>(wParam);
      if (!buffer || max == 0) return 0;
      // The count in wParam includes the terminator: 6 holds 5 characters, and the result is 5.
      // Zero is turned away above, since max - 1 would wrap around.
      std::size_t n = std::min(max - 1, w->text.size());
      std::wmemcpy(buffer, w->text.data(), n);
      buffer[n] = L'\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: {
      // ICON_BIG (1) or ICON_SMALL (0); answers the icon it replaces.
      HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->bigIcon : w->smallIcon);
    case WM_CLOSE:
      // Closing destroys the window only if the message gets this far; a procedure can keep the
      // window by answering WM_CLOSE itself.
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      return win32::detail::defaultSystemCommand(hWnd, wParam);
    default:
      return 0;
  }
}

// Still true inside WM_DESTROY and WM_NCDESTROY, as the handle leaves the registry after both.
BOOL IsWindow(HWND hWnd) { return hWnd && win32::detail::get(hWnd) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND hWnd) {
  auto w = win32::detail::get(hWnd);
  // Stops re-entry: a handler that destroys the same window again gets FALSE and the first call
  // carries on.
  if (!w || w->destroying) return FALSE;
  w->destroying = true;
  // Done while the children and their parent links still exist, so a focused descendant is found
  // and gets WM_KILLFOCUS before any WM_DESTROY.
  win32::detail::dropFocusWithin(hWnd);
  auto& reg = WindowRegistry::instance();
  if (reg.active == hWnd) reg.active = nullptr;
  if (reg.foreground == hWnd) reg.foreground = nullptr;
  SendMessageW(hWnd, WM_DESTROY, 0, 0);
  // Children go after the parent has seen WM_DESTROY, as on Windows.
  std::vector<HWND> children = w->children;
  // Goes through a copy, because each child takes itself out of the parent's list as it is
  // destroyed.
  for (HWND c : children) DestroyWindow(c);
  // By now the children are gone, but the window's own handle still works.
  SendMessageW(hWnd, WM_NCDESTROY, 0, 0);
  if (auto parent = win32::detail::get(w->parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hWnd), siblings.end());
  }
  reg.remove(hWnd);
  // A running dispatch may hold the Window for longer, so its closures are released here rather
  // than with the object.
  w->baseProc = nullptr;
  w->subclasses.clear();
  return TRUE;
}

// Each ancestor must be visible too: a child with WS_VISIBLE in a hidden parent gives FALSE.
BOOL IsWindowVisible(HWND hWnd) {
  auto w = win32::detail::get(hWnd);
  if (!w) return FALSE;
  for (; w; w = win32::detail::get(w->parent))
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  auto w = win32::detail::get(hWnd);
  if (!w) return FALSE;
  // Only the window's own style counts here, so the result can differ from IsWindowVisible when an
  // ancestor is hidden.
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool show = nCmdShow != SW_HIDE;
  if (nCmdShow == SW_MAXIMIZE) w->zoomed = true, w->iconic = false;
  // The zoomed flag stays, so a maximized window that is minimized is both until SW_RESTORE clears
  // the two.
  if (nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED) w->iconic = true;
  if (nCmdShow == SW_RESTORE) w->zoomed = false, w->iconic = false;
  // WM_SHOWWINDOW is sent only when visibility changes, and after the style is updated, so a
  // handler sees the new state.
  if (show != static_cast<bool>(wasVisible)) {
    if (show) {
      w->style |= WS_VISIBLE;
    } else {
      w->style &= ~WS_VISIBLE;
      win32::detail::dropFocusWithin(hWnd);
    }
    SendMessageW(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  }
  // Only top-level windows are activated. SW_SHOWNA and the minimizing commands show a window
  // without activating it.
  if (show && (nCmdShow == SW_SHOW || nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_RESTORE || nCmdShow == SW_MAXIMIZE) &&
      !w->parent)
    SetActiveWindow(hWnd);
  return wasVisible;
}

BOOL IsZoomed(HWND hWnd) {
  auto w = win32::detail::get(hWnd);
  return w && w->zoomed ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd) {
  auto w = win32::detail::get(hWnd);
  return w && w->iconic ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
  auto w = win32::detail::get(hWnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // The focus must not stay on a disabled window or on anything inside it.
    win32::detail::dropFocusWithin(hWnd);
  }
  // Equal values mean a change: a disabled window (TRUE) being enabled (TRUE), or an enabled one
  // (FALSE) being disabled (FALSE). Repeating the current state sends nothing.
  if (static_cast<bool>(wasDisabled) == static_cast<bool>(enable)) SendMessageW(hWnd, WM_ENABLE, enable, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
  // Looks at the window's own style; a disabled ancestor does not count.
  auto w = win32::detail::get(hWnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND GetParent(HWND hWnd) {
  auto w = win32::detail::get(hWnd);
  return w ? w->parent : nullptr;
}

HWND SetParent(HWND hWnd, HWND newParent) {
  auto w = win32::detail::get(hWnd);
  // Moving a window under itself or its own descendant would close the parent links into a ring,
  // and the loops in IsChild and clientOrigin would not end.
  if (!w || (newParent && !IsWindow(newParent)) || newParent == hWnd || (newParent && IsChild(hWnd, newParent)))
    return nullptr;
  HWND old = w->parent;
  if (auto p = win32::detail::get(old))
    p->children.erase(std::remove(p->children.begin(), p->children.end(), hWnd), p->children.end());
  // The rectangle is kept as it is and now counts from the new parent, so the place on screen can
  // shift. A null parent makes the window top-level.
  w->parent = newParent;
  if (auto p = win32::detail::get(newParent)) p->children.push_back(hWnd);
  return old;
}

BOOL IsChild(HWND parent, HWND hWnd) {
  if (!parent) return FALSE;
  // Starts at the parent, so a window is not its own child; descendants at any depth count.
  for (HWND p = GetParent(hWnd); p; p = GetParent(p))
    if (p == parent) return TRUE;
  return FALSE;
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int index) {
  auto w = win32::detail::get(hWnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
      return w->userData;
    case GWLP_ID:
      return w->id;
    default:
      return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int index, LONG_PTR value) {
  auto w = win32::detail::get(hWnd);
  if (!w) return 0;
  // Read through the getter, so an unknown index returns 0 and changes nothing.
  LONG_PTR old = GetWindowLongPtrW(hWnd, index);
  switch (index) {
    case GWL_STYLE: {
      bool wasVisible = w->style & WS_VISIBLE;
      w->style = static_cast<DWORD>(value);
      // Hiding by the style bit drops the focus as ShowWindow does, but sends no WM_SHOWWINDOW.
      if (wasVisible && !(w->style & WS_VISIBLE)) win32::detail::dropFocusWithin(hWnd);
      break;
    }
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      break;
    case GWLP_USERDATA:
      w->userData = value;
      break;
    case GWLP_ID:
      w->id = static_cast<int>(value);
      break;
    default:
      break;
  }
  return old;
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR text) {
  if (!IsWindow(hWnd)) return FALSE;
  // Goes through the procedures, so a subclass can see or replace the text before DefWindowProcW
  // stores it.
  return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hWnd, LPWSTR buffer, int maxCount) {
  // A negative count would turn into a huge WPARAM, so it stops here.
  if (!IsWindow(hWnd) || maxCount <= 0) return 0;
  return static_cast<int>(
      SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hWnd) { return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0)); }

int GetClassNameW(HWND hWnd, LPWSTR buffer, int maxCount) {
  auto w = win32::detail::get(hWnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  // A count of 4 for the class "Button" copies "But" and returns 3.
  std::size_t n = std::min(static_cast<std::size_t>(maxCount - 1), w->className.size());
  std::wmemcpy(buffer, w->className.data(), n);
  buffer[n] = L'\0';
  return static_cast<int>(n);
}

int GetDlgCtrlID(HWND hWnd) {
  auto w = win32::detail::get(hWnd);
  return w ? w->id : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  // Depth-first over the dialog's descendants, in creation order.
  for (HWND c : win32::childWindows(dialog)) {
    // Each child is followed by its own descendants before the next child, so when ids repeat, a
    // match inside the first child wins over the second child.
    if (GetDlgCtrlID(c) == id) return c;
    if (HWND found = GetDlgItem(c, id)) return found;
  }
  return nullptr;
}

BOOL GetWindowRect(HWND hWnd, RECT* rect) {
  auto w = win32::detail::get(hWnd);
  if (!w || !rect) return FALSE;
  // Stored rectangles count from the parent, so the sum starts there and not at the window, whose
  // own offset is already in its rectangle. A child {10, 20, 60, 40} in a parent at (100, 50)
  // becomes {110, 70, 160, 90}.
  POINT origin = w->parent ? win32::detail::clientOrigin(w->parent) : POINT{0, 0};
  *rect = {w->rect.left + origin.x, w->rect.top + origin.y, w->rect.right + origin.x, w->rect.bottom + origin.y};
  return TRUE;
}

// The client area is the whole window moved to (0, 0), as there is no frame.
BOOL GetClientRect(HWND hWnd, RECT* rect) {
  auto w = win32::detail::get(hWnd);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  auto w = win32::detail::get(hWnd);
  if (!w) return FALSE;
  RECT r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // A move alone must keep the size, so it is taken before the corner changes.
    LONG width = r.right - r.left, height = r.bottom - r.top;
    r = {x, y, x + width, y + height};
  }
  // Comes after the move because it builds on the new corner: {0, 0, 100, 50} moved to (10, 10)
  // and sized 200 by 80 ends as {10, 10, 210, 90}.
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  // Compared before the stored rectangle is overwritten, so that a pure move sends no WM_SIZE.
  bool resized =
      (r.right - r.left) != (w->rect.right - w->rect.left) || (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
  // Stored before any message goes out, so handlers that ask for the rectangle get the new one.
  w->rect = r;
  // No stacking order is kept; only the topmost style follows insertAfter.
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hWnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
  if (resized)
    SendMessageW(hWnd, WM_SIZE, 0,
                 MAKELPARAM(static_cast<WORD>(r.right - r.left), static_cast<WORD>(r.bottom - r.top)));
  // The window may now lie on another monitor. This can send WM_DPICHANGED, after WM_SIZE.
  if (!w->parent) win32::detail::takeMonitorDpi(hWnd);
  return TRUE;
}

BOOL ResizeClient(HWND hWnd, int width, int height, BOOL) {
  RECT window{}, client{};
  if (!GetWindowRect(hWnd, &window) || !GetClientRect(hWnd, &client)) return FALSE;
  // GetClientRect gives the full window size, so both differences come to 0 and the requested
  // client size becomes the window size.
  const int frameWidth = (window.right - window.left) - (client.right - client.left);
  const int frameHeight = (window.bottom - window.top) - (client.bottom - client.top);
  return SetWindowPos(hWnd, nullptr, 0, 0, width + frameWidth, height + frameHeight,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ClientToScreen(HWND hWnd, POINT* point) {
  if (!IsWindow(hWnd) || !point) return FALSE;
  POINT o = win32::detail::clientOrigin(hWnd);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* point) {
  if (!IsWindow(hWnd) || !point) return FALSE;
  // The exact inverse of ClientToScreen: both use the same origin, so converting there and back
  // restores the point.
  POINT o = win32::detail::clientOrigin(hWnd);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// Nothing is painted or marked for painting; the result only says whether the window exists.
BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) { return IsWindow(hWnd); }
BOOL UpdateWindow(HWND hWnd) { return IsWindow(hWnd); }

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  // Goes through a snapshot, so a window that an earlier callback destroyed must be skipped.
  for (HWND h : win32::topLevelWindows())
    if (IsWindow(h) && !proc(h, lParam)) break;
  return TRUE;
}

HWND GetTopWindow(HWND hWnd) {
  if (!hWnd) {
    auto top = win32::topLevelWindows();
    return top.empty() ? nullptr : top.back();
  }
  auto children = win32::childWindows(hWnd);
  return children.empty() ? nullptr : children.front();
}

HWND SetFocus(HWND hWnd) {
  auto& reg = WindowRegistry::instance();
  HWND old = reg.focus;
  if (hWnd && !IsWindow(hWnd)) return nullptr;
  if (hWnd == old) return old;
  // Recorded before either message, so the window losing the focus already sees the new owner.
  reg.focus = hWnd;
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  // The WM_KILLFOCUS handler may have moved the focus on or destroyed this window; then it must
  // not be told that it has the focus.
  if (hWnd && reg.focus == hWnd) SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  auto& reg = WindowRegistry::instance();
  // A handler can set the focus during teardown, after DestroyWindow has dropped it; the check
  // hides a handle left over that way.
  return IsWindow(reg.focus) ? reg.focus : nullptr;
}

HWND GetActiveWindow() {
  auto& reg = WindowRegistry::instance();
  return IsWindow(reg.active) ? reg.active : nullptr;
}

// Only records the window: no message is sent, and focus and foreground stay as they are.
HWND SetActiveWindow(HWND hWnd) {
  auto& reg = WindowRegistry::instance();
  HWND old = GetActiveWindow();
  if (hWnd && !IsWindow(hWnd)) return nullptr;
  reg.active = hWnd;
  return old;
}

HWND GetForegroundWindow() {
  auto& reg = WindowRegistry::instance();
  return IsWindow(reg.foreground) ? reg.foreground : nullptr;
}

BOOL SetForegroundWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  auto& reg = WindowRegistry::instance();
  reg.foreground = hWnd;
  // The foreground window becomes the active one as well; SetActiveWindow does not work the other
  // way round.
  reg.active = hWnd;
  return TRUE;
}

BOOL BringWindowToTop(HWND hWnd) { return SetForegroundWindow(hWnd); }

namespace win32 {
namespace {
std::vector<ThreadInputAttachment>& threadInputLog() {
  static std::vector<ThreadInputAttachment> log;
  return log;
}
}  // namespace
}  // namespace win32

BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL on) {
  // One UI thread here: a thread attached to itself is refused, as on Windows.
  if (attach == attachTo || attach == 0 || attachTo == 0) return FALSE;
  // The request is only logged, for threadInputAttachments to report; focus and keyboard state are
  // not joined.
  win32::threadInputLog().push_back({attach, attachTo, on != FALSE});
  return TRUE;
}

namespace win32 {
std::vector<ThreadInputAttachment> threadInputAttachments() { return threadInputLog(); }
void clearThreadInputAttachments() { threadInputLog().clear(); }
}  // namespace win32

DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* processId) {
  auto w = win32::detail::get(hWnd);
  if (!w) return 0;
  if (processId) *processId = GetCurrentProcessId();
  // The number of the thread that called createWindow, kept from then on. For an unknown window
  // the result is 0 and processId is left untouched.
  return w->threadId;
}
