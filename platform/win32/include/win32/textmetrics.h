// The one deterministic text measurer shared by GDI, GDI+, the toolkit and the plug-in utilities,
// so that every layout computed from text sizes is the same whichever layer measured it.
// At 96 DPI a character is ceil(size / 2) pixels wide (one more when bold) and a line is
// ceil(1.25 * size) pixels high; other DPIs scale those 96-DPI lengths with MulDiv.
#pragma once

#include <string_view>

#include "win32/types.h"

namespace win32 {

// Width of one character of a font of `size` (its height in pixels at 96 DPI; negative sizes
// count as their absolute value, as LOGFONT heights do).
int charWidth96(int size, bool bold);
int lineHeight96(int size);

// Widest line of `text` (lines split at '\n') and the height of all its lines, at `dpi`.
SIZE measureText(std::wstring_view text, int size, bool bold, UINT dpi = 96);
int measureTextWidth(std::wstring_view text, int size, bool bold, UINT dpi = 96);

// The 96-DPI length `value` at `dpi`, rounded as MulDiv rounds.
int scaleToDpi(int value, UINT dpi);

}  // namespace win32
