// Text comparison backed by ICU.
#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

#include "win32/oleauto.h"

namespace {

icu::UnicodeString toUnicode(const wchar_t* s, std::size_t n) {
  icu::UnicodeString out;
  for (std::size_t i = 0; i < n; ++i) out.append(static_cast<UChar32>(s[i]));
  return out;
}

// Root collators: secondary strength ignores differences of case alone; tertiary does not.
icu::Collator* makeCollator(icu::Collator::ECollationStrength strength) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !collator) return nullptr;
  collator->setStrength(strength);
  return collator.release();
}

icu::Collator* ignoreCaseCollator() {
  static icu::Collator* collator = makeCollator(icu::Collator::SECONDARY);
  return collator;
}

icu::Collator* exactCollator() {
  static icu::Collator* collator = makeCollator(icu::Collator::TERTIARY);
  return collator;
}

}  // namespace

int CompareStringW(LCID, DWORD flags, LPCWSTR s1, int len1, LPCWSTR s2, int len2) {
  if (!s1 || !s2) return 0;
  std::size_t n1 = len1 < 0 ? std::wcslen(s1) : static_cast<std::size_t>(len1);
  std::size_t n2 = len2 < 0 ? std::wcslen(s2) : static_cast<std::size_t>(len2);
  icu::Collator* collator = (flags & NORM_IGNORECASE) ? ignoreCaseCollator() : exactCollator();
  if (!collator) return 0;
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = collator->compare(toUnicode(s1, n1), toUnicode(s2, n2), status);
  if (U_FAILURE(status)) return 0;
  return r == UCOL_LESS ? CSTR_LESS_THAN : r == UCOL_EQUAL ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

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
  return na == nb ? VARCMP_EQ : (na < nb ? VARCMP_LT : VARCMP_GT);
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  // Rounds half away from zero, as Windows does.
  long long half = (denominator > 0 ? denominator : -denominator) / 2;
  bool negative = (product < 0) != (denominator < 0);
  long long absProduct = product < 0 ? -product : product;
  long long absDen = denominator < 0 ? -static_cast<long long>(denominator) : denominator;
  long long q = (absProduct + half) / absDen;
  if (q > 0x7FFFFFFFLL) return -1;
  return static_cast<int>(negative ? -q : q);
}
