#include "quilloutils/addressutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(JidTest, AcceptsNodeAtDomainWithAnOptionalResource) {
  for (const std::string& jid : std::vector<std::string>{
           "ada@test.example", "ada@localhost", "a.b-c_d+e@chat.example.org", "ada@test.example/desk top",
           "gr\xC3\xBC\xC3\x9F@b\xC3\xBCro.example", std::string(1023, 'n') + "@x.example"}) {
    EXPECT_TRUE(quilloutils::isValidJid(jid)) << jid;
  }
}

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
  for (wchar_t other : {L'a', L'(', L'+', L' ', L'\u0661', L'\uFF11'}) EXPECT_FALSE(quilloutils::isValidDigit(other));
}

TEST(UnescapeJidTest, EachEscapeBecomesItsCharacter) {
  const struct {
    const wchar_t* escaped;
    const wchar_t* plain;
  } cases[] = {
      {L"o\\27brien@quillo.example", L"o'brien@quillo.example"},
      {L"a\\20b\\22c\\26d\\2f\\3a\\3c\\3e\\40\\5c@x", L"a b\"c&d/:<>@\\@x"},
      {L"upper\\2F\\3A@x", L"upper/:@x"},
      {L"keep\\41\\zz@x", L"keep\\41\\zz@x"},
      {L"\\5c27@x", L"\\27@x"},
      {L"end\\2", L"end\\2"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(quilloutils::unescapeJid(c.escaped), c.plain) << c.escaped;
}
