// The application object, the session (pictures, dialogs, modal runs), themes and skins.
#include "tuvi/app.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "internal.h"
#include "tuvi/controls.h"
#include "tuvi/render.h"
#include "tuvi/skin.h"
#include "win32/dialog.h"
#include "win32/window.h"

using namespace tuvi::detail;

namespace {

// Holds the toolkit's process-wide state: the single application object, its one session, the
// current theme and language, and a list of recorded announcements. The session turns picture ids
// into reference-counted pictures, and markup objects into dialogs that are built, centred, sent
// WM_INITDIALOG and then shown or run modally. The theme is one global value from which the skin
// name, focus picture and colours are chosen on each call. The application object keeps the last
// mouse event and a small property table. resetToolkit puts this state back to its defaults.
class Picture final : public QX::ITuviPic {
 public:
  Picture(const PictureDef& def, UINT dpi) : m_def(def), m_dpi(dpi ? dpi : 96) {}
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  int GetId() const override { return m_def.id; }
  int GetWidth() const override { return static_cast<int>(m_def.width * m_dpi / 96); }
  int GetHeight() const override { return static_cast<int>(m_def.height * m_dpi / 96); }
  UINT GetDPI() const override { return m_dpi; }
  int GetFrameCount() const override { return m_def.frames; }
  std::wstring GetFile() const override { return m_def.file; }
  bool IsColor() const override { return m_def.isColor; }
  DWORD GetColor() const override { return m_def.color; }

 private:
  ~Picture() = default;
  PictureDef m_def;
  UINT m_dpi;
  std::atomic<ULONG> m_refs{1};
};

// The map is built on the first call and never changes afterwards, so the returned pointer stays
// valid. An unknown id gives null, while TUVI_PIC_EMPTY gives a real entry of size 0 by 0.
const PictureDef* builtinPicture(int id) {
  static const std::map<int, PictureDef> builtins = [] {
    std::map<int, PictureDef> m;
    auto add = [&](int id, const wchar_t* file, int w, int h) {
      PictureDef p;
      p.id = id;
      p.file = file;
      p.width = w;
      p.height = h;
      m[id] = p;
    };
    add(QX::TUVI_PIC_EMPTY, L"", 0, 0);
    add(QX::TUVI_PIC_FOCUSRECT, L"focusrect.svg", 9, 9);
    add(QX::TUVI_PIC_FOCUSRECT_DARK, L"focusrect_dark.svg", 9, 9);
    add(QX::TUVI_PIC_FOCUSRECT_DISTINCT, L"focusrect_distinct.svg", 9, 9);
    add(QX::TUVI_PIC_FOCUSRECT_HIGHCONTRAST, L"focusrect_highcontrast.svg", 9, 9);
    return m;
  }();
  auto it = builtins.find(id);
  return it == builtins.end() ? nullptr : &it->second;
}

int g_theme = QX::TUVI_THEME_DEFAULT;
std::wstring g_language = L"en";
std::vector<std::wstring> g_announcements;

}  // namespace

namespace tuvi::detail {
const std::wstring& sessionLanguage() { return g_language; }
}  // namespace tuvi::detail

namespace QX {

CTuviApp& CTuviApp::instance() {
  static CTuviApp app;
  return app;
}

// There is one session for the whole process, so a language set through one caller's pointer is
// seen by the others.
CTuviSession* CTuviApp::GetCurrentSession() {
  static CTuviSession session;
  return &session;
}

void CTuviApp::SetFocus(HTUVIWND wnd, int) { ::SetFocus(wnd ? tuviToHwnd(wnd) : nullptr); }

HTUVIWND CTuviApp::GetFocus() const { return tuviFromHwnd(::GetFocus()); }

// Until recordMouse has run, or after reset, this returns FALSE and leaves the output untouched.
BOOL CTuviApp::GetCurrentMouseEvent(TuviMouseEvent* out) const {
  if (!out || !m_hasMouse) return FALSE;
  *out = m_mouse;
  return TRUE;
}

// Returns the number of bytes written: 4 when the property is found and the buffer can hold it,
// otherwise 0. A result of 0 therefore does not tell an unknown id from a buffer that is too
// small.
int CTuviApp::GetProperty(int id, void* buffer, int size) const {
  for (const auto& [key, value] : m_properties) {
    if (key != id) continue;
    if (!buffer || size < 4) return 0;
    std::memcpy(buffer, &value, 4);
    return 4;
  }
  return 0;
}

// Replaces an existing value instead of appending, so an id occurs at most once and GetProperty
// can stop at its first match.
void CTuviApp::SetProperty(int id, DWORD value) {
  for (auto& [key, v] : m_properties) {
    if (key == id) {
      v = value;
      return;
    }
  }
  m_properties.emplace_back(id, value);
}

bool CTuviApp::IsHighContrast() {
  // Starting from 0 makes a property that was never set read as no high contrast.
  DWORD value = 0;
  instance().GetProperty(TUVI_APP_PROP_HIGHCONTRAST, &value, 4);
  return value != 0;
}

void CTuviApp::recordMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR item) {
  m_hasMouse = true;
  m_mouse = {};
  m_mouse.words[0] = reinterpret_cast<UINT_PTR>(hwnd);
  m_mouse.words[1] = msg;
  // The cast through INT_PTR keeps the sign: an x of -5, left of the window, reads back as -5 once
  // the word is cast to a signed type.
  m_mouse.words[2] = static_cast<UINT_PTR>(static_cast<INT_PTR>(GET_X_LPARAM(lParam)));
  m_mouse.words[3] = static_cast<UINT_PTR>(static_cast<INT_PTR>(GET_Y_LPARAM(lParam)));
  m_mouse.words[4] = wParam;
  // A caller that knows the item passes it in. Otherwise, if the window has a tree model, the item
  // under the pointer is looked up; for other windows the word stays 0.
  if (!item) {
    if (TreeModel* tree = treeOf(hwnd)) {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      item = reinterpret_cast<UINT_PTR>(tree->itemAsInterface(tree->notePointer(msg, pt)));
    }
  }
  m_mouse.words[6] = item;
}

void CTuviApp::reset() {
  m_hasMouse = false;
  m_mouse = {};
  m_properties.clear();
}

ITuviPic* CTuviSession::LoadPicture(HINSTANCE module, int pictureId, UINT dpi) {
  // A null module selects the toolkit's built-in pictures, any other module its own loaded ones.
  const PictureDef* def = module ? findPicture(module, pictureId) : builtinPicture(pictureId);
  if (!def) return nullptr;
  // The picture starts with one reference, which belongs to the caller and must be given back with
  // Release. It copies the definition, so it does not depend on the table it came from.
  return new Picture(*def, dpi);
}

HTUVIWND CTuviSession::CreateDialogFromMarkup(HINSTANCE module, int objectId, HWND parent,
                                              const TuviSubclassCallback& subclass, LPARAM initParam) {
  ResourceModule* m = resourceModule(module);
  if (!m || !m->markup) {
    logError(L"no markup loaded for dialog " + std::to_wstring(objectId));
    return nullptr;
  }
  auto it = m->markup->byElement.find(objectId);
  if (it == m->markup->byElement.end()) {
    logError(L"no dialog object " + std::to_wstring(objectId));
    return nullptr;
  }
  BuildRequest request;
  request.module = module;
  request.element = it->second;
  request.parent = nullptr;  // dialogs are top-level windows; the owner is only remembered
  request.asDialog = true;
  // The lambda holds subclass by reference, so it must not be called after this function returns.
  if (subclass) request.onRoot = [&subclass](HWND h) { subclass(tuviFromHwnd(h)); };
  HWND h = buildFromMarkup(request);
  if (!h) return nullptr;
  Node* n = node(h);
  if (n && parent) {
    // Centre over the owner, as dialogs open.
    RECT owner{};
    if (GetWindowRect(parent, &owner)) {
      // The dialog's free space is split evenly: an owner spanning 100 to 900 and a dialog 400
      // wide give x = 100 + (800 - 400) / 2 = 300.
      float w = n->rect.right - n->rect.left, hgt = n->rect.bottom - n->rect.top;
      float x = static_cast<float>(owner.left) + (static_cast<float>(owner.right - owner.left) - w) / 2;
      float y = static_cast<float>(owner.top) + (static_cast<float>(owner.bottom - owner.top) - hgt) / 2;
      tuviSetWindowPos(tuviFromHwnd(h), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  SendMessageW(h, WM_INITDIALOG, 0, initParam);
  if (!IsWindow(h)) return nullptr;  // the dialog ended itself while starting
  // The node is looked up again because WM_INITDIALOG handlers have run since the last lookup. A
  // dialog whose markup lacks WS_VISIBLE stays hidden until something else shows it, as RunModal
  // does.
  n = node(h);
  if (n && (n->markupStyle & WS_VISIBLE)) ShowWindow(h, SW_SHOW);
  return tuviFromHwnd(h);
}

// Blocks until the modal loop ends and returns its result, or -1 at once if the handle is not a
// toolkit window. The dialog no longer exists afterwards, so the caller must not use its handle
// again.
INT_PTR CTuviSession::RunModal(HTUVIWND dialog, HWND) {
  HWND h = tuviToHwnd(dialog);
  if (!node(h)) return -1;
  win32::ModalLoop loop;
  // The loop is registered before the window is shown, so it is already known while handlers react
  // to the showing.
  win32::registerModalDialog(h, &loop);
  ShowWindow(h, SW_SHOW);
  // Showing can run handlers that destroy the dialog, so the node is checked again before its
  // element goes into the loop's label.
  int result = win32::UiLoop::instance().runModal(loop, L"dialog " + std::to_wstring(node(h) ? node(h)->element : 0));
  win32::unregisterModalDialog(h);
  if (IsWindow(h)) DestroyWindow(h);
  return result;
}

void CTuviSession::SetLanguage(const std::wstring& language) {
  m_language = language.empty() ? L"en" : language;
  // The copy lets sessionLanguage answer without the session object. Both must change together,
  // which is why resetToolkit also goes through this method.
  g_language = m_language;
}

int SkinColorUtils::GetCurrentTheme() { return g_theme; }
// Only the value changes here: no window is told or redrawn, and later queries simply answer for
// the new theme.
void SkinColorUtils::SetCurrentTheme(int theme) { g_theme = theme; }
bool SkinColorUtils::IsDefaultTheme() { return g_theme == TUVI_THEME_DEFAULT; }
bool SkinColorUtils::IsDistinctTheme() { return g_theme == TUVI_THEME_DISTINCT; }

std::wstring SkinColorUtils::GetCurrentThemeSkinRes() {
  switch (g_theme) {
    case TUVI_THEME_LIGHT:
      return L"SKIN_LIGHT";
    case TUVI_THEME_DARK:
      return L"SKIN_DARK";
    case TUVI_THEME_DISTINCT:
      return L"SKIN_DISTINCT";
    case TUVI_THEME_HIGHCONTRAST:
      return L"SKIN_HIGHCONTRAST";
    default:
      return L"SKIN_DEFAULT";
  }
}

// The default and light themes share the plain focus picture.
int SkinColorUtils::GetCurFocusRectanglePic() {
  switch (g_theme) {
    case TUVI_THEME_DARK:
      return TUVI_PIC_FOCUSRECT_DARK;
    case TUVI_THEME_DISTINCT:
      return TUVI_PIC_FOCUSRECT_DISTINCT;
    case TUVI_THEME_HIGHCONTRAST:
      return TUVI_PIC_FOCUSRECT_HIGHCONTRAST;
    default:
      return TUVI_PIC_FOCUSRECT;
  }
}

// The default, light and distinct themes share the last value of each choice: index 24 under the
// light theme gives 0xFF737678. Indices 20, 21, 62 and 63 have no high contrast value of their
// own, so that theme uses the shared one there too.
DWORD SkinColorUtils::GetThemeSkinColor(int index) {
  bool dark = g_theme == TUVI_THEME_DARK;
  bool contrast = g_theme == TUVI_THEME_HIGHCONTRAST;
  switch (index) {
    case 4:
      return dark ? 0xFFFFFFFF : contrast ? 0xFF000000 : 0xFF292929;  // primary row text
    case 24:
      return dark ? 0xFFB4B6B8 : contrast ? 0xFF000000 : 0xFF737678;  // secondary row text
    case 11:
      return dark ? 0xFF3A3B3D : contrast ? 0xFFFFFFFF : 0xFFF2F2F2;  // hover background
    case 12:
      return dark ? 0xFF1D5A85 : contrast ? 0xFF1AEBFF : 0xFFDDEEFB;  // focused selection
    case 20:
      return dark ? 0xFFFFFFFF : 0xFF292929;  // chip label
    case 21:
      return dark ? 0xFF292929 : 0xFFFFFFFF;  // chip label, selected
    case 62:
      return dark ? 0xFF4FB4FF : 0xFF049FD9;  // link text
    case 63:
      return dark ? 0xFFB4B6B8 : 0xFF858688;  // required marker
    case 64:
      return 0xFFD93829;  // invalid marker
    default:
      return 0xFF000000;
  }
}

// Records the text for announcements() to return. With a null text the window's own accessible
// text is recorded instead, and nothing is added if the window is not a toolkit window.
void CTuviAccessibilityUtils::NotifyScreenReaderToReadAccText(HTUVIWND wnd, const wchar_t* text) {
  if (text) {
    g_announcements.emplace_back(text);
    return;
  }
  if (Node* n = node(wnd)) g_announcements.push_back(n->accText);
}

}  // namespace QX

namespace tuvi {

// Returns a copy, so a later clearAnnouncements does not empty a list already fetched.
std::vector<std::wstring> announcements() { return g_announcements; }
void clearAnnouncements() { g_announcements.clear(); }

void resetToolkit() {
  resetResources();
  g_theme = QX::TUVI_THEME_DEFAULT;
  QX::CTuviApp::GetCurrentSession()->SetLanguage(L"en");
  g_announcements.clear();
  QX::CTuviApp::instance().reset();
}

}  // namespace tuvi
