/*
 * Trims by finding the first and last characters outside a white-space set and copying the span
 * between them.
 */
#include "peltocoreutils/stringutils.h"

namespace peltocoreutils {

namespace {
constexpr const wchar_t* kWideSpace = L" \t\r\n\v\f\u00A0\u3000";
constexpr const char* kNarrowSpace = " \t\r\n\v\f";
}  // namespace

std::wstring trim(const std::wstring& text) {
  auto first = text.find_first_not_of(kWideSpace);
  // Text of white space alone ends here; substr would throw if given npos as its start.
  if (first == std::wstring::npos) return {};
  auto last = text.find_last_not_of(kWideSpace);
  // For two blanks, "abc" and a blank, first is 2 and last is 4, giving length 3.
  return text.substr(first, last - first + 1);
}

std::string trim(const std::string& text) {
  auto first = text.find_first_not_of(kNarrowSpace);
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(kNarrowSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace peltocoreutils
