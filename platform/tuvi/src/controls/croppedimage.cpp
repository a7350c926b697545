// The cropped avatar image: a photo, initials on a colour or the default picture, with badges.
#include "internal.h"
#include "tuvi/app.h"
#include "tuvi/controls.h"

namespace QX {

BOOL TuviCroppedImage::SubclassWindow(HTUVIWND wnd) {
  if (!tuvi::detail::node(wnd)) return FALSE;
  m_hWnd = wnd;
  return TRUE;
}

void TuviCroppedImage::setImage(const BYTE* data, std::size_t size) {
  m_photo.assign(data, data ? data + size : data);
  m_photoPic = 0;
  tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

void TuviCroppedImage::setImage(int pictureId) {
  m_photo.clear();
  m_photoPic = pictureId;
  tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

void TuviCroppedImage::freeImage() {
  m_photo.clear();
  m_photoPic = 0;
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

int TuviCroppedImage::getSetting(int id) const {
  for (const auto& [key, v] : m_settings)
    if (key == id) return v;
  return 0;
}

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
  if (m_badge) dc.DrawPicId(m_badge, {rect.right - 12, rect.bottom - 12, rect.right, rect.bottom});
  if (m_botBadge) dc.DrawPicId(m_botBadge, {rect.right - 12, rect.top, rect.right, rect.top + 12});
}

}  // namespace QX
