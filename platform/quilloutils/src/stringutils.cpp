/*
 * Converts between UTF-8 and UTF-32 and, on top of that, changes case, compares and parses text.
 * The narrow forms of casing and comparison widen their input and call the wide forms, so both
 * follow the same rules. Case mapping goes through ICU one character at a time, so a wide text
 * keeps its length. Nothing is stored between calls.
 */
#include "quilloutils/stringutils.h"

#include <unicode/uchar.h>

#include <climits>

namespace quilloutils {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogates and values above U+10FFFF are not characters. The casing functions test this too,
// before they call ICU.
bool isScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void appendUtf8(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so the branches below see only values that UTF-8 can
  // carry.
  if (!isScalar(c)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: its top bits (3) join 0xC0, and its low six bits (0x29) join 0x80.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `i` (advancing it); overlong forms, surrogates, values above
// U+10FFFF and truncated sequences answer U+FFFD and consume one byte.
char32_t decodeUtf8(const std::string& s, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len;
  char32_t c;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    // `min` is the smallest value that needs this length. The test after the loop uses it to
    // refuse overlong forms: C0 80 decodes to 0, which is below 0x80.
    len = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte, or one from 0xF8 up, cannot start a sequence.
    ++i;
    return kReplacement;
  }
  // Must come before the loop, which reads up to s[i + len - 1].
  if (i + len > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3
      // 41 gives U+FFFD and then "A".
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || !isScalar(c)) {
    ++i;
    return kReplacement;
  }
  i += len;
  return c;
}

char32_t fold(wchar_t c) {
  auto cp = static_cast<char32_t>(c);
  // Values that are no characters are compared by their raw number.
  if (!isScalar(cp)) return cp;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}

template <typename Text>
unsigned long parseUnsigned(const Text& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  unsigned long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    unsigned long digit = static_cast<unsigned long>(text[i] - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap silently. The remaining
    // digits are then not looked at.
    if (value > (ULONG_MAX - digit) / 10) return ULONG_MAX;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::string toString(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) appendUtf8(out, static_cast<char32_t>(c));
  return out;
}

std::wstring toWideString(const std::string& utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  // There is no step in the loop header because decodeUtf8 moves `i` on by at least one byte,
  // which also ensures the loop ends.
  for (std::size_t i = 0; i < utf8.size();) out += static_cast<wchar_t>(decodeUtf8(utf8, i));
  return out;
}

// The explicit std::string selects the other overload; passing the pointer on would call this
// function again.
std::wstring toWideString(const char* utf8) { return utf8 ? toWideString(std::string(utf8)) : std::wstring(); }
std::string toString(const wchar_t* text) { return text ? toString(std::wstring(text)) : std::string(); }

std::wstring toWideString(bool value) { return value ? L"true" : L"false"; }

bool isWhiteSpace(wchar_t ch) { return u_isUWhiteSpace(static_cast<UChar32>(ch)) != 0; }

bool isRightToLeftLanguage(const std::wstring& tag) {
  std::wstring primary;
  for (wchar_t ch : tag) {
    if (ch == L'-' || ch == L'_') break;
    // Only ASCII letters are lowered, which is enough for the codes below. "ar-SA" stops at the
    // hyphen and leaves "ar"; the match is on the whole subtag, so "arn" does not count as "ar".
    primary += static_cast<wchar_t>(ch >= L'A' && ch <= L'Z' ? ch - L'A' + L'a' : ch);
  }
  for (const wchar_t* language : {L"ar", L"he", L"iw", L"fa", L"ur", L"ps", L"sd", L"yi", L"dv", L"ckb", L"ug"}) {
    if (primary == language) return true;
  }
  return false;
}

std::wstring toLowercase(const std::wstring& text) {
  std::wstring out(text);
  for (wchar_t& c : out) {
    auto cp = static_cast<char32_t>(c);
    if (isScalar(cp)) c = static_cast<wchar_t>(u_tolower(static_cast<UChar32>(cp)));
  }
  return out;
}

std::string toLowercase(const std::string& utf8) { return toString(toLowercase(toWideString(utf8))); }

std::wstring toUppercase(const std::wstring& text) {
  std::wstring out(text);
  // One character maps to one character, so a letter whose capital form needs two, such as the
  // German sharp s, stays as it is.
  for (wchar_t& c : out) {
    auto cp = static_cast<char32_t>(c);
    if (isScalar(cp)) c = static_cast<wchar_t>(u_toupper(static_cast<UChar32>(cp)));
  }
  return out;
}

std::string toUppercase(const std::string& utf8) { return toString(toUppercase(toWideString(utf8))); }

int caseInsensitiveStringCompare(const std::wstring& a, const std::wstring& b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    char32_t x = fold(a[i]);
    char32_t y = fold(b[i]);
    // The first differing pair decides, by code point and not by a language's sorting rules. When
    // one text is the start of the other, the shorter comes first: "ab" against "ABC" gives -1.
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int caseInsensitiveStringCompare(const std::string& a, const std::string& b) {
  return caseInsensitiveStringCompare(toWideString(a), toWideString(b));
}

bool caseInsensitiveStringEquals(const std::wstring& a, const std::wstring& b) {
  // Folding keeps the number of wide characters, so unequal lengths settle the answer early.
  return a.size() == b.size() && caseInsensitiveStringCompare(a, b) == 0;
}

bool caseInsensitiveStringEquals(const std::string& a, const std::string& b) {
  // Byte lengths must not be compared here: the Kelvin sign takes three bytes in UTF-8 yet folds
  // to "k", which takes one.
  return caseInsensitiveStringCompare(a, b) == 0;
}

bool toBool(const std::wstring& text, bool defaultValue) {
  if (text == L"true" || text == L"1") return true;
  if (text == L"false" || text == L"0") return false;
  return defaultValue;
}

bool toBool(const std::string& text, bool defaultValue) { return toBool(toWideString(text), defaultValue); }

unsigned long toUnsignedLong(const std::wstring& text) { return parseUnsigned(text); }

std::wstring escapeCharacter(const std::wstring& text, wchar_t character, wchar_t escape) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    // Only `character` is escaped; when `escape` is a different character, those already in the
    // text are not doubled.
    if (c == character) out += escape;
    out += c;
  }
  return out;
}
unsigned long toUnsignedLong(const std::string& text) { return parseUnsigned(text); }

}  // namespace quilloutils
