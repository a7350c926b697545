// The toolkit's graphics objects: text objects (a text with a font, format and rectangle,
// measured deterministically), 32-bit drawing surfaces, and text measuring.
#pragma once

#include <string>

#include "tuvi/draw.h"
#include "tuvi/types.h"

namespace QX {

// Operations in slot order: 0 Release, 1 SetText, ..., 5 SetFormat, ..., 8 SetSize, 9 SetPosition.
class IGXText {
 public:
  virtual ULONG Release() = 0;
  virtual void SetText(const wchar_t* text) = 0;
  virtual const std::wstring& GetText() const = 0;
  virtual void SetFont(const GXFont& font) = 0;
  virtual const GXFont& GetFont() const = 0;
  virtual void SetFormat(UINT format) = 0;
  virtual UINT GetFormat() const = 0;
  virtual void SetColor(DWORD argb) = 0;
  virtual void SetSize(float width, float height) = 0;
  virtual void SetPosition(float x, float y) = 0;
  virtual QXRectF GetRect() const = 0;
  // Width and height of the text in its font at 96 DPI.
  virtual QXPointF GetExtent() const = 0;
  virtual void Draw(CTuviDC& dc) const = 0;

 protected:
  ~IGXText() = default;
};

// A drawing surface; its context records what is drawn on it.
class IGXBitmap {
 public:
  virtual ULONG Release() = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual int GetBitsPerPixel() const = 0;
  virtual CTuviDC& GetDC() = 0;

 protected:
  ~IGXBitmap() = default;
};

class IGXApp {
 public:
  // A new width x height surface of `bitsPerPixel` (32); null for an empty or negative size.
  virtual IGXBitmap* CreateBitmap(int width, int height, int bitsPerPixel) = 0;

 protected:
  ~IGXApp() = default;
};

}  // namespace QX

QX::IGXApp* gxGetApp();
// A new text object (release it); S_OK, or E_POINTER without `out`.
HRESULT gxTextCreate(QX::IGXText** out);

namespace tuvi {
// Text measuring of the toolkit; equal to GDI's (the shared Win32 measurer).
int textWidth(const std::wstring& text, const GXFont& font, UINT dpi = 96);
int textHeight(const std::wstring& text, const GXFont& font, UINT dpi = 96);
GXFont makeFont(const wchar_t* face, int size, BYTE style = 0);
// The longest start of `text` that fits `width` with "..." appended; the text itself when it
// fits.
std::wstring ellipsize(const std::wstring& text, const GXFont& font, int width, UINT dpi = 96);
}  // namespace tuvi

namespace QX {
// The text cut with "..." to the width of a window's client area in the window's font.
std::wstring getTUVIControlTextWithElipsis(HTUVIWND wnd, const std::wstring& text);
// The text cut with "..." to the width of `rect` (right - left) in `font`, as measured on `dc`
// (every DC measures alike here); the vertical values and the flags change nothing. A rectangle
// narrower than nothing leaves the text as it is.
std::wstring getTUVIControlTextWithElipsis(const std::wstring& text, HDC dc, const GXFont& font, const RECT& rect,
                                           UINT flags);
}  // namespace QX
