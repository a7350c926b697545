/*
 * Checks that the two BSTR helpers keep their text and leak nothing, by comparing the count of
 * live BSTRs before and after use.
 */
#include "core/bstrtext.h"

#include <gtest/gtest.h>

#include "win32/oleauto.h"

namespace {

TEST(BstrTextTest, ReceivedTextIsCopiedAndItsBstrFreedWhateverTheAnswer) {
  struct Case {
    HRESULT answer;
    const wchar_t* given;
    std::wstring expected;
  };
  // The last case writes a text and then fails: the text is dropped, but its BSTR is still freed.
  const Case cases[] = {
      {S_OK, L"Quillo", L"Quillo"},
      {S_OK, L"", L""},
      {S_OK, nullptr, L""},
      {E_FAIL, L"half-written", L""},
  };
  for (const Case& c : cases) {
    const long before = win32::liveBstrCount();
    std::wstring text = receiveBstrText([&c](BSTR* out) {
      *out = c.given ? SysAllocString(c.given) : nullptr;
      return c.answer;
    });
    EXPECT_EQ(text, c.expected) << (c.given ? c.given : L"<null>");
    EXPECT_EQ(win32::liveBstrCount(), before) << (c.given ? c.given : L"<null>");
  }
}

TEST(BstrTextTest, AssignedFieldReplacesAndFreesTheOldText) {
  const long before = win32::liveBstrCount();
  BSTR field = nullptr;
  assignBstrText(field, L"first");
  // The explicit length keeps the embedded null; the bare literal would end after "a".
  assignBstrText(field, std::wstring(L"a\0b", 3));
  EXPECT_EQ(std::wstring(field, SysStringLen(field)), std::wstring(L"a\0b", 3));
  // Two assignments leave one live BSTR, because the second freed the first.
  EXPECT_EQ(win32::liveBstrCount(), before + 1);
  assignBstrText(field, L"");
  ASSERT_NE(field, nullptr);  // empty, not null
  EXPECT_EQ(SysStringLen(field), 0u);
  SysFreeString(field);
  EXPECT_EQ(win32::liveBstrCount(), before);
}

}  // namespace
