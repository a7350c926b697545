// List controls of row windows and the cropped avatar image.
#include "tuvi/controls.h"

#include <algorithm>

#include "internal.h"
#include "tuvi/app.h"
#include "win32/window.h"

namespace QX {

// Implements a list that stacks row windows and an avatar image that chooses what to draw. The
// list holds a reference to each row, and ChangeFrame places the row windows after an insert or
// delete, from the list's width and scroll position. The avatar's setters store its photo,
// initials or default picture and ask for a redraw; draw then paints the best content available,
// with the overlay and badges on top.
CListCtrl::~CListCtrl() { DeleteAllItems(); }

BOOL CListCtrl::SubclassWindow(HTUVIWND wnd) {
  if (!tuvi::detail::node(wnd)) return FALSE;
  m_hWnd = wnd;
  return TRUE;
}

void CListCtrl::Initialize(int columns, int spacing, int options) {
  m_columns = columns;
  m_spacing = spacing;
  m_options = options;
}

// Takes over the caller's reference to the row on success, since DeleteItem releases it later. On
// -1 the row is not stored and the reference stays with the caller.
int CListCtrl::InsertItem(const tagTuviListItem& record, HINSTANCE module, CListItem* row, int index) {
  if (!row || !tuvi::detail::node(m_hWnd)) return -1;
  row->m_height = record.words[1] > 0 ? record.words[1] : row->m_height;
  if (record.objectId) {
    HTUVIWND wnd = nullptr;
    if (FAILED(tuviCreateByObjectID(&wnd, m_hWnd, module, record.objectId, nullptr)) || !wnd) return -1;
    QXRectF r{};
    tuviGetClientRect(wnd, &r);
    // The height in the record wins; the height from the markup is used only when the record gives
    // none.
    if (r.bottom > 0 && record.words[1] <= 0) row->m_height = static_cast<int>(r.bottom);
    row->OnRowWindowCreated(wnd);
  }
  // An index outside the list means the end: -1 or 7 in a list of three rows both give 3.
  int at = index < 0 || index > GetItemCount() ? GetItemCount() : index;
  m_rows.insert(m_rows.begin() + at, row);
  ChangeFrame();
  return at;
}

BOOL CListCtrl::DeleteItem(int index) {
  CListItem* row = GetItem(index);
  if (!row) return FALSE;
  // The row leaves the list before its window is destroyed, so handlers that run meanwhile do not
  // find it there. Its reference is released last because the window handle is read from the row.
  m_rows.erase(m_rows.begin() + index);
  if (HTUVIWND wnd = row->GetRowWindow()) tuviDestroyWindow(wnd);
  row->Release();
  ChangeFrame();
  return TRUE;
}

void CListCtrl::DeleteAllItems() {
  while (!m_rows.empty()) DeleteItem(GetItemCount() - 1);
}

CListItem* CListCtrl::GetItem(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return m_rows[static_cast<std::size_t>(index)];
}

// Stacks the rows from the top, moved up by the scroll position. With heights 40 and 30, spacing 2
// and scroll 10, they start at -10 and 32.
void CListCtrl::ChangeFrame() {
  tuvi::detail::Node* list = tuvi::detail::node(m_hWnd);
  if (!list) return;
  float width = list->rect.right - list->rect.left;
  float y = -list->scrollPos;
  for (CListItem* row : m_rows) {
    HTUVIWND wnd = row->GetRowWindow();
    bool shown = wnd && (tuviGetStyle(wnd) & WS_VISIBLE);
    if (wnd && shown) {
      tuviSetWindowPos(wnd, nullptr, 0, y, width, static_cast<float>(row->m_height), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A row without a window still takes up space, but one whose window is hidden takes none, so
    // the rows below close the gap.
    if (!wnd || shown) y += static_cast<float>(row->m_height + m_spacing);
  }
  // Adding the scroll position back makes the height independent of scrolling: in the same example
  // y ends at 64 and the content is 74 high, including the spacing after the last row.
  list->contentHeight = y + list->scrollPos;
  list->invalidations++;
}

float CListCtrl::GetContentHeight() const {
  tuvi::detail::Node* list = tuvi::detail::node(m_hWnd);
  return list ? list->contentHeight : 0;
}

BOOL TuviCroppedImage::SubclassWindow(HTUVIWND wnd) {
  if (!tuvi::detail::node(wnd)) return FALSE;
  m_hWnd = wnd;
  return TRUE;
}

void TuviCroppedImage::setImage(const BYTE* data, std::size_t size) {
  // Null data empties the photo, so the avatar falls back to its initials or default picture. The
  // bytes and the picture id replace each other, so both setImage forms clear the other one.
  m_photo.assign(data, data ? data + size : data);
  m_photoPic = 0;
  tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

void TuviCroppedImage::setImage(int pictureId) {
  m_photo.clear();
  m_photoPic = pictureId;
  tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

void TuviCroppedImage::setDefaultAvatarImage(int pictureId) {
  m_defaultPic = pictureId;
  tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

void TuviCroppedImage::setInitialAndColor(const std::wstring& initials, DWORD argb) {
  m_initials = initials;
  m_initialsColor = argb;
  tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

void TuviCroppedImage::setSetting(int id, int value) {
  for (auto& [key, v] : m_settings) {
    if (key == id) {
      v = value;
      return;
    }
  }
  m_settings.emplace_back(id, value);
}

// A setting that was never stored reads as 0.
int TuviCroppedImage::getSetting(int id) const {
  for (const auto& [key, v] : m_settings)
    if (key == id) return v;
  return 0;
}

// Gives the order of preference: a photo from bytes or id, then the initials, then the default
// picture. draw branches on the returned string, so the two must agree.
std::wstring TuviCroppedImage::currentContent() const {
  if (!m_photo.empty() || m_photoPic) return L"photo";
  if (!m_initials.empty()) return L"initials";
  if (m_defaultPic) return L"default";
  return L"none";
}

void TuviCroppedImage::drawCropped(CTuviDC& dc, ITuviPic* picture, const QXRectF& rect, bool circle) const {
  UINT mode = 4 | (m_isRTL ? tuvi::TUVI_DRAW_RTL : 0);
  if (picture) {
    dc.DrawPic(picture, rect, mode);
  } else {
    // Without a picture object the draw call is added to the list by hand, with a text saying
    // which shape was asked for.
    tuvi::DrawCall c;
    c.kind = tuvi::DrawCall::Kind::Picture;
    c.rect = rect;
    c.mode = mode;
    c.text = circle ? L"photo (circle)" : L"photo";
    dc.list().push_back(c);
  }
}

void TuviCroppedImage::draw(CTuviDC& dc, const QXRectF& rect) const {
  std::wstring content = currentContent();
  if (content == L"photo") {
    if (m_photoPic) {
      dc.DrawPicId(m_photoPic, rect, 4 | (m_isRTL ? tuvi::TUVI_DRAW_RTL : 0));
    } else {
      drawCropped(dc, nullptr, rect, m_circle);
    }
  } else if (content == L"initials") {
    dc.FillRect(rect, m_initialsColor);
    dc.DrawText(m_initials, rect, GXFont{15, 0, L"Segoe UI"}, 0xFFFFFFFF, 0x8825);
  } else if (content == L"default") {
    dc.DrawPicId(m_defaultPic, rect);
  }
  if (m_overlay) dc.DrawPicId(m_overlay, rect);
  // The badges are 12 by 12 squares in the right-hand corners, this one at the bottom and the bot
  // badge at the top. In a 40 by 40 rectangle at the origin this one covers {28, 28, 40, 40}.
  if (m_badge) dc.DrawPicId(m_badge, {rect.right - 12, rect.bottom - 12, rect.right, rect.bottom});
  if (m_botBadge) dc.DrawPicId(m_botBadge, {rect.right - 12, rect.top, rect.right, rect.top + 12});
}

}  // namespace QX
