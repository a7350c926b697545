// The text renderer, painting into display lists, simulated input and state accessors.
#include "tuvi/render.h"

#include <algorithm>
#include <cmath>

#include "internal.h"
#include "tuvi/app.h"
#include "tuvi/messages.h"
#include "win32/window.h"

namespace tuvi {

using namespace detail;

namespace {

std::wstring textOf(HWND h) {
  int len = GetWindowTextLengthW(h);
  std::wstring s(static_cast<std::size_t>(len) + 1, L'\0');
  int got = GetWindowTextW(h, s.data(), len + 1);
  s.resize(static_cast<std::size_t>(std::max(got, 0)));
  return s;
}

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
  std::wstring text = textOf(h);
  if (!text.empty()) line += L" \"" + text + L"\"";
  if (n->kind == Kind::Edit && text.empty() && !n->hint.empty()) line += L" prompt=\"" + n->hint + L"\"";
  if (!IsWindowEnabled(h)) line += L" [disabled]";
  if (GetFocus() == h) line += L" [focus]";
  if (n->checked) line += L" [checked]";
  if (n->kind == Kind::Progress)
    line += L" value=" + std::to_wstring(n->position) + L"/" + std::to_wstring(n->rangeMax);
  if (n->kind == Kind::Combo && n->droppedDown) line += L" [open]";
  out += line + L"\n";
  std::wstring childIndent(static_cast<std::size_t>(indent + 2), L' ');
  if (n->tree) n->tree->render(out, indent + 2);
  if (n->kind == Kind::ListBox) {
    for (std::size_t i = 0; i < n->rows.size(); ++i) {
      out += childIndent + L"- " + n->rows[i].text;
      if (static_cast<int>(i) == n->curSel) out += L" [selected]";
      out += L"\n";
    }
  }
  for (HWND c : win32::childWindows(h)) renderWindow(c, indent + 2, out);
}

void paintOne(HWND h, QX::CTuviDC& dc, QXPointF origin) {
  Node* n = node(h);
  if (!n) return;
  QXRectF r{origin.x, origin.y, origin.x + n->rect.right - n->rect.left, origin.y + n->rect.bottom - n->rect.top};
  HINSTANCE module = n->pictureModule ? n->pictureModule : n->module;
  auto drawPicture = [&](int id, const QXRectF& where) {
    if (!id) return;
    QX::ITuviPic* pic = QX::CTuviApp::GetCurrentSession()->LoadPicture(module, id, dc.GetDPI());
    if (pic) {
      dc.DrawPic(pic, where);
      pic->Release();
    } else {
      dc.DrawPicId(id, where);
    }
  };
  drawPicture(n->bkPicture, r);
  if (n->kind == Kind::Splitter && !n->bkPicture) dc.FillRect(r, n->textColor);
  if (n->kind == Kind::Progress) {
    float done = n->rangeMax > n->rangeMin
                     ? static_cast<float>(n->position - n->rangeMin) / static_cast<float>(n->rangeMax - n->rangeMin)
                     : 0.0f;
    drawPicture(n->barPicture ? n->barPicture : 0, {r.left, r.top, r.left + (r.right - r.left) * done, r.bottom});
  }
  drawPicture(n->picture, r);
  std::wstring text = textOf(h);
  DWORD color = n->textColor;
  if (!IsWindowEnabled(h) && n->stateColors.count(2)) color = n->stateColors[2];
  if (n->kind == Kind::Edit && text.empty() && !n->hint.empty()) {
    dc.DrawText(n->hint, r, n->font, 0xFF999999, 0x8824);
  } else if (!text.empty() && n->kind != Kind::Window && n->kind != Kind::Manage && n->kind != Kind::Dialog) {
    UINT format = n->textFormat ? n->textFormat : (n->kind == Kind::PushButton ? 0x8825u : 0x8824u);
    dc.DrawText(text, r, n->font, color, format);
  }
  if (n->tree) {
    tuvi::DisplayList rows;
    QX::CTuviDC rowDc(rows, dc.GetDPI());
    n->tree->paint(rowDc);
    for (auto& c : rows) {
      c.rect = {c.rect.left + origin.x, c.rect.top + origin.y, c.rect.right + origin.x, c.rect.bottom + origin.y};
      dc.list().push_back(c);
    }
  }
  if (n->kind == Kind::ListBox) {
    for (std::size_t i = 0; i < n->rows.size(); ++i) {
      float top = origin.y + static_cast<float>(i) * n->itemHeight - n->scrollPos;
      if (top + n->itemHeight <= r.top || top >= r.bottom) continue;
      TuviOwnerDraw record{
          TUVI_OWNERDRAW_KIND, 0, static_cast<int>(i), {r.left, top, r.right, top + n->itemHeight}, &dc};
      if (static_cast<int>(i) == n->curSel) record.state |= TUVI_ODS_SELECTED;
      if (static_cast<int>(i) == n->hotIndex) record.state |= TUVI_ODS_HOT;
      if (!SendMessageW(h, TUVIM_OWNERDRAW, 0, reinterpret_cast<LPARAM>(&record)))
        dc.DrawText(n->rows[i].text, record.rect, n->font, n->textColor, 0x8824);
    }
  }
  if (n->focusState == TUVI_FOCUS_KEYBOARD && n->focusRectPic) drawPicture(n->focusRectPic, r);
}

void paintTree(HWND h, QX::CTuviDC& dc, QXPointF origin, bool withChildren) {
  Node* n = node(h);
  if (!n) return;
  paintOne(h, dc, origin);
  if (!withChildren) return;
  for (HWND c : win32::childWindows(h)) {
    Node* cn = node(c);
    if (!cn || !(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
    paintTree(c, dc, {origin.x + cn->rect.left, origin.y + cn->rect.top}, true);
  }
}

void send(HTUVIWND wnd, UINT msg, WPARAM wParam, int x, int y) {
  SendMessageW(tuviToHwnd(wnd), msg, wParam, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

QXPointF middle(HTUVIWND wnd) {
  QXRectF r{};
  tuviGetClientRect(wnd, &r);
  return {r.right / 2, r.bottom / 2};
}

}  // namespace

std::wstring renderText(HWND root) {
  std::wstring out;
  renderWindow(root, 0, out);
  return out;
}

std::wstring renderText(HTUVIWND root) { return renderText(tuviToHwnd(root)); }

DisplayList paintWindow(HTUVIWND wnd, bool withChildren) {
  Node* n = node(wnd);
  if (!n) return {};
  DisplayList list;
  QX::CTuviDC dc(list, effectiveDpi(tuviToHwnd(wnd)));
  paintTree(tuviToHwnd(wnd), dc, {0, 0}, withChildren);
  if ((n = node(wnd)) != nullptr) n->display = list;
  return list;
}

const DisplayList& lastPaint(HTUVIWND wnd) {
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
  send(wnd, WM_MOUSEMOVE, 0, x, y);
  send(wnd, WM_LBUTTONDOWN, 0x0001, x, y);
  send(wnd, WM_LBUTTONUP, 0, x, y);
}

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
  HWND h = tuviToHwnd(wnd);
  SendMessageW(h, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
  if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == VK_TAB || virtualKey == VK_SPACE ||
      virtualKey == VK_BACK)
    SendMessageW(h, WM_CHAR, static_cast<WPARAM>(virtualKey), 0);
  SendMessageW(h, WM_KEYUP, static_cast<WPARAM>(virtualKey), 0);
}

void typeText(HTUVIWND wnd, const std::wstring& text) {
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
  return n->tree ? n->tree->scrollPosition() : n->scrollPos;
}

}  // namespace tuvi
