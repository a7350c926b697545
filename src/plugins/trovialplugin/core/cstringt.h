// The toolkit's growable wide string as the module uses it.
#pragma once

#include <cstdarg>
#include <string>

#include "win32/types.h"

template <class TChar>
class CStringT;

template <>
class CStringT<wchar_t> {
 public:
  CStringT() = default;
  CStringT(const wchar_t* text) : m_text(text ? text : L"") {}  // NOLINT: converts like the toolkit's
  // Narrow text converted by the toolkit (code page 0); null gives the empty string.
  CStringT(const char* text);                           // NOLINT
  CStringT(const std::wstring& text) : m_text(text) {}  // NOLINT

  CStringT operator+(const char* narrow) const;
  CStringT operator+(const wchar_t* wide) const { return CStringT(m_text + (wide ? wide : L"")); }
  CStringT& operator+=(const wchar_t* wide) {
    if (wide) m_text += wide;
    return *this;
  }
  bool operator==(const CStringT& other) const { return m_text == other.m_text; }

  // Replaces every occurrence from the start; the search goes on after the inserted text, so a
  // replacement is never searched again. An empty text to find changes nothing; a null
  // replacement removes. Answers the number of replacements.
  int Replace(const wchar_t* find, const wchar_t* replacement);
  // Negative, 0 or positive. An empty string sorts after every non-empty text, and a missing
  // (null) other text after this one; otherwise CompareStringW ignoring case, minus 2 (-2 when
  // the comparison fails).
  int CompareNoCase(const wchar_t* other) const;
  // printf-style: Windows conventions (%s and %c take wide arguments, %S and %C narrow ones).
  // Room starts at 512 characters and doubles while the text does not fit, to at most 32,767;
  // a longer text keeps its first 32,767 characters.
  void Format(const wchar_t* format, ...);
  void FormatV(const wchar_t* format, va_list args);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  const wchar_t* GetString() const { return m_text.c_str(); }
  operator const wchar_t*() const { return m_text.c_str(); }  // NOLINT
  const std::wstring& str() const { return m_text; }

  static constexpr int kFormatMaxChars = 32767;

 private:
  std::wstring m_text;
};

using CStringW = CStringT<wchar_t>;

// Copy-constructs a wide string in place (passing a string by value).
void makeWideStringCopy(void* place, const std::wstring& source);

// Turns a Windows-style wide format into the C library's: %s/%c -> %ls/%lc, %S/%C -> %s/%c.
std::wstring toLibcWideFormat(const wchar_t* format);
