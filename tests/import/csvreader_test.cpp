/*
 * Checks the CSV import from text or file to contacts. parseCsvText splits text into records, and
 * readCsvContacts finds its columns by the header's names and adds one contact for each usable
 * row. readCsvTextContacts does both in one pass, and the contacts table sends each case down both
 * paths and expects the same outcome. The file functions put reading, the size limit and decoding
 * in front. Results are compared as text, through join for records and describe for contacts.
 */
#include "import/csvreader.h"

#include <gtest/gtest.h>

#include "importtestsupport.h"

using importtest::describe;
using importtest::testRules;

namespace {

// Writes records as one string: a, b and then c alone become [a|b][c]. A record without fields and
// a record with one empty field both come out as [], so the tables cannot tell those apart.
std::string join(const std::vector<CsvRecord>& records) {
  std::string out;
  for (const auto& record : records) {
    out += "[";
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i) out += "|";
      out += record[i];
    }
    out += "]";
  }
  return out;
}

// Result and records are checked separately, because a failed split can still deliver a record.
struct SplitCase {
  const char* what;
  std::string text;
  ParseResult result;
  std::string records;
};

TEST(CsvSplitter, Table) {
  // Success takes a second record: "a,b" fails although its one record is delivered, and "abc"
  // delivers none. A quote opens a quoted field only at the field's start and is plain text later
  // on. CR belongs to the line end only when LF follows it; otherwise it stays in the field.
  const SplitCase cases[] = {
      {"two records", "a,b\r\nc,d\r\n", PARSE_RESULT_SUCCESS, "[a|b][c|d]"},
      {"no line end after the last record", "a,b\r\nc,d", PARSE_RESULT_SUCCESS, "[a|b][c|d]"},
      {"quoted comma kept", "h\r\n\"x,y\"\r\n", PARSE_RESULT_SUCCESS, "[h][x,y]"},
      {"doubled quote gives one", "h\r\n\"say \"\"hi\"\"\"\r\n", PARSE_RESULT_SUCCESS, "[h][say \"hi\"]"},
      {"quoted CR LF stays in the field", "h,i\r\n\"a\r\nb\",c\r\n", PARSE_RESULT_SUCCESS, "[h|i][a\r\nb|c]"},
      {"text after a closing quote is appended", "h\r\n\"ab\"cd\r\n", PARSE_RESULT_SUCCESS, "[h][abcd]"},
      {"quote inside an unquoted field is text", "h\r\nab\"c\r\n", PARSE_RESULT_SUCCESS, "[h][ab\"c]"},
      {"closing quote as the last byte", "h\r\n\"ab\"", PARSE_RESULT_SUCCESS, "[h][ab]"},
      {"unclosed quote runs to the end", "h\r\n\"ab,c\r\n", PARSE_RESULT_SUCCESS, "[h][ab,c\r\n]"},
      {"empty quoted field", "h,i\r\n\"\",x\r\n", PARSE_RESULT_SUCCESS, "[h|i][|x]"},
      {"LF alone ends a record", "a,b\nc,d\n", PARSE_RESULT_SUCCESS, "[a|b][c|d]"},
      {"CR LF and LF mixed", "a,b\r\nc,d\ne,f\r\n", PARSE_RESULT_SUCCESS, "[a|b][c|d][e|f]"},
      {"quoted LF stays in the field", "h\n\"a\nb\"\n", PARSE_RESULT_SUCCESS, "[h][a\nb]"},
      {"CR alone is kept before text", "a\rb,c\r\nd\r\n", PARSE_RESULT_SUCCESS, "[a\rb|c][d]"},
      {"CR before a comma stays in the field", "a\r,b\r\nc\r\n", PARSE_RESULT_SUCCESS, "[a\r|b][c]"},
      {"one line without comma or line end", "abc", PARSE_RESULT_FAILURE, ""},
      {"one line with a comma", "a,b", PARSE_RESULT_FAILURE, "[a|b]"},
      {"empty text", "", PARSE_RESULT_FAILURE, ""},
      {"short records keep their fields, long ones too", "a,b,c\r\nd\r\ne,f,g,h\r\n", PARSE_RESULT_SUCCESS,
       "[a|b|c][d][e|f|g|h]"},
      {"blank lines are empty records", "a\r\n\r\nb\r\n", PARSE_RESULT_SUCCESS, "[a][][b]"},
  };
  for (const auto& c : cases) {
    std::vector<CsvRecord> records;
    EXPECT_EQ(parseCsvText(c.text, records), c.result) << c.what;
    EXPECT_EQ(join(records), c.records) << c.what;
  }
}

// The expected text has one line for each contact: address, name and group, with tabs between
// them. An empty name leaves two tabs side by side.
struct ContactsCase {
  const char* what;
  std::string text;
  std::string contacts;
};

TEST(CsvContacts, Table) {
  // The group line stands ahead of the contacts. Cases without a usable contact expect an empty
  // text, so the group must not appear on its own.
  const std::string g = "group Imported Contacts\n";
  // A Name column decides the name even when its field is empty; without one, first and last name
  // are joined, and a last name alone gets no leading space. Header names must match exactly,
  // while addresses are trimmed and compared without regard to case, the first spelling and name
  // being kept. In the short record the row holds just "Ann", so its address reads as empty and
  // the row is skipped.
  const ContactsCase cases[] = {
      {"e-mail and name", "E-mail,Name\r\na@x.org,Ann\r\n", g + "contact a@x.org\tAnn\tImported Contacts\n"},
      {"each e-mail alias", "Internet Address\r\na@x.org\r\n", g + "contact a@x.org\t\tImported Contacts\n"},
      {"Outlook alias", "E-mail Address\r\na@x.org\r\n", g + "contact a@x.org\t\tImported Contacts\n"},
      {"Google alias", "E-mail 1 - Value\r\na@x.org\r\n", g + "contact a@x.org\t\tImported Contacts\n"},
      {"first alias found wins", "E-mail,E-mail Address\r\na@x.org,b@x.org\r\n",
       g + "contact a@x.org\t\tImported Contacts\n"},
      {"alias in another case is not a column", "e-mail,Name\r\na@x.org,Ann\r\n", ""},
      {"alias with a trailing space is not a column", "E-mail ,Name\r\na@x.org,Ann\r\n", ""},
      {"no e-mail column, no contacts", "Name,Phone\r\nAnn,1\r\n", ""},
      {"first and last joined", "First Name,Last Name,E-mail\r\nAnn,Berg,a@x.org\r\n",
       g + "contact a@x.org\tAnn Berg\tImported Contacts\n"},
      {"given and family names", "Family Name,Given Name,E-mail\r\nBerg,Ann,a@x.org\r\n",
       g + "contact a@x.org\tAnn Berg\tImported Contacts\n"},
      {"last name alone, no space", "First Name,Last Name,E-mail\r\n,Berg,a@x.org\r\n",
       g + "contact a@x.org\tBerg\tImported Contacts\n"},
      {"name column wins even when empty", "Name,First Name,E-mail\r\n,Ann,a@x.org\r\n",
       g + "contact a@x.org\t\tImported Contacts\n"},
      {"invalid and empty addresses skipped", "E-mail,Name\r\nnot-an-address,A\r\n,B\r\nc@x.org,C\r\n",
       g + "contact c@x.org\tC\tImported Contacts\n"},
      {"short record reads missing fields as empty, so skipped", "Name,Phone,E-mail\r\nAnn\r\nBob,2,b@x.org\r\n",
       g + "contact b@x.org\tBob\tImported Contacts\n"},
      {"LF-only file", "E-mail,Name\na@x.org,Ann\nb@x.org,Bob\n",
       g + "contact a@x.org\tAnn\tImported Contacts\ncontact b@x.org\tBob\tImported Contacts\n"},
      {"address trimmed before the check", "E-mail,Name\r\n  a@x.org\t,Ann\r\n",
       g + "contact a@x.org\tAnn\tImported Contacts\n"},
      {"addresses differing in case counted once", "E-mail,Name\r\nAnn@X.org,A\r\nann@x.ORG,B\r\n",
       g + "contact Ann@X.org\tA\tImported Contacts\n"},
      {"duplicate address keeps the first name", "E-mail,Name\r\na@x.org,First\r\na@x.org,Second\r\n",
       g + "contact a@x.org\tFirst\tImported Contacts\n"},
      {"quoted name with a comma", "Name,E-mail\r\n\"Berg, Ann\",a@x.org\r\n",
       g + "contact a@x.org\tBerg, Ann\tImported Contacts\n"},
  };
  for (const auto& c : cases) {
    std::vector<CsvRecord> records;
    // Kept to compare with the result of the one-pass reader below.
    const ParseResult split = parseCsvText(c.text, records);
    ImportContacts contacts;
    readCsvContacts(records, testRules(), contacts);
    EXPECT_EQ(describe(contacts), c.contacts) << c.what;
    // Read as it is split, without keeping the records: the same contacts and result.
    ImportContacts streamed;
    EXPECT_EQ(readCsvTextContacts(c.text, testRules(), streamed), split) << c.what;
    EXPECT_EQ(describe(streamed), c.contacts) << c.what;
  }
  // More records than one batch hands over: every one arrives, in order, duplicates across
  // batches counted once.
  std::string many = "E-mail\r\n";
  // The remainder turns 5000 rows into 4500 addresses: rows 4500 to 4999 repeat p0 to p499. The
  // repeats lie thousands of rows after the originals, so the duplicate check has to look back
  // over all contacts so far.
  for (int i = 0; i < 5000; ++i) many += "p" + std::to_string(i % 4500) + "@x.org\r\n";
  ImportContacts streamed;
  ASSERT_EQ(readCsvTextContacts(many, testRules(), streamed), PARSE_RESULT_SUCCESS);
  ASSERT_EQ(streamed.contacts().size(), 4500u);
  // Contacts keep the order of first appearance, so index 4499 holds p4499, the last new address.
  EXPECT_EQ(streamed.contacts()[4499].address, "p4499@x.org");
  // A header alone fails even with its line end, as it does without one in the splitter table.
  EXPECT_EQ(readCsvTextContacts("E-mail\r\n", testRules(), streamed), PARSE_RESULT_FAILURE);
}

TEST(CsvFile, EveryEncodingGivesTheSameContacts) {
  const std::string text = "Name,E-mail\r\nZo\xC3\xAB,zoe@x.org\r\n";
  // The same text as UTF-16 units. Its one letter outside ASCII matters: it is C3 AB in UTF-8 but
  // the single unit 00EB here, so a wrong decoding would show in the name.
  std::u16string units = u"Name,E-mail\r\nZo\u00EB,zoe@x.org\r\n";
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  // Each unit is split by shifting, low byte first for one file and high byte first for the other,
  // whatever the machine's own order.
  for (char16_t u : units) {
    le += static_cast<char>(u & 0xFF);
    le += static_cast<char>(u >> 8);
    be += static_cast<char>(u >> 8);
    be += static_cast<char>(u & 0xFF);
  }
  importtest::TempDir dir;
  const std::string expected = "group Imported Contacts\ncontact zoe@x.org\tZo\xC3\xAB\tImported Contacts\n";
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"plain.csv", text}, {"bom.csv", "\xEF\xBB\xBF" + text}, {"le.csv", le}, {"be.csv", be}}) {
    ImportContacts contacts;
    EXPECT_EQ(readCsvContactsFile(importtest::widen(dir.write(name, bytes)), testRules(), contacts),
              PARSE_RESULT_SUCCESS)
        << name;
    EXPECT_EQ(describe(contacts), expected) << name;
  }
  ImportContacts none;
  // Text under this mark is not decoded, yet the result is success with no contacts, so a caller
  // has to look at the contacts as well as the result. The length 4 is needed because the literal
  // begins with zero bytes.
  EXPECT_EQ(readCsvContactsFile(importtest::widen(dir.write("u32.csv", std::string("\x00\x00\xFE\xFF", 4) + text)),
                                testRules(), none),
            PARSE_RESULT_SUCCESS);
  EXPECT_TRUE(none.empty());
}

TEST(CsvFile, SizeLimit) {
  importtest::TempDir dir;
  const std::string head = "Name,E-mail\r\nAnn,a@x.org\r\n";
  for (std::size_t size : {std::size_t{81919}, std::size_t{81920}}) {
    // A filler row brings the file to the exact size: the head has 26 bytes and the line end 2, so
    // 81919 needs 81891 letters. The row has no comma and so no address, and adds no contact.
    std::string bytes = head + std::string(size - head.size() - 2, 'z') + "\r\n";
    ASSERT_EQ(bytes.size(), size);
    ImportContacts contacts;
    ParseResult result = readCsvContactsFile(importtest::widen(dir.write("big.csv", bytes)), testRules(), contacts);
    EXPECT_EQ(result, size < 81920 ? PARSE_RESULT_SUCCESS : PARSE_RESULT_FILE_TOO_LARGE) << size;
    // A file over the limit gives no contacts at all, not even Ann from its first rows.
    EXPECT_EQ(contacts.contacts().size(), size < 81920 ? 1u : 0u) << size;
  }
}

// A header far wider than its rows: no padding is stored, so the records hold about as many
// fields as the text has separators.
TEST(CsvSplitter, WideHeaderStoresNoPadding) {
  // 40000 commas make 40001 header fields, and each of the 2000 rows has one, 42001 in all.
  // Padding the rows to the header's width would store over 80 million fields from a small text.
  std::string text = "E-mail" + std::string(40000, ',') + "\r\n";
  for (int i = 0; i < 2000; ++i) text += "a" + std::to_string(i) + "@x.org\r\n";
  std::vector<CsvRecord> records;
  ASSERT_EQ(parseCsvText(text, records), PARSE_RESULT_SUCCESS);
  std::size_t fields = 0;
  for (const auto& record : records) fields += record.size();
  // Ties storage to input: the number of fields may not exceed the number of bytes read.
  EXPECT_LE(fields, text.size());
  EXPECT_EQ(fields, 40001u + 2000u);
  ImportContacts contacts;
  // Rows far shorter than the header still give their contacts, since the address column is the
  // first.
  readCsvContacts(records, testRules(), contacts);
  EXPECT_EQ(contacts.contacts().size(), 2000u);
}

// Here a missing file counts as success with no records, although readContactsFile reports failure
// for one. A caller of readCsvFile that must tell an unreadable file from an empty one cannot do
// so by this result.
TEST(CsvFile, UnreadableFileGivesNoRecordsAndNoFailure) {
  std::vector<CsvRecord> records;
  EXPECT_EQ(readCsvFile(L"/nonexistent/contacts.csv", records), PARSE_RESULT_SUCCESS);
  EXPECT_TRUE(records.empty());
}

}  // namespace
