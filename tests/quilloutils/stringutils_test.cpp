/*
 * Checks the text helpers: conversion between UTF-8 and wide strings, case handling, parsing of
 * flags and numbers, splitting, escaping and language direction. Most tests run a table of inputs
 * against expected results, and several exercise both the wide and the narrow overload. Wide
 * characters are taken as whole code points, so the cases above U+FFFF need a 32-bit wchar_t.
 */
#include "quilloutils/stringutils.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace quilloutils;

TEST(StringUtilsTest, Utf8RoundTrip) {
  const std::wstring texts[] = {L"", L"plain", L"Grüße", L"\u05E9\u05DC\u05D5\u05DD", L"\U0001F600 x", L"a\0b"};
  for (const auto& t : texts) {
    EXPECT_EQ(toWideString(toString(t)), t);
  }
  EXPECT_EQ(toString(L"\u00E9"), "\xC3\xA9");
  EXPECT_EQ(toString(L"\U0001F600"), "\xF0\x9F\x98\x80");
}

// Decoding never fails: each byte that can't be used becomes one U+FFFD and reading goes on with
// the next. In the second case the bracket is not a continuation byte, so it survives as itself.
TEST(StringUtilsTest, InvalidInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"\xC3", L"\uFFFD"},                                // truncated at the end
      {"\xC3(", L"\uFFFD("},                              // bad continuation
      {"\xC0\xAF", L"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF", L"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(toWideString(c.utf8), c.wide) << c.utf8;
  // A lone surrogate and a value above U+10FFFF have no UTF-8 form, so each is written as the
  // three bytes of U+FFFD.
  EXPECT_EQ(toString(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(toString(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
}

TEST(StringUtilsTest, CaseHandling) {
  EXPECT_EQ(toLowercase(std::wstring(L"MicroSoft ÄÖ")), L"microsoft äö");
  // Narrow text is treated as UTF-8, so the two-byte letter changes case as a whole.
  EXPECT_EQ(toLowercase(std::string("ABC\xC3\x84")), "abc\xC3\xA4");
  EXPECT_EQ(toUppercase(std::wstring(L"zed.quill@\u00e4.example")), L"ZED.QUILL@\u00c4.EXAMPLE");
  EXPECT_EQ(toUppercase(std::string("abc\xC3\xA4")), "ABC\xC3\x84");
  EXPECT_TRUE(caseInsensitiveStringEquals(std::wstring(L"Friends"), std::wstring(L"FRIENDS")));
  EXPECT_TRUE(caseInsensitiveStringEquals(std::string("_botgroup"), std::string("_BOTGROUP")));
  EXPECT_FALSE(caseInsensitiveStringEquals(std::wstring(L"Friend"), std::wstring(L"Friends")));
  EXPECT_EQ(caseInsensitiveStringCompare(std::wstring(L"abc"), std::wstring(L"ABC")), 0);
  EXPECT_LT(caseInsensitiveStringCompare(std::wstring(L"abc"), std::wstring(L"ABD")), 0);
  // When one text is the start of the other, the longer one sorts last.
  EXPECT_GT(caseInsensitiveStringCompare(std::wstring(L"abcd"), std::wstring(L"ABC")), 0);
}

// Only the exact texts true, 1, false and 0 decide. Anything else, including TRUE or a leading
// blank, gives the caller's default, which is why each text is tried with both defaults.
TEST(StringUtilsTest, ToBool) {
  struct Case {
    const wchar_t* text;
    bool byDefaultFalse;
    bool byDefaultTrue;
  } cases[] = {
      {L"true", true, true},   {L"1", true, true},      {L"false", false, false}, {L"0", false, false},
      {L"TRUE", false, true},  {L"False", false, true}, {L"", false, true},       {L"yes", false, true},
      {L" true", false, true}, {L"2", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toBool(std::wstring(c.text), false), c.byDefaultFalse) << c.text;
    EXPECT_EQ(toBool(std::wstring(c.text), true), c.byDefaultTrue) << c.text;
  }
  EXPECT_TRUE(toBool(toWideString(true), false));
  EXPECT_FALSE(toBool(toWideString(false), true));
}

// A C string is text, never the boolean overload.
TEST(StringUtilsTest, CStringsConvertAsText) {
  // A pointer converts to bool more readily than to std::string, so without an overload of its own
  // this call would yield the text of a boolean.
  EXPECT_EQ(toWideString("_BotGroup"), L"_BotGroup");
  EXPECT_EQ(toWideString(static_cast<const char*>(nullptr)), L"");
  EXPECT_EQ(toString(L"caf\u00e9"), "caf\xc3\xa9");
  EXPECT_EQ(toString(static_cast<const wchar_t*>(nullptr)), "");
}

// Blanks in front are skipped and reading stops at the first character that is no digit. A
// negative number gives 0, where plain strtoul would wrap it to a huge value, and an overflow
// stays at ULONG_MAX.
TEST(StringUtilsTest, ToUnsignedLong) {
  struct Case {
    const wchar_t* text;
    unsigned long value;
  } cases[] = {
      {L"0", 0},   {L"42", 42}, {L"  17", 17}, {L"12abc", 12},
      {L"abc", 0}, {L"", 0},    {L"-5", 0},    {L"99999999999999999999999", ULONG_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(toUnsignedLong(std::wstring(c.text)), c.value) << c.text;
  EXPECT_EQ(toUnsignedLong(std::string("305")), 305ul);
}

// There is one piece more than there are separators, so a; gives a and an empty piece. Empty text
// is the exception and gives no pieces at all.
TEST(StringUtilsTest, SplitKeepsEmptyPieces) {
  using V = std::vector<std::wstring>;
  EXPECT_EQ(split(std::wstring(L"a;b"), L';'), (V{L"a", L"b"}));
  EXPECT_EQ(split(std::wstring(L"a;;b"), L';'), (V{L"a", L"", L"b"}));
  EXPECT_EQ(split(std::wstring(L"a;"), L';'), (V{L"a", L""}));
  EXPECT_EQ(split(std::wstring(L";"), L';'), (V{L"", L""}));
  EXPECT_EQ(split(std::wstring(L"abc"), L';'), (V{L"abc"}));
  EXPECT_TRUE(split(std::wstring(), L';').empty());
  // A separator of several characters is matched as a whole, so the outer brackets stay on the
  // pieces.
  EXPECT_EQ(split(std::wstring(L"[a]-[b]"), std::wstring(L"]-[")), (V{L"[a", L"b]"}));
  EXPECT_EQ(split(std::string("x=y"), '='), (std::vector<std::string>{"x", "y"}));
}

}  // namespace

namespace {

// Inserted characters are not escaped again, even when the escape is the character itself: &&
// becomes exactly four.
TEST(StringUtilsTest, EscapeCharacterPutsTheEscapeBeforeEachOne) {
  struct Case {
    std::wstring text, expected;
  } cases[] = {{L"", L""}, {L"R&D", L"R&&D"}, {L"&&", L"&&&&"}, {L"plain", L"plain"}, {L"&x&", L"&&x&&"}};
  for (const auto& c : cases) EXPECT_EQ(quilloutils::escapeCharacter(c.text, L'&', L'&'), c.expected) << c.text;
  EXPECT_EQ(quilloutils::escapeCharacter(L"a;b", L';', L'\\'), L"a\\;b");
}

}  // namespace

// The no-break, em and ideographic spaces count as blank. The zero width space U+200B does not,
// despite its name.
TEST(WhiteSpaceTest, FollowsTheUnicodeTables) {
  for (wchar_t blank : {L' ', L'\t', L'\n', L'\u00A0', L'\u2003', L'\u3000'}) {
    EXPECT_TRUE(quilloutils::isWhiteSpace(blank)) << static_cast<int>(blank);
  }
  for (wchar_t other : {L'a', L'_', L'\u200B', L'0'}) EXPECT_FALSE(quilloutils::isWhiteSpace(other));
}

// The subtag ends at a hyphen or underscore and is compared whole, in any case. So arn is not
// taken for ar, although it starts with the same letters.
TEST(RightToLeftTest, TheLanguageSubtagDecides) {
  for (const wchar_t* tag : {L"ar-SA", L"he", L"HE-il", L"fa_IR", L"ur", L"ckb"}) {
    EXPECT_TRUE(quilloutils::isRightToLeftLanguage(tag)) << tag;
  }
  for (const wchar_t* tag : {L"en-US", L"", L"sv", L"hr", L"arn"})
    EXPECT_FALSE(quilloutils::isRightToLeftLanguage(tag));
}
