// Font helpers of the plug-in utilities. Text is measured with the toolkit's measurer at 96 DPI,
// so a cut text fits exactly where the toolkit will draw it.
#pragma once

#include <string>

#include "tuvi/types.h"
#include "win32/types.h"

namespace plexa {

class FontUtils {
 public:
  // `text` when it fits `limit` pixels in `font`; otherwise its longest start that fits with
  // "..." appended ("..." alone when nothing fits). A negative limit leaves the text whole: there
  // is no room to fit it to. `window` is the window the text is shown in.
  static std::wstring TruncateStringToLength(const std::wstring& text, HWND window, const GXFont& font, int limit);
};

}  // namespace plexa
