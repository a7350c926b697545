// Painting is recorded, not rasterised: drawing calls land in a display list that tests and the
// text renderer read. A CTuviDC draws into one list; every toolkit window keeps the list of its
// last paint (tuvi::paintWindow).
#pragma once

#include <string>
#include <vector>

#include "tuvi/types.h"

namespace QX {
class ITuviPic;
class IGXBitmap;
}  // namespace QX

namespace tuvi {

struct DrawCall {
  enum class Kind { Fill, Picture, Text, Line };
  Kind kind = Kind::Fill;
  QXRectF rect{};
  DWORD color = 0;  // ARGB (fills, lines, text)
  int picture = 0;  // picture id
  UINT mode = 0;    // picture mode (4 = stretched), plus the right-to-left flag 0x40000000
  BYTE opacity = 255;
  std::wstring text;
  GXFont font{};
  UINT format = 0;  // DrawText-style format bits
};

using DisplayList = std::vector<DrawCall>;

inline constexpr UINT TUVI_DRAW_RTL = 0x40000000;

}  // namespace tuvi

namespace QX {

class CTuviDC {
 public:
  explicit CTuviDC(tuvi::DisplayList& list, UINT dpi = 96) : m_list(list), m_dpi(dpi) {}

  void FillRect(const QXRectF& rect, DWORD argb);
  void DrawLine(const QXRectF& from_to, DWORD argb);
  void DrawPic(ITuviPic* picture, const QXRectF& rect, UINT mode = 4, BYTE opacity = 255);
  void DrawPicId(int pictureId, const QXRectF& rect, UINT mode = 4, BYTE opacity = 255);
  // Records the text as it fits the rectangle: with an end-ellipsis format (0x8000) a text
  // wider than the rectangle is cut and ends in "...".
  void DrawText(const std::wstring& text, const QXRectF& rect, const GXFont& font, DWORD argb, UINT format);
  // Draws the `source` part of a surface into `dest` (flags: the right-to-left flag); recorded as
  // one picture call whose text is "surface" followed by the texts of what the surface holds.
  void DrawSurface(IGXBitmap& surface, const QXRectF& dest, const QXRectF& source, UINT flags, BYTE opacity = 255);

  UINT GetDPI() const { return m_dpi; }
  tuvi::DisplayList& list() { return m_list; }

 private:
  tuvi::DisplayList& m_list;
  UINT m_dpi;
};

}  // namespace QX
