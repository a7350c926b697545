// The cropped avatar image: a photo, initials on a colour or the default picture, with badges.
#include "internal.h"
#include "tuvi/app.h"
#include "tuvi/controls.h"
#include "win32/imaging.h"

namespace QX {

// Accepts only a window that has a toolkit node. On FALSE the earlier m_hWnd stays in place.
BOOL TuviCroppedImage::SubclassWindow(HTUVIWND wnd) {
  if (!tuvi::detail::node(wnd)) return FALSE;
  m_hWnd = wnd;
  return TRUE;
}

namespace {

// The decoded picture, null when the bytes are not one.
std::shared_ptr<CWicBitmap> decoded(const std::vector<BYTE>& bytes) {
  auto bitmap = CWicBitmap::create();
  if (FAILED(bitmap->createFromMemory(bytes.data(), bytes.size()))) return nullptr;
  bitmap->setSourceByteCount(bytes.size());
  return bitmap;
}

}  // namespace

// Every change of photo passes through here, so bytes, decoded picture and URI are replaced
// together and nothing of the previous photo survives. It also zeroes the file type, display size
// and picture id, so a caller that wants one of these must set it after the call.
void TuviCroppedImage::showPhoto(std::vector<BYTE> bytes, std::shared_ptr<CWicBitmap> picture, std::wstring uri) {
  m_photo = std::move(bytes);
  m_picture = std::move(picture);
  m_photoUri = std::move(uri);
  m_photoFileType = m_photoDisplaySize = 0;
  m_photoPic = 0;
  tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

void TuviCroppedImage::setImage(const BYTE* data, std::size_t size) {
  // The bytes are copied, so the caller may free its buffer afterwards. With null data both
  // iterators are null and the vector is empty, whatever size says.
  std::vector<BYTE> bytes(data, data ? data + size : data);
  // Decoding has to come before the bytes are moved away. If it fails, the bytes are still kept
  // and the picture is null, so currentContent reports a photo while pictureWidth returns 0.
  std::shared_ptr<CWicBitmap> picture = decoded(bytes);
  showPhoto(std::move(bytes), std::move(picture), {});
}

void TuviCroppedImage::setImage(const BYTE* data, std::size_t size, int fileType, int displaySize) {
  setImage(data, size);
  // These two follow the call because showPhoto has just reset them.
  m_photoFileType = fileType;
  m_photoDisplaySize = displaySize;
}

void TuviCroppedImage::setImage(int pictureId) {
  showPhoto({}, nullptr, {});
  m_photoPic = pictureId;
}

// Initials and the default picture are left alone, so they can show again once the photo is gone.
void TuviCroppedImage::freeImage() { showPhoto({}, nullptr, {}); }

void TuviCroppedImage::setPhotoUri(const std::wstring& uri) {
  auto bitmap = CWicBitmap::create();
  const bool shown = SUCCEEDED(bitmap->createFromFile(uri));
  // A file that cannot be loaded clears the current photo and leaves the URI empty, so a non-empty
  // URI means its file was loaded.
  showPhoto({}, shown ? std::move(bitmap) : nullptr, shown ? uri : std::wstring());
}

UINT TuviCroppedImage::pictureWidth() const { return m_picture ? m_picture->getWidth() : 0; }
UINT TuviCroppedImage::pictureHeight() const { return m_picture ? m_picture->getHeight() : 0; }

void TuviCroppedImage::setDefaultAvatarImage(int pictureId) {
  m_defaultPic = pictureId;
  tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

void TuviCroppedImage::setInitialAndColor(const std::wstring& initials, DWORD argb) {
  m_initials = initials;
  m_initialsColor = argb;
  tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

// Updates an existing id in place and appends a new one, so an id occurs at most once and
// getSetting can stop at the first match.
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
  // An id that was never set reads the same as one set to 0.
  return 0;
}

// The order of the tests is the priority: photo, then initials, then default picture. Initials set
// while a photo exists are stored but show only after the photo is freed.
std::wstring TuviCroppedImage::currentContent() const {
  if (!m_photo.empty() || m_picture || m_photoPic) return L"photo";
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

void TuviCroppedImage::drawCropped(CTuviDC& dc, const CWicBitmap& picture, const QXRectF& rect, bool circle) const {
  tuvi::DrawCall c;
  c.kind = tuvi::DrawCall::Kind::Picture;
  c.rect = rect;
  c.mode = 4 | (m_isRTL ? tuvi::TUVI_DRAW_RTL : 0);
  // A 48 by 48 picture in a circle gives "photo 48x48 (circle)".
  c.text = L"photo " + std::to_wstring(picture.getWidth()) + L"x" + std::to_wstring(picture.getHeight()) +
           (circle ? L" (circle)" : L"");
  dc.list().push_back(c);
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
  // Overlay and badges are drawn after the content so they lie on top, and they appear even when
  // the content is "none".
  if (m_overlay) dc.DrawPicId(m_overlay, rect);
  // Badges are 12 by 12 in the right-hand corners. For a rectangle {0, 0, 40, 40} this one is {28,
  // 28, 40, 40} and the bot badge is {28, 0, 40, 12}.
  if (m_badge) dc.DrawPicId(m_badge, {rect.right - 12, rect.bottom - 12, rect.right, rect.bottom});
  if (m_botBadge) dc.DrawPicId(m_botBadge, {rect.right - 12, rect.top, rect.right, rect.top + 12});
}

}  // namespace QX
