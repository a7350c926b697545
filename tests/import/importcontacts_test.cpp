// The contacts of one file and their index: each address once ignoring case, in first-seen
// order, with the first spelling and display name, whatever the index had room for up front.
#include "import/importcontacts.h"

#include <gtest/gtest.h>

#include <string>

#include "import/csvreader.h"
#include "importtestsupport.h"

namespace {

TEST(ImportContactsIndex, EachAddressOnceInFirstSeenOrderWhileTheIndexGrows) {
  for (std::size_t reserved : {std::size_t{0}, std::size_t{3}, std::size_t{20000}}) {
    SCOPED_TRACE(reserved);
    ImportContacts contacts;
    contacts.reserve(reserved);
    const int kCount = 5000;
    for (int i = 0; i < kCount; ++i) contacts.addContact("P" + std::to_string(i) + "@X.org", "first", "A");
    for (int i = kCount - 1; i >= 0; --i) contacts.addContact("p" + std::to_string(i) + "@x.ORG", "second", "B");
    ASSERT_EQ(contacts.contacts().size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; i += 997) {
      const ImportContact& contact = contacts.contacts()[static_cast<std::size_t>(i)];
      EXPECT_EQ(contact.address, "P" + std::to_string(i) + "@X.org");
      EXPECT_EQ(contact.displayName, "first");
      EXPECT_EQ(contacts.groupsOf(contact), (std::vector<std::string>{"A", "B"}));
      EXPECT_EQ(contacts.findContact("p" + std::to_string(i) + "@X.ORG"), &contact);
    }
    EXPECT_EQ(contacts.findContact("p5000@x.org"), nullptr);
  }
}

TEST(ImportContactsIndex, CaseIsFoldedBeyondAscii) {
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"\xC3\x85sa@x.org", "\xC3\xA5SA@X.ORG", true},  // Åsa / åSA
      {"\xC3\x85sa@x.org", "asa@x.org", false},
      {"\xCE\xA3igma@x.org", "\xCF\x83IGMA@x.org", true},  // Σ / σ
      {"ann@x.org", "ann@x.org ", false},
      // Case differs on both sides of an eight-byte boundary, and beside the letters' range.
      {"ABCDEFGHIJ@X.ORG", "abcdefghij@x.org", true},
      {"Z[@x.org", "z{@X.ORG", false},
      {"\xC3\x85sa.Berg@Example.ORG", "\xC3\xA5SA.berg@example.org", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    ImportContacts contacts;
    contacts.addContact(c.first, "", "G");
    contacts.addContact(c.second, "", "G");
    EXPECT_EQ(contacts.contacts().size(), c.same ? 1u : 2u);
    EXPECT_EQ(contacts.findContact(c.second) == &contacts.contacts().front(), c.same);
  }
}

TEST(CsvRecords, FieldsKeptWholeInOneRecord) {
  std::vector<CsvRecord> records;
  const std::string longField(300, 'x');
  ASSERT_EQ(parseCsvText("a,,\"b\"\"c\"\r\n" + longField + ",\r\n,\r\n", records), PARSE_RESULT_SUCCESS);
  ASSERT_EQ(records.size(), 3u);
  ASSERT_EQ(records[0].size(), 3u);
  EXPECT_EQ(records[0][0], "a");
  EXPECT_EQ(records[0][1], "");
  EXPECT_EQ(records[0][2], "b\"c");
  ASSERT_EQ(records[1].size(), 2u);
  EXPECT_EQ(records[1][0], longField);
  EXPECT_EQ(records[1][1], "");
  // Equal records compare equal; a field moved across a separator does not.
  std::vector<CsvRecord> again;
  parseCsvText("ab,c\r\na,bc\r\n", again);
  EXPECT_FALSE(again[0] == again[1]);
  EXPECT_TRUE(records[2] == CsvRecord("", {0, 0}));
  EXPECT_FALSE(records[2] == CsvRecord("", {0}));
}

}  // namespace
