/*
 * Checks how the key is read from the host setting, what happens with bad settings and bad stored
 * forms, and that erased strings leave no characters behind. The key is read once and kept for the
 * process, so tests swap readers through a scoped helper that also forgets the key on entry and
 * exit. That makes each scope start with a fresh read.
 */
#include "quilloutils/securestringutils.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "securestringutilstestapi.h"
#include "win32/debug.h"

namespace {

using quilloutils::kSecureStringKeyLength;
using quilloutils::ScopedHostSettings;
using quilloutils::SecureStringUtils;
using Key = std::array<unsigned char, kSecureStringKeyLength>;

// 64 digits for 32 bytes, lower case in the first half and upper case in the second, so both are
// parsed.
constexpr const char* kHexKey = "00112233445566778899aabbccddeeffFFEEDDCCBBAA99887766554433221100";

Key currentKey() {
  Key key{};
  SecureStringUtils::copySecureStringKey(key.data());
  return key;
}

// Leaving this function removes whatever reader is installed, including one from an enclosing
// scope. Call it before such a scope, or as the last thing inside it.
Key defaultKey() {
  ScopedHostSettings none({});
  return currentKey();
}

TEST(SecureStringKeyTest, ReadsTheHostSettingOnce) {
  int reads = 0;
  std::string askedFor;
  ScopedHostSettings settings([&](const std::string& name) -> std::optional<std::string> {
    ++reads;
    askedFor = name;
    return std::string(kHexKey);
  });
  const Key key = currentKey();
  // The second request must be served from the kept key, which the read count of 1 confirms.
  EXPECT_EQ(currentKey(), key);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(askedFor, "SecureStringKey");
  EXPECT_EQ(key[0], 0x00);
  // Byte n comes from digits 2n and 2n+1, so byte 10 is the pair at 20 and 21, "aa".
  EXPECT_EQ(key[10], 0xAA);
  EXPECT_EQ(key[16], 0xFF);
  EXPECT_EQ(key[31], 0x00);
  EXPECT_NE(key, defaultKey());
}

TEST(SecureStringKeyTest, MalformedSettingFallsBackToTheDefaultWithoutShowingIt) {
  const Key fallback = defaultKey();
  const std::string digits(kHexKey);
  // The values are empty, one digit short, one too long, not hexadecimal, and broken by a blank.
  // The last has 64 characters, so a check of the length alone would accept it.
  const std::string values[] = {"", digits.substr(1), digits + "0", "zz" + digits.substr(2),
                                digits.substr(0, 62) + " 0"};
  for (const auto& value : values) {
    SCOPED_TRACE(value);
    win32::clearCapturedDebugOutput();
    ScopedHostSettings settings([&](const std::string&) { return std::optional<std::string>(value); });
    EXPECT_EQ(currentKey(), fallback);
    const auto output = win32::capturedDebugOutput();
    ASSERT_EQ(output.size(), 1u);
    if (!value.empty()) {
      // The message may report the bad setting but must not contain even its first eight
      // characters.
      EXPECT_EQ(output[0].find(std::wstring(value.begin(), value.begin() + 8)), std::wstring::npos);
    }
  }
  // Blanks around the digits are allowed.
  ScopedHostSettings padded([&](const std::string&) { return std::optional<std::string>(" " + digits + "\r\n"); });
  EXPECT_NE(currentKey(), fallback);
}

TEST(SecureStringKeyTest, DefaultIsStableWithoutAReader) {
  // Each call forgets the key first, so two separate reads are compared.
  EXPECT_EQ(defaultKey(), defaultKey());
  EXPECT_FALSE(quilloutils::readHostSetting("SecureStringKey"));
}

TEST(SecureStringUtilsTest, MalformedStoredFormsGiveNothing) {
  unsigned char iv[16] = {};
  unsigned char ciphertext[32] = {};
  // Builds a complete form over the shared buffers. Each case then spoils one field, so each check
  // is tested on its own.
  auto form = [&] {
    quilloutils::SecureStringStoredForm f;
    f.empty = false;
    f.iv = iv;
    f.ivLength = 16;
    f.ciphertext = ciphertext;
    f.ciphertextLength = 32;
    return f;
  };
  quilloutils::SecureStringStoredForm cases[5] = {form(), form(), form(), form(), form()};
  cases[0].empty = true;
  cases[1].iv = nullptr;
  cases[2].ivLength = 8;
  cases[3].ciphertextLength = 15;
  cases[4].ciphertext = nullptr;
  for (const auto& c : cases) EXPECT_EQ(SecureStringUtils::getUnsecureString(c), "");
  EXPECT_EQ(SecureStringUtils::getUnsecureString(quilloutils::SecureStringStoredForm{}), "");
}

TEST(SecureEraseStringTest, OverwritesEveryOwnedCharacter) {
  std::string narrow(100, 'x');
  const char* narrowBytes = narrow.data();
  const std::size_t narrowCapacity = narrow.capacity();
  quilloutils::secureEraseString(narrow);
  EXPECT_TRUE(narrow.empty());
  // The old pointer may be read only if the string kept its buffer, so the test stops here if it
  // moved.
  ASSERT_EQ(narrow.data(), narrowBytes);
  for (std::size_t i = 0; i < narrowCapacity; ++i) ASSERT_EQ(narrowBytes[i], '\0') << i;

  std::wstring wide(40, L'y');
  wide.resize(3);  // the characters past the size are still the string's
  const wchar_t* wideChars = wide.data();
  quilloutils::secureEraseString(wide);
  EXPECT_TRUE(wide.empty());
  for (std::size_t i = 0; i < 40; ++i) ASSERT_EQ(wideChars[i], L'\0') << i;
}

}  // namespace
