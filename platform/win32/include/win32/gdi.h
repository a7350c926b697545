// GDI objects and text measuring. Objects are recorded, not drawn: a font keeps its LOGFONT, a
// device context its selected font; text extents come from the shared text measurer, so they
// equal the toolkit's. Live objects are counted so that tests can see leaks.
#pragma once

#include <cstddef>

#include "win32/types.h"

inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr int LF_FACESIZE = 32;

// The logical font record, in its wide and narrow forms (they differ only in the face name).
template <typename Char>
struct LogFontT {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  Char lfFaceName[LF_FACESIZE];
};
using LOGFONTW = LogFontT<WCHAR>;
using LOGFONTA = LogFontT<CHAR>;

HFONT CreateFontIndirectW(const LOGFONTW* font);
BOOL DeleteObject(HGDIOBJ object);
// Copies the LOGFONTW (or LOGFONTA) of a font; answers the bytes written, 0 for an unknown object.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);

// Device contexts of windows (null: the screen). Each GetDC needs its ReleaseDC.
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The object of a kind selected into a live DC (only fonts are kept); null when none is or the
// DC is unknown.
inline constexpr UINT OBJ_FONT = 6;
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Extent of `count` characters in the font selected into the DC (the system font, 16 high at
// 96 DPI, when none is).
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);

// System colours (COLORREF, 0x00BBGGRR) of the high-contrast scheme the hosts' lists draw with:
// the highlight, the button face and the button text; every other index answers black.
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNTEXT = 18;
DWORD GetSysColor(int index);

namespace win32 {
std::size_t liveGdiObjectCount();
std::size_t liveDeviceContextCount();
}  // namespace win32
