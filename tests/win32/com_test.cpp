/*
 * Checks the Win32 and COM helpers declared by the included headers: GUID comparison, BSTR
 * handling, string comparison, MulDiv, interlocked counters and critical sections. The tests share
 * no fixture; the string comparisons run from tables, and the test that makes an allocation fail
 * uses that failure up before it ends.
 */
#include "win32/com.h"

#include <gtest/gtest.h>

#include <string>

#include "win32/oleauto.h"
#include "win32/sync.h"

namespace {

TEST(GuidTest, ComparesAllSixteenBytes) {
  GUID a = {0x1, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};
  // Changes one bit in each of the 16 bytes in turn, so a comparison that left out any field would
  // be caught with the byte named.
  for (int byte = 0; byte < 16; ++byte) {
    GUID b = a;
    reinterpret_cast<unsigned char*>(&b)[byte] ^= 0x80;
    EXPECT_FALSE(IsEqualGUID(a, b)) << "byte " << byte;
  }
  EXPECT_TRUE(IsEqualGUID(a, GUID(a)));
}

TEST(BstrTest, LengthPrefixedAndNullTolerant) {
  BSTR s = SysAllocString(L"abc");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(SysStringByteLen(s), 3u * sizeof(wchar_t));
  EXPECT_STREQ(s, L"abc");
  // The length comes from the prefix and not from a terminator, so the embedded zero counts as a
  // character.
  BSTR withNul = SysAllocStringLen(L"a\0b", 3);
  EXPECT_EQ(SysStringLen(withNul), 3u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  // A null source with a length still gives a string of that length, unlike the null source of
  // SysAllocString above.
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(SysStringLen(zeros), 2u);
  SysFreeString(nullptr);
  SysFreeString(s);
  SysFreeString(withNul);
  SysFreeString(zeros);
}

TEST(BstrTest, AllocationCanBeMadeToFail) {
  // The count covers one allocation: the first call fails and the next succeeds.
  win32::failNextBstrAllocations(1);
  EXPECT_EQ(SysAllocString(L"x"), nullptr);
  BSTR ok = SysAllocString(L"x");
  EXPECT_NE(ok, nullptr);
  SysFreeString(ok);
}

struct CmpCase {
  const wchar_t* a;
  const wchar_t* b;
  ULONG flags;
  HRESULT expected;
};

TEST(BstrTest, VarBstrCmpTable) {
  // Without flags, case matters and upper case sorts first, so B comes before a. An empty string
  // and a null one compare equal.
  const CmpCase cases[] = {
      {L"a", L"a", 0, VARCMP_EQ},
      {L"a", L"b", 0, VARCMP_LT},
      {L"B", L"a", 0, VARCMP_LT},
      {L"ab", L"a", 0, VARCMP_GT},
      {L"", nullptr, 0, VARCMP_EQ},
      {L"Key", L"key", 0, VARCMP_LT},
      {L"Key", L"key", NORM_IGNORECASE, VARCMP_EQ},
  };
  for (const auto& c : cases) {
    BSTR a = c.a ? SysAllocString(c.a) : nullptr;
    BSTR b = c.b ? SysAllocString(c.b) : nullptr;
    EXPECT_EQ(VarBstrCmp(a, b, LOCALE_USER_DEFAULT, c.flags), c.expected) << (c.a ? c.a : L"(null)");
    SysFreeString(a);
    SysFreeString(b);
  }
}

TEST(CompareStringTest, IgnoreCaseTable) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    int expected;
  } cases[] = {
      {L"apple", L"APPLE", CSTR_EQUAL}, {L"apple", L"Banana", CSTR_LESS_THAN}, {L"b", L"A", CSTR_GREATER_THAN},
      {L"", L"", CSTR_EQUAL},           {L"", L"a", CSTR_LESS_THAN},           {L"Zoe", L"zoey", CSTR_LESS_THAN},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, c.a, -1, c.b, -1), c.expected)
        << c.a << " vs " << c.b;
  // With explicit lengths of 2, the differing third characters are not looked at.
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, L"abX", 2, L"ABY", 2), CSTR_EQUAL);
  // 0 reports failure and differs from the less, equal and greater results.
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, nullptr, -1, L"a", -1), 0);
}

TEST(MulDivTest, RoundsHalfAwayFromZero) {
  EXPECT_EQ(MulDiv(1, 144, 96), 2);  // 1.5
  EXPECT_EQ(MulDiv(-1, 144, 96), -2);
  EXPECT_EQ(MulDiv(10, 120, 96), 13);  // 12.5
  // A zero divisor gives -1 instead of a division fault.
  EXPECT_EQ(MulDiv(5, 1, 0), -1);
}

TEST(InterlockedTest, CountsAndCriticalSectionReentry) {
  LONG v = 0;
  EXPECT_EQ(InterlockedIncrement(&v), 1);
  EXPECT_EQ(InterlockedDecrement(&v), 0);
  ULONG u = 0;
  EXPECT_EQ(InterlockedIncrement(&u), 1u);
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  // The same thread may enter again without blocking, and each entry needs its own leave.
  EnterCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  DeleteCriticalSection(&cs);
}

}  // namespace
