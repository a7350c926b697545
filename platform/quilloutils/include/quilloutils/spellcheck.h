// The host's spell-check helper; the module asks it only whether a UI language is written right
// to left (the fixed table of isRightToLeftLanguage).
#pragma once

#include <string>

namespace quilloutils {

class SpellCheck {
 public:
  // `language`: a tag as the host's runtime answers it ("ar-SA", "he", "en-US"); case ignored.
  static bool isRtlLanguage(const std::wstring& language);
};

}  // namespace quilloutils
