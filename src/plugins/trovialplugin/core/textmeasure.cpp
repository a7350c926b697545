/*
 * Measures text by turning a toolkit font into a GDI font and that into a GDI+ font on the
 * window's device context. The location line builds on the same toolkit font type but leaves the
 * cutting to FontUtils.
 */
#include "core/textmeasure.h"

#include <cmath>
#include <memory>

#include "plexa/fontutils.h"
#include "win32/gdiplustext.h"

int measureTextWidthHFont(HWND window, const std::wstring& text, HFONT font) {
  HDC dc = GetDC(window);
  if (!dc) return 0;
  LOGFONTA logfont{};
  std::unique_ptr<Gdiplus::Font> gdiplusFont;
  if (font && GetObjectA(font, sizeof(logfont), &logfont)) {
    gdiplusFont = std::make_unique<Gdiplus::Font>(dc, &logfont);
  } else {
    // Reached with a null font and also when GetObjectA reads nothing from the handle.
    gdiplusFont = std::make_unique<Gdiplus::Font>(dc);
  }
  Gdiplus::RectF box;
  {
    // The graphics object draws on the DC: it must be gone before the DC is released.
    Gdiplus::Graphics graphics(dc);
    // The length is passed explicitly, so the text is not measured up to a terminator.
    if (graphics.MeasureString(text.c_str(), static_cast<INT>(text.size()), gdiplusFont.get(), Gdiplus::RectF{},
                               &box) != Gdiplus::Ok) {
      // An emptied box makes the rounding below answer 0.
      box = Gdiplus::RectF{};
    }
  }
  ReleaseDC(window, dc);
  gdiplusFont.reset();
  // Rounds up so that the text fits: 41.2 becomes 42.
  return static_cast<int>(std::ceil(box.Width));
}

int measureTextWidth(HWND window, const std::wstring& text, const GXFont* font) {
  if (!font) return measureTextWidthHFont(window, text, nullptr);
  HFONT hfont = createHFontFromGXFont(*font);
  if (!hfont) return 0;
  int width = measureTextWidthHFont(window, text, hfont);
  // The GDI font may go only now, as the measurement reads it.
  DeleteObject(hfont);
  return width;
}

HFONT createHFontFromGXFont(const GXFont& font) {
  LOGFONTW logfont{};
  // A negative height asks GDI for the character height, not the cell height: size 14 gives -14.
  logfont.lfHeight = -static_cast<LONG>(font.size);
  logfont.lfWeight = (font.style & GXFONT_BOLD) ? FW_BOLD : FW_NORMAL;
  logfont.lfItalic = (font.style & GXFONT_ITALIC) ? 1 : 0;
  logfont.lfUnderline = (font.style & GXFONT_UNDERLINE) ? 1 : 0;
  logfont.lfStrikeOut = (font.style & GXFONT_STRIKEOUT) ? 1 : 0;
  logfont.lfCharSet = 1;
  logfont.lfPitchAndFamily = 0x31;
  // Stops one short of the array, so the zeroed last element stays as terminator.
  for (int i = 0; i < LF_FACESIZE - 1 && font.face[i]; ++i) logfont.lfFaceName[i] = font.face[i];
  return CreateFontIndirectW(&logfont);
}

std::wstring truncateNameWithLocation(const std::wstring& name, const std::wstring& location, HWND window,
                                      const GXFont& font, int availableWidth) {
  if (location.empty()) return name;
  // With 200 pixels the name gets 200 / 2 - 15 = 85; at 30 it gets 0, and below that the budget
  // would turn negative.
  std::wstring shown = availableWidth < 30
                           ? name
                           : plexa::FontUtils::TruncateStringToLength(name, window, font, availableWidth / 2 - 15);
  return shown + L" @ " + location;
}
