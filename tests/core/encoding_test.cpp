/*
 * Checks the Base64 encoder and decoder for the standard and the URL-safe alphabet, against fixed
 * vectors, against OpenSSL and against each other. Random input comes from generators with fixed
 * seeds, so a failing run can be repeated. encode() produces the text, optionally broken into
 * lines, decode() returns the bytes or nothing, and decodeInto() does the same into a buffer that
 * may be the text itself. Strict rules apply by default; DecodeRules loosens them. A small third
 * alphabet shows that the code works from the tables an Encoding supplies and not only from the
 * two built-in ones.
 */
#include "core/encoding.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using ondra::Base64Encoding;
using ondra::Base64urlEncoding;

std::string encodeText(const ondra::Encoding& encoding, const std::string& text, bool lineBreaks = false) {
  return ondra::encode(encoding, text.data(), text.size(), lineBreaks);
}

// The distribution draws int because the standard does not allow a character type there. Length
// zero gives an empty vector, which the tests use as a case of its own.
std::vector<unsigned char> randomBytes(std::mt19937& random, std::size_t length) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<unsigned char> bytes(length);
  for (auto& b : bytes) b = static_cast<unsigned char>(byte(random));
  return bytes;
}

// The order matters: index 0 is the standard codec and index 1 the URL-safe one, and the test of
// malformed text picks by that index.
const ondra::Encoding* const kCodecs[] = {&Base64Encoding::instance(), &Base64urlEncoding::instance()};

std::string withoutLineBreaks(std::string text) {
  std::erase(text, '\r');
  std::erase(text, '\n');
  return text;
}

TEST(Base64Test, RfcVectorsWithBothPaddings) {
  struct Case {
    const char* plain;
    const char* standard;
    const char* urlSafe;
  };
  // The last two rows reach the characters in which the alphabets differ. The byte 0xFB is
  // 11111011: its first six bits are 62, "+" or "-", and the remaining 11 filled up with zeros is
  // 48, "w". The URL-safe codec also writes its padding escaped, as %3D.
  const Case cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg%3D%3D"},
      {"fo", "Zm8=", "Zm8%3D"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg%3D%3D"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE%3D"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {"abc", "YWJj", "YWJj"},
      {"\xFB", "+w==", "-w%3D%3D"},
      {"\xFB\xFF\xBF", "+/+/", "-_-_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(encodeText(Base64Encoding::instance(), c.plain), c.standard);
    EXPECT_EQ(encodeText(Base64urlEncoding::instance(), c.plain), c.urlSafe);
    // Line breaks are on here, yet the result is the same, because no vector fills a whole line.
    EXPECT_EQ(ondra::encodeBase64(c.plain, std::strlen(c.plain), true), c.standard);
  }
  // Null data gives an empty text even when the length says otherwise.
  EXPECT_EQ(ondra::encodeBase64(nullptr, 5, false), "");
}

TEST(Base64Test, TablesFollowTheAlphabets) {
  for (const ondra::Encoding* encoding : kCodecs) {
    const std::string alphabet = encoding->alphabet();
    ASSERT_EQ(alphabet.size(), 64u);
    for (int c = 0; c < 256; ++c) {
      const auto pos = alphabet.find(static_cast<char>(c));
      // The reverse table gives a character's position in the alphabet and 255 for characters
      // outside it. Only "=" is special: it maps to 0, so it adds no bits.
      const unsigned expected = c == '=' ? 0u : pos == std::string::npos ? 255u : static_cast<unsigned>(pos);
      EXPECT_EQ(encoding->reverseTable()[c], expected) << c;
    }
    // Both codecs name the plain "=" here, although the URL-safe one writes %3D.
    EXPECT_STREQ(encoding->paddingCharacter(), "=");
  }
  EXPECT_FALSE(Base64Encoding::instance().isUrlSafe());
  EXPECT_TRUE(Base64urlEncoding::instance().isUrlSafe());
  EXPECT_EQ(&Base64Encoding::instance(), &Base64Encoding::instance());
}

TEST(Base64Test, LineBreakFollowsEveryFullLineOfGroups) {
  // A line holds 72 characters, that is 18 groups of four, made from 18 times 3 = 54 bytes. The
  // break follows as soon as a line is full, even if no text comes after it, so 54 bytes end in a
  // line break and 108 bytes in a second one.
  const std::string full(72, 'A');  // the encoding of 54 zero bytes
  EXPECT_EQ(ondra::encodeBase64(std::string(54, '\0').data(), 54, true), full + "\r\n");
  EXPECT_EQ(ondra::encodeBase64(std::string(55, '\0').data(), 55, true), full + "\r\nAA==");
  EXPECT_EQ(ondra::encodeBase64(std::string(57, '\0').data(), 57, true), full + "\r\nAAAA");
  EXPECT_EQ(ondra::encodeBase64(std::string(57, '\0').data(), 57, false), std::string(76, 'A'));
  EXPECT_EQ(ondra::encodeBase64(std::string(108, '\0').data(), 108, true), full + "\r\n" + full + "\r\n");
  EXPECT_EQ(ondra::encode(Base64urlEncoding::instance(), std::string(55, '\0').data(), 55, true),
            full + "\r\nAA%3D%3D");
}

// OpenSSL's block encoder writes the standard alphabet with "=" and no line breaks.
TEST(Base64Test, MatchesOpenSslOnRandomData) {
  std::mt19937 random(20240605);
  // The step grows with the length: every length from 0 to 8 is tried, then 10, 12 and so on,
  // which covers all three remainders without hundreds of runs.
  for (std::size_t length = 0; length < 400; length += 1 + length / 8) {
    SCOPED_TRACE(length);
    const auto bytes = randomBytes(random, length);
    // Four characters for each started group of three bytes, plus one for the zero that
    // EVP_EncodeBlock writes at the end. Four bytes need 4 * 2 + 1 = 9; the call answers 8, and
    // the resize drops the zero.
    std::string expected(4 * ((length + 2) / 3) + 1, '\0');
    expected.resize(static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), bytes.data(), static_cast<int>(length))));

    EXPECT_EQ(ondra::encodeBase64(bytes.data(), length, false), expected);
    const std::string broken = ondra::encodeBase64(bytes.data(), length, true);
    EXPECT_EQ(withoutLineBreaks(broken), expected);
    // The first break is at 72; the next ones follow every 74 characters, the 72 of a line and the
    // two of the break itself.
    for (std::size_t at = 72; at < broken.size(); at += 74) EXPECT_EQ(broken.substr(at, 2), "\r\n") << at;

    std::string urlSafe = expected;
    for (auto& c : urlSafe) c = c == '+' ? '-' : c == '/' ? '_' : c;
    std::string escaped;
    for (const char c : urlSafe) escaped += c == '=' ? std::string("%3D") : std::string(1, c);
    EXPECT_EQ(ondra::encode(Base64urlEncoding::instance(), bytes.data(), length, false), escaped);
  }
}

// OpenSSL's block decoder on the standard form of the same text, both alphabets: it writes the
// padding's bytes too, which are cut off here.
TEST(Base64Test, DecodeMatchesOpenSslOnRandomData) {
  std::mt19937 random(20261226);
  for (const ondra::Encoding* encoding : kCodecs) {
    for (std::size_t length = 0; length < 400; length += 1 + length / 8) {
      SCOPED_TRACE(length);
      const auto bytes = randomBytes(random, length);
      const std::string text = ondra::encode(*encoding, bytes.data(), length, false);
      std::string standard;
      for (std::size_t i = 0; i < text.size(); ++i) {
        // Turns the escaped padding back into "=". Adding 2 together with the loop's own step
        // moves past all three characters. Near the end compare() sees a shorter piece, which
        // simply doesn't match.
        if (text.compare(i, 3, "%3D") == 0) {
          standard += '=';
          i += 2;
        } else {
          standard += text[i] == '-' ? '+' : text[i] == '_' ? '/' : text[i];
        }
      }
      std::vector<unsigned char> expected(standard.size() / 4 * 3 + 3);
      const int written = EVP_DecodeBlock(expected.data(), reinterpret_cast<const unsigned char*>(standard.data()),
                                          static_cast<int>(standard.size()));
      ASSERT_GE(written, 0);
      // EVP_DecodeBlock counts a byte for each padding character: "Zg==" gives 3 bytes written,
      // and taking off its two "=" leaves the one real byte.
      expected.resize(static_cast<std::size_t>(written) -
                      static_cast<std::size_t>(std::count(standard.begin(), standard.end(), '=')));
      const auto decoded = ondra::decode(*encoding, text);
      ASSERT_TRUE(decoded);
      EXPECT_EQ(*decoded, expected);
      EXPECT_EQ(*decoded, bytes);
    }
  }
}

// The lenient rules the vCard reader decodes with: the padding may be left out and stray bits in
// the last character are ignored; everything else stays refused.
TEST(Base64Test, LenientRulesForCardValues) {
  const ondra::DecodeRules lenient{true, true};
  struct Case {
    const char* text;
    std::optional<std::string> decoded;
  };
  // "SGl" differs from "SGk" only in the last two bits of its final character (37 against 36),
  // which belong to no byte, so both give "Hi". "SGVsb" is refused even here, as its fifth
  // character holds only six bits, too few for a byte. Padding may be missing, but where it is
  // present it must have the right length and stand at the end.
  const Case cases[] = {
      {"SGk", "Hi"},          {"SGk=", "Hi"},          {"SGVsbG8", "Hello"},
      {"SGl", "Hi"},          {"SGk==", std::nullopt}, {"SGVsb", std::nullopt},
      {"=SGk", std::nullopt}, {"SG*k", std::nullopt},  {"SGk=SGk=", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string buffer = c.text;
    // The buffer is input and output at once, so only its first *written characters are meaningful
    // afterwards; the rest is left over.
    const auto written =
        ondra::decodeInto(Base64Encoding::instance(), buffer, reinterpret_cast<unsigned char*>(buffer.data()), lenient);
    ASSERT_EQ(written.has_value(), c.decoded.has_value());
    if (written) {
      EXPECT_EQ(buffer.substr(0, *written), *c.decoded) << "decoded in place";
    }
    // Of all these texts the strict default rules accept only the one with complete padding and no
    // stray bits.
    EXPECT_EQ(ondra::decode(Base64Encoding::instance(), c.text).has_value(), std::string(c.text) == "SGk=");
  }
}

TEST(Base64Test, DecodeReadsWhatEncodeWrites) {
  std::mt19937 random(7);
  for (const ondra::Encoding* encoding : kCodecs) {
    // The lengths from 53 to 56 lie around the 54 bytes of a full line, so the decoder meets text
    // just before, at and just after a break.
    for (std::size_t length : {0u, 1u, 2u, 3u, 53u, 54u, 55u, 56u, 200u}) {
      const auto bytes = randomBytes(random, length);
      for (bool lineBreaks : {false, true}) {
        const auto decoded = ondra::decode(*encoding, ondra::encode(*encoding, bytes.data(), length, lineBreaks));
        ASSERT_TRUE(decoded) << length;
        EXPECT_EQ(*decoded, bytes);
      }
    }
  }
  // The URL-safe codec also reads the plain padding character.
  EXPECT_EQ(ondra::decode(Base64urlEncoding::instance(), "-w=="), std::vector<unsigned char>{0xFB});
}

// Decoding into the text's own bytes, as the vCard reader does, writes groups a whole word at a
// time and still gives the bytes decode() gives.
TEST(Base64Test, DecodesInPlace) {
  std::mt19937 random(11);
  for (const ondra::Encoding* encoding : kCodecs) {
    // The short lengths leave little or no room for a whole-word write, and those around 54 put a
    // line break near the end, where writing ahead could overwrite text not yet read.
    for (std::size_t length : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 54u, 55u, 56u, 57u, 300u}) {
      const auto bytes = randomBytes(random, length);
      for (bool lineBreaks : {false, true}) {
        std::string text = ondra::encode(*encoding, bytes.data(), length, lineBreaks);
        const auto written =
            ondra::decodeInto(*encoding, text, reinterpret_cast<unsigned char*>(text.data()), ondra::DecodeRules{});
        ASSERT_TRUE(written) << length;
        EXPECT_EQ(std::vector<unsigned char>(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(*written)), bytes)
            << length << (lineBreaks ? " with line breaks" : "");
      }
    }
  }
}

// An alphabet other than the module's two is tabled when it is used.
class ReversedEncoding final : public ondra::Encoding {
 public:
  // Reverses the standard alphabet, so "/" has the value 0 and "A" the value 63. The reverse table
  // is filled with 255 first, then "=" and the 64 characters are entered, following the same
  // convention as the built-in tables.
  ReversedEncoding() {
    const char* standard = Base64Encoding::instance().alphabet();
    for (int i = 0; i < 64; ++i) m_alphabet[i] = standard[63 - i];
    m_reverse.fill(255);
    m_reverse['='] = 0;
    for (int i = 0; i < 64; ++i) m_reverse[static_cast<unsigned char>(m_alphabet[i])] = static_cast<unsigned char>(i);
  }
  const char* alphabet() const override { return m_alphabet; }
  const unsigned char* reverseTable() const override { return m_reverse.data(); }
  const char* outputPadding() const override { return "="; }
  const char* paddingCharacter() const override { return "="; }
  bool isUrlSafe() const override { return false; }

 private:
  // One more than the 64 characters; the last stays zero, so alphabet() returns a terminated
  // string.
  char m_alphabet[65] = {};
  std::array<unsigned char, 256> m_reverse{};
};

TEST(Base64Test, AnotherAlphabetEncodesAndDecodes) {
  const ReversedEncoding reversed;
  std::mt19937 random(13);
  const char* standard = Base64Encoding::instance().alphabet();
  for (std::size_t length : {1u, 2u, 3u, 100u}) {
    const auto bytes = randomBytes(random, length);
    std::string expected = ondra::encodeBase64(bytes.data(), length, true);
    for (char& c : expected) {
      // Derives the expected text by swapping each character for the one at the same position in
      // the reversed alphabet, so "A" becomes "/". Padding and line breaks aren't in the alphabet
      // and stay as they are. The test for zero is there because strchr would also find the
      // terminator.
      if (const char* at = std::strchr(standard, c); at && c != 0) c = reversed.alphabet()[at - standard];
    }
    const std::string text = ondra::encode(reversed, bytes.data(), length, true);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(ondra::decode(reversed, text), bytes);
  }
}

TEST(Base64Test, DecodeRefusesMalformedText) {
  struct Case {
    bool urlSafe;
    const char* text;
  };
  // Besides wrong lengths and misplaced padding, the table holds stray bits: the "R" in "YR==" is
  // 17, binary 010001, and its low four bits must be zero, as in "YQ==". Others use one codec's
  // characters or padding with the other, cut an escape short, or contain a space.
  const Case cases[] = {
      {false, "Y"},          {false, "YQ="},   {false, "YQ==="},     {false, "Y==="}, {false, "YWJ"},
      {false, "YQ==YQ=="},   {false, "=YQ="},  {false, "Y@=="},      {false, "YR=="}, {false, "YWK="},
      {false, "Zg%3D%3D"},   {false, "-w=="},  {true, "+w=="},       {true, "Zg%3"},  {true, "Zg%3D%"},
      {true, "Zg%3D%3D%3D"}, {false, "Zm 9v"}, {true, "Zg%3DZg%3D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(ondra::decode(*kCodecs[c.urlSafe ? 1 : 0], c.text));
  }
  // An embedded zero byte is text like any other, not an end.
  EXPECT_FALSE(ondra::decode(Base64Encoding::instance(), std::string_view("Zm9v\0Yg==", 9)));
  // Empty text is valid and gives an empty vector, which is different from the missing value of a
  // refusal.
  EXPECT_EQ(ondra::decode(Base64Encoding::instance(), ""), std::vector<unsigned char>{});
}

}  // namespace
