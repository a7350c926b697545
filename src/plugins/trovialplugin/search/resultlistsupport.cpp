// The hub search result lists' shared pieces.
#include "search/resultlistsupport.h"

#include <algorithm>

#include "core/constants.h"
#include "core/serviceaccessors.h"
#include "ondra/configservice.h"
#include "plexa/fontutils.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/timeutils.h"
#include "search/ikelvarasearchbox.h"
#include "tuvi/app.h"
#include "tuvi/draw.h"
#include "tuvi/messages.h"
#include "tuvi/skin.h"
#include "win32/gdi.h"
#include "win32/messages.h"
#include "win32/textmetrics.h"

// The toolkit fills three floats in the order extent, total, offset, which is also the order of
// the fields in the returned struct; swapping either side would mix them up. The local array can
// be handed over because SendMessage returns only after the list has answered. Without a window
// nothing is sent and the zeros stand.
ResultListScroll ResultListScroll::Read(const CTuviWindow& list) {
  float values[3] = {0, 0, 0};
  if (list.m_hWnd) list.SendMessage(TUVIM_GETSCROLLSTATE, 0, reinterpret_cast<LPARAM>(values));
  return {values[0], values[1], values[2]};
}

LRESULT ResultListHover::OnMouseMove(const CTuviWindow& list, LPARAM lParam, int rowCount, float rowHeight,
                                     BOOL& handled) {
  // The cast to short keeps the sign: with the mouse captured, a pointer above the list reports a
  // negative y, which would otherwise read as a large positive one.
  const int y = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
  RECT client{};
  list.GetClientRect(&client);
  const float offset = ResultListScroll::Read(list).offset;
  // The scroll offset turns a height in the view into a height in the content. With rows 40 high
  // and the list scrolled by 30, a pointer at y 50 gives (50 + 30) / 40, row 2.
  const int index = static_cast<int>((static_cast<float>(y - client.top) + offset) / rowHeight);
  if (index > rowCount) {
    handled = TRUE;
    return 1;
  }
  if (index != m_index) list.Invalidate();
  m_index = index;
  // Left unhandled so that the toolkit still does its own work for the move.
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
    // A query for an index that does not exist makes the list box answer -1, so such a row gets
    // length 0, just as a row without data does.
    const LONG_PTR data = list.GetItemData(static_cast<int>(wParam));
    result = data != 0 && data != -1 ? static_cast<LRESULT>(text.size()) : 0;
    return true;
  }
  if (msg == LB_GETTEXT) {
    // The terminating zero is copied too, so the caller's buffer needs room for one character more
    // than the length answered here.
    if (lParam) std::copy(text.c_str(), text.c_str() + text.size() + 1, reinterpret_cast<wchar_t*>(lParam));
    result = static_cast<LRESULT>(text.size());
    return true;
  }
  return false;
}

DWORD ArgbOfColorRef(DWORD colorRef) {
  // A COLORREF holds red in its lowest byte, ARGB holds blue there, so the outer bytes change
  // places and green stays. For example 0x00112233 becomes 0xFF332211.
  return 0xFF000000u | ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

namespace {

constexpr UINT kEndEllipsisFormat = 0x8824;

float textWidth(const std::wstring& text, const GXFont& font) {
  return static_cast<float>(win32::measureTextWidth(text, font.size, (font.style & GXFONT_BOLD) != 0));
}

DWORD rowColour(bool highContrast, int systemIndex, int skinIndex) {
  // System colours arrive as COLORREF and need the conversion; skin colours are used as they come.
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

void drawHighlightedText(QX::CTuviDC& dc, const QXRectF& box, const std::wstring& text, const std::wstring& keyword,
                         const GXFont& font, DWORD colour) {
  // Lower-cased one character for one, so positions in it are positions in the text.
  const std::wstring lower = quilloutils::toLowercase(text);
  // The keyword must arrive in lower case: one capital letter in it can never match the
  // lower-cased text. An empty keyword counts as no match, so the text is drawn in one piece.
  const std::size_t found = keyword.empty() ? std::wstring::npos : lower.find(keyword);
  if (found == std::wstring::npos) {
    dc.DrawText(text, box, font, colour, kEndEllipsisFormat);
    return;
  }
  GXFont bold = font;
  bold.style |= GXFONT_BOLD;
  float x = box.left;
  const float limit = box.right;
  // Draws one piece from x and moves x to its right edge. For "Weekly report" and "rep" in a box
  // from 0 to 200, with pieces measuring 45 and 22, "Weekly " ends at 45, bold "rep" at 67, and
  // "ort" gets the rest up to 200. Once x reaches the limit, later pieces are skipped.
  auto part = [&](const std::wstring& piece, const GXFont& pieceFont, bool toLimit) {
    const float right = toLimit ? limit : std::min(limit, x + textWidth(piece, pieceFont));
    dc.DrawText(piece, {x, box.top, right, box.bottom}, pieceFont, colour, kEndEllipsisFormat);
    x = right;
  };
  const std::size_t k = keyword.size();
  if (found > 0) part(text.substr(0, found), font, false);
  if (x < limit) part(text.substr(found, k), bold, false);
  if (found + k < text.size() && x < limit) part(text.substr(found + k), font, true);
}

void ResultRowFonts::Create() {
  name = GXFont{14, 0, L"Segoe UI"};
  bold12 = GXFont{static_cast<SHORT>(plexa::FontUtils::GetValidateFontHeight(12)), GXFONT_BOLD, L"Segoe UI"};
  regular12 = GXFont{static_cast<SHORT>(plexa::FontUtils::GetValidateFontHeight(12)), 0, L"Segoe UI"};
}

// The name font keeps its fixed size of 14 and needs no refresh.
void ResultRowFonts::OnThemeChanged() {
  bold12.size = static_cast<SHORT>(plexa::FontUtils::GetValidateFontHeight(12));
  regular12.size = bold12.size;
}

OndraUnified::ScopedConnection ConnectThemeChanged(const std::shared_ptr<ZTContext>& context,
                                                   std::function<void()> onChange) {
  OndraUnified::ScopedConnection connection;
  if (auto config = ApiWrappers::getConfigService(context)) {
    if (auto theme = config->getConfigValue(kThemeSchemaKey)) {
      connection.reset(theme->getNotifiers()->valueChanged.connect(std::move(onChange)));
    }
  }
  return connection;
}

std::wstring ResultTimeText(std::int64_t microseconds) {
  bool relative = false;
  return quilloutils::TimeLocalisation::ConvertDateTimeToWString(
      quilloutils::TimeUtils::MicrosecondsToTime_t(microseconds), relative, true);
}

std::optional<float> ResultListScrollNotice(WPARAM wParam, LPARAM lParam) {
  const float offset = lParam ? *reinterpret_cast<const float*>(lParam) : 0.0f;
  if (wParam != 0 || offset < 0) return std::nullopt;
  return offset;
}

bool AskNextPageAtEnd(ResultListPaging& paging, const CTuviWindow& list, float offset,
                      const std::weak_ptr<SearchBoxPanel>& box, int mode) {
  if (!paging.MayAskNextPage()) return false;
  const ResultListScroll scroll = ResultListScroll::Read(list);
  // A list with extent 400 and total 1000 is at its end from offset 600 on; at 599 it is not.
  if (!scroll.AtEnd(offset >= 0 ? offset : scroll.offset)) return false;
  IKelvaraSearchBox* hub = kelvaraSearchBoxOf(box.lock());
  if (!hub) return false;
  hub->SearchByMode(mode);
  paging.MarkAsked();
  return true;
}
