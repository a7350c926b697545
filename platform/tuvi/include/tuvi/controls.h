// Controls beyond the plain window messages: list controls of row windows, the cropped avatar
// image and screen-reader announcements. List boxes, combos, edits, buttons, labels, pictures and
// progress bars are driven by their messages (tuvi/messages.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tuvi/draw.h"
#include "tuvi/types.h"

class CWicBitmap;

namespace QX {

class ITuviPic;

// The list-row insertion record: markup object, text, then seven words (height at word 1, the
// row object at word 5 set to 1 by the module's construction; the others belong to the toolkit).
struct tagTuviListItem {
  int objectId = 0;
  std::wstring text;
  int words[7] = {0, 20, 0, 0, 0, 1, 0};
};

// A list row: a window built from a markup object under the list, owned by its list control.
class CListItem {
 public:
  CListItem() = default;
  CListItem(const CListItem&) = delete;
  CListItem& operator=(const CListItem&) = delete;
  virtual ~CListItem() = default;
  // The row's window exists; the row usually subclasses it.
  virtual void OnRowWindowCreated(HTUVIWND wnd) { m_rowWnd = wnd; }
  // The list is about to delete the row: its window still exists.
  virtual void Uninitialize() {}
  virtual ULONG Release() { return 1; }
  HTUVIWND GetRowWindow() const { return m_rowWnd; }
  HTUVIWND GetTuviWindow() const { return m_rowWnd; }
  int m_height = 20;

 protected:
  HTUVIWND m_rowWnd = nullptr;
};

// A scrolling list of variable-height row windows.
class CListCtrl {
 public:
  CListCtrl() = default;
  CListCtrl(const CListCtrl&) = delete;
  CListCtrl& operator=(const CListCtrl&) = delete;
  virtual ~CListCtrl();

  BOOL SubclassWindow(HTUVIWND wnd);
  HTUVIWND GetWindow() const { return m_hWnd; }
  // (columns, row spacing, options): recorded; the list is one column of rows.
  void Initialize(int columns, int spacing, int options);
  // The toolkit class name of the list's inner window ("window").
  void SetInnerClassName(const std::wstring& name) { m_innerClass = name; }
  const std::wstring& GetInnerClassName() const { return m_innerClass; }
  // Whether the list handles left-button presses itself (selection).
  void SetOwnClickHandling(bool on) { m_ownClicks = on; }
  bool GetOwnClickHandling() const { return m_ownClicks; }

  // Builds the row's window from the record's markup object (none for object 0), appends the
  // row (or inserts it at `index`) and lays the rows out. Answers the index, -1 on failure (the
  // row is then not kept).
  int InsertItem(const tagTuviListItem& record, HINSTANCE module, CListItem* row, int index = -1);
  // Takes the row out, tells it (Uninitialize), destroys its window and releases it.
  BOOL DeleteItem(int index);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_rows.size()); }
  CListItem* GetItem(int index) const;
  // Relays the rows out top-down at their heights and sizes the content.
  void ChangeFrame();
  float GetContentHeight() const;

 private:
  HTUVIWND m_hWnd = nullptr;
  std::vector<CListItem*> m_rows;
  std::wstring m_innerClass;
  bool m_ownClicks = true;
  int m_columns = 0, m_spacing = 0, m_options = 0;
};

// An avatar control: a photo cropped to a circle (recorded), or initials on a colour, or a
// default picture, with an optional badge, bot badge and overlay.
//
// A photo comes as bytes (setImage), a picture of the module (setImage(id)) or a file
// (setPhotoUri). Bytes and files are decoded through CWicBitmap: the control then reports the
// picture it shows (pictureWidth/pictureHeight, and for a file photoUri). Bytes that do not
// decode are still kept as the photo (sized 0 x 0); a file that does not decode drops the photo,
// and the control shows what it shows without one (initials, the default picture or nothing).
class TuviCroppedImage {
 public:
  explicit TuviCroppedImage(bool circle = true) : m_circle(circle) {}
  BOOL SubclassWindow(HTUVIWND wnd);
  HTUVIWND GetWindow() const { return m_hWnd; }

  void setImage(const BYTE* data, std::size_t size);
  // Picture bytes of a file type (the framework's photo file type numbers: 0 unknown, 1 JPEG,
  // 2 PNG, 3 GIF, 4 BMP, 5 raw; recorded, the bytes themselves tell the decoder), shown at
  // `displaySize` pixels (0: the control's own size; recorded).
  void setImage(const BYTE* data, std::size_t size, int fileType, int displaySize);
  void setImage(int pictureId);
  void setDefaultAvatarImage(int pictureId);
  // Drops the photo (bytes, picture or file); the default picture shows again.
  void freeImage();
  void setInitialAndColor(const std::wstring& initials, DWORD argb);
  // Shows the picture file (wide path) as the photo.
  void setPhotoUri(const std::wstring& uri);
  void setBadge(int pictureId) { m_badge = pictureId; }
  void setBotBadge(int pictureId) { m_botBadge = pictureId; }
  void setOverlay(int pictureId) { m_overlay = pictureId; }
  // The control's numeric settings (30, 36...): recorded by id.
  void setSetting(int id, int value);
  int getSetting(int id) const;

  // What the control shows now: "photo", "initials", "default" or "none".
  std::wstring currentContent() const;
  // Draws the content into the rectangle (a circle mask when made with true).
  void drawCropped(CTuviDC& dc, ITuviPic* picture, const QXRectF& rect, bool circle) const;
  // Draws a decoded picture cropped into the rectangle; recorded as "photo WxH" (the picture's
  // pixel size), with " (circle)" for a circle mask.
  void drawCropped(CTuviDC& dc, const CWicBitmap& picture, const QXRectF& rect, bool circle) const;
  void draw(CTuviDC& dc, const QXRectF& rect) const;

  bool m_isRTL = false;
  const std::wstring& initials() const { return m_initials; }
  DWORD initialsColor() const { return m_initialsColor; }
  int defaultPicture() const { return m_defaultPic; }
  int badge() const { return m_badge; }
  int botBadge() const { return m_botBadge; }
  int overlay() const { return m_overlay; }
  // The photo's bytes as given (empty for a picture or a file).
  const std::vector<BYTE>& photo() const { return m_photo; }
  // The size of the decoded photo shown (bytes or file); 0 x 0 when none is.
  UINT pictureWidth() const;
  UINT pictureHeight() const;
  // The decoded photo shown, null when none is.
  const std::shared_ptr<CWicBitmap>& picture() const { return m_picture; }
  // The file shown as the photo; empty when the photo is not a file.
  const std::wstring& photoUri() const { return m_photoUri; }
  // What the last typed bytes were given with (0 for untyped bytes).
  int photoFileType() const { return m_photoFileType; }
  int photoDisplaySize() const { return m_photoDisplaySize; }

 private:
  void showPhoto(std::vector<BYTE> bytes, std::shared_ptr<CWicBitmap> picture, std::wstring uri);

  HTUVIWND m_hWnd = nullptr;
  bool m_circle;
  std::vector<BYTE> m_photo;
  std::shared_ptr<CWicBitmap> m_picture;
  std::wstring m_photoUri;
  int m_photoFileType = 0, m_photoDisplaySize = 0;
  int m_photoPic = 0;
  int m_defaultPic = 0;
  std::wstring m_initials;
  DWORD m_initialsColor = 0;
  int m_badge = 0, m_botBadge = 0, m_overlay = 0;
  std::vector<std::pair<int, int>> m_settings;
};

class CTuviAccessibilityUtils {
 public:
  // Queues the window's accessible text (or `text` when given) for the screen reader.
  static void NotifyScreenReaderToReadAccText(HTUVIWND wnd, const wchar_t* text = nullptr);
};

}  // namespace QX

namespace tuvi {
// What the screen reader was asked to read, oldest first.
std::vector<std::wstring> announcements();
void clearAnnouncements();
}  // namespace tuvi
