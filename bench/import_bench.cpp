// Reading and parsing a contacts file just under the size limit (about 80 KB): CSV, vCard and
// XML, each generated here into a temporary file, read from disk and turned into contacts; and
// the same CSV file through the import job's reader, which turns the contacts into buddies.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/ztcontext.h"
#include "import/contactsfile.h"
#include "import/csvreader.h"
#include "import/processcontactsfile.h"
#include "import/vcardreader.h"
#include "import/xmlcontactsreader.h"

namespace {

// Doubles as the byte count behind each reported rate, though a generated file can fall short of
// it by up to one entry.
constexpr std::size_t kTarget = kContactsFileSizeLimit - 1024;

// Repeats one entry with a running number until the text is close to the limit.
std::string fill(const std::string& head, const std::function<std::string(int)>& entry, const std::string& tail) {
  // The tail is counted before an entry is accepted, so head, entries and tail together stay
  // within kTarget. An entry that would cross the limit is dropped whole, never cut, which keeps
  // the text well formed. The entry function must return non-empty text, or the loop would not
  // end.
  std::string text = head;
  for (int i = 0;; ++i) {
    std::string next = entry(i);
    if (text.size() + next.size() + tail.size() > kTarget) break;
    text += next;
  }
  return text + tail;
}

// Owns one file on disk for the length of a benchmark: written in the constructor, removed in the
// destructor. The process id in the name keeps two runs at the same time from sharing a file.
class TempFile {
 public:
  TempFile(const std::string& name, const std::string& bytes)
      : m_path((std::filesystem::temp_directory_path() / ("quillo-bench-" + std::to_string(getpid()) + "-" + name))
                   .string()) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a reader opens the path. Binary mode keeps the \r\n line ends as generated.
    std::ofstream(m_path, std::ios::binary) << bytes;
  }
  ~TempFile() { std::remove(m_path.c_str()); }
  // Widens byte by byte without decoding, which suits an ASCII temporary path.
  std::wstring widePath() const { return std::wstring(m_path.begin(), m_path.end()); }

 private:
  std::string m_path;
};

ImportRules benchRules() {
  ImportRules rules;
  rules.defaultGroupName = "Imported Contacts";
  // A bare search for '@' accepts every generated address and adds little to the measured time.
  rules.isValidEmail = [](const std::string& address) { return address.find('@') != std::string::npos; };
  return rules;
}

void run(benchmark::State& state, const TempFile& file,
         ParseResult (*read)(const std::wstring&, const ImportRules&, ImportContacts&)) {
  const ImportRules rules = benchRules();
  std::size_t contacts = 0;
  for (auto _ : state) {
    // A fresh collection for each pass keeps contacts from piling up; its construction and
    // destruction count in the timing.
    ImportContacts read_contacts;
    if (read(file.widePath(), rules, read_contacts) != PARSE_RESULT_SUCCESS) state.SkipWithError("read failed");
    contacts = read_contacts.contacts().size();
    benchmark::DoNotOptimize(contacts);
  }
  // The count from the last pass; every pass reads the same file.
  state.counters["contacts"] = static_cast<double>(contacts);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTarget));
}

ParseResult readXml(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts) {
  return readXmlContactsFile(path, rules, contacts);
}

std::string csvText() {
  return fill(
      "First Name,Last Name,E-mail Address,Notes\r\n",
      [](int i) {
        auto n = std::to_string(i);
        // The quoted fields exercise more than plain splitting: for i = 5 the family name is
        // "Family, 5" with its comma inside the field, and the doubled quotes make the note read
        // said "hi".
        return "Given" + n + ",\"Family, " + n + "\",person" + n + "@example.org,\"said \"\"hi\"\"\"\r\n";
      },
      "");
}

void BM_ImportCsv(benchmark::State& state) {
  TempFile file("contacts.csv", csvText());
  run(state, file, readCsvContactsFile);
}
BENCHMARK(BM_ImportCsv);

// The job's reader: the plain reader with the module's rules, then one buddy per address.
void BM_ProcessCsvFile(benchmark::State& state) {
  TempFile file("buddies.csv", csvText());
  std::shared_ptr<ZTContext> context = std::make_shared<ZTContextImpl>(nullptr, nullptr, nullptr);
  std::size_t buddies = 0;
  for (auto _ : state) {
    // Declared before the reader, which is given pointers to both, so they outlive it.
    std::vector<ImportContactsFromFile::ImportBuddy*> list;
    std::vector<std::wstring> groups;
    ImportContactsFromFile::ProcessCSVFile reader(file.widePath(), &list, &groups, context);
    // The result is asked for straight after construction; no separate call starts the read.
    if (reader.getLastError() != PARSE_RESULT_SUCCESS) state.SkipWithError("read failed");
    buddies = list.size();
    // The list holds raw pointers that this loop must free on each pass, and the deletes are part
    // of the measured time.
    for (auto* buddy : list) delete buddy;
  }
  state.counters["buddies"] = static_cast<double>(buddies);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTarget));
}
BENCHMARK(BM_ProcessCsvFile);

void BM_ImportVCard(benchmark::State& state) {
  TempFile file("contacts.vcf", fill(
                                    "",
                                    [](int i) {
                                      auto n = std::to_string(i);
                                      // Each card mixes a quoted-printable name, an address with
                                      // parameters and a base64 note folded over two lines, where
                                      // the leading space marks the continuation.
                                      return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Family" + n + ";Given" + n +
                                             ";;;\r\nFN;ENCODING=QUOTED-PRINTABLE:Given=C3=A9 " + n +
                                             "\r\nEMAIL;TYPE=INTERNET,WORK:person" + n +
                                             "@example.org\r\nNOTE;BASE64:SGVsbG8gd29y\r\n bGQh\r\nEND:VCARD\r\n";
                                    },
                                    ""));
  run(state, file, readVCardContactsFile);
}
BENCHMARK(BM_ImportVCard);

void BM_ImportXml(benchmark::State& state) {
  TempFile file("contacts.xml", fill(
                                    "<?xml version=\"1.0\"?>\n<buddylist>\n",
                                    [](int i) {
                                      auto n = std::to_string(i);
                                      // Each user comes in its own group element, but the names
                                      // repeat every seven entries: users 0 and 7 are both under
                                      // "Group 0". The &amp; makes the parser resolve an entity in
                                      // every name.
                                      return "<group><gname>Group " + std::to_string(i % 7) +
                                             "</gname><user><uname>person" + n + "@example.org</uname><fname>Given " +
                                             n + " &amp; Co</fname></user></group>\n";
                                    },
                                    "</buddylist>\n"));
  run(state, file, readXml);
}
BENCHMARK(BM_ImportXml);

}  // namespace
