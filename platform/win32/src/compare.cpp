// Text comparison backed by ICU.
#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>

#include "win32/oleauto.h"

namespace {

// One pass into a reused UTF-16 buffer. Code points ICU cannot append (negative or above
// U+10FFFF) are left out; lone surrogates stay single units.
void toUtf16(const wchar_t* s, std::size_t n, std::u16string& out) {
  out.clear();
  // Only a first guess: each code point above U+FFFF takes two units, so the buffer may still
  // grow.
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    auto c = static_cast<std::int32_t>(s[i]);
    if (c < 0 || c > 0x10FFFF) continue;
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // Splits the code point into a surrogate pair. U+1F600 becomes 0xF600 after the subtraction;
      // its top bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
}

const UChar* units(const std::u16string& s) { return reinterpret_cast<const UChar*>(s.data()); }
std::int32_t length(const std::u16string& s) { return static_cast<std::int32_t>(s.size()); }

// A negative length means the text is null-terminated; an explicit length may span embedded nulls.
std::size_t lengthOf(const wchar_t* s, int len) { return len < 0 ? std::wcslen(s) : static_cast<std::size_t>(len); }

// Root collators: secondary strength ignores differences of case alone; tertiary does not.
icu::Collator* makeCollator(icu::Collator::ECollationStrength strength) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !collator) return nullptr;
  collator->setStrength(strength);
  return collator.release();
}

icu::Collator* ignoreCaseCollator() {
  // Built on first use and kept for the life of the process. A failure is kept too: the null is
  // not retried, and each later call that needs this collator answers 0.
  static icu::Collator* collator = makeCollator(icu::Collator::SECONDARY);
  return collator;
}

icu::Collator* exactCollator() {
  static icu::Collator* collator = makeCollator(icu::Collator::TERTIARY);
  return collator;
}

icu::Collator* collatorFor(DWORD flags) { return (flags & NORM_IGNORECASE) ? ignoreCaseCollator() : exactCollator(); }

}  // namespace

// Answers 0 for failure, which is distinct from the three CSTR_ results. The locale argument is
// ignored, since the collators are built for the root locale.
int CompareStringW(LCID, DWORD flags, LPCWSTR s1, int len1, LPCWSTR s2, int len2) {
  if (!s1 || !s2) return 0;
  icu::Collator* collator = collatorFor(flags);
  if (!collator) return 0;
  // Reused by later calls on the same thread, which saves allocating for each comparison; two
  // buffers are needed because both texts must be alive at once.
  thread_local std::u16string a, b;
  toUtf16(s1, lengthOf(s1, len1), a);
  toUtf16(s2, lengthOf(s2, len2), b);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = collator->compare(units(a), length(a), units(b), length(b), status);
  if (U_FAILURE(status)) return 0;
  return r == UCOL_LESS ? CSTR_LESS_THAN : r == UCOL_EQUAL ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

int LCMapStringW(LCID, DWORD flags, LPCWSTR src, int srcLen, LPWSTR dest, int destLen) {
  // Only sort keys are made here; `dest` is then a byte buffer and `destLen` counts bytes.
  if (!src || destLen < 0 || !(flags & LCMAP_SORTKEY) || (flags & ~(LCMAP_SORTKEY | NORM_IGNORECASE))) return 0;
  if (destLen > 0 && !dest) return 0;
  icu::Collator* collator = collatorFor(flags);
  if (!collator) return 0;
  thread_local std::u16string text;
  toUtf16(src, lengthOf(src, srcLen), text);
  auto* out = reinterpret_cast<std::uint8_t*>(dest);
  // ICU answers the full key length, terminating zero byte included, even when the buffer is too
  // small; the size query and the check below depend on that.
  std::int32_t needed = collator->getSortKey(units(text), length(text), destLen > 0 ? out : nullptr, destLen);
  if (needed <= 0) return 0;
  // A buffer too small for the whole key answers 0, as on Windows; 0 bytes asks for the size.
  if (destLen > 0 && needed > destLen) return 0;
  return needed;
}

namespace win32 {

// Calls LCMapStringW twice, first for the size and then for the bytes. Keys made with the same
// flags can be compared as plain strings, because std::string orders its bytes as unsigned. A
// failure, such as an unsupported flag, gives an empty string.
std::string sortKey(DWORD flags, const wchar_t* text, int length) {
  int needed = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | flags, text, length, nullptr, 0);
  if (needed <= 0) return {};
  std::string key(static_cast<std::size_t>(needed), '\0');
  int made = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | flags, text, length,
                          reinterpret_cast<LPWSTR>(key.data()), needed);
  if (made <= 0) return {};
  // Drops the key's terminating zero byte, which made includes.
  key.resize(static_cast<std::size_t>(made - 1));
  return key;
}

}  // namespace win32

// A null BSTR compares as an empty string. Lengths come from the BSTR header, so embedded nulls
// take part. Only the ignore-case path uses collation; the exact path goes by code point, so "a"
// (0x61) sorts after "B" (0x42) there.
HRESULT VarBstrCmp(BSTR left, BSTR right, LCID lcid, ULONG flags) {
  const wchar_t* a = left ? left : L"";
  const wchar_t* b = right ? right : L"";
  std::size_t na = left ? SysStringLen(left) : 0;
  std::size_t nb = right ? SysStringLen(right) : 0;
  if (flags & NORM_IGNORECASE) {
    int r = CompareStringW(lcid, NORM_IGNORECASE, a, static_cast<int>(na), b, static_cast<int>(nb));
    return r == CSTR_LESS_THAN ? VARCMP_LT : r == CSTR_EQUAL ? VARCMP_EQ : VARCMP_GT;
  }
  // Code point by code point, a shorter prefix first.
  std::size_t n = std::min(na, nb);
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i])
      return static_cast<std::uint32_t>(a[i]) < static_cast<std::uint32_t>(b[i]) ? VARCMP_LT : VARCMP_GT;
  }
  // The common part is equal here, so length decides: "ab" comes before "abc".
  return na == nb ? VARCMP_EQ : (na < nb ? VARCMP_LT : VARCMP_GT);
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // Two 32-bit factors can't overflow 64 bits, so only the final quotient needs a range check.
  long long product = static_cast<long long>(number) * numerator;
  // Rounds half away from zero, as Windows does.
  long long half = (denominator > 0 ? denominator : -denominator) / 2;
  bool negative = (product < 0) != (denominator < 0);
  long long absProduct = product < 0 ? -product : product;
  long long absDen = denominator < 0 ? -static_cast<long long>(denominator) : denominator;
  // Works on magnitudes, so adding half the divisor rounds away from zero for either sign.
  // MulDiv(13, 120, 96) is (1560 + 48) / 96 = 16; MulDiv(-5, 1, 2) is (5 + 1) / 2 = 3, negated to
  // -3.
  long long q = (absProduct + half) / absDen;
  // A quotient too large for int answers -1, as a zero denominator does; a caller can't tell
  // either from a true result of -1.
  if (q > 0x7FFFFFFFLL) return -1;
  return static_cast<int>(negative ? -q : q);
}
