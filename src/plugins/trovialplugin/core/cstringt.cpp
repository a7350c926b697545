/*
 * Carries out the wide string's conversion, search and formatting on a std::wstring. Format hands
 * its arguments to FormatV, which first rewrites the format with toLibcWideFormat, because the C
 * library's wide printf reads %s as narrow text, and then prints into growing buffers until the
 * text fits.
 */
#include "core/cstringt.h"

#include <cwchar>
#include <new>
#include <vector>

#include "tuvi/tuvi.h"
#include "win32/oleauto.h"

CStringT<wchar_t>::CStringT(const char* text) {
  if (!text) return;
  int needed = qx_str_convert(text, -1, nullptr, 0, 0);
  m_text.resize(static_cast<std::size_t>(needed));
  // The one extra character offered is the string's own terminator slot, just past its length.
  qx_str_convert(text, -1, m_text.data(), needed + 1, 0);
}

CStringT<wchar_t> CStringT<wchar_t>::operator+(const char* narrow) const {
  CStringT result(*this);
  result.m_text += CStringT(narrow).m_text;
  return result;
}

int CStringT<wchar_t>::Replace(const wchar_t* find, const wchar_t* replacement) {
  if (!find || !*find) return 0;
  std::wstring what = find;
  std::wstring with = replacement ? replacement : L"";
  int count = 0;
  std::size_t pos = 0;
  while ((pos = m_text.find(what, pos)) != std::wstring::npos) {
    m_text.replace(pos, what.size(), with);
    // Without this step, replacing "a" with "aa" would find its own output for ever; with it "aba"
    // becomes "aabaa" and the count is 2.
    pos += with.size();
    ++count;
  }
  return count;
}

int CStringT<wchar_t>::CompareNoCase(const wchar_t* other) const {
  bool otherEmpty = !other || !*other;
  if (m_text.empty() && otherEmpty) return 0;
  if (m_text.empty()) return 1;
  if (!other) return -1;
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, m_text.c_str(), -1, other, -1) - 2;
}

std::wstring toLibcWideFormat(const wchar_t* format) {
  std::wstring out;
  if (!format) return out;
  for (const wchar_t* p = format; *p; ++p) {
    out += *p;
    if (*p != L'%') continue;
    ++p;
    if (*p == L'%') {
      out += *p;
      continue;
    }
    // Flags, width, precision and length, then the conversion.
    bool hasLength = false;
    // wcschr also matches the terminator, so *p is tested first, or the scan would run past the
    // end of a format such as "%5".
    while (*p && std::wcschr(L"-+ #0123456789.*'hlLqjztI", *p)) {
      if (std::wcschr(L"hlLqjztI", *p)) hasLength = true;
      out += *p;
      ++p;
    }
    if (!*p) break;
    // "%-10s" becomes "%-10ls", while "%hs" keeps the length it already has.
    if ((*p == L's' || *p == L'c') && !hasLength) {
      out += L'l';
      out += *p;
    } else if (*p == L'S' || *p == L'C') {
      out += static_cast<wchar_t>(*p == L'S' ? L's' : L'c');
    } else {
      out += *p;
    }
  }
  return out;
}

void CStringT<wchar_t>::FormatV(const wchar_t* format, va_list args) {
  if (!format) {
    m_text.clear();
    return;
  }
  std::wstring libcFormat = toLibcWideFormat(format);
  std::size_t room = 512;
  while (true) {
    std::vector<wchar_t> buffer(room + 1, L'\0');
    va_list copy;
    // vswprintf uses up the list it is given, so each attempt needs a fresh copy.
    va_copy(copy, args);
    int written = std::vswprintf(buffer.data(), buffer.size(), libcFormat.c_str(), copy);
    va_end(copy);
    if (written >= 0) {
      m_text.assign(buffer.data(), static_cast<std::size_t>(written));
      return;
    }
    if (room >= static_cast<std::size_t>(kFormatMaxChars)) {
      // Keeps what fitted.
      m_text.assign(buffer.data(), std::wcslen(buffer.data()));
      return;
    }
    room = std::min<std::size_t>(room * 2, static_cast<std::size_t>(kFormatMaxChars));
  }
}

void CStringT<wchar_t>::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// The caller supplies raw storage, large enough and aligned for a std::wstring, and must later run
// its destructor.
void makeWideStringCopy(void* place, const std::wstring& source) { ::new (place) std::wstring(source); }
