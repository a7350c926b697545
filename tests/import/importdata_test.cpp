// The readers over files: tests/data/<format>/ holds inputs with the expected result beside each
// (NAME.expected: "result N" and then the groups and contacts read), hostsim ships sample files,
// and ../shared/testdata/import-peers/ holds other projects' exports that must all be read
// without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "import/csvreader.h"
#include "import/vcardreader.h"
#include "import/xmlcontactsreader.h"
#include "importtestsupport.h"

namespace fs = std::filesystem;
using importtest::describe;
using importtest::testRules;

namespace {

// The readers take a wide path, so paths are converted in this one place.
std::wstring widePath(const fs::path& path) { return path.wstring(); }

// The format argument picks the reader and the file's extension plays no part, which lets the peer
// test give one file to each reader in turn. A name other than "csv" or "vcard" falls through to
// the XML reader.
ParseResult readAs(const std::string& format, const fs::path& path, ImportContacts& contacts) {
  if (format == "csv") return readCsvContactsFile(widePath(path), testRules(), contacts);
  if (format == "vcard") return readVCardContactsFile(widePath(path), testRules(), contacts);
  return readXmlContactsFile(widePath(path), testRules(), contacts);
}

// Maps an extension to the names readAs knows: contacts-v21.vcf gives "vcard". The comparison is
// case-sensitive, and an unlisted extension counts as XML.
std::string formatOf(const fs::path& path) {
  std::string ext = path.extension().string();
  if (ext == ".csv") return "csv";
  if (ext == ".vcf") return "vcard";
  return "xml";
}

// Reads each input with the reader its directory is named after and compares one text, the result
// number followed by the groups and contacts. A file that must be refused is therefore checked the
// same way as one that must be read.
TEST(ImportDataFiles, ExpectedResultBesideEachInput) {
  const fs::path root = fs::path(importtest::sourceDir()) / "tests" / "data";
  int checked = 0;
  for (const char* format : {"csv", "vcard", "xml"}) {
    // A format without a directory is passed over; the count at the end catches the case where
    // none was found.
    if (!fs::is_directory(root / format)) continue;
    for (const auto& entry : fs::directory_iterator(root / format)) {
      // The expected results lie among the inputs. Without this line, a.csv.expected would be read
      // as an input and a.csv.expected.expected looked for.
      if (entry.path().extension() == ".expected") continue;
      // The suffix goes behind the full name, so a.csv pairs with a.csv.expected.
      const fs::path expectedPath = entry.path().string() + ".expected";
      ASSERT_TRUE(fs::exists(expectedPath)) << "no expected result for " << entry.path();
      ImportContacts contacts;
      ParseResult result = readAs(format, entry.path(), contacts);
      // The result is written as its enum number, so renumbering ParseResult would break the
      // stored files.
      EXPECT_EQ("result " + std::to_string(result) + "\n" + describe(contacts), importtest::readAll(expectedPath))
          << entry.path();
      ++checked;
    }
  }
  // Fails a run that compared nothing, for instance with a wrong source directory.
  EXPECT_GT(checked, 0) << "no data files under " << root;
}

// The exact groups and contacts of each sample are spelled out here, in the text form describe()
// gives: group lines first, then one line per contact with address, name and comma-separated
// groups divided by tabs.
TEST(ImportDataFiles, HostSampleFiles) {
  const fs::path dir = fs::path(importtest::sourceDir()) / "hostsim" / "data" / "import";
  const std::string g = "group Imported Contacts\n";
  // Ends a contact line whose only group is the default one, and opens with the tab that follows
  // the name.
  const std::string imported = "\tImported Contacts\n";
  // Shared by the little-endian and big-endian files, which must give identical contacts.
  const std::string utf16 = g +
                            "contact lucja@example.com\t\xC5\x81"
                            "ucja Wi\xC5\x9B"
                            "niewska" +
                            imported + "contact wang@example.com\t\xE6\xB1\x89 \xE7\x8E\x8B" + imported;
  // In the Dagný row the literal is split after \xB0, because a hex escape takes in every hex
  // digit that follows and the next letter is an a.
  const std::map<std::string, std::string> expected = {
      {"contacts.csv", g + "contact ada.lindqvist@example.com\tAda Lindqvist" + imported +
                           "contact benoit.moreau@example.com\tMoreau, Beno\xC3\xAEt" + imported +
                           "contact chidi.okafor@example.com\tChidi Okafor" + imported},
      {"contacts-bom.csv", g +
                               "contact dagny@example.com\tDagn\xC3\xBD Sigur\xC3\xB0"
                               "ard\xC3\xB3ttir" +
                               imported + "contact emile@example.com\t\xC3\x89mile" + imported +
                               "contact tanaka@example.com\tTanaka" + imported},
      {"contacts-utf16le.csv", utf16},
      {"contacts-utf16be.csv", utf16},
      {"buddylist.xml",
       "group Project Falcon\ngroup Reading Circle\ngroup Imported Contacts\n"
       "contact ada.lindqvist@example.com\tAda Lindqvist\tProject Falcon,Reading Circle\n"
       "contact chidi.okafor@example.com\tChidi Okafor\tProject Falcon\n"
       "contact mei.tanaka@example.com\tMei & Co\tReading Circle\n"
       "contact no.group@example.com\tNo Group" +
           imported},
      {"contacts-v21.vcf", g + "contact ada.lindqvist@example.com\tAda Lindqvist \xC3\x85kesson" + imported +
                               "contact benoit.moreau@example.com\tBeno\xC3\xAEt Moreau" + imported},
      {"contacts-v30.vcf", g + "contact chidi.okafor@example.com\tChidi Okafor" + imported +
                               "contact mei.tanaka@example.com\tMei Tanaka" + imported},
      // Embedded agent cards in both 2.1 forms stay out, a 3.0 agent's card in its value is text;
      // an empty parameter value keeps its card.
      {"contacts-agents.vcf", g + "contact rosa.santos@example.com\tRosa Santos" + imported +
                                  "contact liam.murphy@example.com\tLiam Murphy" + imported +
                                  "contact hiro.ito@example.com\tHiro Ito" + imported +
                                  "contact maya.novak@example.com\tMaya Novak" + imported},
  };
  for (const auto& [name, contactsText] : expected) {
    ImportContacts contacts;
    EXPECT_EQ(readAs(formatOf(name), dir / name, contacts), PARSE_RESULT_SUCCESS) << name;
    EXPECT_EQ(describe(contacts), contactsText) << name;
  }
}

// Other projects' files follow their own importers' rules: every one is read by every reader
// without a crash, and the files our rules accept give the contacts they hold.
TEST(ImportDataFiles, PeerProjectFilesReadWithoutACrash) {
  // The peer files sit beside the source tree, not in it, hence the step up to the parent
  // directory.
  const fs::path root = fs::path(importtest::sourceDir()).parent_path() / "shared" / "testdata" / "import-peers";
  // The peer files are optional: without them the test is reported as skipped, not failed.
  if (!fs::is_directory(root)) GTEST_SKIP() << "no peer files at " << root;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // Each file goes to all three readers whatever its extension, so two of them or more usually
    // meet a format that is not theirs.
    for (const char* format : {"csv", "vcard", "xml"}) {
      ImportContacts contacts;
      ParseResult result = readAs(format, entry.path(), contacts);
      // Refusing a file is fine here; a result outside these three is not.
      EXPECT_TRUE(result == PARSE_RESULT_SUCCESS || result == PARSE_RESULT_FAILURE ||
                  result == PARSE_RESULT_FILE_TOO_LARGE)
          << entry.path();
      // Holds for refused files too: whatever contacts a reader leaves behind must have an
      // address.
      for (const auto& contact : contacts.contacts()) EXPECT_FALSE(contact.address.empty()) << entry.path();
    }
    ++files;
  }
  EXPECT_GT(files, 0);

  const fs::path thunderbird =
      root / "thunderbird-comm-central" / "mailnews" / "import" / "test" / "unit" / "resources";
  // The checks above have already run, so a peer set without this project still passes.
  if (!fs::is_directory(thunderbird)) return;
  const std::string g = "group Imported Contacts\n";
  const std::string does = g +
                           "contact john.doe@genericemail.invalid\tJohn Doe\tImported Contacts\n"
                           "contact jane.doe@genericemail.invalid\tJane Doe\tImported Contacts\n";
  const std::map<std::string, std::string> accepted = {
      {"basic_vcard_addressbook.vcf", does},
      {"emptylines_vcard_addressbook.vcf", does},
      {"dos_vcard_addressbook.vcf", g + "contact example@gmail.com\tName Surname\tImported Contacts\n"},
  };
  // Unlike in the loop above, these files must succeed and give exactly the contacts listed.
  for (const auto& [name, contactsText] : accepted) {
    ImportContacts contacts;
    EXPECT_EQ(readAs("vcard", thunderbird / name, contacts), PARSE_RESULT_SUCCESS) << name;
    EXPECT_EQ(describe(contacts), contactsText) << name;
  }
}

}  // namespace
