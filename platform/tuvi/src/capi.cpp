// The toolkit's C interface over the window state.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "win32/debug.h"
#include "win32/textmetrics.h"
#include "win32/window.h"

using namespace tuvi::detail;

namespace {

// Implements the toolkit's C functions on top of Win32 windows, each paired with a Node holding
// its toolkit state. A call usually turns the handle into an HWND and looks up the node; without
// one it returns a neutral value such as FALSE, 0 or null. Rectangles live in the node, relative
// to the parent, and are passed on to Win32 after a change. Message maps are attached as window
// subclasses and called through callMap. The allocation functions keep two atomic counters, one
// for forced failures and one for live blocks.
std::atomic<int> g_failAllocations{0};
std::atomic<std::size_t> g_liveAllocations{0};

// A null buffer asks for the full length, without the terminator. Otherwise at most size - 1
// characters are copied, a terminator is added and the copied count is returned: "hello" into a
// buffer of 4 gives "hel" and 3.
int copyOut(const std::wstring& text, wchar_t* buffer, int size) {
  if (!buffer) return static_cast<int>(text.size());
  if (size <= 0) return 0;
  std::size_t n = std::min(static_cast<std::size_t>(size - 1), text.size());
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = L'\0';
  return static_cast<int>(n);
}

// Walks from the window up to the top and adds each toolkit window's offset in its parent: a
// control at left 10 in a dialog at left 300 gives 310.
QXPointF screenOrigin(HWND h) {
  // Client origin of a window in screen coordinates, in 96-DPI units.
  QXPointF p{0, 0};
  for (HWND w = h; w; w = GetParent(w)) {
    if (Node* n = node(w)) {
      p.x += n->rect.left;
      p.y += n->rect.top;
      // The content of a scroll box moves up by its vertical position.
      Node* box = GetParent(w) ? node(GetParent(w)) : nullptr;
      // With the box scrolled by 40, a child whose stored top is 100 appears at 60. The position
      // comes from the box's control, because a control kind can override how it is kept.
      if (box && box->kind == Kind::ScrollBox && box->contentHeight > 0) p.y -= box->control->scrollPosition(*box);
    } else {
      RECT r{};
      // The rectangle of a host window is already in screen coordinates, so its parents must not
      // be added as well.
      GetWindowRect(w, &r);
      p.x += static_cast<float>(r.left);
      p.y += static_cast<float>(r.top);
      break;
    }
  }
  return p;
}

// Offers a message to the map first and passes it to the next procedure if the map did not handle
// it. An exception from the handler is logged and treated as not handled, so it does not travel up
// through the window procedure.
LRESULT callMap(QX::ITuviMessageMap* map, HWND h, UINT msg, WPARAM wParam, LPARAM lParam, const win32::NextProc& next) {
  // Recorded before the handler runs, so the handler can ask GetCurrentMouseEvent about the very
  // message it is processing.
  if (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) QX::CTuviApp::instance().recordMouse(h, msg, wParam, lParam, 0);
  LRESULT result = 0;
  BOOL handled = FALSE;
  try {
    handled = map->ProcessWindowMessage(tuviFromHwnd(h), msg, wParam, lParam, result, 0);
  } catch (const std::exception& e) {
    std::string what = e.what();
    logError(L"a message handler failed: " + std::wstring(what.begin(), what.end()));
    handled = FALSE;
  } catch (...) {
    logError(L"a message handler failed");
    handled = FALSE;
  }
  // The handler may have destroyed the window.
  if (handled || !IsWindow(h)) return result;
  return next(msg, wParam, lParam);
}

// Subclasses the window so that its messages reach the map. A window can have several plain maps
// but only one manager, and a new manager takes the place of the old one.
BOOL attachMap(HTUVIWND wnd, QX::ITuviMessageMap* map, bool manager) {
  HWND h = tuviToHwnd(wnd);
  Node* n = node(h);
  if (!n || !map) return FALSE;
  // A map that is already attached counts as success. A second subclass would deliver each message
  // to it twice.
  for (const auto& e : n->maps)
    if (e.map == map) return TRUE;
  if (manager) {
    for (auto it = n->maps.begin(); it != n->maps.end(); ++it) {
      if (it->manager) {
        win32::removeSubclass(h, it->subclassId);
        n->maps.erase(it);
        // Erasing invalidates the iterator, so the loop has to stop here. One pass is enough, as
        // there is at most one manager.
        break;
      }
    }
  }
  // The map outlives its subclass: it unsubclasses (or is told of the window's end) first.
  UINT_PTR id = win32::subclassWindow(h, [map](HWND hw, UINT msg, WPARAM wp, LPARAM lp, const win32::NextProc& next) {
    return callMap(map, hw, msg, wp, lp, next);
  });
  if (!id) return FALSE;
  // The id is stored with the map because detachMap needs it to remove exactly this subclass.
  n->maps.push_back({map, id, manager});
  map->SetTuviWindow(wnd);
  return TRUE;
}

BOOL detachMap(HTUVIWND wnd, QX::ITuviMessageMap* map) {
  HWND h = tuviToHwnd(wnd);
  Node* n = node(h);
  if (!n || !map) return FALSE;
  for (auto it = n->maps.begin(); it != n->maps.end(); ++it) {
    if (it->map == map) {
      win32::removeSubclass(h, it->subclassId);
      n->maps.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

// Searches depth first and returns the first match in child order, testing a child before its own
// children. Children without a node are searched too, so toolkit windows below a host window are
// found.
HTUVIWND findByElement(HWND h, int element) {
  for (HWND c : win32::childWindows(h)) {
    if (Node* n = node(c); n && n->element == element) return tuviFromHwnd(c);
    if (HTUVIWND found = findByElement(c, element)) return found;
  }
  return nullptr;
}

}  // namespace

void* qx_mem_alloc(std::size_t size) {
  // Each forced failure uses up one count: after failNextAllocations(2) two calls return null and
  // the third allocates. A failed exchange reloads pending, so two threads cannot use the same
  // count.
  int pending = g_failAllocations.load();
  while (pending > 0) {
    if (g_failAllocations.compare_exchange_weak(pending, pending - 1)) return nullptr;
  }
  // malloc(0) may return null, which callers would take for a failure, so at least one byte is
  // requested.
  void* p = std::malloc(size ? size : 1);
  if (p) ++g_liveAllocations;
  return p;
}

void qx_mem_free(void* p) {
  // Null is ignored before the counter changes, as a null block was never counted.
  if (!p) return;
  --g_liveAllocations;
  std::free(p);
}

// Decodes UTF-8 whatever code page is passed, putting U+FFFD in place of invalid input. A negative
// length means the input ends at its terminator. The result follows copyOut, so a null output
// buffer returns the length needed.
int qx_str_convert(const char* in, int inLength, wchar_t* out, int outSize, UINT) {
  if (!in) {
    if (out && outSize > 0) out[0] = L'\0';
    return 0;
  }
  std::size_t n = inLength < 0 ? std::strlen(in) : static_cast<std::size_t>(inLength);
  std::wstring text;
  text.reserve(n);
  const auto* s = reinterpret_cast<const unsigned char*>(in);
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
    } else {
      // A length of 0 marks a broken sequence from here on: a bad lead byte, one cut off by the
      // end of the input, or a wrong continuation byte.
      len = 0;
    }
    if (len > 1) {
      if (i + len > n) {
        len = 0;
      } else {
        // Keeps the payload bits of the lead byte, with a mask of 0x1F, 0x0F or 0x07 for lengths
        // 2, 3 and 4. For C3 A9 this leaves 3, and the next byte makes it (3 << 6) | 0x29 = 0xE9.
        cp = c & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) {
          if ((s[i + k] & 0xC0) != 0x80) {
            len = 0;
            break;
          }
          cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Indexed by sequence length, this gives the smallest code point that needs that many
        // bytes. C0 80 decodes to 0, below 0x80, so the whole two-byte sequence becomes one
        // U+FFFD.
        static const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (len && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) cp = 0xFFFD;
      }
    }
    if (len == 0) {
      // Only the first byte of a broken sequence is skipped, so decoding resumes at the next one:
      // C3 41 gives U+FFFD and then "A".
      cp = 0xFFFD;
      len = 1;
    }
    text += static_cast<wchar_t>(cp);
    i += len;
  }
  return copyOut(text, out, outSize);
}

// Builds the markup object with this id and returns its root window. The output is cleared first,
// so it is null after any later failure.
HRESULT tuviCreateByObjectID(HTUVIWND* out, HTUVIWND parent, HINSTANCE module, int objectId,
                             QX::ITuviWindowFactory* factory, LPVOID createParam) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  ResourceModule* m = resourceModule(module);
  if (!m || !m->markup) {
    logError(L"no markup loaded for the module of object " + std::to_wstring(objectId));
    return E_FAIL;
  }
  auto it = m->markup->byElement.find(objectId);
  if (it == m->markup->byElement.end()) {
    logError(L"no markup object " + std::to_wstring(objectId));
    return E_FAIL;
  }
  // The parent only has to be a live window, not a toolkit window, so a host window can be used.
  if (parent && !IsWindow(tuviToHwnd(parent))) return E_FAIL;
  BuildRequest request;
  request.module = module;
  request.element = it->second;
  request.parent = tuviToHwnd(parent);
  request.createParam = createParam;
  if (factory) {
    // The factory is told of the root window through the builder's callback, so it can get the
    // window before this function returns it.
    request.onRoot = [factory, objectId](HWND h) { factory->OnTuviWindowCreated(tuviFromHwnd(h), objectId); };
  }
  HWND h = buildFromMarkup(request);
  if (!h) return E_FAIL;
  *out = tuviFromHwnd(h);
  return S_OK;
}

// Returns 0 for success and -1 for failure, unlike the BOOL functions around it.
int tuviDestroyWindow(HTUVIWND wnd) {
  HWND h = tuviToHwnd(wnd);
  if (!node(h)) return -1;
  return DestroyWindow(h) ? 0 : -1;
}

BOOL tuviIsWindow(HTUVIWND wnd) { return node(tuviToHwnd(wnd)) ? TRUE : FALSE; }

QX::CTuviApp* tuviGetApp(HTUVIWND wnd) { return node(tuviToHwnd(wnd)) ? &QX::CTuviApp::instance() : nullptr; }

// Returns 0 for a window without a node, which looks the same as a handler's own result of 0.
LRESULT tuviSendMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = tuviToHwnd(wnd);
  return node(h) ? SendMessageW(h, msg, wParam, lParam) : 0;
}

BOOL tuviPostMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = tuviToHwnd(wnd);
  return node(h) ? PostMessageW(h, msg, wParam, lParam) : FALSE;
}

int tuviGetWindowText(HTUVIWND wnd, wchar_t* buffer, int size) {
  HWND h = tuviToHwnd(wnd);
  if (!node(h)) {
    if (buffer && size > 0) buffer[0] = L'\0';
    return 0;
  }
  int len = GetWindowTextLengthW(h);
  // The extra character leaves room for the terminator that GetWindowTextW writes. The resize then
  // cuts the string to the characters actually received.
  std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
  int got = GetWindowTextW(h, text.data(), len + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return copyOut(text, buffer, size);
}

BOOL tuviSetWindowText(HTUVIWND wnd, const wchar_t* text) {
  HWND h = tuviToHwnd(wnd);
  return node(h) ? SetWindowTextW(h, text) : FALSE;
}

int tuviGetHint(HTUVIWND wnd, wchar_t* buffer, int size) {
  Node* n = node(wnd);
  return copyOut(n ? n->hint : std::wstring(), buffer, size);
}

int tuviGetAccText(HTUVIWND wnd, wchar_t* buffer, int size) {
  Node* n = node(wnd);
  return copyOut(n ? n->accText : std::wstring(), buffer, size);
}

// Only counts the request on the node; the rectangle and the erase flag are ignored.
BOOL tuviInvalidateRect(HTUVIWND wnd, const QXRectF*, BOOL) {
  Node* n = node(wnd);
  if (!n) return FALSE;
  n->invalidations++;
  return TRUE;
}

DWORD tuviGetStyle(HTUVIWND wnd) {
  HWND h = tuviToHwnd(wnd);
  return node(h) ? static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE)) : 0;
}

BOOL tuviSetStyle(HTUVIWND wnd, DWORD style) {
  HWND h = tuviToHwnd(wnd);
  Node* n = node(h);
  if (!n) return FALSE;
  DWORD old = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
  // The caller's value replaces the whole style, so the child bit is put back for a window that
  // has a parent.
  if (GetParent(h)) style |= WS_CHILD;
  SetWindowLongPtrW(h, GWL_STYLE, static_cast<LONG_PTR>(style));
  // Writing the style bits does not itself announce a change of visibility, so the message is sent
  // here. The siblings are then laid out again, as the window may now take or free space.
  if ((old & WS_VISIBLE) != (style & WS_VISIBLE)) {
    SendMessageW(h, WM_SHOWWINDOW, (style & WS_VISIBLE) ? TRUE : FALSE, 0);
    if (HWND parent = GetParent(h)) relayoutChildren(parent);
  }
  // A window that becomes disabled must not keep the keyboard focus, either itself or through a
  // window inside it. If it was already disabled, nothing is done.
  if ((style & WS_DISABLED) && !(old & WS_DISABLED)) {
    HWND focus = GetFocus();
    if (focus && (focus == h || IsChild(h, focus))) SetFocus(nullptr);
  }
  n->invalidations++;
  return TRUE;
}

BOOL tuviEnableWindow(HTUVIWND wnd, BOOL enable) {
  HWND h = tuviToHwnd(wnd);
  if (!node(h)) return FALSE;
  EnableWindow(h, enable);
  node(h)->invalidations++;
  return TRUE;
}

BOOL tuviSetWindowPos(HTUVIWND wnd, HTUVIWND insertAfter, float x, float y, float cx, float cy, UINT flags) {
  HWND h = tuviToHwnd(wnd);
  Node* n = node(h);
  if (!n) return FALSE;
  // Starting from the current rectangle lets either flag leave its part alone. Moving {10, 10,
  // 110, 60} to 20, 30 without resizing gives {20, 30, 120, 80}.
  QXRectF r = n->rect;
  if (!(flags & SWP_NOMOVE)) {
    float w = r.right - r.left, hgt = r.bottom - r.top;
    r = {x, y, x + w, y + hgt};
  }
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  n->rect = r;
  HWND parent = GetParent(h);
  if (!(flags & SWP_NOZORDER) && parent) {
    // Z-order among siblings is the order of the parent's children.
    HWND after = tuviToHwnd(insertAfter);
    std::vector<HWND> order = win32::childWindows(parent);
    // The window is taken out before the search, so the insert position refers to the other
    // siblings and the window cannot appear twice. If insertAfter is not a sibling, the window
    // goes last.
    order.erase(std::remove(order.begin(), order.end(), h), order.end());
    auto pos = order.end();
    if (after == HWND_TOP) {
      pos = order.begin();
    } else if (after == HWND_BOTTOM) {
      pos = order.end();
    } else if (auto found = std::find(order.begin(), order.end(), after); found != order.end()) {
      pos = found + 1;
    } else {
      pos = order.end();
    }
    order.insert(pos, h);
    for (HWND c : order) SetParent(c, parent);  // re-appends each child in the new order
  }
  if (parent) {
    syncWin32Rect(*n);
  } else {
    // A top-level window is placed in pixels: the values are rounded first and then scaled to its
    // DPI.
    UINT dpi = effectiveDpi(h);
    SetWindowPos(h, nullptr, win32::scaleToDpi(static_cast<int>(std::lround(r.left)), dpi),
                 win32::scaleToDpi(static_cast<int>(std::lround(r.top)), dpi),
                 win32::scaleToDpi(static_cast<int>(std::lround(r.right - r.left)), dpi),
                 win32::scaleToDpi(static_cast<int>(std::lround(r.bottom - r.top)), dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Goes through tuviSetStyle so that WM_SHOWWINDOW is sent and the siblings are laid out, as for
  // any other change of visibility.
  if (flags & SWP_SHOWWINDOW) tuviSetStyle(wnd, tuviGetStyle(wnd) | WS_VISIBLE);
  if (flags & SWP_HIDEWINDOW) tuviSetStyle(wnd, tuviGetStyle(wnd) & ~WS_VISIBLE);
  // A scroll box measures its content again whenever the content changes size.
  Node* parentNode = parent ? node(parent) : nullptr;
  if (parent && (!(flags & SWP_NOZORDER) || (parentNode && parentNode->kind == Kind::ScrollBox)))
    relayoutChildren(parent);
  n->invalidations++;
  return TRUE;
}

BOOL tuviGetWindowRect(HTUVIWND wnd, QXRectF* rect) {
  HWND h = tuviToHwnd(wnd);
  Node* n = node(h);
  if (!n || !rect) return FALSE;
  // The stored rectangle is relative to the parent, so the parent's origin is added; the window's
  // own origin would count its offset twice. A top-level rectangle needs no offset.
  QXPointF o = GetParent(h) ? screenOrigin(GetParent(h)) : QXPointF{0, 0};
  *rect = {n->rect.left + o.x, n->rect.top + o.y, n->rect.right + o.x, n->rect.bottom + o.y};
  return TRUE;
}

BOOL tuviGetClientRect(HTUVIWND wnd, QXRectF* rect) {
  Node* n = node(wnd);
  if (!n || !rect) return FALSE;
  *rect = {0, 0, n->rect.right - n->rect.left, n->rect.bottom - n->rect.top};
  return TRUE;
}

// The client area less the margins, in client coordinates: a window of 100 by 40 with margins 8,
// 4, 8, 4 gives {8, 4, 92, 36}.
BOOL tuviGetPaddingRect(HTUVIWND wnd, QXRectF* rect) {
  Node* n = node(wnd);
  if (!n || !rect) return FALSE;
  *rect = {n->margins.left, n->margins.top, n->rect.right - n->rect.left - n->margins.right,
           n->rect.bottom - n->rect.top - n->margins.bottom};
  return TRUE;
}

BOOL tuviClientToScreen(HTUVIWND wnd, QXPointF* point) {
  HWND h = tuviToHwnd(wnd);
  if (!node(h) || !point) return FALSE;
  QXPointF o = screenOrigin(h);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL tuviClientToScreenI(HTUVIWND wnd, POINT* point) {
  if (!point) return FALSE;
  QXPointF p{static_cast<float>(point->x), static_cast<float>(point->y)};
  if (!tuviClientToScreen(wnd, &p)) return FALSE;
  // The cast drops the fraction towards zero. The point is written only after a successful
  // conversion, so a failure leaves it as it was.
  point->x = static_cast<LONG>(p.x);
  point->y = static_cast<LONG>(p.y);
  return TRUE;
}

BOOL tuviScreenToClient(HTUVIWND wnd, QXPointF* point) {
  HWND h = tuviToHwnd(wnd);
  if (!node(h) || !point) return FALSE;
  QXPointF o = screenOrigin(h);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

HTUVIWND tuviGetDlgItem(HTUVIWND wnd, int id) {
  HWND h = tuviToHwnd(wnd);
  if (!node(h) || id == 0) return nullptr;
  // A direct child with this control id wins. Only if there is none are all descendants searched
  // by markup element id, so a number used for both finds the control id first.
  if (HWND byId = GetDlgItem(h, id); byId && node(byId)) return tuviFromHwnd(byId);
  return findByElement(h, id);
}

int tuviGetDlgCtrlID(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->id : 0;
}

int tuviGetDlgCtrlObjectID(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->element : 0;
}

UINT tuviGetDPI(HTUVIWND wnd) {
  HWND h = tuviToHwnd(wnd);
  return node(h) ? effectiveDpi(h) : 0;
}

HWND tuviGetHWND(HTUVIWND wnd) { return node(wnd) ? tuviToHwnd(wnd) : nullptr; }
// Returns null for a host window, whereas tuviFromHwnd, used for owners and next siblings,
// converts it without that test.
HTUVIWND tuviFromHWND(HWND hwnd) { return node(hwnd) ? tuviFromHwnd(hwnd) : nullptr; }

void tuviSetTag(HTUVIWND wnd, LONG_PTR tag) {
  if (Node* n = node(wnd)) n->tag = tag;
}

LONG_PTR tuviGetTag(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->tag : 0;
}

void tuviSetLayOut(HTUVIWND wnd, DWORD layout) {
  HWND h = tuviToHwnd(wnd);
  Node* n = node(h);
  if (!n) return;
  n->layout = layout;
  // A window's layout takes effect when its parent arranges its children, so the parent is laid
  // out again. Without a parent the value is only stored.
  if (HWND parent = GetParent(h)) relayoutChildren(parent);
}

DWORD tuviGetLayOut(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->layout : 0;
}

void tuviChangeFrame(HTUVIWND wnd, int frameId) {
  Node* n = node(wnd);
  if (!n) return;
  // Frame id 0 goes back to the frame given in the markup.
  n->frame = frameId ? frameId : n->markupFrame;
  n->invalidations++;
}

HTUVIWND tuviGetWindow(HTUVIWND wnd, UINT command) {
  HWND h = tuviToHwnd(wnd);
  // From a host window (a plug-in window's parent) only its two neighbours and the owner.
  const bool hostWindow = !node(h);
  if (hostWindow &&
      !(IsWindow(h) && (command == TUVI_GW_HWNDNEXT || command == TUVI_GW_HWNDPREV || command == TUVI_GW_OWNER))) {
    return nullptr;
  }
  auto toolkitOnly = [](HWND c) { return node(c) ? tuviFromHwnd(c) : nullptr; };
  if (command == TUVI_GW_CHILD) {
    auto children = win32::childWindows(h);
    return children.empty() ? nullptr : toolkitOnly(children.front());
  }
  // The owner is the top-level window the toolkit window sits in, a host window too.
  if (command == TUVI_GW_OWNER) {
    // Climbs through all parents and returns the topmost window, or null if the window is already
    // at the top.
    HWND top = h;
    while (HWND up = GetParent(top)) top = up;
    return top == h ? nullptr : tuviFromHwnd(top);
  }
  HWND parent = GetParent(h);
  // Windows without a parent count as siblings of each other, in the order of the top-level list.
  std::vector<HWND> siblings = parent ? win32::childWindows(parent) : win32::topLevelWindows();
  auto it = std::find(siblings.begin(), siblings.end(), h);
  if (it == siblings.end()) return nullptr;
  switch (command) {
    case TUVI_GW_HWNDFIRST:
      return toolkitOnly(siblings.front());
    case TUVI_GW_HWNDLAST:
      return toolkitOnly(siblings.back());
    case TUVI_GW_HWNDNEXT:
      // The next sibling may be a host window (a host button beside a plug-in's window).
      return it + 1 == siblings.end() ? nullptr : tuviFromHwnd(*(it + 1));
    case TUVI_GW_HWNDPREV:
      // A host window's previous sibling may be host content (what a plug-in's pane replaces).
      if (it == siblings.begin()) return nullptr;
      // For a toolkit window a host neighbour is hidden and null is returned; only a host window
      // may step back onto host content.
      return hostWindow ? tuviFromHwnd(*(it - 1)) : toolkitOnly(*(it - 1));
    default:
      return nullptr;
  }
}

HTUVIWND tuviGetFirstChild(HTUVIWND wnd) { return tuviGetWindow(wnd, TUVI_GW_CHILD); }
HTUVIWND tuviGetNextSibling(HTUVIWND wnd) { return tuviGetWindow(wnd, TUVI_GW_HWNDNEXT); }
// Returns null when the direct parent is a host window. TUVI_GW_OWNER is the way to reach beyond
// it.
HTUVIWND tuviGetParent(HTUVIWND wnd) {
  HWND h = tuviToHwnd(wnd);
  return node(h) && node(GetParent(h)) ? tuviFromHwnd(GetParent(h)) : nullptr;
}

BOOL tuviIsChild(HTUVIWND parent, HTUVIWND wnd) {
  if (!node(parent) || !node(wnd)) return FALSE;
  return IsChild(tuviToHwnd(parent), tuviToHwnd(wnd));
}

// The manager and plain forms differ only in the flag passed to attachMap. Both are removed the
// same way, by map.
BOOL tuviSubclassMgr(HTUVIWND wnd, QX::ITuviMessageMap* map) { return attachMap(wnd, map, true); }
BOOL tuviUnsubclassMgr(HTUVIWND wnd, QX::ITuviMessageMap* map) { return detachMap(wnd, map); }
BOOL tuviSubclassWindow(HTUVIWND wnd, QX::ITuviMessageMap* map) { return attachMap(wnd, map, false); }
BOOL tuviUnsubclassWindow(HTUVIWND wnd, QX::ITuviMessageMap* map) { return detachMap(wnd, map); }

namespace tuvi {
// Sets the count rather than adding to it, so 0 cancels failures still pending.
void failNextAllocations(int count) { g_failAllocations = count; }
std::size_t liveToolkitAllocations() { return g_liveAllocations.load(); }
}  // namespace tuvi
