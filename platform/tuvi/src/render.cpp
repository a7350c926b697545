// The text renderer, painting into display lists, simulated input and state accessors.
#include "tuvi/render.h"

#include <algorithm>
#include <cmath>

#include "internal.h"
#include "tuvi/app.h"
#include "tuvi/messages.h"
#include "win32/hotkey.h"
#include "win32/window.h"

namespace tuvi {

using namespace detail;

namespace {

// Writes a line for this window and recurses for its children two spaces deeper. The early return
// comes before the recursion, so a hidden window leaves out its whole subtree. The window's own
// WS_VISIBLE bit is tested, so a hidden parent does not stop its child from being rendered as the
// root.
void renderWindow(HWND h, int indent, std::wstring& out) {
  Node* n = node(h);
  if (!n || !(GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE)) return;
  std::wstring line(static_cast<std::size_t>(indent), L' ');
  line += n->kindName;
  if (n->id) {
    line += L" #" + std::to_wstring(n->id);
  } else if (n->element) {
    line += L" @" + std::to_wstring(n->element);
  }
  std::wstring text = windowText(h);
  if (!text.empty()) line += L" \"" + text + L"\"";
  // The prompt is written only while the text is empty, the same condition under which paintOne
  // draws it.
  if (n->control->showsPrompt() && text.empty() && !n->hint.empty()) line += L" prompt=\"" + n->hint + L"\"";
  if (!IsWindowEnabled(h)) line += L" [disabled]";
  if (GetFocus() == h) line += L" [focus]";
  n->control->describe(*n, line);
  out += line + L"\n";
  // Items drawn by the control itself come before the child windows, at the same indent.
  n->control->renderItems(*n, indent + 2, out);
  for (HWND c : win32::childWindows(h)) renderWindow(c, indent + 2, out);
}

// The order of the calls is the stacking order: background picture, paintUnder, picture, text or
// prompt, paintOver, then the focus rectangle on top. The node's rect gives only the size here;
// the place comes from `origin`.
void paintOne(HWND h, QX::CTuviDC& dc, QXPointF origin) {
  Node* n = node(h);
  if (!n) return;
  QXRectF r{origin.x, origin.y, origin.x + n->rect.right - n->rect.left, origin.y + n->rect.bottom - n->rect.top};
  drawPicture(dc, *n, n->bkPicture, r);
  n->control->paintUnder(h, *n, dc, r);
  drawPicture(dc, *n, n->picture, r);
  std::wstring text = windowText(h);
  DWORD color = n->textColor;
  // The count test comes first because operator[] would add a zero colour for state 2 to a node
  // that has none.
  if (!IsWindowEnabled(h) && n->stateColors.count(2)) color = n->stateColors[2];
  if (n->control->showsPrompt() && text.empty() && !n->hint.empty()) {
    dc.DrawText(n->hint, r, n->font, 0xFF999999, 0x8824);
  } else if (!text.empty() && n->control->drawsText()) {
    // A textFormat of 0 means that none was set, and the control's default is used.
    dc.DrawText(text, r, n->font, color, n->textFormat ? n->textFormat : n->control->defaultTextFormat());
  }
  n->control->paintOver(h, *n, dc, r, origin);
  const bool cue = n->focusState == TUVI_FOCUS_KEYBOARD || (n->focusCuesShown && GetFocus() == h);
  if (cue && n->focusRectPic) drawPicture(dc, *n, n->focusRectPic, r);
}

// Paints the parent first so that its children lie over it. The visibility test is made on
// children only, so the window asked for is painted even when hidden.
void paintTree(HWND h, QX::CTuviDC& dc, QXPointF origin, bool withChildren) {
  Node* n = node(h);
  if (!n) return;
  paintOne(h, dc, origin);
  if (!withChildren) return;
  for (HWND c : win32::childWindows(h)) {
    Node* cn = node(c);
    if (!cn || !(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
    // A child's rect is relative to its parent: with the parent at (10, 20) and the child at left
    // 5, top 7, the child is painted at (15, 27).
    paintTree(c, dc, {origin.x + cn->rect.left, origin.y + cn->rect.top}, true);
  }
}

// Each coordinate is cut to 16 bits; -1 travels as 0xFFFF and GET_X_LPARAM turns it back into -1.
// SendMessageW returns after the handler has run, so callers can look at the result at once.
void send(HTUVIWND wnd, UINT msg, WPARAM wParam, int x, int y) {
  SendMessageW(tuviToHwnd(wnd), msg, wParam, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

QXPointF middle(HTUVIWND wnd) {
  // A client rectangle starts at (0, 0), so half of right and bottom is the centre.
  QXRectF r{};
  tuviGetClientRect(wnd, &r);
  return {r.right / 2, r.bottom / 2};
}

}  // namespace

namespace detail {

void drawPicture(QX::CTuviDC& dc, const Node& n, int id, const QXRectF& where) {
  if (!id) return;
  HINSTANCE module = n.pictureModule ? n.pictureModule : n.module;
  QX::ITuviPic* pic = QX::CTuviApp::GetCurrentSession()->LoadPicture(module, id, dc.GetDPI());
  if (pic) {
    dc.DrawPic(pic, where);
    // Gives back the reference that LoadPicture returned; without it each paint would leak one.
    pic->Release();
  } else {
    // A picture that does not load is still recorded by its id, so the display list shows that it
    // was wanted.
    dc.DrawPicId(id, where);
  }
}

}  // namespace detail

std::wstring renderText(HWND root) {
  std::wstring out;
  renderWindow(root, 0, out);
  return out;
}

std::wstring renderText(HTUVIWND root) { return renderText(tuviToHwnd(root)); }

std::vector<TreeRowView> shownTreeRows(HWND tree) {
  TreeModel* model = treeOf(tree);
  return model ? model->rowViews() : std::vector<TreeRowView>{};
}

DisplayList paintWindow(HTUVIWND wnd, bool withChildren) {
  Node* n = node(wnd);
  if (!n) return {};
  DisplayList list;
  QX::CTuviDC dc(list, effectiveDpi(tuviToHwnd(wnd)));
  paintTree(tuviToHwnd(wnd), dc, {0, 0}, withChildren);
  // Control code ran during the painting, so the node is looked up again instead of trusting the
  // earlier pointer. The copy stored here is what lastPaint returns.
  if ((n = node(wnd)) != nullptr) n->display = list;
  return list;
}

const DisplayList& lastPaint(HTUVIWND wnd) {
  // The function returns a reference, so a window without a node needs an empty list that outlives
  // the call.
  static const DisplayList empty;
  Node* n = node(wnd);
  return n ? n->display : empty;
}

int invalidationCount(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->invalidations : 0;
}

void click(HTUVIWND wnd) {
  QXPointF p = middle(wnd);
  clickAt(wnd, static_cast<int>(p.x), static_cast<int>(p.y));
}

void clickAt(HTUVIWND wnd, int x, int y) {
  // The move goes first, as with a real pointer, so hover state is settled before the press. The
  // press carries 0x0001 (MK_LBUTTON); the release carries 0 because the button is up by then.
  send(wnd, WM_MOUSEMOVE, 0, x, y);
  send(wnd, WM_LBUTTONDOWN, 0x0001, x, y);
  send(wnd, WM_LBUTTONUP, 0, x, y);
}

// Follows the Windows order of down, up, double click, up: the second press arrives as
// WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN.
void doubleClickAt(HTUVIWND wnd, int x, int y) {
  clickAt(wnd, x, y);
  send(wnd, WM_LBUTTONDBLCLK, 0x0001, x, y);
  send(wnd, WM_LBUTTONUP, 0, x, y);
}

void rightClickAt(HTUVIWND wnd, int x, int y) {
  send(wnd, WM_MOUSEMOVE, 0, x, y);
  send(wnd, WM_RBUTTONDOWN, 0x0002, x, y);
  send(wnd, WM_RBUTTONUP, 0, x, y);
}

void mouseMoveTo(HTUVIWND wnd, int x, int y) { send(wnd, WM_MOUSEMOVE, 0, x, y); }

void keyPress(HTUVIWND wnd, int virtualKey) {
  // A window's hot key is taken before any window sees the key.
  if (win32::takeHotKey(static_cast<UINT>(virtualKey))) return;
  HWND h = tuviToHwnd(wnd);
  SendMessageW(h, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
  // For these keys the character code equals the virtual key code (Enter is 13 in both), so the
  // key can be sent as WM_CHAR without translation.
  if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == VK_TAB || virtualKey == VK_SPACE ||
      virtualKey == VK_BACK)
    SendMessageW(h, WM_CHAR, static_cast<WPARAM>(virtualKey), 0);
  SendMessageW(h, WM_KEYUP, static_cast<WPARAM>(virtualKey), 0);
}

void typeText(HTUVIWND wnd, const std::wstring& text) {
  // Sends characters without key messages, so neither hot keys nor WM_KEYDOWN handlers take part.
  for (wchar_t c : text) SendMessageW(tuviToHwnd(wnd), WM_CHAR, static_cast<WPARAM>(c), 0);
}

std::wstring kindOf(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->kindName : std::wstring();
}

int focusStateOf(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->focusState : 0;
}

bool focusCuesShownOf(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n && n->focusCuesShown;
}

int pictureOf(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->picture : 0;
}

int backgroundPictureOf(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->bkPicture : 0;
}

DWORD textColorOf(HTUVIWND wnd, int controlState) {
  Node* n = node(wnd);
  if (!n) return 0;
  auto it = n->stateColors.find(controlState);
  // A state without a colour of its own falls back to the plain text colour.
  return it != n->stateColors.end() ? it->second : n->textColor;
}

GXFont fontOf(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->font : GXFont{};
}

QXRectF marginsOf(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->margins : QXRectF{};
}

int frameOf(HTUVIWND wnd) {
  Node* n = node(wnd);
  return n ? n->frame : 0;
}

float scrollPositionOf(HTUVIWND wnd) {
  Node* n = node(wnd);
  if (!n) return 0;
  return n->control->scrollPosition(*n);
}

}  // namespace tuvi
