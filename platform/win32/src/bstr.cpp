/*
 * Allocates, measures and frees length-prefixed wide strings, and lets a caller force allocations
 * to fail. New strings come from SysAllocStringLen, which first uses up a pending forced failure
 * and then counts the string as live; SysFreeString lowers that count. Both counters are atomic
 * and shared by the whole process.
 */
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "win32/oleauto.h"

// Layout: a 32-bit byte length, then the characters, then a terminating null. The BSTR points at
// the first character, as on Windows.
namespace {
std::atomic<int> g_failures{0};
std::atomic<long> g_live{0};

bool shouldFail() {
  int n = g_failures.load();
  // A failed exchange reloads n, so two threads can't use up the same forced failure and the count
  // never drops below zero here.
  while (n > 0)
    if (g_failures.compare_exchange_weak(n, n - 1)) return true;
  return false;
}

// The length fills only the first 4 of these 8 bytes; the rest is padding before the characters.
constexpr std::size_t kHeader = sizeof(std::uint64_t);  // keeps the characters aligned

std::uint32_t* header(BSTR b) { return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(b) - kHeader); }
}  // namespace

namespace win32 {
void failNextBstrAllocations(int count) { g_failures = count; }
long liveBstrCount() { return g_live.load(); }
}  // namespace win32

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  if (shouldFail()) return nullptr;
  char* raw = static_cast<char*>(std::malloc(kHeader + (static_cast<std::size_t>(ui) + 1) * sizeof(OLECHAR)));
  if (!raw) return nullptr;
  ++g_live;
  *reinterpret_cast<std::uint32_t*>(raw) = static_cast<std::uint32_t>(ui * sizeof(OLECHAR));
  BSTR b = reinterpret_cast<BSTR>(raw + kHeader);
  if (strIn) {
    std::wmemcpy(b, strIn, ui);
  } else {
    std::wmemset(b, L'\0', ui);
  }
  b[ui] = L'\0';
  return b;
}

BSTR SysAllocString(const OLECHAR* psz) {
  // Null in, null out, without using up a forced failure.
  if (!psz) return nullptr;
  return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

void SysFreeString(BSTR bstr) {
  if (!bstr) return;
  --g_live;
  std::free(reinterpret_cast<char*>(bstr) - kHeader);
}

UINT SysStringByteLen(BSTR bstr) { return bstr ? *header(bstr) : 0; }
UINT SysStringLen(BSTR bstr) { return bstr ? *header(bstr) / sizeof(OLECHAR) : 0; }

BOOL SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (!pbstr) return FALSE;
  // The new string is made before the old one is freed: on failure *pbstr stays valid, and psz may
  // point into the old string. A null psz gives an empty string.
  BSTR fresh = SysAllocString(psz ? psz : L"");
  if (!fresh) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = fresh;
  return TRUE;
}
