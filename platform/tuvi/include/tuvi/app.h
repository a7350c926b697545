// The toolkit's application object (focus, the current mouse record, properties) and its
// session (markup and skin resources per module, pictures by id and DPI, dialogs from markup,
// modal runs). Both exist once per process. UI thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tuvi/types.h"

namespace QX {

// A picture of a module's resources (or of the toolkit itself for a null module), at a DPI.
// Reference-counted: a new reference starts at 1.
class ITuviPic {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual int GetId() const = 0;
  // Size in device pixels at the picture's DPI.
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual UINT GetDPI() const = 0;
  virtual int GetFrameCount() const = 0;
  // The file under the module's pictures folder; empty for a colour picture.
  virtual std::wstring GetFile() const = 0;
  virtual bool IsColor() const = 0;
  virtual DWORD GetColor() const = 0;  // ARGB of a colour picture

 protected:
  ~ITuviPic() = default;
};

inline constexpr int TUVI_APP_PROP_HIGHCONTRAST = 19;

// Built-in pictures of the toolkit (no module): the empty picture and the focus rectangles.
inline constexpr int TUVI_PIC_EMPTY = 6;
inline constexpr int TUVI_PIC_FOCUSRECT = 10;
inline constexpr int TUVI_PIC_FOCUSRECT_DARK = 11;
inline constexpr int TUVI_PIC_FOCUSRECT_DISTINCT = 12;
inline constexpr int TUVI_PIC_FOCUSRECT_HIGHCONTRAST = 13;

class CTuviSession;

class CTuviApp {
 public:
  static CTuviApp& instance();
  static CTuviSession* GetCurrentSession();

  // Keyboard focus (the window may be null to clear it).
  void SetFocus(HTUVIWND wnd, int reserved = 0);
  HTUVIWND GetFocus() const;
  // The last mouse message that reached a toolkit window; FALSE before any.
  BOOL GetCurrentMouseEvent(TuviMouseEvent* out) const;

  // 4-byte properties by id: answers the bytes written, 0 when the property was never set.
  int GetProperty(int id, void* buffer, int size) const;
  void SetProperty(int id, DWORD value);
  static bool IsHighContrast();

  // Toolkit-internal: the mouse record is kept by the window procedures.
  void recordMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR item);
  void reset();

 private:
  CTuviApp() = default;
  TuviMouseEvent m_mouse{};
  bool m_hasMouse = false;
  std::vector<std::pair<int, DWORD>> m_properties;
};

// Called while a dialog is built, before its WM_CREATE and WM_INITDIALOG.
using TuviSubclassCallback = std::function<void(HTUVIWND)>;

class CTuviSession {
 public:
  // Loads `markupName` ("TUVIRES.XML") from the module's resources (readResourceFile) with the
  // host's markup parameter (kept; the text tables follow the session language). A null markup name with a
  // skin name as parameter applies that skin of the module's loaded markup instead. S_OK, or
  // E_FAIL with nothing changed.
  HRESULT LoadResource(HINSTANCE module, const wchar_t* markupName, const wchar_t* param);
  HRESULT UnloadResource(HINSTANCE module);
  bool IsResourceLoaded(HINSTANCE module) const;

  // A new picture reference (release it), or null when the module has no such picture.
  ITuviPic* LoadPicture(HINSTANCE module, int pictureId, UINT dpi);

  // Builds a dialog from a markup object: its windows exist and `subclass` has run before the
  // dialog gets WM_CREATE and WM_INITDIALOG; it becomes visible after WM_INITDIALOG returns when
  // its markup style says so. Null when the object cannot be built.
  HTUVIWND CreateDialogFromMarkup(HINSTANCE module, int objectId, HWND parent, const TuviSubclassCallback& subclass,
                                  LPARAM initParam);
  // Shows the dialog and runs a nested loop until EndDialog; the dialog window is destroyed
  // afterwards. Answers the EndDialog result; -1 when the dialog ends some other way.
  INT_PTR RunModal(HTUVIWND dialog, HWND parent);

  // Language of the text tables ("en", "de-DE"...). Missing tables fall back to the primary
  // language, then to English.
  void SetLanguage(const std::wstring& language);
  const std::wstring& GetLanguage() const { return m_language; }

 private:
  std::wstring m_language = L"en";
};

// Where a module's resources live (the folder holding TUVIRES.XML, the text tables and
// pictures/). A module without a registered folder uses "resources" beside its file.
void setResourceDirectory(HINSTANCE module, const std::wstring& directory);

// Resources a module carries in its binary: the reader answers the bytes of a file by its name
// relative to the resource folder ("TUVIRES.XML", "TUVIRES_en.tsv", "pictures/x.svg"), or
// nullopt. A module with a reader never reads its folder. A plain function: the toolkit outlives
// the module, and no destructor of the module's code may run after it is unloaded.
using ResourceReader = std::optional<std::string_view> (*)(const std::wstring& name);
void setResourceReader(HINSTANCE module, ResourceReader reader);

// A resource file of the module, from its reader or else its folder; nullopt when it has none.
std::optional<std::string> readResourceFile(HINSTANCE module, const std::wstring& name);

}  // namespace QX
