// GDI+ fonts and graphics objects, enough to measure text. Nothing is drawn: a graphics object
// measures with the shared text measurer, so its widths equal GDI's and the toolkit's.
//
// Every object needs a live GDI+ start when it is made and when it measures; without one it
// reports GdiplusNotInitialized. A graphics object must be deleted while its device context is
// still held: one that outlives its DC is counted (and logged) so that tests can catch the
// wrong order of teardown.
#pragma once

#include <cstddef>

#include "win32/gdi.h"
#include "win32/gdiplus.h"

namespace Gdiplus {

using REAL = float;

struct RectF {
  REAL X = 0;
  REAL Y = 0;
  REAL Width = 0;
  REAL Height = 0;
  RectF() = default;
  RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
};

class Font {
 public:
  // The font of a logical font record for a device context.
  Font(HDC dc, const LOGFONTA* logfont);
  // The font selected into a device context (the 16-pixel system font when none is).
  explicit Font(HDC dc);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  Status GetLastStatus() const { return m_status; }
  BOOL IsAvailable() const { return m_status == Ok ? TRUE : FALSE; }

 private:
  friend class Graphics;
  void init(HDC dc, LONG height, LONG weight);
  Status m_status = Ok;
  LONG m_height = 0;
  bool m_bold = false;
};

class Graphics {
 public:
  explicit Graphics(HDC dc);
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  ~Graphics();

  Status GetLastStatus() const { return m_status; }
  // The box of `length` characters (-1: up to the terminating zero) of `text` in `font`, placed at
  // the layout rectangle's origin; lines break only at '\n'.
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                       RectF* boundingBox) const;

 private:
  HDC m_dc = nullptr;
  Status m_status = Ok;
};

}  // namespace Gdiplus

namespace win32 {
// GDI+ fonts and graphics objects not yet deleted.
std::size_t gdiplusLiveObjectCount();
// Graphics objects deleted after their device context was released.
std::size_t gdiplusGraphicsOutlivedDcCount();
void resetGdiplusGraphicsOutlivedDcCount();
}  // namespace win32
