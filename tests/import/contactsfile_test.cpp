/*
 * Checks the two steps that turn a contacts file into text for the CSV parser. readContactsFile
 * loads the raw bytes and refuses what is too large or not a regular file; decodeCsvText then
 * picks the encoding by the byte order mark and gives UTF-8. Both write into a string of the
 * caller's, and several tests put stale text there first to show that it is replaced on success
 * and emptied on refusal.
 */
#include "import/contactsfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "importtestsupport.h"

using importtest::TempDir;
using importtest::widen;

namespace {

struct SizeCase {
  std::size_t size;
  ParseResult expected;
};

class ContactsFileSize : public testing::TestWithParam<SizeCase> {};

TEST_P(ContactsFileSize, LimitHoldsOnTheBytesRead) {
  TempDir dir;
  const std::string content(GetParam().size, 'x');
  // Stale content shows that the function replaces the string instead of appending, and clears it
  // when the file is too large.
  std::string bytes = "left over";
  EXPECT_EQ(readContactsFile(widen(dir.write("f.csv", content)), bytes), GetParam().expected);
  EXPECT_EQ(bytes, GetParam().expected == PARSE_RESULT_SUCCESS ? content : std::string());
}

// 81919 is the largest size accepted and 81920 the first refused. An empty file is a success with
// no bytes.
INSTANTIATE_TEST_SUITE_P(Limit, ContactsFileSize,
                         testing::Values(SizeCase{0, PARSE_RESULT_SUCCESS}, SizeCase{1, PARSE_RESULT_SUCCESS},
                                         SizeCase{81919, PARSE_RESULT_SUCCESS},
                                         SizeCase{81920, PARSE_RESULT_FILE_TOO_LARGE},
                                         SizeCase{200000, PARSE_RESULT_FILE_TOO_LARGE}));

// A /proc file reports a size of 0 whatever it holds: the bytes read decide.
TEST(ContactsFile, FileReportingSizeZeroIsMeasuredByWhatIsRead) {
  struct stat info {};
  // The next check rests on a system file that exists and reports size 0, so both are asserted
  // first.
  ASSERT_EQ(stat("/proc/kallsyms", &info), 0);
  ASSERT_EQ(info.st_size, 0);
  std::string bytes = "left over";
  EXPECT_EQ(readContactsFile(widen("/proc/kallsyms"), bytes), PARSE_RESULT_FILE_TOO_LARGE);
  EXPECT_TRUE(bytes.empty());
  // A small one is read whole: its last line ends it.
  EXPECT_EQ(readContactsFile(widen("/proc/self/stat"), bytes), PARSE_RESULT_SUCCESS);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\n');
}

TEST(ContactsFile, WhatCannotBeOpenedAsAFileFails) {
  TempDir dir;
  std::string bytes;
  EXPECT_EQ(readContactsFile(widen(dir.path() + "/missing.csv"), bytes), PARSE_RESULT_FAILURE);
  // On Linux a directory can be opened for reading, so the open alone would not refuse it.
  EXPECT_EQ(readContactsFile(widen(dir.path()), bytes), PARSE_RESULT_FAILURE);
  // A named pipe neither blocks the open nor is read.
  const std::string fifo = dir.path() + "/pipe.csv";
  // No writer opens this pipe, so a plain blocking open for reading would wait here without end.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(readContactsFile(widen(fifo), bytes), PARSE_RESULT_FAILURE);
}

TEST(ContactsFile, WidePathIsTakenAsUtf8) {
  TempDir dir;
  // The bytes C3 BC are U+00FC in UTF-8. The file is created by bytes and opened by the wide
  // character, so the two meet only if the path is converted to UTF-8.
  dir.write("Kontakte-\xC3\xBC.csv", "abc");
  std::string bytes;
  EXPECT_EQ(readContactsFile(widen(dir.path()) + L"/Kontakte-\u00FC.csv", bytes), PARSE_RESULT_SUCCESS);
  EXPECT_EQ(bytes, "abc");
}

// Builds the file's bytes by shifting, mark first, so the result does not depend on the machine's
// byte order. For "Z" in little-endian order it gives FF FE 5A 00.
std::string utf16(const std::u16string& units, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : units) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  bool decoded;
  std::string text;
};

TEST(ContactsFile, CsvTextByItsMark) {
  // EF BF BD is U+FFFD, the replacement character. Bad UTF-8 gives one for each byte, so the cut
  // sequence E2 82 gives two. Without a mark nothing is checked or replaced. The last two inputs
  // contain zero bytes and need an explicit length, since a std::string built from a plain literal
  // would stop at the first zero.
  const DecodeCase cases[] = {
      {"no mark, bytes as they stand", "a,\xFF\xC3", true, "a,\xFF\xC3"},
      {"empty", "", true, ""},
      {"UTF-8 mark dropped",
       "\xEF\xBB\xBF"
       "a\xC3\xA9",
       true, "a\xC3\xA9"},
      {"UTF-8 invalid byte replaced, the rest kept",
       "\xEF\xBB\xBF"
       "ab\xFF"
       "cd",
       true,
       "ab\xEF\xBF\xBD"
       "cd"},
      {"UTF-8 overlong form replaced byte by byte",
       "\xEF\xBB\xBF"
       "a\xC0\xAF",
       true, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"UTF-8 cut sequence replaced",
       "\xEF\xBB\xBF"
       "a\xE2\x82",
       true, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"UTF-16LE", utf16(u"Z\u00E9\u6C49", false), true, "Z\xC3\xA9\xE6\xB1\x89"},
      {"UTF-16BE", utf16(u"Z\u00E9\u6C49", true), true, "Z\xC3\xA9\xE6\xB1\x89"},
      {"UTF-16 surrogate pair", utf16(u"\U0001F600", false), true, "\xF0\x9F\x98\x80"},
      {"UTF-16 lone low surrogate replaced, the rest kept",
       utf16(u"a\xDC00"
             "b",
             false),
       true,
       "a\xEF\xBF\xBD"
       "b"},
      {"UTF-16 high surrogate without its pair replaced", utf16(u"a\xD800", true), true, "a\xEF\xBF\xBD"},
      {"UTF-16 odd last byte dropped", utf16(u"ab", false) + "c", true, "ab"},
      {"UTF-16 mark alone", "\xFF\xFE", true, ""},
      {"UTF-32BE mark",
       std::string("\x00\x00\xFE\xFF"
                   "abc",
                   7),
       false, ""},
      {"FE FF 00 00",
       std::string("\xFE\xFF\x00\x00"
                   "ab",
                   6),
       false, ""},
  };
  for (const auto& c : cases) {
    // A refused encoding must empty the text as well, so the stale word may not survive in any
    // case.
    std::string text = "stale";
    EXPECT_EQ(decodeCsvText(c.bytes, text), c.decoded) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
}

}  // namespace
