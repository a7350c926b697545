// The toolkit's C interface: windows from markup, messages, text, style, geometry, subclassing,
// memory and string conversion. Every call tests its window and answers 0 (FALSE, nothing)
// for a handle that names no toolkit window. UI thread only.
//
// Geometry: a window's rectangle is kept in floats, in its parent's client coordinates; window
// rectangles from tuviGetWindowRect are in screen coordinates; everything is in 96-DPI units
// (the Win32 rectangle mirrors it scaled to the window's DPI).
#pragma once

#include <cstddef>

#include "tuvi/types.h"

namespace QX {
class CTuviApp;
}

// Memory of toolkit objects (list rows, chips). tuvi::failNextAllocations makes it fail.
void* qx_mem_alloc(std::size_t size);
void qx_mem_free(void* p);

// Converts narrow text (UTF-8; code page 0 = the default, which is UTF-8 here) to wide text.
// `inLength` -1 means null-terminated. With a null `out` answers the characters needed (without
// the terminator); else writes at most outSize - 1 characters and a terminator and answers the
// characters written. Invalid UTF-8 bytes become U+FFFD.
int qx_str_convert(const char* in, int inLength, wchar_t* out, int outSize, UINT codePage);

// Builds the markup object `objectId` of `module`'s loaded markup (with all of its children)
// under `parent` (a toolkit window, or any Win32 window: a host's parent window). `factory` (may
// be null) sees the new root before its WM_CREATE; `createParam` reaches WM_CREATE as
// lpCreateParams. Writes the new window to `out` (null on failure). S_OK, E_INVALIDARG without
// `out`, E_FAIL when the markup or object is missing or WM_CREATE refused.
HRESULT tuviCreateByObjectID(HTUVIWND* out, HTUVIWND parent, HINSTANCE module, int objectId,
                             QX::ITuviWindowFactory* factory, LPVOID createParam = nullptr);
// 0 when the window was destroyed; -1 when there was none.
int tuviDestroyWindow(HTUVIWND wnd);
BOOL tuviIsWindow(HTUVIWND wnd);

QX::CTuviApp* tuviGetApp(HTUVIWND wnd);

LRESULT tuviSendMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL tuviPostMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Text into a buffer of `size` characters (terminated); answers the characters written. With a
// null buffer answers the text's length.
int tuviGetWindowText(HTUVIWND wnd, wchar_t* buffer, int size);
BOOL tuviSetWindowText(HTUVIWND wnd, const wchar_t* text);
int tuviGetHint(HTUVIWND wnd, wchar_t* buffer, int size);
int tuviGetAccText(HTUVIWND wnd, wchar_t* buffer, int size);

BOOL tuviInvalidateRect(HTUVIWND wnd, const QXRectF* rect, BOOL erase);
DWORD tuviGetStyle(HTUVIWND wnd);
// Replaces the style bits (WS_VISIBLE, WS_DISABLED, WS_TABSTOP...); hiding or disabling a window
// drops the keyboard focus from it.
BOOL tuviSetStyle(HTUVIWND wnd, DWORD style);
BOOL tuviEnableWindow(HTUVIWND wnd, BOOL enable);

// As SetWindowPos, in floats: insert-after HWND_TOP (0) = first among its siblings, HWND_BOTTOM
// (1) = last, a sibling = after it; SWP_* flags as on Windows.
BOOL tuviSetWindowPos(HTUVIWND wnd, HTUVIWND insertAfter, float x, float y, float cx, float cy, UINT flags);
BOOL tuviGetWindowRect(HTUVIWND wnd, QXRectF* rect);
BOOL tuviGetClientRect(HTUVIWND wnd, QXRectF* rect);
// The client rectangle less the window's margins.
BOOL tuviGetPaddingRect(HTUVIWND wnd, QXRectF* rect);
BOOL tuviClientToScreen(HTUVIWND wnd, QXPointF* point);
BOOL tuviClientToScreenI(HTUVIWND wnd, POINT* point);
BOOL tuviScreenToClient(HTUVIWND wnd, QXPointF* point);

// A descendant by control id (depth-first, creation order); when none has that id, the
// descendant whose markup element number it is.
HTUVIWND tuviGetDlgItem(HTUVIWND wnd, int id);
int tuviGetDlgCtrlID(HTUVIWND wnd);
// The markup element number the window was built from (0 for windows not built from markup).
int tuviGetDlgCtrlObjectID(HTUVIWND wnd);

// 96 when the window has no DPI of its own.
UINT tuviGetDPI(HTUVIWND wnd);
HWND tuviGetHWND(HTUVIWND wnd);
HTUVIWND tuviFromHWND(HWND hwnd);

void tuviSetTag(HTUVIWND wnd, LONG_PTR tag);
LONG_PTR tuviGetTag(HTUVIWND wnd);
// Layout code of the window in its parent (TUVI_LAYOUT_*); relays out the parent.
void tuviSetLayOut(HTUVIWND wnd, DWORD layout);
DWORD tuviGetLayOut(HTUVIWND wnd);
// Frame (a toolkit frame id of the markup); 0 re-applies the window's own.
void tuviChangeFrame(HTUVIWND wnd, int frameId);

// GW_HWNDFIRST 0, GW_HWNDLAST 1, GW_HWNDNEXT 2, GW_HWNDPREV 3, GW_OWNER 4, GW_CHILD 5. The next
// sibling and the owner (the top-level window the window sits in) may be host windows, which
// only the window calls (IsWindow, ShowWindow, ...) take; the others answer toolkit windows.
// tuviGetParent answers the toolkit parent.
inline constexpr UINT TUVI_GW_HWNDFIRST = 0;
inline constexpr UINT TUVI_GW_HWNDLAST = 1;
inline constexpr UINT TUVI_GW_HWNDNEXT = 2;
inline constexpr UINT TUVI_GW_HWNDPREV = 3;
inline constexpr UINT TUVI_GW_OWNER = 4;
inline constexpr UINT TUVI_GW_CHILD = 5;
HTUVIWND tuviGetWindow(HTUVIWND wnd, UINT command);
HTUVIWND tuviGetFirstChild(HTUVIWND wnd);
HTUVIWND tuviGetNextSibling(HTUVIWND wnd);
HTUVIWND tuviGetParent(HTUVIWND wnd);
BOOL tuviIsChild(HTUVIWND parent, HTUVIWND wnd);

// Subclassing. A message map gets the window's messages before the toolkit's own handling, the
// newest first; it is told its window (slot 1) when attached and null when the window ends.
// The subclass manager is the window's one chief map (a dialog's); attaching another replaces it.
BOOL tuviSubclassMgr(HTUVIWND wnd, QX::ITuviMessageMap* map);
BOOL tuviUnsubclassMgr(HTUVIWND wnd, QX::ITuviMessageMap* map);
BOOL tuviSubclassWindow(HTUVIWND wnd, QX::ITuviMessageMap* map);
BOOL tuviUnsubclassWindow(HTUVIWND wnd, QX::ITuviMessageMap* map);
