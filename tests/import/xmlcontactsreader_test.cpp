/*
 * Parses buddylist documents into an ImportContacts and compares its flattened text with an
 * expected one: a line for each group, then a line for each contact with address, name and groups
 * separated by tabs. One table covers the accepted structure and the documents that fail to parse.
 * Further tests check that any document type declaration is refused, that an undefined entity is
 * reported by name, and that files are accepted only below a size limit.
 */
#include "import/xmlcontactsreader.h"

#include <gtest/gtest.h>

#include "importtestsupport.h"

using importtest::describe;
using importtest::testRules;

namespace {

// Success does not mean that something was found: a well-formed document with another root gives
// PARSE_RESULT_SUCCESS and an empty contacts string, while one that is not well-formed gives
// PARSE_RESULT_FAILURE.
struct XmlCase {
  const char* what;
  std::string text;
  ParseResult result;
  std::string contacts;
};

// The arguments go into the markup unescaped, so an ampersand or angle bracket has to be passed
// already written as an entity.
std::string user(const std::string& uname, const std::string& fname) {
  return "<user><uname>" + uname + "</uname><fname>" + fname + "</fname></user>";
}

TEST(XmlContacts, Format) {
  // The group name expected when a group has no gname or an empty one. Both kinds land in the same
  // group, which is therefore listed once.
  const std::string d = "Imported Contacts";
  const XmlCase cases[] = {
      {"one group", "<buddylist><group><gname>Team</gname>" + user("a@x.org", "Ann") + "</group></buddylist>",
       PARSE_RESULT_SUCCESS, "group Team\ncontact a@x.org\tAnn\tTeam\n"},
      {"a user in two groups is one contact with both",
       "<buddylist><group><gname>A</gname>" + user("a@x.org", "Ann") + "</group><group><gname>B</gname>" +
           user("a@x.org", "Other") + "</group></buddylist>",
       PARSE_RESULT_SUCCESS, "group A\ngroup B\ncontact a@x.org\tAnn\tA,B\n"},
      {"same group name twice listed once",
       "<buddylist><group><gname>A</gname>" + user("a@x.org", "Ann") + "</group><group><gname>A</gname>" +
           user("b@x.org", "Bob") + "</group></buddylist>",
       PARSE_RESULT_SUCCESS, "group A\ncontact a@x.org\tAnn\tA\ncontact b@x.org\tBob\tA\n"},
      {"no gname and empty gname give the default group",
       "<buddylist><group>" + user("a@x.org", "") + "</group><group><gname/>" + user("b@x.org", "") +
           "</group></buddylist>",
       PARSE_RESULT_SUCCESS, "group " + d + "\ncontact a@x.org\t\t" + d + "\ncontact b@x.org\t\t" + d + "\n"},
      {"first gname counts",
       "<buddylist><group><gname>A</gname><gname>B</gname>" + user("a@x.org", "") + "</group></buddylist>",
       PARSE_RESULT_SUCCESS, "group A\ncontact a@x.org\t\tA\n"},
      {"a group without users is still listed", "<buddylist><group><gname>Empty</gname></group></buddylist>",
       PARSE_RESULT_SUCCESS, "group Empty\n"},
      {"user without uname or with an empty one skipped",
       "<buddylist><group><gname>A</gname><user><fname>No</fname></user>" + user("", "Empty") +
           "<user><uname>c@x.org</uname></user></group></buddylist>",
       PARSE_RESULT_SUCCESS, "group A\ncontact c@x.org\t\tA\n"},
      {"later uname replaces the earlier",
       "<buddylist><group><gname>A</gname><user><uname>1@x.org</uname><uname>2@x.org</uname></user></group>"
       "</buddylist>",
       PARSE_RESULT_SUCCESS, "group A\ncontact 2@x.org\t\tA\n"},
      {"address not validated", "<buddylist><group><gname>A</gname>" + user("anything", "") + "</group></buddylist>",
       PARSE_RESULT_SUCCESS, "group A\ncontact anything\t\tA\n"},
      {"text is direct text only; entities and character references decoded",
       "<buddylist><group><gname>R&amp;D &#x263A;</gname><user><uname>a@x.org</uname>"
       "<fname>Ann <b>ignored</b>Berg<![CDATA[ cdata]]></fname></user></group></buddylist>",
       PARSE_RESULT_SUCCESS, "group R&D \xE2\x98\xBA\ncontact a@x.org\tAnn Berg\tR&D \xE2\x98\xBA\n"},
      {"attributes, comments and other elements ignored",
       "<?xml version='1.0'?><!-- c --><buddylist v='1'><meta/><group id='1'><gname>A</gname><x/>" +
           user("a@x.org", "Ann") + "</group></buddylist>",
       PARSE_RESULT_SUCCESS, "group A\ncontact a@x.org\tAnn\tA\n"},
      {"deeper nesting ignored",
       "<buddylist><wrap><group><gname>A</gname>" + user("a@x.org", "") + "</group></wrap></buddylist>",
       PARSE_RESULT_SUCCESS, ""},
      {"other root", "<contacts><group><gname>A</gname>" + user("a@x.org", "") + "</group></contacts>",
       PARSE_RESULT_SUCCESS, ""},
      {"upper-case root not recognised",
       "<BUDDYLIST><group><gname>A</gname>" + user("a@x.org", "") + "</group></BUDDYLIST>", PARSE_RESULT_SUCCESS, ""},
      {"UTF-16 document", "", PARSE_RESULT_SUCCESS, "group \xC3\x89quipe\ncontact a@x.org\tAnn\t\xC3\x89quipe\n"},
      {"not well-formed", "<buddylist><group><gname>A</gname>" + user("a@x.org", "") + "</buddylist>",
       PARSE_RESULT_FAILURE, ""},
      {"empty text", "", PARSE_RESULT_FAILURE, ""},
      {"bytes after the root", "<buddylist/>junk", PARSE_RESULT_FAILURE, ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // The UTF-16 document is built here and its table entry holds empty text. The entry is found
    // by its description, so the two strings have to be changed together; otherwise empty text
    // would be parsed, which is a failure.
    if (std::string(c.what) == "UTF-16 document") {
      std::u16string doc =
          u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><buddylist><group><gname>\u00C9quipe</gname>"
          u"<user><uname>a@x.org</uname><fname>Ann</fname></user></group></buddylist>";
      // FF FE is the little-endian byte order mark, so the loop writes the low byte of each unit
      // first: U+00C9 becomes C9 00. The expected contacts hold the same character as UTF-8, C3
      // 89.
      text = "\xFF\xFE";
      for (char16_t u : doc) {
        text += static_cast<char>(u & 0xFF);
        text += static_cast<char>(u >> 8);
      }
    }
    ImportContacts contacts;
    EXPECT_EQ(readXmlContacts(text, testRules(), contacts), c.result) << c.what;
    EXPECT_EQ(describe(contacts), c.contacts) << c.what;
  }
}

// Documents that try to reach other files, the network, or expand without bound are refused
// before any entity is defined, and nothing is written to stderr.
TEST(XmlContacts, DocumentTypeDeclarationsAreRefused) {
  importtest::TempDir dir;
  // The file really exists, so a refusal cannot be mistaken for a failed attempt to open it, and
  // loading it would turn its text into a contact address.
  const std::string secret = dir.write("secret.txt", "top-secret@x.org");
  std::string laughs = "<!DOCTYPE buddylist [<!ENTITY a \"lol@x.org\">";
  // Each entity from b to k refers ten times to the one before it. That makes ten levels above a,
  // so &k; would expand to 10^10 copies of a nine-character text, about 90 billion characters,
  // from a document of well under 2000 bytes.
  for (char c = 'b'; c <= 'k'; ++c) {
    std::string prev(1, static_cast<char>(c - 1)), ref = "&" + prev + ";";
    laughs += std::string("<!ENTITY ") + c + " \"" + ref + ref + ref + ref + ref + ref + ref + ref + ref + ref + "\">";
  }
  laughs += "]><buddylist><group><gname>A</gname><user><uname>&k;</uname></user></group></buddylist>";
  // The list also holds declarations that define no entity at all, down to a bare DOCTYPE followed
  // by an empty root. They show that the declaration itself is refused, whatever it contains.
  const std::string cases[] = {
      "<!DOCTYPE buddylist SYSTEM \"file://" + secret +
          "\"><buddylist><group><gname>A</gname><user><uname>a@x.org</uname></user></group></buddylist>",
      "<!DOCTYPE buddylist [<!ENTITY s SYSTEM \"file://" + secret +
          "\">]><buddylist><group><gname>A</gname><user><uname>&s;</uname></user></group></buddylist>",
      "<!DOCTYPE buddylist [<!ENTITY s SYSTEM \"http://127.0.0.1:9/x\">]><buddylist><group><gname>A</gname>"
      "<user><uname>&s;</uname></user></group></buddylist>",
      "<!DOCTYPE buddylist PUBLIC \"-//x//y\" \"http://127.0.0.1:9/x.dtd\"><buddylist/>",
      "<!DOCTYPE buddylist [<!ATTLIST user uname CDATA \"a@x.org\">]><buddylist/>",
      "<!DOCTYPE buddylist><buddylist/>",
      laughs,
  };
  for (const auto& text : cases) {
    // libxml2 reports errors on stderr unless it is given a handler. The capture is opened and
    // read back in each round, so output is tied to the document that caused it, and the messages
    // are expected in errors instead.
    testing::internal::CaptureStderr();
    ImportContacts contacts;
    std::vector<std::string> errors;
    EXPECT_EQ(readXmlContacts(text, testRules(), contacts, &errors), PARSE_RESULT_FAILURE) << text;
    EXPECT_TRUE(contacts.empty()) << text;
    // Groups are checked as well as contacts because a group can be listed without having any
    // user.
    EXPECT_TRUE(contacts.groupNames().empty()) << text;
    EXPECT_FALSE(errors.empty()) << text;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << text;
  }
}

// This document has no type declaration, so the failure comes from the entity reference alone. The
// first message must contain the entity's name, so that a user can find the spot.
TEST(XmlContacts, UndefinedEntityIsAnError) {
  ImportContacts contacts;
  std::vector<std::string> errors;
  testing::internal::CaptureStderr();
  EXPECT_EQ(
      readXmlContacts("<buddylist><group><gname>&nope;</gname></group></buddylist>", testRules(), contacts, &errors),
      PARSE_RESULT_FAILURE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("nope"), std::string::npos);
}

TEST(XmlContacts, FileUnderTheLimit) {
  importtest::TempDir dir;
  const std::string head = "<buddylist><group><gname>A</gname><user><uname>a@x.org</uname></user></group>";
  // The two sizes sit on either side of the limit: 81919 bytes are read, while 81920, which is 80
  // * 1024, is already too large.
  for (std::size_t size : {std::size_t{81919}, std::size_t{81920}}) {
    // The 12 is the length of "</buddylist>". Spaces fill the gap before that end tag, so the
    // document stays well-formed at exactly the wanted size and only the size can decide the
    // result.
    std::string bytes = head + std::string(size - head.size() - 12, ' ') + "</buddylist>";
    ASSERT_EQ(bytes.size(), size);
    ImportContacts contacts;
    EXPECT_EQ(readXmlContactsFile(importtest::widen(dir.write("big.xml", bytes)), testRules(), contacts),
              size < 81920 ? PARSE_RESULT_SUCCESS : PARSE_RESULT_FILE_TOO_LARGE);
    EXPECT_EQ(contacts.contacts().size(), size < 81920 ? 1u : 0u);
  }
  // A file that cannot be opened gives the general failure, not the result for an oversized one.
  ImportContacts none;
  EXPECT_EQ(readXmlContactsFile(L"/nonexistent.xml", testRules(), none), PARSE_RESULT_FAILURE);
}

}  // namespace
