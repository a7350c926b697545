// `quillo-host import FILE` end to end: the program loads the real module, imports each sample
// file through the module's exported import interface and prints the result prompt and the
// roster the contact service then holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hostprogram.h"

namespace {

using e2e::HostRun;

// Leaves standard error out, so log lines cannot fall between the output lines that the tests
// match as one block.
HostRun runImport(const std::string& file) { return e2e::runHost({"import", file}, "", false); }

// The samples ship beside the program.
std::string sample(const char* name) { return e2e::besideProgram(std::string("import/") + name); }

TEST(ImportCommand, ImportsEachSampleThroughTheModule) {
  // The roster is matched as one unbroken piece of text, so the order of the groups and rows
  // counts as well as the names. Accented letters are written as UTF-8 bytes. The letter a after
  // \xB0 is written as \x61 because a plain a is a hex digit and would be read as part of the
  // escape before it.
  const struct {
    const char* file;
    const char* prompt;
    const char* roster;
  } cases[] = {
      {"contacts.csv", "  3 contacts successfully imported into Quillo.\n",
       "group Imported Contacts (3)\n"
       "+ ada.lindqvist@example.com  Ada Lindqvist\n"
       "+ benoit.moreau@example.com  Moreau, Beno\xC3\xAEt\n"
       "+ chidi.okafor@example.com  Chidi Okafor\n"},
      {"contacts-bom.csv", "  3 contacts successfully imported into Quillo.\n",
       "group Imported Contacts (3)\n"
       "+ dagny@example.com  Dagn\xC3\xBD Sigur\xC3\xB0\x61rd\xC3\xB3ttir\n"
       "+ emile@example.com  \xC3\x89mile\n"
       "+ tanaka@example.com  Tanaka\n"},
      {"contacts-utf16le.csv", "  2 contacts successfully imported into Quillo.\n",
       "group Imported Contacts (2)\n+ lucja@example.com  \xC5\x81ucja Wi\xC5\x9Bniewska\n"},
      {"contacts-utf16be.csv", "  2 contacts successfully imported into Quillo.\n",
       "group Imported Contacts (2)\n+ lucja@example.com  \xC5\x81ucja Wi\xC5\x9Bniewska\n"},
      {"contacts-v21.vcf", "  2 contacts successfully imported into Quillo.\n",
       "group Imported Contacts (2)\n"
       "+ ada.lindqvist@example.com  Ada Lindqvist \xC3\x85kesson\n"
       "+ benoit.moreau@example.com  Beno\xC3\xAEt Moreau\n"},
      {"contacts-v30.vcf", "  2 contacts successfully imported into Quillo.\n",
       "group Imported Contacts (2)\n"
       "+ chidi.okafor@example.com  Chidi Okafor\n"
       "+ mei.tanaka@example.com  Mei Tanaka\n"},
      {"contacts-agents.vcf", "  4 contacts successfully imported into Quillo.\n",
       "group Imported Contacts (4)\n"
       "+ rosa.santos@example.com  Rosa Santos\n"
       "+ liam.murphy@example.com  Liam Murphy\n"
       "+ hiro.ito@example.com  Hiro Ito\n"
       "+ maya.novak@example.com  Maya Novak\n"},
      // Two new groups created and awaited; the contact in both counts once.
      {"buddylist.xml", "  4 contacts successfully imported into Quillo.\n",
       "group Project Falcon (2)\n"
       "+ ada.lindqvist@example.com  Ada Lindqvist\n"
       "+ chidi.okafor@example.com  Chidi Okafor\n"
       "group Reading Circle (2)\n"
       "+ ada.lindqvist@example.com  Ada Lindqvist\n"
       "+ mei.tanaka@example.com  Mei & Co\n"
       "group Imported Contacts (1)\n"
       "+ no.group@example.com  No Group\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each sample runs in a new process, so contacts from one do not add to the counts of the
    // next.
    HostRun run = runImport(sample(c.file));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("signed in as "), std::string::npos) << run.output;
    // The heading and the message are joined, so the count must stand directly below an
    // information prompt.
    EXPECT_NE(run.output.find(std::string("prompt information: Quillo\n") + c.prompt), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.roster), std::string::npos) << run.output;
    // The default directory's own groups are still there.
    EXPECT_NE(run.output.find("group Team (6)\n"), std::string::npos) << run.output;
  }
}

TEST(ImportCommand, FileTooLargeIsRefusedWithTheLimit) {
  auto path = std::filesystem::temp_directory_path() / ("quillo-import-large-" + std::to_string(getpid()) + ".csv");
  {
    std::ofstream out(path, std::ios::binary);
    std::string bytes = "Name,E-mail\r\nBig,big@example.com\r\n";
    // Pads a valid header and row with spaces to 80 * 1024 = 81920 bytes. A file of exactly that
    // size is already refused, so the largest accepted one is smaller.
    bytes.resize(81920, ' ');
    out << bytes;
  }
  // The block above has closed the stream, so the whole file is on disk before the program reads
  // it.
  HostRun run = runImport(path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("prompt error: Quillo\n"
                            "  There was an error with the import.\n"
                            "  Your file exceeds the limit of 80 KB.\n"),
            std::string::npos)
      << run.output;
  // The refusal comes before anything is imported: not even the valid first row creates the group.
  EXPECT_EQ(run.output.find("group Imported Contacts"), std::string::npos) << run.output;
}

// Names are outside text: a NUL must not end the printout (the rows after it were lost), and no
// control character reaches the terminal as it is.
TEST(ImportCommand, ControlCharactersInNamesArePrintedEscaped) {
  auto path = std::filesystem::temp_directory_path() / ("quillo-import-nul-" + std::to_string(getpid()) + ".csv");
  {
    std::ofstream out(path, std::ios::binary);
    // An array and not a string built from a literal, which would end at the embedded NUL. The
    // second name holds an escape character and ends in a backslash, which must not swallow the
    // comma after it.
    const char bytes[] =
        "Name,E-mail\r\nAda\0Lind,ada@example.com\r\nCy\x1b[31mRed\\,cy@example.com\r\nBo Berg,bo@example.com\r\n";
    // Writes by length so that the NUL is included; the 1 taken off is the terminator that the
    // compiler adds.
    out.write(bytes, sizeof bytes - 1);
  }
  HostRun run = runImport(path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Control characters appear as a backslash, x and two upper-case hex digits, and a real
  // backslash is doubled, so a name that contains the text \x00 still differs from one that
  // contains a NUL. The third row shows that printing went on after the NUL.
  EXPECT_NE(run.output.find("group Imported Contacts (3)\n"
                            "+ ada@example.com  Ada\\x00Lind\n"
                            "+ cy@example.com  Cy\\x1B[31mRed\\\\\n"
                            "+ bo@example.com  Bo Berg\n"),
            std::string::npos)
      << run.output;
  // Searches the whole captured output, which was collected by length and so would still contain a
  // raw NUL.
  EXPECT_EQ(run.output.find('\0'), std::string::npos);
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

}  // namespace
