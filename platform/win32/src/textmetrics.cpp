/*
 * Estimates text size without any font: each character gets the same width and each line the same
 * height, both derived from the font size at 96 DPI and then scaled.
 */
#include "win32/textmetrics.h"

#include <algorithm>
#include <cstdlib>

#include "win32/oleauto.h"

namespace win32 {

int charWidth96(int size, bool bold) {
  int s = std::abs(size);
  // Half the size, rounded up: 13 gives 7, or 8 in bold. A negative size counts by its magnitude.
  return (s + 1) / 2 + (bold ? 1 : 0);
}

int lineHeight96(int size) {
  int s = std::abs(size);
  // For size 13: (65 + 3) / 4 = 17, from 16.25.
  return (5 * s + 3) / 4;  // ceil(1.25 * s) in integers
}

int scaleToDpi(int value, UINT dpi) {
  if (dpi == 0 || dpi == 96) return value;
  return MulDiv(value, static_cast<int>(dpi), 96);
}

SIZE measureText(std::wstring_view text, int size, bool bold, UINT dpi) {
  int widest = 0;
  int lines = 1;
  int current = 0;
  for (wchar_t c : text) {
    if (c == L'\n') {
      widest = std::max(widest, current);
      current = 0;
      ++lines;
      continue;
    }
    // Skipped, so a CR LF pair breaks the line once and adds no width.
    if (c == L'\r') continue;
    ++current;
  }
  // The last line has no newline to close it, so it is compared here.
  widest = std::max(widest, current);
  if (text.empty()) lines = 1;
  return SIZE{scaleToDpi(widest * charWidth96(size, bold), dpi), scaleToDpi(lines * lineHeight96(size), dpi)};
}

int measureTextWidth(std::wstring_view text, int size, bool bold, UINT dpi) {
  return measureText(text, size, bold, dpi).cx;
}

}  // namespace win32
