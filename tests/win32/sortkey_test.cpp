#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "win32/oleauto.h"

namespace {

int keyOrder(const std::string& a, const std::string& b) {
  int c = a.compare(b);  // bytes as unsigned, a shorter prefix first
  return c < 0 ? CSTR_LESS_THAN : c == 0 ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

// Random texts over letters of both cases, accents, digits, punctuation, spaces and a character
// beyond the basic plane: sort keys order them as CompareStringW does, for both flag sets.
TEST(SortKeyTest, KeysOrderRandomTextsAsCompareStringWDoes) {
  const std::wstring alphabet = L"aAbBzZeE\u00e9\u00c9\u00f6\u00d6\u00df01 9-_.,'\u0130i\u4e2d\U0001F600";
  std::mt19937 random(20261226);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> size(0, 6);
  std::vector<std::wstring> texts;
  for (int i = 0; i < 300; ++i) {
    std::wstring t;
    for (int n = size(random); n > 0; --n) t += alphabet[pick(random)];
    texts.push_back(t);
  }
  texts.push_back(L"Anna");
  texts.push_back(L"anna");  // case alone
  for (DWORD flags : {DWORD{0}, NORM_IGNORECASE}) {
    std::vector<std::string> keys;
    for (const auto& t : texts) keys.push_back(win32::sortKey(flags, t.c_str()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (std::size_t j = i; j < texts.size(); j += 7) {
        int compared = CompareStringW(LOCALE_USER_DEFAULT, flags, texts[i].c_str(), -1, texts[j].c_str(), -1);
        ASSERT_EQ(keyOrder(keys[i], keys[j]), compared) << "flags " << flags << ": " << i << " vs " << j;
      }
    }
  }
}

TEST(SortKeyTest, LCMapStringWAnswersTheSizeWritesTheKeyAndRefusesWhatItCannotDo) {
  int needed = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, L"Quillo", -1, nullptr, 0);
  ASSERT_GT(needed, 1);
  std::vector<unsigned char> key(static_cast<std::size_t>(needed), 0xFF);
  EXPECT_EQ(
      LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, L"Quillo", -1, reinterpret_cast<LPWSTR>(key.data()), needed),
      needed);
  EXPECT_EQ(key.back(), 0);  // the terminating zero counts
  EXPECT_EQ(
      LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, L"Quillo", -1, reinterpret_cast<LPWSTR>(key.data()), needed - 1),
      0);
  // A length counts characters; the rest of the text is not read.
  EXPECT_EQ(win32::sortKey(0, L"abX", 2), win32::sortKey(0, L"ab"));
  EXPECT_EQ(win32::sortKey(NORM_IGNORECASE, L"ANNA"), win32::sortKey(NORM_IGNORECASE, L"anna"));
  EXPECT_NE(win32::sortKey(0, L"ANNA"), win32::sortKey(0, L"anna"));
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, 0x100 /* lower case */, L"A", -1, nullptr, 0), 0);
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, nullptr, -1, nullptr, 0), 0);
  EXPECT_TRUE(win32::sortKey(0, nullptr).empty());
}

}  // namespace
