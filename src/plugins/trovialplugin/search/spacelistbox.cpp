// The Spaces list of the hub's space page: rows, paging, the binding pass, opening and drawing.
#include "search/spacelistbox.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "core/constants.h"
#include "core/cstreamt.h"
#include "core/serviceaccessors.h"
#include "core/servicefactorywrapper.h"
#include "ondra/configservice.h"
#include "ondra/contactservice.h"
#include "plexa/basicbinding.h"
#include "plexa/fontutils.h"
#include "plexa/timerutils.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "search/ikelvarasearchbox.h"
#include "search/resultlistsupport.h"
#include "search/searchboxpanel.h"
#include "tuvi/app.h"
#include "tuvi/controls.h"
#include "tuvi/draw.h"
#include "tuvi/messages.h"
#include "tuvi/skin.h"
#include "win32/gdi.h"
#include "win32/imaging.h"
#include "win32/messages.h"
#include "win32/textmetrics.h"
#include "win32/window.h"

namespace {

constexpr UINT kPictureReloadMessage = 0x8150;
// The formats are used in pairs with their boxes: this one for the title and second line, the next
// for initials centred in the picture square.
constexpr UINT kEndEllipsisFormat = 0x8824;
constexpr UINT kCentredFormat = 0x8825;
constexpr UINT kSpacePictureSide = 64;

// Both colour sources are given at each call and one is used: the Windows system colour in high
// contrast, converted from COLORREF to ARGB for the drawing calls, otherwise the skin colour.
DWORD listColour(bool highContrast, int systemIndex, int skinIndex) {
  return highContrast ? ArgbOfColorRef(GetSysColor(systemIndex)) : QX::SkinColorUtils::GetThemeSkinColor(skinIndex);
}

}  // namespace

// Without a context the constructor stops early and both services stay null, which is why the
// methods below test m_conversations and m_contacts before using them.
SpaceListBox::SpaceListBox(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context)
    : m_box(std::move(box)), m_context(std::move(context)) {
  if (!m_context) return;
  if (auto services = m_context->getServiceFactory())
    m_conversations = services->getInstantMessageConversationService();
  m_contacts = ApiWrappers::getContactService(m_context);
  // Only the second line's font height is worked out again on a theme change; the title keeps its
  // fixed size of 14. The callback holds a bare this, so the connection must not outlive the list.
  m_themeListener = ConnectThemeChanged(
      m_context, [this] { m_secondLineFont.size = static_cast<SHORT>(plexa::FontUtils::GetValidateFontHeight(12)); });
  m_titleFont = GXFont{14, 0, L"Segoe UI"};
  m_secondLineFont = GXFont{static_cast<SHORT>(plexa::FontUtils::GetValidateFontHeight(12)), 0, L"Segoe UI"};
}

// The listener goes first because its callback writes to a member through this; the timer is ended
// so that no binding pass stays scheduled for a list that is gone.
SpaceListBox::~SpaceListBox() {
  m_themeListener.reset();
  plexa::TimerUtils::EndTimer(m_timerId);
}

// The shared result-list handler sees each message first and, when it takes one, its own handled
// value is returned. The cases below act and still return FALSE, so the message goes on to the
// list control's normal handling.
BOOL SpaceListBox::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId) {
  if (mapId != 0) return FALSE;
  BOOL handled = TRUE;
  if (HandleCommonResultListMessage(*this, m_hover, m_accessibleText, kRowHeight, msg, wParam, lParam, result, handled,
                                    [this](const TuviOwnerDraw& record) { DrawItem(record); })) {
    return handled;
  }
  switch (msg) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) OpenSelectedSpace();
      return FALSE;
    case kPictureReloadMessage:
      return FALSE;
    case TUVIM_SETSCROLLPOS:
      // The next page is asked for at once, but the binding pass is restarted with each notice and
      // so runs only when 500 ms pass without another scroll.
      if (const auto offset = ResultListScrollNotice(wParam, lParam)) {
        LoadMoreIfAtEnd(*offset);
        RestartResultListPass(m_timerId, weak_from_this(), *offset, kBindingDelayMs, &SpaceListBox::BindVisibleRows);
      }
      return FALSE;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      OpenSelectedSpace();
      return FALSE;
    case WM_SIZE:
      // A resize can uncover rows without any scroll notice, so paging and binding are both
      // checked here directly, without the timer.
      LoadMoreIfAtEnd();
      BindVisibleRows(ResultListScroll::Read(*this).offset);
      return FALSE;
    default:
      return FALSE;
  }
}

// With 20 rows held this gives 6 in normal mode and 20 in view-more mode; with 4 rows it gives 4
// in both.
int SpaceListBox::ShownCount() const {
  const int rows = RowCount();
  return m_viewMore ? rows : std::min(rows, kNormalModeRows);
}

// The control is told only a count; the contents stay in m_rows and are read by index in DrawItem.
// Before the window exists nothing is sent, and the rows simply wait.
void SpaceListBox::ApplyCount() {
  if (!m_hWnd) return;
  SendMessage(LB_SETCOUNT, static_cast<WPARAM>(ShownCount()));
  SendMessage(WM_SETREDRAW, TRUE);
  Invalidate();
}

// Rows are appended, never replaced, so a new search has to call Clear first or its results land
// below the old ones.
void SpaceListBox::SetResults(const OndraUnified::SharedList<OndraUnified::RoomSearchResult>& results,
                              bool isSearchFinished, bool hasMoreResults) {
  // Noted before the empty check, so that a final page without rows still updates the paging
  // state.
  m_paging.NoteResults(isSearchFinished, hasMoreResults);
  if (!results || results->empty()) return;
  if (m_rows.empty()) m_rows.reserve(results->size());
  for (const auto& result : *results) {
    // Skipping null results keeps every entry of m_rows non-null; drawing, binding and opening
    // dereference the rows without a check.
    if (!result) continue;
    m_roomIds.insert(result->getRoomId());
    m_rows.push_back(result);
  }
  ApplyCount();
}

// The bindings are keyed by row index, so they must go together with the rows: a leftover entry
// for index 0 would make the next search's first row count as bound already. Decoded pictures are
// keyed by bookmark and stay.
void SpaceListBox::Clear() {
  ResetContent();
  m_rows.clear();
  m_roomIds.clear();
  m_bindings.clear();
  if (m_hWnd) SendMessage(WM_SETREDRAW, TRUE);
}

// Switching modes changes only the count shown. Rows past the sixth remain in m_rows while hidden,
// so returning to view-more mode needs no new search.
void SpaceListBox::SetViewMoreMode(bool viewMore) {
  m_viewMore = viewMore;
  ApplyCount();
}

void SpaceListBox::LoadMoreIfAtEnd(float offset) {
  if (m_viewMore) AskNextPageAtEnd(m_paging, *this, RowCount(), offset, m_box, KelvaraSearchMode::SpacesNext);
}

void SpaceListBox::BindVisibleRows(float offset) {
  // Once there are as many bindings as rows, every row is bound and the pass can end before
  // measuring anything.
  if (m_rows.empty() || m_bindings.size() >= m_rows.size() || !m_conversations) return;
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  const float height = static_cast<float>(client.bottom - client.top);
  const int first = static_cast<int>(offset / m_rowHeight);
  // With an offset of 120 and a height of 280, first is 120 / 56 = 2 and last is 400 / 56 + 1 = 8,
  // so partly visible rows at both edges are covered; the row count caps the result.
  const int last = std::min(RowCount() - 1, static_cast<int>((height + offset) / m_rowHeight + 1.0f));
  for (int index = std::max(first, 0); index <= last; ++index) {
    // A row bound in an earlier pass is left alone, so scrolling back neither replaces its binding
    // nor requests its details again.
    if (m_bindings.contains(index)) continue;
    auto bookmark = m_conversations->getPersistentChatBookmark(m_rows[static_cast<std::size_t>(index)]->getRoomId());
    // Nothing is recorded for a row without a bookmark, so a later pass tries it again.
    if (!bookmark) continue;
    // The list owns the binding, so a strong pointer to the list in the callback would form a
    // cycle. Both pointers are weak and are locked only while a change is being handled.
    std::weak_ptr<SpaceListBox> weak = weak_from_this();
    std::weak_ptr<OndraUnified::PersistentChatBookmark> weakBookmark = bookmark;
    m_bindings[index] = std::make_shared<plexa::bindings::BasicBinding>(
        bookmark->getNotifiers()->properties,
        [weak, weakBookmark] {
          auto list = weak.lock();
          auto changed = weakBookmark.lock();
          if (list && changed) list->OnBookmarkChanged(changed);
        },
        GetPluginRuntime(), false);
    // Requested after the binding is stored, so a property change brought by the details finds its
    // callback in place.
    m_conversations->requestSpaceDetails(bookmark->getDetailId());
  }
}

void SpaceListBox::OnBookmarkChanged(const std::shared_ptr<OndraUnified::PersistentChatBookmark>& bookmark) {
  if (IsBookmarkShown(bookmark)) Invalidate();
}

// The local set lookup comes first and spares the service call for rooms not listed. The pointer
// comparison then drops a change from a bookmark object that the service no longer returns for
// that room.
bool SpaceListBox::IsBookmarkShown(const std::shared_ptr<OndraUnified::PersistentChatBookmark>& bookmark) const {
  if (!bookmark || !m_conversations) return false;
  const std::string roomId = bookmark->getRoomId();
  return m_roomIds.contains(roomId) && m_conversations->getPersistentChatBookmark(roomId) == bookmark;
}

void SpaceListBox::OpenSelectedSpace() {
  const int selected = GetCurSel();
  // A selection of -1, meaning none, and an index beyond the shown rows both end here without
  // ending the search.
  if (selected < 0 || selected >= ShownCount() || selected >= RowCount()) return;
  // The id is copied out before EndSearch, so opening the space does not depend on the row still
  // being held afterwards.
  const std::string roomId = m_rows[static_cast<std::size_t>(selected)]->getRoomId();
  if (auto box = m_box.lock()) {
    if (IKelvaraSearchBox* hub = kelvaraSearchBoxOf(box)) hub->EndSearch();
  }
  if (m_conversations) m_conversations->openSpace(roomId, 0, std::string());
}

void SpaceListBox::SelectFirst() {
  if (GetCount() > 0) SetCurSel(0);
}

// False means that the selection did not move: nothing is selected, or the first row already is.
bool SpaceListBox::SelectPrevious() {
  const int selected = GetCurSel();
  if (selected <= 0 || selected >= GetCount()) return false;
  SetCurSel(selected - 1);
  return true;
}

// With 6 items shown and index 5 selected, 5 + 1 reaches the count and the selection stays;
// nothing wraps round to the top.
bool SpaceListBox::SelectNext() {
  const int selected = GetCurSel();
  if (selected < 0 || selected + 1 >= GetCount()) return false;
  SetCurSel(selected + 1);
  return true;
}

void SpaceListBox::ClearSelection() {
  if (GetCurSel() >= 0) SetCurSel(-1);
}

// ---- drawing ---------------------------------------------------------------------------------

std::shared_ptr<CWicBitmap> SpaceListBox::SpacePicture(
    const std::shared_ptr<OndraUnified::PersistentChatBookmark>& bookmark, const std::vector<std::uint8_t>& bytes) {
  // A hit may be a null picture from an earlier failed decoding, which the caller treats as having
  // no picture.
  auto found = m_spacePictures.find(bookmark);
  if (found != m_spacePictures.end()) return found->second;
  auto bitmap = CWicBitmap::create();
  CStreamT<CMemBufT<unsigned char>> stream(
      CMemBufT<unsigned char>(const_cast<unsigned char*>(bytes.data()), static_cast<ULONG>(bytes.size())));
  if (FAILED(bitmap->createFromStream(&stream)) || FAILED(bitmap->resize(kSpacePictureSide, kSpacePictureSide))) {
    bitmap.reset();
  }
  // Failures are stored as well, so a picture that cannot be decoded costs one attempt and not one
  // at each paint.
  m_spacePictures.emplace(bookmark, bitmap);
  return bitmap;
}

void SpaceListBox::DrawItem(const TuviOwnerDraw& record) {
  // The index comes from the control and is checked against the rows held now, since the two are
  // kept separately.
  if (record.index < 0 || record.index >= RowCount()) return;
  const OndraUnified::RoomSearchResult& row = *m_rows[static_cast<std::size_t>(record.index)];
  QX::CTuviDC& dc = *record.dc;
  const QXRectF& r = record.rect;
  const bool highContrast = QX::CTuviApp::IsHighContrast();
  const DWORD primary = listColour(highContrast, COLOR_BTNTEXT, 4);
  const DWORD secondary = listColour(highContrast, COLOR_BTNTEXT, 24);
  // The background is painted first because the picture and both text lines are drawn on top of
  // it.
  DrawResultRowBackground(dc, record, record.index == m_hover.Index(), HasFocus(),
                          listColour(highContrast, COLOR_HIGHLIGHT, 11), listColour(highContrast, COLOR_HIGHLIGHT, 12),
                          listColour(highContrast, COLOR_BTNFACE, 11));
  const std::wstring title = quilloutils::toWideString(row.getTitle());
  // In a row of 56 pixels this is a 32 by 32 square: 48 - 16 across, and 56 - 12 - 12 down.
  const QXRectF square{r.left + 16, r.top + 12, r.left + 48, r.bottom - 12};
  auto bookmark = m_conversations ? m_conversations->getPersistentChatBookmark(row.getRoomId()) : nullptr;
  auto avatar = bookmark ? bookmark->getAvatar() : nullptr;
  const auto& bytes = avatar ? avatar->getImageData() : nullptr;
  if (bytes && SpacePicture(bookmark, *bytes)) {
    QX::TuviCroppedImage cropped(false);
    cropped.m_isRTL = true;
    cropped.drawCropped(dc, nullptr, square, false);
  } else {
    // Reached when any link is absent: the service, the bookmark, its avatar, the image bytes or a
    // successful decoding.
    DrawInitialsAvatar(dc, square, row);
  }
  // The title takes 20 pixels, from 11 to 31, and the second line the next 16, to 47, so the two
  // boxes touch without overlapping. The left edge at 58 leaves 10 pixels after the picture.
  const QXRectF titleBox{r.left + 58, r.top + 11, r.right - 16, r.top + 31};
  if (!m_keyword.empty() && !title.empty()) {
    drawHighlightedText(dc, titleBox, title, m_keyword, m_titleFont, primary);
  } else {
    dc.DrawText(title, titleBox, m_titleFont, primary, kEndEllipsisFormat);
  }
  const QXRectF secondBox{r.left + 58, r.top + 31, r.right - 16, r.top + 47};
  const std::wstring second = quilloutils::toWideString(row.getSubtitle());
  if (!m_keyword.empty() && !second.empty()) {
    drawHighlightedText(dc, secondBox, second, m_keyword, m_secondLineFont, secondary);
  } else {
    dc.DrawText(second, secondBox, m_secondLineFont, secondary, kEndEllipsisFormat);
  }
}

void SpaceListBox::DrawInitialsAvatar(QX::CTuviDC& dc, const QXRectF& square,
                                      const OndraUnified::RoomSearchResult& row) const {
  // Drawn before the initials, so the stock picture alone remains when there is no contact service
  // or the title yields no initials.
  dc.DrawPicId(kSpacePicture, square);
  if (!m_contacts) return;
  const std::string& title = row.getTitle();
  std::wstring initials = quilloutils::toWideString(m_contacts->getInitials(title));
  for (wchar_t& c : initials) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  if (initials.empty()) return;
  GXFont font{};
  // The list's current font is read into the local copy and only its size is changed, so the
  // initials keep the list's typeface.
  SendMessage(TUVIM_GETFONT, 0, reinterpret_cast<LPARAM>(&font));
  font.size = 15;
  dc.DrawText(initials, square, font, ArgbOfColorRef(m_contacts->getInitialsColor(title)), kCentredFormat);
}
