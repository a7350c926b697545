// Text conversion and comparison. Wide text is UTF-32 (wchar_t); narrow text is UTF-8. Invalid
// input never fails a conversion: bad sequences become U+FFFD.
#pragma once

#include <string>
#include <vector>

namespace quilloutils {

std::string toString(const std::wstring& text);
std::wstring toWideString(const std::string& utf8);
// A text literal or C string (null: empty); without it a pointer would pick the bool overload.
std::wstring toWideString(const char* utf8);
std::string toString(const wchar_t* text);
// The stored text of a boolean: "true" or "false" (toBool reads both back).
std::wstring toWideString(bool value);

// White space by the Unicode tables (blanks, tabs, line breaks, the no-break and ideographic
// spaces, ...), which the search boxes cut from both ends of what users type.
bool isWhiteSpace(wchar_t ch);

// Whether a language tag ("ar-SA", "he", "fa_IR"; case ignored) names a language written right
// to left: Arabic, Hebrew, Persian, Urdu, Pashto, Sindhi, Yiddish, Dhivehi, Kurdish (Sorani),
// Uyghur. Only the primary subtag counts.
bool isRightToLeftLanguage(const std::wstring& tag);

// Simple (per character) lower-casing by the Unicode case tables.
std::wstring toLowercase(const std::wstring& text);
std::string toLowercase(const std::string& utf8);
// Simple (per character) upper-casing by the Unicode case tables.
std::wstring toUppercase(const std::wstring& text);
std::string toUppercase(const std::string& utf8);

// Comparison after Unicode case folding; Compare answers <0, 0 or >0.
bool caseInsensitiveStringEquals(const std::wstring& a, const std::wstring& b);
bool caseInsensitiveStringEquals(const std::string& a, const std::string& b);
int caseInsensitiveStringCompare(const std::wstring& a, const std::wstring& b);
int caseInsensitiveStringCompare(const std::string& a, const std::string& b);

// "true" and "1" are true, "false" and "0" are false, exactly as written (case counts); any
// other text answers `defaultValue`.
bool toBool(const std::wstring& text, bool defaultValue);
bool toBool(const std::string& text, bool defaultValue);

// Unsigned decimal: leading blanks are skipped, reading stops at the first non-digit, no digit
// reads as 0 and a value too large for the type reads as its maximum.
unsigned long toUnsignedLong(const std::wstring& text);
unsigned long toUnsignedLong(const std::string& text);

// `text` with `escape` put before every `character` ("&" escaped by "&": "a&b" gives "a&&b",
// the form menus need to show an ampersand rather than underline the next letter).
std::wstring escapeCharacter(const std::wstring& text, wchar_t character, wchar_t escape);

// Splits at every separator and keeps empty pieces ("a;;b" gives "a", "", "b"; "a;" gives "a",
// ""); an empty text gives no piece at all.
template <typename Char>
std::vector<std::basic_string<Char>> split(const std::basic_string<Char>& text,
                                           const std::basic_string<Char>& separator) {
  std::vector<std::basic_string<Char>> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  typename std::basic_string<Char>::size_type start = 0;
  for (;;) {
    auto at = text.find(separator, start);
    if (at == std::basic_string<Char>::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}
inline std::vector<std::wstring> split(const std::wstring& text, wchar_t separator) {
  return split(text, std::wstring(1, separator));
}
inline std::vector<std::string> split(const std::string& text, char separator) {
  return split(text, std::string(1, separator));
}

}  // namespace quilloutils
