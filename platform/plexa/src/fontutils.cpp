/*
 * Measures, shortens and creates fonts through tuvi, and scales font heights by a process-wide
 * text scale held in an atomic.
 */
#include "plexa/fontutils.h"

#include <algorithm>
#include <atomic>

#include "tuvi/gx.h"

namespace {
std::atomic<int> g_textScalePercent{100};
}

namespace plexa {

std::wstring FontUtils::TruncateStringToLength(const std::wstring& text, HWND /*window*/, const GXFont& font,
                                               int limit) {
  // A negative limit means no limit.
  if (limit < 0) return text;
  return tuvi::ellipsize(text, font, limit);
}

SIZE FontUtils::GetTextSize(HDC /*dc*/, const std::wstring& text, const GXFont& font) {
  return SIZE{tuvi::textWidth(text, font), tuvi::textHeight(text, font)};
}

std::shared_ptr<GXFont> FontUtils::createGXFont(const std::wstring& face, int height, bool bold, bool italic,
                                                bool underline) {
  BYTE style =
      static_cast<BYTE>((bold ? GXFONT_BOLD : 0) | (italic ? GXFONT_ITALIC : 0) | (underline ? GXFONT_UNDERLINE : 0));
  return std::make_shared<GXFont>(tuvi::makeFont(face.c_str(), height, style));
}

int FontUtils::GetValidateFontHeight(int height) {
  // Adding 50 before the division rounds to nearest: height 15 at 150 percent is (2250 + 50) / 100
  // = 23. Zero and negative heights give 1.
  return std::max(1, (height * g_textScalePercent.load() + 50) / 100);
}

// Values below 100 are raised to 100, so text is never scaled down.
void FontUtils::setTextScalePercent(int percent) { g_textScalePercent = std::max(100, percent); }

}  // namespace plexa
