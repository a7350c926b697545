// Toolkit windows: building from markup, the toolkit state of each window and the default
// behaviour of each kind of control.
#include "win32/window.h"

#include <algorithm>
#include <cmath>

#include "internal.h"
#include "tuvi/app.h"
#include "tuvi/localization.h"
#include "tuvi/messages.h"
#include "win32/debug.h"
#include "win32/dialog.h"
#include "win32/textmetrics.h"

namespace tuvi::detail {

// Keeps one Node of toolkit state per window and runs the default message handling for those
// windows. Building goes through createWindowFor, which leaves a record in t_pending. The window
// procedure picks it up in WM_NCCREATE, registers the Node and builds the markup children before
// creation returns. Later messages go to the Node's control first, and toolkitProc supplies the
// default for what the control leaves. Layout works on unscaled float rectangles in the Nodes, and
// syncWin32Rect carries them to the real windows at the parent's dpi. WM_NCDESTROY takes the Node
// out of the registry.
HWND& pointerButton() {
  static HWND button = nullptr;
  return button;
}

// Tells the button held in pointerButton() that the pointer has left once another window sees it.
// The slot is emptied before the send, so a nested call during WM_MOUSELEAVE finds nothing to do.
// The handle may outlive its window, hence the IsWindow test.
void notePointerOver(HWND hwnd) {
  HWND left = pointerButton();
  if (!left || left == hwnd) return;
  pointerButton() = nullptr;
  if (IsWindow(left)) SendMessageW(left, WM_MOUSELEAVE, 0, 0);
}

namespace {

// The registry owns the Nodes. A raw pointer from node() holds until onNcDestroy erases the entry;
// code that may destroy the window meanwhile should hold nodeShared() instead.
std::map<HWND, std::shared_ptr<Node>>& nodes() {
  static std::map<HWND, std::shared_ptr<Node>> registry;
  return registry;
}

// What a window being created needs to know about itself. The pointers are borrowed from the
// caller's stack, so a record is valid only while its createWindow call runs.
struct PendingBuild {
  const BuildRequest* request;
  const Element* element;  // null for a plain control
  // True for the top element of a build; it decides who gets the onRoot callback, the create
  // parameter and the dialog kind.
  bool root;
  std::wstring kind;
  int id;
  // In unscaled layout units; createWindowFor scales a copy for the real window, while the Node
  // keeps these values.
  QXRectF rect;
};
// Hands the record to onNcCreate, which runs inside the createWindow call on the same thread.
thread_local const PendingBuild* t_pending = nullptr;

LRESULT toolkitProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// Rounds to the nearest integer, halves away from zero: 2.5 gives 3 and -2.5 gives -3. A plain
// cast would cut the fraction off.
int toInt(float v) { return static_cast<int>(std::lround(v)); }

// Looks first for a text tied to the element's own number, then falls back to the attribute in the
// markup, decoded. With neither, the result is empty.
std::wstring localized(HINSTANCE module, const Element& e, const wchar_t* attribute) {
  if (e.element) {
    if (auto text = tuvi::elementText(module, e.element, attribute)) return *text;
  }
  if (const std::wstring* a = e.attribute(attribute)) return tuvi::decodeTableText(*a);
  return {};
}

// A Style attribute replaces the default instead of adding to it, so markup that gives a style
// without WS_VISIBLE creates a hidden window. WS_CHILD follows from having a parent, whatever the
// markup says.
DWORD styleOf(const Element* e, bool hasParent) {
  DWORD style = WS_VISIBLE;
  if (e) {
    if (const std::wstring* s = e->attribute(L"Style")) style = parseNumber(*s, WS_VISIBLE);
  }
  if (hasParent) style |= WS_CHILD;
  return style;
}

void applyAttributes(Node& n, const Element& e) {
  // An attribute that is absent leaves the field at its default; a present one is converted to the
  // field's own type.
  auto num = [&](const wchar_t* name, auto& field) {
    if (const std::wstring* a = e.attribute(name)) field = static_cast<std::decay_t<decltype(field)>>(parseNumber(*a));
  };
  num(L"Layout", n.layout);
  num(L"Frame", n.markupFrame);
  // The drawn frame starts from the markup's value, which stays available in markupFrame if frame
  // changes later.
  n.frame = n.markupFrame;
  num(L"Pic", n.picture);
  num(L"BkPic", n.bkPicture);
  num(L"FocusRectPic", n.focusRectPic);
  num(L"BarPic", n.barPicture);
  num(L"Tag", n.tag);
  num(L"TextFormat", n.textFormat);
  // Picture numbers from markup refer to the module the markup came from. TUVIM_SETPICTURE can
  // later name a different one.
  if (n.picture || n.bkPicture || n.focusRectPic || n.barPicture) n.pictureModule = n.module;
  if (const std::wstring* a = e.attribute(L"Color")) n.textColor = parseColor(*a);
  if (const std::wstring* a = e.attribute(L"Font")) n.font = parseFont(*a);
  if (const std::wstring* a = e.attribute(L"Margin")) parseRect(*a, n.margins);
  if (const std::wstring* a = e.attribute(L"Padding")) parseRect(*a, n.editMargins);
  // Comes last so that the control sees the common fields already filled in.
  n.control->applyAttributes(n, e);
}

// Creates the Node and its control for a new window. The order matters: the kind must be final
// before makeControl picks the control, the control must exist before applyAttributes calls it,
// and the Node must be registered before attach runs.
void registerNode(HWND h, const PendingBuild& p) {
  auto n = std::make_shared<Node>();
  n->hwnd = h;
  n->kindName = p.kind;
  n->kind = kindFromName(p.kind);
  n->module = p.request ? p.request->module : nullptr;
  n->id = p.id;
  n->rect = p.rect;
  n->markupRoot = p.root;
  // A root built as a dialog becomes one whatever its element is called; kindName still holds the
  // markup's name.
  if (p.root && p.request && p.request->asDialog) n->kind = Kind::Dialog;
  n->control = makeControl(n->kind);
  if (p.element) {
    n->element = p.element->element;
    n->hint = localized(n->module, *p.element, L"Hint");
    n->accText = localized(n->module, *p.element, L"AccText");
    // Taken without a parent, so this is the style as the markup gives it, with no WS_CHILD added.
    n->markupStyle = styleOf(p.element, false);
    applyAttributes(*n, *p.element);
  }
  nodes()[h] = n;
  n->control->attach(h, *n);
}

HWND createWindowFor(const PendingBuild& p, HWND parent, const std::wstring& text, DWORD style) {
  win32::WindowCreateInfo info;
  info.parent = parent;
  info.className = p.kind;
  info.text = text;
  info.style = style;
  info.id = p.id;
  info.instance = p.request ? p.request->module : nullptr;
  // A child is placed at the dpi of its nearest ancestor that has one; a window without a parent
  // is placed at 96.
  UINT dpi = parent ? effectiveDpi(parent) : 96;
  info.rect = {win32::scaleToDpi(toInt(p.rect.left), dpi), win32::scaleToDpi(toInt(p.rect.top), dpi),
               win32::scaleToDpi(toInt(p.rect.right), dpi), win32::scaleToDpi(toInt(p.rect.bottom), dpi)};
  // Creations nest, because children are built inside the parent's WM_NCCREATE. The previous
  // record is therefore saved and put back once this window is done.
  const PendingBuild* outer = t_pending;
  t_pending = &p;
  HWND h = win32::createWindow(info, toolkitProc);
  t_pending = outer;
  return h;
}

// Creates the window for one element. Its children follow from within, as onNcCreate calls back
// here for them, so the whole subtree exists when this returns.
HWND buildElement(const BuildRequest& request, const Element& e, HWND parent, bool root) {
  PendingBuild p{&request, &e, root, e.kind, e.id, {}};
  if (const std::wstring* r = e.attribute(L"Rect")) parseRect(*r, p.rect);
  DWORD style = styleOf(&e, parent != nullptr);
  // A dialog shows itself only after WM_INITDIALOG.
  if (root && request.asDialog) style &= ~WS_VISIBLE;
  return createWindowFor(p, parent, localized(request.module, e, L"Text"), style);
}

void onNcCreate(HWND h, LPARAM lParam) {
  const PendingBuild* p = t_pending;
  // Cleared at once, so that a window created from here on without a record of its own does not
  // take this one's.
  t_pending = nullptr;
  if (!p) {
    // A window created with this procedure but outside createWindowFor still gets a Node, as a
    // plain window with no module and an empty rectangle.
    PendingBuild plain{nullptr, nullptr, false, L"window", 0, {}};
    registerNode(h, plain);
    return;
  }
  registerNode(h, *p);
  Node* n = node(h);
  auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
  if (p->element) {
    for (const Element& child : p->element->children) {
      // Item elements are rows of the control, not windows: their text goes to addItem, and one
      // without a Text attribute is skipped.
      if (child.kind == L"Item") {
        if (const std::wstring* t = child.attribute(L"Text")) n->control->addItem(tuvi::decodeTableText(*t));
        continue;
      }
      buildElement(*p->request, child, h, false);
    }
  }
  // Runs after the children and items exist, so the control can rely on them here. The owner's
  // onRoot callback comes later still, when the root is complete.
  n->control->onCreated(h, *n);
  if (p->root && p->request && p->request->onRoot) p->request->onRoot(h);
  // Replaces the creation parameter, so code that reads this structure later sees the request's
  // createParam for a root and null for other windows.
  if (cs) cs->lpCreateParams = p->root && p->request ? p->request->createParam : nullptr;
}

// Ends the toolkit side of a window. The local shared pointer keeps the Node alive past its
// removal from the registry, until this function returns.
void onNcDestroy(HWND h) {
  std::shared_ptr<Node> n = nodeShared(h);
  if (!n) return;
  if (win32::ModalLoop* loop = win32::modalLoopOf(h)) {
    // A modal loop still running for this window would otherwise wait for a window that is gone;
    // -1 is its result. A loop that has already ended keeps the result it has.
    if (!loop->ended()) loop->end(-1);
  }
  // The maps are told from a copy, after the Node has left the registry: a map that looks the
  // window up during SetTuviWindow(nullptr) finds none, and changes it makes to the list cannot
  // disturb this loop. The last entry is told first, and one that throws does not keep the others
  // from being told.
  std::vector<MessageMapEntry> maps = n->maps;
  n->maps.clear();
  if (n->tree) n->tree->reset();
  nodes().erase(h);
  for (auto it = maps.rbegin(); it != maps.rend(); ++it) {
    try {
      it->map->SetTuviWindow(nullptr);
    } catch (...) {
      logError(L"a message map failed while its window ended");
    }
  }
}

// Gives the visible length and the full length along the scrolling direction, in layout units. A
// 200 by 40 scroll box with content 500 wide and height 0 scrolls sideways: extent 200, total 500.
// A control that knows its own total, through scrollTotal, overrides the content size but not the
// extent.
void scrollRange(HWND h, const Node& n, float& extent, float& total) {
  RECT c{};
  GetClientRect(h, &c);
  // A content no taller than the box (none given, or a row's) scrolls sideways.
  bool horizontal = n.kind == Kind::ScrollBox && n.contentWidth > 0 && n.contentHeight <= n.rect.bottom - n.rect.top;
  extent = horizontal ? n.rect.right - n.rect.left : n.rect.bottom - n.rect.top;
  if (auto own = n.control->scrollTotal(n)) {
    total = *own;
  } else {
    total = horizontal ? n.contentWidth : std::max(n.contentHeight, n.contentWidth);
  }
}

// The dialog a toolkit window belongs to; null outside dialogs.
HWND dialogOf(HWND h) {
  // Starts at the parent, so a dialog does not find itself. The climb ends at the first ancestor
  // without a Node.
  for (HWND a = GetParent(h); a; a = GetParent(a)) {
    Node* an = node(a);
    if (!an) return nullptr;
    if (an->kind == Kind::Dialog) return a;
  }
  return nullptr;
}

bool isTabStop(HWND h) {
  return (GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(h) && IsWindowEnabled(h);
}

// Depth first: a window comes before its descendants, and siblings keep the order of childWindows.
// Windows that are not tab stops are still searched for stops inside them.
void collectTabStops(HWND h, std::vector<HWND>& out) {
  for (HWND c : win32::childWindows(h)) {
    if (isTabStop(c)) out.push_back(c);
    collectTabStops(c, out);
  }
}

// In the order of the markup, round from the last to the first (or back with Shift).
void moveFocusToNextTabStop(HWND dialog, bool backwards) {
  std::vector<HWND> stops;
  collectTabStops(dialog, stops);
  if (stops.empty()) return;
  auto at = std::find(stops.begin(), stops.end(), GetFocus());
  std::size_t next = 0;
  // When the focus is on none of the stops, Tab enters at the first and Shift+Tab at the last.
  if (at == stops.end()) {
    next = backwards ? stops.size() - 1 : 0;
  } else {
    const std::size_t index = static_cast<std::size_t>(at - stops.begin());
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero: with
    // three stops, going back from index 0 gives (0 + 3 - 1) % 3 = 2.
    next = backwards ? (index + stops.size() - 1) % stops.size() : (index + 1) % stops.size();
  }
  SetFocus(stops[next]);
}

// The window procedure of toolkit windows. Creation and destruction are handled first because the
// Node does not exist before the one or after the other; a window without a Node gets the system
// default.
LRESULT toolkitProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    onNcCreate(h, lParam);
    return TRUE;
  }
  if (msg == WM_NCDESTROY) {
    onNcDestroy(h);
    return 0;
  }
  // Handlers may destroy the window they run for. This reference keeps the Node valid until the
  // message is finished.
  std::shared_ptr<Node> keep = nodeShared(h);
  Node* n = keep.get();
  if (!n) return DefWindowProcW(h, msg, wParam, lParam);
  if (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) QX::CTuviApp::instance().recordMouse(h, msg, wParam, lParam, 0);
  if (msg == WM_MOUSEMOVE) notePointerOver(h);

  LRESULT own = 0;
  // A control that returns true has settled the message, with its result in own; the cases below
  // then do not run.
  if (n->control->handle(h, *n, msg, wParam, lParam, own)) return own;

  switch (msg) {
    case WM_CHANGEUISTATE: {
      // Low word: 1 set, 2 clear; high word: 1 the hide-focus state. It reaches the descendants.
      if ((HIWORD(wParam) & 1) && (LOWORD(wParam) == 1 || LOWORD(wParam) == 2)) {
        // Clearing the hide-focus state means that the cues show. The flag is written straight
        // into the Nodes instead of sending the message on, and windows without a Node are passed
        // through to reach their children.
        const bool shown = LOWORD(wParam) == 2;
        std::vector<HWND> pending{h};
        while (!pending.empty()) {
          HWND w = pending.back();
          pending.pop_back();
          if (Node* each = node(w)) each->focusCuesShown = shown;
          for (HWND c : win32::childWindows(w)) pending.push_back(c);
        }
      }
      return 0;
    }
    case TUVIM_SETACCTEXT:
      n->accText = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      return TRUE;
    case TUVIM_SETHINT:
      n->hint = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      n->invalidations++;
      return TRUE;
    case TUVIM_SETFOCUSRECTPIC:
      n->focusRectPic = static_cast<int>(wParam);
      return TRUE;
    case TUVIM_SETPICTURE:
      n->picture = static_cast<int>(wParam);
      n->pictureModule = reinterpret_cast<HINSTANCE>(lParam);
      n->invalidations++;
      return TRUE;
    case TUVIM_SETTEXTCOLOR:
      n->stateColors[static_cast<int>(wParam)] = static_cast<DWORD>(lParam);
      // State 0 is the normal text colour as well, so both places must change together.
      if (wParam == 0) n->textColor = static_cast<DWORD>(lParam);
      return TRUE;
    case TUVIM_GETFOCUSSTATE:
      return n->focusState;
    case TUVIM_SETFOCUSSTATE:
      n->focusState = static_cast<int>(wParam);
      n->invalidations++;
      return TRUE;
    case TUVIM_GETSCROLLSTATE: {
      auto* out = reinterpret_cast<float*>(lParam);
      if (!out) return FALSE;
      scrollRange(h, *n, out[0], out[1]);
      out[2] = n->control->scrollPosition(*n);
      return TRUE;
    }
    case TUVIM_SETSCROLLPOS: {
      float extent = 0, total = 0;
      scrollRange(h, *n, extent, total);
      float pos = lParam ? *reinterpret_cast<const float*>(lParam) : 0.0f;
      // Keeps the position between 0 and total - extent: with extent 100 and total 260, a request
      // for 200 becomes 160. The inner max gives 0 when the content fits, since clamp needs an
      // upper bound no lower than the lower one.
      pos = std::clamp(pos, 0.0f, std::max(0.0f, total - extent));
      n->control->setScrollPosition(*n, pos);
      n->invalidations++;
      return TRUE;
    }
    case TUVIM_GETCONTENTSIZE: {
      auto* out = reinterpret_cast<float*>(lParam);
      if (!out) return FALSE;
      // The same message also sets the size; negative values are stored as 0. When reading, a
      // content width that was not given is answered with the window's own width.
      if (wParam == TUVI_CONTENTSIZE_SET) {
        n->contentWidth = std::max(0.0f, out[0]);
        n->contentHeight = std::max(0.0f, out[1]);
        n->invalidations++;
        return TRUE;
      }
      float extent = 0, total = 0;
      scrollRange(h, *n, extent, total);
      out[0] = n->contentWidth > 0 ? n->contentWidth : n->rect.right - n->rect.left;
      out[1] = total;
      return TRUE;
    }
    case TUVIM_SETMARGINS:
      n->margins = lParam ? *reinterpret_cast<const QXRectF*>(lParam) : QXRectF{};
      relayoutChildren(h);
      return TRUE;
    case TUVIM_SETEDITMARGINS:
      if (wParam == TUVI_EDITMARGINS_GET) {
        if (lParam) *reinterpret_cast<QXRectF*>(lParam) = n->editMargins;
        return lParam ? TRUE : FALSE;
      }
      n->editMargins = lParam ? *reinterpret_cast<const QXRectF*>(lParam) : QXRectF{};
      return TRUE;
    case TUVIM_SETSIZE: {
      const auto* v = reinterpret_cast<const float*>(lParam);
      if (!v) return FALSE;
      float width = n->rect.right - n->rect.left, height = n->rect.bottom - n->rect.top;
      // A wParam of 1 sets the width, 4 the height and 5 both, from two floats. A negative value
      // keeps the current one: 5 with -1 and 30 changes only the height, to 30.
      if (wParam == 1 && *v >= 0) width = *v;
      if (wParam == 4 && *v >= 0) height = *v;
      if (wParam == 5) {
        if (v[0] >= 0) width = v[0];
        if (v[1] >= 0) height = v[1];
      }
      tuviSetWindowPos(tuviFromHwnd(h), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    case TUVIM_SETFONT:
      if (wParam) n->font = *reinterpret_cast<const GXFont*>(wParam);
      n->invalidations++;
      return TRUE;
    case TUVIM_GETFONT:
      if (!lParam) return FALSE;
      *reinterpret_cast<GXFont*>(lParam) = n->font;
      return TRUE;
    case TUVIM_SETTEXTBYID:
      if (auto text = tuvi::messageText(n->module, static_cast<UINT>(wParam))) {
        // Sent as WM_SETTEXT so that the control's own handler sees the new text like one set from
        // outside.
        SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text->c_str()));
        return TRUE;
      }
      return FALSE;
    case TUVIM_HOSTWINDOW: {
      // The native window moves into this one and fills it.
      n->hosted = reinterpret_cast<HWND>(lParam);
      if (!n->hosted || !IsWindow(n->hosted)) return FALSE;
      SetParent(n->hosted, h);
      RECT client{};
      GetClientRect(h, &client);
      SetWindowPos(n->hosted, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    case TUVIM_RICHCOLOR:
      n->richColor = static_cast<DWORD>(lParam);
      return TRUE;
    case TUVIM_OWNERDRAW:
      return FALSE;  // unhandled: the painter draws the row's text itself
    case WM_SETTEXT:
      n->invalidations++;
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_SETREDRAW:
      n->redraw = wParam != 0;
      if (n->redraw) n->invalidations++;
      return 0;
    case WM_ERASEBKGND:
      // Nonzero tells the system that the background is taken care of, so it does not paint one.
      return 1;
    case WM_COMMAND:
    case WM_NOTIFY:
      // Notifications climb to the markup root (a panel or dialog), which its owner subclasses.
      if (!n->markupRoot && n->kind != Kind::Dialog) {
        HWND parent = GetParent(h);
        // Each step is a real message, so every parent on the way can answer it in its control.
        // The climb also ends, with 0, below a parent without a Node.
        if (parent && node(parent)) return SendMessageW(parent, msg, wParam, lParam);
      }
      return 0;
    case WM_SIZE:
      // Layout reads the size from the Node's rect, not from lParam, so rect must be up to date
      // before the window is resized.
      relayoutChildren(h);
      return 0;
    case WM_DPICHANGED: {
      UINT dpi = LOWORD(wParam);
      if (dpi == 0) return 0;
      // Must be stored before the walk: the descendants find their dpi by climbing to this Node.
      n->dpi = dpi;
      if (const auto* r = reinterpret_cast<const RECT*>(lParam)) {
        SetWindowPos(h, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      std::vector<HWND> todo{h};
      while (!todo.empty()) {
        HWND w = todo.back();
        todo.pop_back();
        // Parents come off the stack before their children, so a child is placed inside a parent
        // that already has its new size. For a top-level window this call does nothing.
        if (Node* wn = node(w)) syncWin32Rect(*wn);
        SendMessageW(w, TUVIM_DPICHANGED, dpi, 0);
        for (HWND c : win32::childWindows(w)) todo.push_back(c);
      }
      return 0;
    }
    case WM_SETFOCUS:
      return 0;
    case WM_KILLFOCUS:
      // The toolkit draws a dialog's controls in the dialog's own window: the dialog loses the
      // focus when another window takes it from one of them (a control that is disabled or
      // hidden leaves the focus with its dialog).
      if (HWND dialog = n->kind == Kind::Dialog ? nullptr : dialogOf(h)) {
        HWND to = reinterpret_cast<HWND>(wParam);
        // Moving from one control to another in the same dialog sends nothing, as IsChild holds
        // for the new window. A dialog that gets this message does not pass it to an outer dialog.
        if (to && to != dialog && !IsChild(dialog, to)) SendMessageW(dialog, WM_KILLFOCUS, wParam, 0);
      }
      return 0;
    case WM_KEYDOWN:
      // Keys that a dialog's control leaves reach the dialog's message map; Tab that the dialog
      // leaves moves the focus among its tab stops.
      if (n->kind == Kind::Dialog) {
        // A negative GetKeyState result means that the key is down.
        if (wParam == VK_TAB) moveFocusToNextTabStop(h, GetKeyState(VK_SHIFT) < 0);
        return 0;
      }
      if (HWND dialog = dialogOf(h)) return SendMessageW(dialog, msg, wParam, lParam);
      break;
    case WM_MOUSEWHEEL: {
      // The high word is signed, so it must pass through SHORT. One notch of 120 moves the
      // position back by 48, and -240 moves it forward by 96. The message below does the clamping.
      float pos =
          n->control->scrollPosition(*n) - static_cast<float>(static_cast<SHORT>(HIWORD(wParam))) / 120.0f * 48.0f;
      SendMessageW(h, TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
      return 0;
    }
    default:
      break;
  }

  return DefWindowProcW(h, msg, wParam, lParam);
}

}  // namespace

std::wstring windowText(HWND h) {
  int len = GetWindowTextLengthW(h);
  // One extra character makes room for the terminator; the resize afterwards cuts the string to
  // what was really copied.
  std::wstring s(static_cast<std::size_t>(len) + 1, L'\0');
  int got = GetWindowTextW(h, s.data(), len + 1);
  s.resize(static_cast<std::size_t>(std::max(got, 0)));
  return s;
}

// The match is exact, including case. Both "button" and "pushbutton" give a push button, and an
// unknown name gives Kind::Other.
Kind kindFromName(const std::wstring& name) {
  static const std::map<std::wstring, Kind> kinds{{L"window", Kind::Window},       {L"manage", Kind::Manage},
                                                  {L"dialog", Kind::Dialog},       {L"pushbutton", Kind::PushButton},
                                                  {L"button", Kind::PushButton},   {L"radio", Kind::Radio},
                                                  {L"check", Kind::Check},         {L"static", Kind::Static},
                                                  {L"edit", Kind::Edit},           {L"tree", Kind::Tree},
                                                  {L"combo", Kind::Combo},         {L"listbox", Kind::ListBox},
                                                  {L"listctrl", Kind::ListCtrl},   {L"progress", Kind::Progress},
                                                  {L"picture", Kind::Picture},     {L"splitter", Kind::Splitter},
                                                  {L"dummy", Kind::Dummy},         {L"scrollbox", Kind::ScrollBox},
                                                  {L"animation", Kind::Animation}, {L"rich", Kind::Rich}};
  auto it = kinds.find(name);
  return it == kinds.end() ? Kind::Other : it->second;
}

Node* node(HWND hwnd) {
  auto& r = nodes();
  auto it = r.find(hwnd);
  return it == r.end() ? nullptr : it->second.get();
}

std::shared_ptr<Node> nodeShared(HWND hwnd) {
  auto& r = nodes();
  auto it = r.find(hwnd);
  return it == r.end() ? nullptr : it->second;
}

TreeModel* treeOf(HWND hwnd) {
  Node* n = node(hwnd);
  return n ? n->tree.get() : nullptr;
}

// The nearest window up the parent chain with a nonzero dpi decides; without one the answer is 96.
UINT effectiveDpi(HWND hwnd) {
  for (HWND h = hwnd; h; h = GetParent(h)) {
    if (Node* n = node(h); n && n->dpi) return n->dpi;
  }
  return 96;
}

// Applies the Node's rect to the real window. The parent's dpi is used because a child's position
// is measured in its parent's client area.
void syncWin32Rect(Node& n) {
  UINT dpi = GetParent(n.hwnd) ? effectiveDpi(GetParent(n.hwnd)) : 96;
  // Top-level windows keep the rectangle the system gave them (WM_DPICHANGED).
  if (!GetParent(n.hwnd)) return;
  int x = win32::scaleToDpi(toInt(n.rect.left), dpi), y = win32::scaleToDpi(toInt(n.rect.top), dpi);
  int w = win32::scaleToDpi(toInt(n.rect.right - n.rect.left), dpi);
  int hgt = win32::scaleToDpi(toInt(n.rect.bottom - n.rect.top), dpi);
  SetWindowPos(n.hwnd, nullptr, x, y, w, hgt, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Places the children by their layout mode, in childWindows order. Four running edges start inside
// the parent's margins and move inward as children take their room, so the order of the children
// decides their places.
void relayoutChildren(HWND parent) {
  Node* p = node(parent);
  if (!p) return;
  float width = p->rect.right - p->rect.left, height = p->rect.bottom - p->rect.top;
  float nextLeft = p->margins.left, nextRight = width - p->margins.right;
  float nextTop = p->margins.top, nextBottom = height - p->margins.bottom;
  for (HWND c : win32::childWindows(parent)) {
    Node* n = node(c);
    if (!n) continue;
    // Reads the child's own style bit instead of IsWindowVisible, so children are laid out
    // properly while the parent is still hidden. In the running modes a hidden child takes no
    // room.
    bool shown = (GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE) != 0;
    float w = n->rect.right - n->rect.left, h = n->rect.bottom - n->rect.top;
    QXRectF r = n->rect;
    const QXRectF& m = n->margins;
    DWORD layout = n->layout;
    // A stacked page's sections stack top down at their own heights.
    if (p->layout == TUVI_LAYOUT_STACKED && layout == TUVI_LAYOUT_SECTION) layout = TUVI_LAYOUT_TOPDOWN;
    switch (layout) {
      case TUVI_LAYOUT_FILL:
        r = {p->margins.left, p->margins.top, width - p->margins.right, height - p->margins.bottom};
        break;
      case TUVI_LAYOUT_CLIENTSIZE:
        r = {p->margins.left, p->margins.top, p->margins.left + w, p->margins.top + h};
        break;
      case TUVI_LAYOUT_LEFTTORIGHT:
        if (!shown) continue;
        // Moves the child sideways and keeps its top and size.
        r = {nextLeft + m.left, r.top, nextLeft + m.left + w, r.top + h};
        nextLeft = r.right + m.right;
        break;
      case TUVI_LAYOUT_RIGHTTOLEFT:
        if (!shown) continue;
        // Example: with the edge at 190, a child 30 wide with side margins of 5 gets 155 to 185,
        // and the edge moves to 150.
        r = {nextRight - m.right - w, r.top, nextRight - m.right, r.top + h};
        nextRight = r.left - m.left;
        break;
      case TUVI_LAYOUT_TOPDOWN:
      case TUVI_LAYOUT_STACKED:
        if (!shown) continue;
        // Example: with the edge at 10, a child 20 high with top and bottom margins of 5 gets 15
        // to 35, and the edge moves to 40. Neighbouring margins add up; they do not merge.
        r = {r.left, nextTop + m.top, r.left + w, nextTop + m.top + h};
        nextTop = r.bottom + m.bottom;
        break;
      case TUVI_LAYOUT_BOTTOMUP:
        if (!shown) continue;
        r = {r.left, nextBottom - m.bottom - h, r.left + w, nextBottom - m.bottom};
        nextBottom = r.top - m.top;
        break;
      default:
        continue;
    }
    if (r.left != n->rect.left || r.top != n->rect.top || r.right != n->rect.right || r.bottom != n->rect.bottom) {
      // Stored before the window moves, because syncWin32Rect reads it, as does the child's own
      // layout when the resize reaches it. An unchanged rectangle skips the move.
      n->rect = r;
      syncWin32Rect(*n);
    }
  }
  // Stacking containers size their content for scrolling.
  if (p->kind == Kind::ScrollBox || p->kind == Kind::Window) {
    float right = 0, bottom = 0;
    for (HWND c : win32::childWindows(parent)) {
      Node* n = node(c);
      if (!n || !(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
      right = std::max(right, n->rect.right + n->margins.right);
      bottom = std::max(bottom, n->rect.bottom + n->margins.bottom);
    }
    if (p->kind == Kind::ScrollBox) {
      p->contentWidth = right;
      // Content taller than the box scrolls vertically; a strip no taller than the box stays a
      // horizontal scroller.
      p->contentHeight = bottom > height ? bottom : 0;
    }
  }
}

HWND buildFromMarkup(const BuildRequest& request) {
  if (!request.element) return nullptr;
  return buildElement(request, *request.element, request.parent, true);
}

// Creates a single control without markup: no attributes are read and no children are built. The
// local request exists to carry the module, and it lasts long enough because the Node is filled in
// before createWindowFor returns.
HWND createControl(HWND parent, const std::wstring& kind, int id, const QXRectF& rect, DWORD style, HINSTANCE module) {
  BuildRequest request;
  request.module = module;
  PendingBuild p{&request, nullptr, false, kind, id, rect};
  return createWindowFor(p, parent, L"", style | (parent ? WS_CHILD : 0));
}

// Sends WM_COMMAND with the control id in the low word, the code in the high word and the sender
// in lParam. The id is cut to 16 bits, so 70000 would arrive as 4464. Without a parent nothing is
// sent.
void notifyParent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
               reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace tuvi::detail
