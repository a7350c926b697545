/*
 * Checks the validators for chat addresses, SIP URIs, dialled digits and phone numbers with tables
 * of accepted and refused text. Each validator is a plain yes or no on its input, so the cases are
 * independent and the failing text is printed with the result. Many refused entries differ from a
 * good one in a single detail, which shows the rule they break.
 */
#include "quilloutils/addressutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The node may be UTF-8 text and up to 1023 characters long, the domain may be a single label, and
// a resource may contain blanks.
TEST(JidTest, AcceptsNodeAtDomainWithAnOptionalResource) {
  for (const std::string& jid : std::vector<std::string>{
           "ada@test.example", "ada@localhost", "a.b-c_d+e@chat.example.org", "ada@test.example/desk top",
           "gr\xC3\xBC\xC3\x9F@b\xC3\xBCro.example", std::string(1023, 'n') + "@x.example"}) {
    EXPECT_TRUE(quilloutils::isValidJid(jid)) << jid;
  }
}

// The two long entries sit just over a limit: a node of 1024 characters, one more than the
// accepted 1023, and a domain label of 64. A slash with nothing after it is refused, though
// leaving out the resource altogether is fine.
TEST(JidTest, RefusesWhatIsNotAnAddress) {
  for (const std::string& jid : std::vector<std::string>{"",
                                                         "abc",
                                                         "test.example",
                                                         "@test.example",
                                                         "ada@",
                                                         "ada@@test.example",
                                                         "a@b@test.example",
                                                         "ada smith@test.example",
                                                         "ada\t@test.example",
                                                         "a:da@test.example",
                                                         "a<d>a@test.example",
                                                         "a'da@test.example",
                                                         "a\"da@test.example",
                                                         "a&da@test.example",
                                                         "ada@test..example",
                                                         "ada@-test.example",
                                                         "ada@test.example/",
                                                         "ada@test.example/\x01",
                                                         "ada/x@test.example",
                                                         std::string(1024, 'n') + "@x.example",
                                                         "ada@" + std::string(64, 'd') + ".example"}) {
    EXPECT_FALSE(quilloutils::isValidJid(jid)) << jid;
  }
}

}  // namespace

// The scheme is required and its case is ignored. The user part is optional, but an @ must have a
// host after it. Parameters may follow a semicolon as long as they hold no blanks.
TEST(SipUriTest, NeedsTheSchemeAndAHost) {
  struct Case {
    const char* uri;
    bool valid;
  } cases[] = {
      {"sip:anna@quillo.example", true},
      {"SIPS:anna@quillo.example", true},
      {"sip:quillo.example", true},
      {"sip:5550101@pbx;user=phone", true},
      {"anna@quillo.example", false},
      {"sip:", false},
      {"sip:anna@", false},
      {"sip:an na@quillo.example", false},
      {"sip:<a>@quillo.example", false},
      {"sip:anna@quillo.example;a b", false},
      {"tel:5550101", false},
  };
  for (const auto& c : cases) EXPECT_EQ(quilloutils::isValidSipUri(c.uri), c.valid) << c.uri;
}

TEST(DigitTest, OnlyAsciiDigitsAreDialled) {
  for (wchar_t d = L'0'; d <= L'9'; ++d) EXPECT_TRUE(quilloutils::isValidDigit(d));
  // The last two are digits in Unicode, Arabic-Indic and fullwidth one, so a general Unicode digit
  // test would wrongly let them through.
  for (wchar_t other : {L'a', L'(', L'+', L' ', L'\u0661', L'\uFF11'}) EXPECT_FALSE(quilloutils::isValidDigit(other));
}

// Separators don't count towards the length: three digits are enough, two are too few and 21 are
// too many. A plus may stand only once and in front, and brackets must pair up without nesting.
TEST(PhoneNumberTest, DigitsWithSeparatorsAndAnOptionalPlus) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"+4685550199", true},
      {"(08) 555-01 99", true},
      {"555", true},
      {"08.555.01.99", true},
      {"12", false},
      {"+", false},
      {"", false},
      {"08/555", false},
      {"1+2", false},
      {"++46", false},
      {"(08 555", false},
      {"08) 555", false},
      {"((08)) 555", false},
      {"anna", false},
      {"555-0199 ext", false},
      {"123456789012345678901", false},
  };
  for (const auto& c : cases) EXPECT_EQ(quilloutils::isValidPhoneNumber(c.text), c.valid) << c.text;
}

// Tones follow the first comma after the user, as in 4000,,1234#, and a letter there is refused.
// With a scheme the user may be left out, so sip:example.com passes while the bare word alice does
// not. Tones without a user in front are refused.
TEST(SipUriWithDtmfTest, SchemeOptionalWithUserAndTones) {
  struct Case {
    const char* uri;
    bool valid;
  } cases[] = {
      {"alice@example.com", true},   {"sip:bridge@example.com", true},
      {"sip:example.com", true},     {"sips:4000,,1234#@pbx.example", true},
      {"4000,*9@pbx.example", true}, {"alice", false},
      {"@example.com", false},       {"a,b@example.com", false},
      {",123@example.com", false},   {"sip:a@", false},
      {"al ice@example.com", false},
  };
  for (const auto& c : cases) EXPECT_EQ(quilloutils::isValidSipUriWithDTMF(c.uri), c.valid) << c.uri;
}
