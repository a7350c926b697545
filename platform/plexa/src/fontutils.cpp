#include "plexa/fontutils.h"

#include "tuvi/gx.h"

namespace plexa {

std::wstring FontUtils::TruncateStringToLength(const std::wstring& text, HWND /*window*/, const GXFont& font,
                                               int limit) {
  if (limit < 0) return text;
  return tuvi::ellipsize(text, font, limit);
}

}  // namespace plexa
