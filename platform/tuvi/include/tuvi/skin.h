// Themes, skins and theme colours. The host tells the toolkit the current theme; the module
// asks which skin resource belongs to it and loads that skin of its own markup.
#pragma once

#include <string>

#include "win32/types.h"

namespace QX {

// Theme types: 0 default, 1 light, 2 dark, 3 distinct, 4 high contrast.
inline constexpr int TUVI_THEME_DEFAULT = 0;
inline constexpr int TUVI_THEME_LIGHT = 1;
inline constexpr int TUVI_THEME_DARK = 2;
inline constexpr int TUVI_THEME_DISTINCT = 3;
inline constexpr int TUVI_THEME_HIGHCONTRAST = 4;

class SkinColorUtils {
 public:
  static int GetCurrentTheme();
  static void SetCurrentTheme(int theme);
  static bool IsDefaultTheme();
  static bool IsDistinctTheme();
  // "SKIN_DEFAULT", "SKIN_LIGHT", "SKIN_DARK", "SKIN_DISTINCT" or "SKIN_HIGHCONTRAST".
  static std::wstring GetCurrentThemeSkinRes();
  // The toolkit's focus-rectangle picture of the current theme.
  static int GetCurFocusRectanglePic();
  // ARGB theme colour by index (4, 11, 12, 20, 21, 24, 62, 63, 64); opaque black for others.
  static DWORD GetThemeSkinColor(int index);
};

}  // namespace QX

namespace tuvi {
// The skins a module applied, theme skin first, then the accessibility skin (empty when none).
std::wstring appliedThemeSkin(HINSTANCE module);
std::wstring appliedAccessibilitySkin(HINSTANCE module);
}  // namespace tuvi
