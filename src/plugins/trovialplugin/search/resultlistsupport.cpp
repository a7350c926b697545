// The hub search result lists' shared pieces.
#include "search/resultlistsupport.h"

#include <algorithm>

#include "tuvi/app.h"
#include "tuvi/draw.h"
#include "tuvi/messages.h"
#include "tuvi/skin.h"
#include "win32/gdi.h"
#include "win32/messages.h"

ResultListScroll ResultListScroll::Read(const CTuviWindow& list) {
  float values[3] = {0, 0, 0};
  if (list.m_hWnd) list.SendMessage(TUVIM_GETSCROLLSTATE, 0, reinterpret_cast<LPARAM>(values));
  return {values[0], values[1], values[2]};
}

LRESULT ResultListHover::OnMouseMove(const CTuviWindow& list, LPARAM lParam, int rowCount, float rowHeight,
                                     BOOL& handled) {
  const int y = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
  RECT client{};
  list.GetClientRect(&client);
  const float offset = ResultListScroll::Read(list).offset;
  const int index = static_cast<int>((static_cast<float>(y - client.top) + offset) / rowHeight);
  if (index > rowCount) {
    handled = TRUE;
    return 1;
  }
  if (index != m_index) list.Invalidate();
  m_index = index;
  handled = FALSE;
  return 0;
}

void ResultListHover::OnMouseLeave(const CTuviWindow& list) {
  if (m_index != -1) list.Invalidate();
  m_index = -1;
}

bool AnswerResultListTextQuery(const CTuviListBoxT<CTuviWindow>& list, UINT msg, WPARAM wParam, LPARAM lParam,
                               const std::wstring& text, LRESULT& result) {
  if (msg == LB_GETTEXTLEN) {
    const LONG_PTR data = list.GetItemData(static_cast<int>(wParam));
    result = data != 0 && data != -1 ? static_cast<LRESULT>(text.size()) : 0;
    return true;
  }
  if (msg == LB_GETTEXT) {
    if (lParam) std::copy(text.c_str(), text.c_str() + text.size() + 1, reinterpret_cast<wchar_t*>(lParam));
    result = static_cast<LRESULT>(text.size());
    return true;
  }
  return false;
}

DWORD ArgbOfColorRef(DWORD colorRef) {
  return 0xFF000000u | ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

namespace {

DWORD rowColour(bool highContrast, int systemIndex, int skinIndex) {
  return highContrast ? ArgbOfColorRef(GetSysColor(systemIndex)) : QX::SkinColorUtils::GetThemeSkinColor(skinIndex);
}

}  // namespace

ResultRowColours ResultRowColours::Read() {
  const bool highContrast = QX::CTuviApp::IsHighContrast();
  return {rowColour(highContrast, COLOR_BTNTEXT, 4), rowColour(highContrast, COLOR_BTNTEXT, 24),
          rowColour(highContrast, COLOR_BTNFACE, 11), rowColour(highContrast, COLOR_HIGHLIGHT, 12),
          rowColour(highContrast, COLOR_BTNFACE, 11)};
}

void DrawResultRowBackground(QX::CTuviDC& dc, const TuviOwnerDraw& record, bool isHoverRow, bool listFocused,
                             DWORD hoverColour, DWORD selectedFocusedColour, DWORD selectedUnfocusedColour) {
  const bool selectedOrHot = (record.state & (TUVI_ODS_SELECTED | TUVI_ODS_HOT)) != 0;
  if (!selectedOrHot) {
    if (isHoverRow) dc.FillRect(record.rect, hoverColour);
    return;
  }
  dc.FillRect(record.rect, listFocused ? selectedFocusedColour : selectedUnfocusedColour);
  if (listFocused && QX::SkinColorUtils::IsDistinctTheme()) {
    dc.DrawPicId(QX::SkinColorUtils::GetCurFocusRectanglePic(), record.rect, 4);
  }
}
