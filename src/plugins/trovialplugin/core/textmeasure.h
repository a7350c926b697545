// Text measuring and shortening for the module's windows. Widths come from GDI+ on a device
// context of the window, so they equal the toolkit's; GDI+ must have been started (the plug-in
// starts it). A measurement that GDI or GDI+ refuses answers 0.
#pragma once

#include <string>

#include "tuvi/types.h"
#include "win32/gdi.h"

// Width in whole pixels (rounded up) of `text` in `font`; with no font, or one whose logical
// font cannot be read, in the device context's current font.
int measureTextWidthHFont(HWND window, const std::wstring& text, HFONT font);

// Width in whole pixels of `text` in a toolkit font (through a GDI font made and deleted here);
// with no font, in the device context's current font.
int measureTextWidth(HWND window, const std::wstring& text, const GXFont* font);

// A new GDI font for a toolkit font (the caller deletes it): height -size, bold, italic,
// underline and strike-out from style bits 0 to 3, the default character set, the face cut to
// 31 characters.
HFONT createHFontFromGXFont(const GXFont& font);

// The presence line of the contact details: the name alone when the location is empty, else the
// name cut to half the available width less 15 pixels, " @ " and the location. Under 30 pixels
// available the name stays whole.
std::wstring truncateNameWithLocation(const std::wstring& name, const std::wstring& location, HWND window,
                                      const GXFont& font, int availableWidth);
