// Font helpers of the plug-in utilities. Text is measured with the toolkit's measurer at 96 DPI,
// so a cut text fits exactly where the toolkit will draw it.
#pragma once

#include <memory>
#include <string>

#include "tuvi/types.h"
#include "win32/types.h"

namespace plexa {

class FontUtils {
 public:
  // A new toolkit font: the face (cut to the record's 31 characters), the height in pixels at 96
  // DPI and the three style flags. The caller owns it.
  static std::shared_ptr<GXFont> createGXFont(const std::wstring& face, int height, bool bold, bool italic,
                                              bool underline);
  // The height to use for a font designed at `height`, after the user's text scaling (percent,
  // 100 unless set), rounded; at least 1. Callers ask again when the theme changes.
  static int GetValidateFontHeight(int height);
  // The text scaling the host reports (tests and the host set it; 100 = none). Values below
  // 100 count as 100.
  static void setTextScalePercent(int percent);

  // `text` when it fits `limit` pixels in `font`; otherwise its longest start that fits with
  // "..." appended ("..." alone when nothing fits). A negative limit leaves the text whole: there
  // is no room to fit it to. `window` is the window the text is shown in.
  static std::wstring TruncateStringToLength(const std::wstring& text, HWND window, const GXFont& font, int limit);
  // The width and height of `text` in `font` at 96 DPI, as the toolkit draws it; every device
  // context measures alike here, a null one too.
  static SIZE GetTextSize(HDC dc, const std::wstring& text, const GXFont& font);
};

}  // namespace plexa
