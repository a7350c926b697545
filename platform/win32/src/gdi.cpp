/*
 * Models fonts, device contexts and text measuring without drawing anything. Fonts and device
 * contexts are entries in two maps under one mutex, and their handles are just the map keys. A
 * font is created, selected into a device context and then found through it when text is measured.
 * The mutex is not recursive, so a function must not call another that locks while it holds it.
 */
#include "win32/gdi.h"

#include <cstring>
#include <map>
#include <mutex>

#include "win32/textmetrics.h"

namespace {

struct GdiState {
  std::mutex mutex;
  std::map<std::uintptr_t, LOGFONTW> fonts;
  std::map<std::uintptr_t, HGDIOBJ> dcFonts;  // device context -> selected font
  std::uintptr_t nextFont = 0x20010;
  std::uintptr_t nextDc = 0x30010;
};

GdiState& state() {
  static GdiState s;
  return s;
}

std::uintptr_t key(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::uintptr_t value = s.nextFont;
  // Values only go up, so a deleted font's handle is not given to a new font.
  s.nextFont += 2;
  LOGFONTW copy = *font;
  // Forces a terminator, so that later readers of the face name stop inside the array.
  copy.lfFaceName[LF_FACESIZE - 1] = L'\0';
  s.fonts.emplace(value, copy);
  return reinterpret_cast<HFONT>(value);
}

BOOL DeleteObject(HGDIOBJ object) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.fonts.erase(key(object)) ? TRUE : FALSE;
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.fonts.find(key(object));
  if (it == s.fonts.end()) return 0;
  // A null buffer asks for the size needed; one that is too small is refused rather than partly
  // filled.
  if (!buffer) return static_cast<int>(sizeof(LOGFONTW));
  if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
  std::memcpy(buffer, &it->second, sizeof(LOGFONTW));
  return static_cast<int>(sizeof(LOGFONTW));
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  LOGFONTW wide;
  if (!GetObjectW(object, sizeof(wide), &wide)) return 0;
  if (!buffer) return static_cast<int>(sizeof(LOGFONTA));
  if (size < static_cast<int>(sizeof(LOGFONTA))) return 0;
  LOGFONTA narrow{};
  // The fields before the face name have the same layout in both structures, so they are copied as
  // one block; only the name needs converting, with characters from 0x80 up turned into '?'.
  std::memcpy(&narrow, &wide, offsetof(LOGFONTW, lfFaceName));
  for (int i = 0; i < LF_FACESIZE; ++i) {
    wchar_t c = wide.lfFaceName[i];
    narrow.lfFaceName[i] = static_cast<CHAR>(c < 0x80 ? c : '?');
    if (!c) break;
  }
  std::memcpy(buffer, &narrow, sizeof(narrow));
  return static_cast<int>(sizeof(LOGFONTA));
}

// The window is ignored. The new context has no font selected and stays in the map until
// ReleaseDC.
HDC GetDC(HWND) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::uintptr_t value = s.nextDc;
  s.nextDc += 2;
  s.dcFonts.emplace(value, nullptr);
  return reinterpret_cast<HDC>(value);
}

int ReleaseDC(HWND, HDC dc) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.dcFonts.erase(key(dc)) ? 1 : 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.dcFonts.find(key(dc));
  // Only live fonts can be selected. Null means failure here, but also the first successful
  // selection, because a context starts without a font.
  if (it == s.dcFonts.end() || !s.fonts.count(key(object))) return nullptr;
  HGDIOBJ old = it->second;
  it->second = object;
  return old;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  if (type != OBJ_FONT) return nullptr;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.dcFonts.find(key(dc));
  return it == s.dcFonts.end() ? nullptr : it->second;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
  if (!size || (count > 0 && !text) || count < 0) return FALSE;
  LONG height = -16;
  bool bold = false;
  {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.dcFonts.find(key(dc));
    if (it == s.dcFonts.end()) return FALSE;
    auto font = s.fonts.find(key(it->second));
    if (font != s.fonts.end()) {
      height = font->second.lfHeight;
      bold = font->second.lfWeight >= FW_BOLD;
    }
  }
  *size = win32::measureText(std::wstring_view(text ? text : L"", static_cast<std::size_t>(count)), height, bold);
  return TRUE;
}

DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_HIGHLIGHT:
      // Colours are stored blue, green, red from the high byte down: this is red 0, green 0x78,
      // blue 0xD7.
      return 0x00D77800;
    case COLOR_BTNFACE:
      return 0x00F0F0F0;
    case COLOR_BTNTEXT:
      return 0x00000000;
    default:
      // An unlisted index gives black, the same value as COLOR_BTNTEXT.
      return 0;
  }
}

namespace win32 {
std::size_t liveGdiObjectCount() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Fonts are the only objects counted; device contexts have their own count below.
  return s.fonts.size();
}
std::size_t liveDeviceContextCount() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.dcFonts.size();
}
}  // namespace win32
