// The three readers on generated text of 10 KB, 80 KB and 10 MB (the file limit is 80 KB; the
// larger size shows how the cost grows), each with a complexity report, beside the floor it is
// measured against: a memchr scan of the same bytes and a general CSV library (libcsv, when the
// system has it) for the CSV reader, libxml2's SAX2 parse with empty callbacks and its tree parse
// of the same bytes for the XML reader.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#ifdef QUILLO_HAVE_LIBCSV
#include <csv.h>
#endif

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "import/csvreader.h"
#include "import/vcardreader.h"
#include "import/xmlcontactsreader.h"

namespace {

const std::vector<std::int64_t> kSizes = {10 * 1024, 80 * 1024, 10 * 1024 * 1024};

// Repeats one entry with a running number until the text has about `size` bytes.
std::string fill(std::size_t size, const std::string& head, const std::function<std::string(int)>& entry,
                 const std::string& tail) {
  std::string text = head;
  for (int i = 0; text.size() + tail.size() < size; ++i) text += entry(i);
  return text + tail;
}

std::string csvText(std::size_t size) {
  return fill(
      size, "First Name,Last Name,E-mail Address,Notes\r\n",
      [](int i) {
        auto n = std::to_string(i);
        return "Given" + n + ",\"Family, " + n + "\",person" + n + "@example.org,\"said \"\"hi\"\"\"\r\n";
      },
      "");
}

// One column of addresses: the most records, and so the most checks, per byte.
std::string denseCsvText(std::size_t size) {
  return fill(
      size, "E-mail\n", [](int i) { return "p" + std::to_string(i) + "@x.org\n"; }, "");
}

std::string vcardText(std::size_t size) {
  return fill(
      size, "",
      [](int i) {
        auto n = std::to_string(i);
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Family" + n + ";Given" + n + ";;;\r\nFN:Given" + n + " Family" + n +
               "\r\nORG:Northwind\\, Ltd.;Research\r\nTEL;TYPE=WORK,VOICE:+1 555 0100 " + n +
               "\r\nEMAIL;TYPE=INTERNET:person" + n +
               "@example.org\r\nNOTE;ENCODING=QUOTED-PRINTABLE:Met at =\r\n"
               " the fair=2C 20" +
               n + "\r\nEND:VCARD\r\n";
      },
      "");
}

std::string xmlText(std::size_t size) {
  return fill(
      size, "<?xml version=\"1.0\"?>\n<buddylist>\n<group><gname>Team</gname>\n",
      [](int i) {
        auto n = std::to_string(i);
        return "  <user><uname>person" + n + "@example.org</uname><fname>Person &amp; " + n + "</fname></user>\n";
      },
      "</group>\n</buddylist>\n");
}

ImportRules benchRules() {
  ImportRules rules;
  rules.defaultGroupName = "Imported Contacts";
  rules.isValidEmail = [](const std::string& address) { return address.find('@') != std::string::npos; };
  return rules;
}

void finish(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

void readCsv(benchmark::State& state, const std::string& text) {
  const ImportRules rules = benchRules();
  for (auto _ : state) {
    ImportContacts contacts;
    readCsvTextContacts(text, rules, contacts);
    benchmark::DoNotOptimize(contacts.contacts().size());
  }
  finish(state, text);
}

// The floor of any splitter: one pass over the bytes looking for the characters that matter.
void scanCsv(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    std::size_t found = 0;
    for (char special : {'\n', '"', ','}) {
      const char* at = text.data();
      const char* end = at + text.size();
      while ((at = static_cast<const char*>(std::memchr(at, special, static_cast<std::size_t>(end - at))))) {
        ++found;
        ++at;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  finish(state, text);
}

#ifdef QUILLO_HAVE_LIBCSV
// A general CSV library splitting the same text into records of fields, as a reader built on it
// would keep them: the reference our whole reader (splitting, columns, addresses, contacts) is
// held to.
void splitWithLibcsv(benchmark::State& state, const std::string& text) {
  struct Records {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
  };
  for (auto _ : state) {
    csv_parser parser;
    csv_init(&parser, 0);
    Records out;
    auto onField = [](void* field, std::size_t length, void* data) {
      static_cast<Records*>(data)->record.emplace_back(static_cast<const char*>(field), length);
    };
    auto onRecord = [](int, void* data) {
      auto* records = static_cast<Records*>(data);
      records->records.push_back(std::move(records->record));
      records->record.clear();
    };
    csv_parse(&parser, text.data(), text.size(), onField, onRecord, &out);
    csv_fini(&parser, onField, onRecord, &out);
    csv_free(&parser);
    benchmark::DoNotOptimize(out.records.size());
  }
  finish(state, text);
}

void BM_CsvReader_Reference_libcsv(benchmark::State& state) {
  splitWithLibcsv(state, csvText(static_cast<std::size_t>(state.range(0))));
}
void BM_DenseCsvReader_Reference_libcsv(benchmark::State& state) {
  splitWithLibcsv(state, denseCsvText(static_cast<std::size_t>(state.range(0))));
}
#endif

// The splitter alone into its records, beside libcsv's split of the same text into records.
void splitCsv(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    std::vector<CsvRecord> records;
    parseCsvText(text, records);
    benchmark::DoNotOptimize(records.size());
  }
  finish(state, text);
}
void BM_DenseCsvSplit(benchmark::State& state) {
  splitCsv(state, denseCsvText(static_cast<std::size_t>(state.range(0))));
}
#ifdef QUILLO_HAVE_LIBCSV
void BM_DenseCsvSplit_Reference_libcsv(benchmark::State& state) {
  splitWithLibcsv(state, denseCsvText(static_cast<std::size_t>(state.range(0))));
}
#endif

void BM_CsvReader(benchmark::State& state) { readCsv(state, csvText(static_cast<std::size_t>(state.range(0)))); }
void BM_CsvReader_Reference(benchmark::State& state) {
  scanCsv(state, csvText(static_cast<std::size_t>(state.range(0))));
}
void BM_DenseCsvReader(benchmark::State& state) {
  readCsv(state, denseCsvText(static_cast<std::size_t>(state.range(0))));
}
void BM_DenseCsvReader_Reference(benchmark::State& state) {
  scanCsv(state, denseCsvText(static_cast<std::size_t>(state.range(0))));
}

// A reader of the whole text into contacts, timed on text of the benchmark's size.
template <class Read>
void readText(benchmark::State& state, const std::string& text, Read read) {
  const ImportRules rules = benchRules();
  for (auto _ : state) {
    ImportContacts contacts;
    read(text, rules, contacts);
    benchmark::DoNotOptimize(contacts.contacts().size());
  }
  finish(state, text);
}

void BM_VCardReader(benchmark::State& state) {
  readText(state, vcardText(static_cast<std::size_t>(state.range(0))), readVCardContacts);
}

void BM_XmlReader(benchmark::State& state) {
  readText(state, xmlText(static_cast<std::size_t>(state.range(0))),
           [](const std::string& text, const ImportRules& rules, ImportContacts& contacts) {
             readXmlContacts(text, rules, contacts);
           });
}

// libxml2's SAX2 parse of the same bytes with empty callbacks, through the entry and the options
// our reader uses: the floor of a reader built on its events, as ours is.
void BM_XmlReader_Reference(benchmark::State& state) {
  const std::string text = xmlText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    xmlSAXHandler* sax = context->sax;
    sax->startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                             const xmlChar**) {};
    sax->endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
    sax->characters = [](void*, const xmlChar*, int) {};
    sax->ignorableWhitespace = sax->characters;
    sax->cdataBlock = sax->characters;
    xmlDocPtr doc = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    benchmark::DoNotOptimize(context->wellFormed);
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(context);
  }
  finish(state, text);
}

// libxml2 building its tree of the same bytes, as a reader walking the tree would start.
void BM_XmlReader_Reference_tree(benchmark::State& state) {
  const std::string text = xmlText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  finish(state, text);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (auto size : kSizes) b->Arg(size);
  b->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

}  // namespace

BENCHMARK(BM_CsvReader)->Apply(sizes);
BENCHMARK(BM_CsvReader_Reference)->Apply(sizes);
BENCHMARK(BM_DenseCsvReader)->Apply(sizes);
BENCHMARK(BM_DenseCsvReader_Reference)->Apply(sizes);
#ifdef QUILLO_HAVE_LIBCSV
BENCHMARK(BM_CsvReader_Reference_libcsv)->Apply(sizes);
BENCHMARK(BM_DenseCsvReader_Reference_libcsv)->Apply(sizes);
BENCHMARK(BM_DenseCsvSplit_Reference_libcsv)->Apply(sizes);
#endif
BENCHMARK(BM_DenseCsvSplit)->Apply(sizes);
BENCHMARK(BM_VCardReader)->Apply(sizes);
BENCHMARK(BM_XmlReader)->Apply(sizes);
BENCHMARK(BM_XmlReader_Reference)->Apply(sizes);
BENCHMARK(BM_XmlReader_Reference_tree)->Apply(sizes);
