/*
 * Checks that registration keeps one current window per name, while the call log keeps each
 * attempt in order, even for an unknown name.
 */
#include "plexa/trindle.h"

#include <gtest/gtest.h>

namespace {

// These handles are just distinct numbers, such as 0x1001 for 1, and are only compared.
HWND fakeWindow(int n) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 + n)); }

TEST(Trindle, RecordsEachCallAndKeepsTheWindowsRegisteredNow) {
  // The state is static, so it is cleared before the test and again after it.
  plexa::Trindle::reset();
  plexa::ITrindle* trindle = plexa::Trindle::GetInterface();
  ASSERT_NE(trindle, nullptr);
  trindle->registerWindow(L"A", fakeWindow(1));
  trindle->registerWindow(L"B", fakeWindow(2));
  trindle->registerWindow(L"A", fakeWindow(3));  // a name registered again names its new window
  trindle->unregisterWindow(L"B");
  trindle->unregisterWindow(L"missing");
  auto windows = plexa::Trindle::registeredWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].first, L"A");
  EXPECT_EQ(windows[0].second, fakeWindow(3));
  EXPECT_EQ(plexa::Trindle::calls(),
            (std::vector<std::wstring>{L"registerWindow A", L"registerWindow B", L"registerWindow A",
                                       L"unregisterWindow B", L"unregisterWindow missing"}));
  plexa::Trindle::reset();
}

}  // namespace
