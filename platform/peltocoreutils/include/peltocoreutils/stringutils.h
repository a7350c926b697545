// Splitting and trimming.
#pragma once

#include <string>
#include <vector>

#include "quilloutils/stringutils.h"

namespace peltocoreutils {

// As quilloutils::split: empty pieces are kept, an empty text gives none; callers filter.
template <typename Char>
std::vector<std::basic_string<Char>> split(const std::basic_string<Char>& text,
                                           const std::basic_string<Char>& separator) {
  return quilloutils::split(text, separator);
}
inline std::vector<std::wstring> split(const std::wstring& text, wchar_t separator) {
  return quilloutils::split(text, separator);
}
inline std::vector<std::string> split(const std::string& text, char separator) {
  return quilloutils::split(text, separator);
}

// Removes leading and trailing white space (blank, tab, line breaks, vertical tab, form feed,
// no-break space, ideographic space).
std::wstring trim(const std::wstring& text);
std::string trim(const std::string& text);

}  // namespace peltocoreutils
