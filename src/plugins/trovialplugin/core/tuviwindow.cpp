/*
 * Turns wrapper calls into calls of the toolkit's C functions or into messages sent to the held
 * window. Most small setters and queries go through SendMessage, which supplies the answer for a
 * wrapper without a window, so they need no test of their own. Geometry goes out as floats through
 * SetWindowPos and comes back through truncated. The handle changes here only in CreateByObjectID
 * and DestroyWindow; the other methods are const and leave it alone.
 */
#include "core/tuviwindow.h"

#include "tuvi/app.h"
#include "win32/oleauto.h"
#include "win32/window.h"

namespace {
// The casts cut towards zero, edge by edge, so a width can change: edges 10.9 and 20.1 become 10
// and 20, width 10 instead of 9.2.
RECT truncated(const QXRectF& r) {
  return {static_cast<LONG>(r.left), static_cast<LONG>(r.top), static_cast<LONG>(r.right), static_cast<LONG>(r.bottom)};
}
}  // namespace

HTUVIWND CTuviWindow::CreateByObjectID(HTUVIWND parent, int objectId, HINSTANCE module, QX::ITuviWindowFactory* factory,
                                       LPVOID createParam) {
  // Returns before touching the handle, so a wrapper that already held a window keeps it.
  if (!parent) return nullptr;
  HTUVIWND created = nullptr;
  tuviCreateByObjectID(&created, parent, module, objectId, factory, createParam);
  // Stored even when null: a failed build makes the wrapper forget its former window, without
  // destroying it.
  m_hWnd = created;
  return created;
}

BOOL CTuviWindow::DestroyWindow() {
  if (!m_hWnd) return TRUE;
  // Nonzero means the toolkit refused; the handle is then kept, so the window can still be used or
  // destroyed later.
  if (tuviDestroyWindow(m_hWnd) != 0) return FALSE;
  m_hWnd = nullptr;
  return TRUE;
}

void CTuviWindow::SetFocus() const {
  if (!m_hWnd) return;
  // Focus belongs to the toolkit application that owns the window, so that application is looked
  // up first.
  if (QX::CTuviApp* app = tuviGetApp(m_hWnd)) app->SetFocus(m_hWnd, 0);
}

bool CTuviWindow::HasFocus() const {
  if (!m_hWnd) return false;
  QX::CTuviApp* app = tuviGetApp(m_hWnd);
  return app && app->GetFocus() == m_hWnd;
}

bool CTuviWindow::GetCurrentMouseEvent(TuviMouseEvent* out) const {
  if (!m_hWnd || !out) return false;
  QX::CTuviApp* app = tuviGetApp(m_hWnd);
  if (!app || !app->GetCurrentMouseEvent(out)) return false;
  // The first word is compared with the system handle, not the toolkit handle, so toolkit windows
  // that share one system window all match. The record may already be filled when this answers
  // false.
  return out->words[0] == reinterpret_cast<UINT_PTR>(tuviGetHWND(m_hWnd));
}

LRESULT CTuviWindow::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return m_hWnd ? tuviSendMessage(m_hWnd, msg, wParam, lParam) : 0;
}

BOOL CTuviWindow::SetWindowText(const wchar_t* text) const {
  // A null text is sent as an empty string, so it clears the window's text.
  return static_cast<BOOL>(SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}

std::wstring CTuviWindow::GetWindowText() const {
  if (!m_hWnd) return {};
  // The first call, without a buffer, asks for the length; the second copies. For "abc" that is
  // length 3, a buffer of 4 with the terminator, and a final size of 3.
  int length = tuviGetWindowText(m_hWnd, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  int got = tuviGetWindowText(m_hWnd, text.data(), length + 1);
  // Trims to what was really copied, which also drops the terminator; a result of 0 or less gives
  // an empty string.
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

// Unlike SetWindowText, this passes a null text on unchanged.
void CTuviWindow::SetHint(const wchar_t* text) const { SendMessage(TUVIM_SETHINT, 0, reinterpret_cast<LPARAM>(text)); }

void CTuviWindow::SetAccText(const wchar_t* text) const {
  SendMessage(TUVIM_SETACCTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void CTuviWindow::SetFocusRectPic(int picture) const {
  SendMessage(TUVIM_SETFOCUSRECTPIC, static_cast<WPARAM>(picture));
}

int CTuviWindow::GetFocusState() const { return static_cast<int>(SendMessage(TUVIM_GETFOCUSSTATE)); }

void CTuviWindow::SetFocusState(int state) const { SendMessage(TUVIM_SETFOCUSSTATE, static_cast<WPARAM>(state)); }

void CTuviWindow::SetScrollContentWidth(float width) const {
  // The message is TUVIM_SETSCROLLPOS and carries the address of the parameter, which is valid
  // only until this method returns.
  SendMessage(TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&width));
}

void CTuviWindow::ClearMargins() const {
  QXRectF none{0, 0, 0, 0};
  SendMessage(TUVIM_SETMARGINS, 0, reinterpret_cast<LPARAM>(&none));
}

// Only switches redrawing on; switching it off takes a WM_SETREDRAW sent directly.
void CTuviWindow::SetRedraw() const { SendMessage(WM_SETREDRAW, TRUE); }

void CTuviWindow::Invalidate() const {
  if (m_hWnd) tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTuviWindow::SetStyle(DWORD style) const {
  if (m_hWnd) tuviSetStyle(m_hWnd, style);
}

// Tests this window's own style bit; parents are not consulted.
bool CTuviWindow::IsWindowVisible() const { return m_hWnd && (tuviGetStyle(m_hWnd) & WS_VISIBLE); }

bool CTuviWindow::IsWindowEnabled() const { return !m_hWnd || !(tuviGetStyle(m_hWnd) & WS_DISABLED); }

void CTuviWindow::EnableWindow(BOOL enable) const {
  if (m_hWnd) tuviEnableWindow(m_hWnd, enable);
}

BOOL CTuviWindow::SetWindowPos(HTUVIWND insertAfter, float x, float y, float cx, float cy, UINT flags) const {
  return m_hWnd ? tuviSetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags) : FALSE;
}

BOOL CTuviWindow::ShowWindow(BOOL show) const {
  // 0x47 / 0x87: no size, no move, no z-order change, show or hide.
  return SetWindowPos(nullptr, 0, 0, 0, 0, show ? 0x47 : 0x87);
}

BOOL CTuviWindow::MoveWindow(const RECT& r) const {
  // Turns edges into position and size: left 10 and right 110 give x 10 and width 100. The flags
  // differ from those of SetWindowRect only in bit 0x10.
  return SetWindowPos(nullptr, static_cast<float>(r.left), static_cast<float>(r.top),
                      static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top), 0x14);
}

BOOL CTuviWindow::SetWindowRect(const RECT& r) const {
  return SetWindowPos(nullptr, static_cast<float>(r.left), static_cast<float>(r.top),
                      static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top), 0x04);
}

BOOL CTuviWindow::GetWindowRect(RECT* rect) const {
  QXRectF r{};
  // Every failure returns before the output is written, so the caller's rectangle keeps its old
  // values.
  if (!m_hWnd || !rect || !tuviGetWindowRect(m_hWnd, &r)) return FALSE;
  *rect = truncated(r);
  return TRUE;
}

BOOL CTuviWindow::GetClientRect(RECT* rect) const {
  QXRectF r{};
  if (!m_hWnd || !rect || !tuviGetClientRect(m_hWnd, &r)) return FALSE;
  *rect = truncated(r);
  return TRUE;
}

BOOL CTuviWindow::ClientToScreen(RECT* rect) const {
  if (!m_hWnd || !rect) return FALSE;
  POINT topLeft{rect->left, rect->top}, bottomRight{rect->right, rect->bottom};
  // Converts the two corners separately and writes the result only when both succeed, so the
  // caller never gets a half-converted rectangle.
  if (!tuviClientToScreenI(m_hWnd, &topLeft) || !tuviClientToScreenI(m_hWnd, &bottomRight)) return FALSE;
  *rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  return TRUE;
}

HTUVIWND CTuviWindow::GetDlgItem(int id) const { return m_hWnd ? tuviGetDlgItem(m_hWnd, id) : nullptr; }

UINT CTuviWindow::GetDPI() const {
  if (!m_hWnd) return 96;
  UINT dpi = tuviGetDPI(m_hWnd);
  // A toolkit answer of 0 also becomes 96, so callers can divide by the result.
  return dpi ? dpi : 96;
}

void CTuviWindow::ScaleToDpi(UINT newDpi) const {
  if (!m_hWnd || newDpi == 0) return;
  RECT rect{};
  ::GetWindowRect(tuviGetHWND(m_hWnd), &rect);
  // Asks the toolkit directly rather than through GetDPI, since an unknown DPI must stay 0 here:
  // the rectangle is then sent unscaled.
  UINT current = tuviGetDPI(m_hWnd);
  if (current > 0) {
    int n = static_cast<int>(newDpi), d = static_cast<int>(current);
    // Scales position as well as size: from 96 to 144, left 100 and right 300 become 150 and 450,
    // so the width grows from 200 to 300.
    rect = {MulDiv(rect.left, n, d), MulDiv(rect.top, n, d), MulDiv(rect.right, n, d), MulDiv(rect.bottom, n, d)};
  }
  WORD dpi = static_cast<WORD>(newDpi);
  // WM_DPICHANGED carries the horizontal and vertical DPI in the two words of wParam, here the
  // same value, and the new rectangle in lParam.
  SendMessage(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rect));
}

BOOL CTuviWindow::UnsubclassWindow(QX::ITuviMessageMap* delegate) const {
  // Detaches the map but keeps the handle, whereas CTuviWindowImpl::UnsubclassWindow clears it.
  return m_hWnd ? tuviUnsubclassWindow(m_hWnd, delegate) : FALSE;
}

HTUVIWND CTuviComboButtonExt::GetComboListWindow() const {
  // The message result is itself the handle; without a window it is 0, so the answer is null.
  return reinterpret_cast<HTUVIWND>(SendMessage(TUVIM_GETCOMBOLIST));
}

void CTuviComboButtonExt::ShowDropDown(bool show) const { SendMessage(TUVIM_SHOWDROPDOWN, show ? TRUE : FALSE); }

bool CTuviComboButtonExt::IsDroppedDown() const { return SendMessage(TUVIM_ISDROPPEDDOWN) != 0; }
