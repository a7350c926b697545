// BSTR: a length-prefixed wchar_t buffer, and the comparisons the module uses.
#pragma once

#include <string>

#include "win32/types.h"

using BSTR = wchar_t*;

BSTR SysAllocString(const OLECHAR* psz);
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);
BOOL SysReAllocString(BSTR* pbstr, const OLECHAR* psz);

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_INVARIANT = 0x007F;
inline constexpr HRESULT VARCMP_LT = 0;
inline constexpr HRESULT VARCMP_EQ = 1;
inline constexpr HRESULT VARCMP_GT = 2;
inline constexpr HRESULT VARCMP_NULL = 3;
inline constexpr DWORD NORM_IGNORECASE = 0x00000001;

// Flags 0 compares code point by code point; NORM_IGNORECASE ignores case. A null BSTR is the
// empty string.
HRESULT VarBstrCmp(BSTR left, BSTR right, LCID lcid, ULONG flags);

inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

// Locale-aware comparison through an ICU collator. A length of -1 means null-terminated.
// With NORM_IGNORECASE, texts that differ only in case compare equal. Answers 0 on failure.
int CompareStringW(LCID locale, DWORD flags, LPCWSTR s1, int len1, LPCWSTR s2, int len2);

inline constexpr DWORD LCMAP_SORTKEY = 0x00000400;
// With LCMAP_SORTKEY (and optionally NORM_IGNORECASE): writes the text's sort key, whose bytes
// compare (memcmp, shorter prefix first) as CompareStringW with the same flags compares the
// texts. `dest` is a byte buffer of `destLen` bytes; a `destLen` of 0 answers the size needed.
// Answers the bytes written, terminating zero included; 0 on failure or a buffer too small.
// Other mappings are not made (answer 0).
int LCMapStringW(LCID locale, DWORD flags, LPCWSTR src, int srcLen, LPWSTR dest, int destLen);

int MulDiv(int number, int numerator, int denominator);

namespace win32 {
// The sort key of LCMapStringW(LCMAP_SORTKEY | flags) as bytes, without the terminating zero;
// empty on failure.
std::string sortKey(DWORD flags, const wchar_t* text, int length = -1);
// Test control: the next `count` BSTR allocations fail (answer null).
void failNextBstrAllocations(int count);
// BSTRs allocated and not yet freed, so that tests can check that owners free what they hold.
long liveBstrCount();
}  // namespace win32
