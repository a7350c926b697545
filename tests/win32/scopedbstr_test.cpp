/*
 * Checks who owns a BSTR by counting the live ones. Each test takes the count as its base when it
 * starts, then compares later counts with that base, so strings alive elsewhere do not matter.
 * Every test ends by expecting the base again, which shows that each string was freed.
 */
#include "win32/scopedbstr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using win32::ScopedBstr;

TEST(ScopedBstrTest, FreesOnScopeEndResetAndAssignment) {
  long base = win32::liveBstrCount();
  {
    ScopedBstr a = ScopedBstr::copyOf(L"alpha");
    ScopedBstr b(SysAllocString(L"beta"));
    EXPECT_EQ(win32::liveBstrCount(), base + 2);
    a.reset(SysAllocString(L"gamma"));
    EXPECT_EQ(win32::liveBstrCount(), base + 2);
    EXPECT_EQ(std::wstring(a.get()), L"gamma");
    // Assigning an empty owner frees "beta", so only "gamma" is left.
    b = ScopedBstr();
    EXPECT_EQ(win32::liveBstrCount(), base + 1);
  }
  EXPECT_EQ(win32::liveBstrCount(), base);
}

TEST(ScopedBstrTest, MovesWithoutAllocatingAndCopiesAsAFreshText) {
  long base = win32::liveBstrCount();
  ScopedBstr a = ScopedBstr::copyOf(L"x\0y");
  // Kept before the move: the same pointer afterwards proves that the buffer changed hands and was
  // not copied.
  BSTR raw = a.get();
  ScopedBstr moved = std::move(a);
  EXPECT_EQ(moved.get(), raw);
  EXPECT_FALSE(a);
  EXPECT_EQ(win32::liveBstrCount(), base + 1);
  ScopedBstr copy = moved;
  EXPECT_NE(copy.get(), moved.get());
  EXPECT_EQ(std::wstring(copy.get(), copy.length()), std::wstring(moved.get(), moved.length()));
  EXPECT_EQ(win32::liveBstrCount(), base + 2);
  BSTR source = SysAllocStringLen(L"a\0b", 3);
  ScopedBstr embedded = ScopedBstr::copyOfBstr(source);
  EXPECT_EQ(embedded.length(), 3u);  // the length counts, not the terminator
  SysFreeString(source);             // still the caller's: copyOfBstr copied it
  copy.reset();
  moved.reset();
  embedded.reset();
  EXPECT_EQ(win32::liveBstrCount(), base);
}

TEST(ScopedBstrTest, ReleaseHandsTheTextOverAndReceiveFreesWhatIsHeld) {
  long base = win32::liveBstrCount();
  ScopedBstr a = ScopedBstr::copyOf(L"held");
  BSTR* out = a.receive();
  // "held" is freed by receive() itself, before the caller writes through the pointer; otherwise
  // that write would leak it.
  EXPECT_EQ(win32::liveBstrCount(), base);
  *out = SysAllocString(L"answer");
  EXPECT_EQ(std::wstring(a.get()), L"answer");
  BSTR mine = a.release();
  EXPECT_FALSE(a);
  EXPECT_EQ(win32::liveBstrCount(), base + 1);
  SysFreeString(mine);
  EXPECT_FALSE(ScopedBstr::copyOf(nullptr));
  EXPECT_FALSE(ScopedBstr::copyOfBstr(nullptr));
  EXPECT_EQ(win32::liveBstrCount(), base);
}

}  // namespace
