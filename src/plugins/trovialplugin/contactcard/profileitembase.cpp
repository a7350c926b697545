/*
 * Holds what profile rows share: their fonts, the message hook on the row's window, and helpers
 * for position and visibility. The hook goes in when the window is created and comes out in
 * Uninitialize or, failing that, in the destructor; m_subclassed keeps it from being removed
 * twice.
 */
#include "contactcard/profileitembase.h"

#include <algorithm>

#include "plexa/fontutils.h"
#include "win32/messages.h"

namespace {
constexpr wchar_t kRowFontFace[] = L"Segoe UI";
constexpr int kRowFontSize = 14;
}  // namespace

ProfileItemBase::ProfileItemBase()
    : m_labelFont(plexa::FontUtils::createGXFont(kRowFontFace, kRowFontSize, false, false, false)),
      m_valueFont(plexa::FontUtils::createGXFont(kRowFontFace, kRowFontSize, false, false, false)) {}

ProfileItemBase::~ProfileItemBase() {
  if (m_subclassed && tuviIsWindow(m_rowWnd)) tuviUnsubclassWindow(m_rowWnd, &m_guardedMap);
}

void ProfileItemBase::OnRowWindowCreated(HTUVIWND wnd) {
  QX::CListItem::OnRowWindowCreated(wnd);
  m_subclassed = tuviSubclassWindow(wnd, &m_guardedMap) != FALSE;
}

void ProfileItemBase::Uninitialize() {
  if (m_subclassed && tuviIsWindow(m_rowWnd)) tuviUnsubclassWindow(m_rowWnd, &m_guardedMap);
  m_subclassed = false;
}

bool ProfileItemBase::IsItemShown() const { return IsShown(m_rowWnd); }

QXRectF ProfileItemBase::RectInParent(HTUVIWND wnd) {
  QXRectF r{};
  if (!tuviGetWindowRect(wnd, &r)) return r;
  QXPointF topLeft{r.left, r.top};
  // Only the corner is converted and the size is added back. A control from 120 to 200 whose
  // corner maps to 20 spans 20 to 100; without a parent, screen coordinates are returned.
  if (HTUVIWND parent = tuviGetParent(wnd)) tuviScreenToClient(parent, &topLeft);
  return {topLeft.x, topLeft.y, topLeft.x + (r.right - r.left), topLeft.y + (r.bottom - r.top)};
}

void ProfileItemBase::SetHorizontalSpan(HTUVIWND wnd, float left, float right) {
  if (!tuviIsWindow(wnd)) return;
  QXRectF r = RectInParent(wnd);
  // Top and height are kept, and a right edge before the left gives width 0, not a negative one.
  tuviSetWindowPos(wnd, nullptr, left, r.top, right > left ? right - left : 0, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ProfileItemBase::IsShown(HTUVIWND wnd) { return tuviIsWindow(wnd) && (tuviGetStyle(wnd) & WS_VISIBLE) != 0; }

void ProfileItemBase::Show(HTUVIWND wnd, bool show) { CTuviWindow(wnd).ShowWindow(show ? TRUE : FALSE); }

void ProfileItemBase::ShowComboSelection(const CTuviComboButtonExt& combo) {
  CTuviListBoxT<> list(combo.GetComboListWindow());
  int index = list.GetCurSel();
  if (index < 0) return;
  // A failed query returns -1 and is treated as length 0. The buffer has one extra character for
  // the terminator that LB_GETTEXT writes, trimmed afterwards.
  int length = std::max(static_cast<int>(list.SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))), 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  list.SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  combo.SetWindowText(text.c_str());
}
