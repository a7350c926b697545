#include "import/csvreader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "core/constants.h"
#include "import/contactsfile.h"

CsvRecord::CsvRecord(std::string_view text, const std::vector<std::uint32_t>& ends)
    : m_count(static_cast<std::uint32_t>(ends.size())), m_textLength(static_cast<std::uint32_t>(text.size())) {
  const std::size_t kept = ends.empty() ? 0 : ends.size() - 1;
  m_storage.resize(text.size() + kept * sizeof(std::uint32_t));
  if (!text.empty()) std::memcpy(m_storage.data(), text.data(), text.size());
  if (kept) std::memcpy(m_storage.data() + text.size(), ends.data(), kept * sizeof(std::uint32_t));
}

std::uint32_t CsvRecord::endOf(std::size_t index) const {
  if (index + 1 == m_count) return m_textLength;
  std::uint32_t end;
  std::memcpy(&end, m_storage.data() + m_textLength + index * sizeof(std::uint32_t), sizeof end);
  return end;
}

std::string_view CsvRecord::operator[](std::size_t index) const {
  const std::uint32_t from = index == 0 ? 0 : endOf(index - 1);
  return std::string_view(m_storage).substr(from, endOf(index) - from);
}

bool CsvRecord::operator==(const CsvRecord& other) const {
  return m_count == other.m_count && m_textLength == other.m_textLength && m_storage == other.m_storage;
}

namespace {

constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> special{};
  for (unsigned char c : {',', '"', '\r', '\n'}) special[c] = true;
  return special;
}();

// One record while it is being split: its fields' text one after another and where each ends.
// Valid until the splitter goes on.
class CsvFields {
 public:
  CsvFields(std::string_view text, const std::vector<std::uint32_t>& ends) : m_text(text), m_ends(ends) {}
  std::size_t size() const { return m_ends.size(); }
  std::string_view operator[](std::size_t index) const {
    const std::uint32_t from = index == 0 ? 0 : m_ends[index - 1];
    return m_text.substr(from, m_ends[index] - from);
  }
  std::string_view text() const { return m_text; }
  const std::vector<std::uint32_t>& ends() const { return m_ends; }

 private:
  std::string_view m_text;
  const std::vector<std::uint32_t>& m_ends;
};

// The splitter's state for one text. Plain bytes between the characters that matter are taken
// as one run; a record's fields gather in one reused buffer and each ended record goes to the
// sink (a call with CsvFields answering whether to go on).
template <class Sink>
class CsvSplitter {
 public:
  explicit CsvSplitter(Sink& sink) : m_sink(sink) {}

  void split(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end && !m_stopped) {
      if (m_inQuotes) {
        const char* quote = static_cast<const char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)));
        const char* stop = quote ? quote : end;
        if (stop > at) add(at, stop);
        if (!quote) return;
        m_inQuotes = false;
        m_atFieldStart = true;
        m_pending = '"';
        at = quote + 1;
        continue;
      }
      const char c = *at;
      if (!isSpecial(c)) {
        const char* stop = at + 1;
        while (stop < end && !isSpecial(*stop)) ++stop;
        add(at, stop);
        at = stop;
        continue;
      }
      feedSpecial(c);
      ++at;
    }
  }

  void finish() {
    if (!m_stopped && !m_recordBlank && (m_recordCount > 0 || !m_ends.empty())) {
      endField();
      endRecord();
    }
  }

 private:
  static bool isSpecial(char c) { return kSpecial[static_cast<unsigned char>(c)]; }

  void feedSpecial(char c) {
    if (c == '\r') {
      m_pending = '\r';
      return;
    }
    if (c == '"') {
      if (!m_atFieldStart) {
        addChar(c);
        return;
      }
      m_inQuotes = true;
      // A quote right after a closing one is a doubled quote inside the field.
      if (m_pending == '"') {
        m_text += '"';
        m_pending = 0;
      }
      return;
    }
    if (m_pending == '"') m_pending = 0;
    if (c == ',') {
      if (m_pending == '\r') m_text += '\r';
      endField();
      m_pending = 0;
      m_atFieldStart = true;
      return;
    }
    // A line feed ends the record, after a CR or alone.
    endField();
    endRecord();
    m_atFieldStart = true;
    m_recordBlank = true;
    m_pending = 0;
  }

  void flushPending() {
    // A held quote is the end of a quoted part, not text.
    if (m_pending == '"') m_pending = 0;
    if (m_pending) {
      m_text += m_pending;
      m_pending = 0;
    }
    m_atFieldStart = false;
    m_recordBlank = false;
  }
  void add(const char* from, const char* to) {
    flushPending();
    m_text.append(from, static_cast<std::size_t>(to - from));
  }
  void addChar(char c) {
    flushPending();
    m_text += c;
  }
  void endField() {
    // The lengths are kept in 32 bits; the file limit keeps records far below that.
    if (m_text.size() > UINT32_MAX) throw std::length_error("CSV record too long");
    m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
  }
  void endRecord() {
    ++m_recordCount;
    if (!m_sink(CsvFields(m_text, m_ends))) m_stopped = true;
    m_text.clear();
    m_ends.clear();
  }

  Sink& m_sink;
  std::size_t m_recordCount = 0;
  bool m_stopped = false;
  bool m_inQuotes = false;
  bool m_atFieldStart = true;
  bool m_recordBlank = true;
  char m_pending = 0;                 // none, CR or the quote character
  std::string m_text;                 // the current record's fields, one after another
  std::vector<std::uint32_t> m_ends;  // where each of its fields ends in m_text
};

template <std::size_t N>
bool isAnyOf(std::string_view field, const char* const (&aliases)[N]) {
  for (const char* alias : aliases) {
    if (field == alias) return true;
  }
  return false;
}

// Walks the header once for two kinds of column; the first matching field of each wins.
template <class Record, std::size_t N, std::size_t M>
void findPair(const Record& header, const char* const (&firstAliases)[N], int& first,
              const char* const (&secondAliases)[M], int& second) {
  for (std::size_t i = 0; i < header.size() && (first < 0 || second < 0); ++i) {
    if (first < 0 && isAnyOf(header[i], firstAliases)) first = static_cast<int>(i);
    if (second < 0 && isAnyOf(header[i], secondAliases)) second = static_cast<int>(i);
  }
}

template <class Record>
std::string_view fieldAt(const Record& record, int column) {
  return column >= 0 && static_cast<std::size_t>(column) < record.size() ? record[static_cast<std::size_t>(column)]
                                                                         : std::string_view();
}

template <class Record>
CsvColumns columnsOf(const Record& header) {
  CsvColumns columns;
  findPair(header, CsvColumnAliases::kEmail, columns.email, CsvColumnAliases::kName, columns.name);
  if (columns.email >= 0)
    findPair(header, CsvColumnAliases::kFirstName, columns.firstName, CsvColumnAliases::kLastName, columns.lastName);
  return columns;
}

template <class Record>
std::string displayNameOf(const Record& record, const CsvColumns& columns) {
  if (columns.name >= 0) return std::string(fieldAt(record, columns.name));
  std::string name(fieldAt(record, columns.firstName));
  const std::string_view last = fieldAt(record, columns.lastName);
  if (!last.empty()) {
    if (!name.empty()) name += ' ';
    name += last;
  }
  return name;
}

// Every line feed outside quotes ends a record: their count bounds the records of a text, so that
// what the records become can be sized once.
std::size_t lineFeedsIn(std::string_view text) {
  // Eight bytes a step: a byte equal to LF becomes 0, and exactly the 0 bytes get their high bit.
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0Aull;
  std::size_t count = 0;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    const std::uint64_t x = word ^ kLineFeeds;
    // The high bits as 0 or 1 per byte, summed by one multiplication into the top byte (the
    // build targets no popcount instruction).
    const std::uint64_t found = ~(((x & kLow7) + kLow7) | x | kLow7) >> 7;
    count += static_cast<std::size_t>((found * 0x0101010101010101ull) >> 56);
  }
  return count + static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), '\n'));
}

// The data records' contacts, in batches small enough to stay in the cache (so that a large file
// does not also hold a second copy of every contact), with the index sized once for the file.
class CsvContactsSink {
 public:
  CsvContactsSink(const ImportRules& rules, ImportContacts& contacts, std::size_t mostRecords)
      : m_rules(rules), m_contacts(contacts), m_mostRecords(mostRecords) {}

  template <class Record>
  bool operator()(const Record& record) {
    ++m_records;
    if (m_records == 1) {
      m_columns = columnsOf(record);
      return true;
    }
    // Without an e-mail column nothing is read; the second record settles the result.
    if (m_columns.email < 0) return false;
    std::string address = trimAddress(fieldAt(record, m_columns.email));
    if (!m_rules.acceptsAddress(address)) return true;
    if (m_entries.capacity() == 0) m_entries.reserve(std::min(kBatch, m_mostRecords));
    m_entries.push_back({std::move(address), displayNameOf(record, m_columns)});
    if (m_entries.size() == kBatch) handOver();
    return true;
  }

  // The contacts left over; the number of records split.
  std::size_t finish() {
    handOver();
    return m_records;
  }

 private:
  static constexpr std::size_t kBatch = 2048;

  void handOver() {
    if (m_entries.empty()) return;
    if (!m_any) {
      m_contacts.addGroupName(m_rules.defaultGroupName);
      m_contacts.reserve(m_mostRecords);
      m_any = true;
    }
    m_contacts.addContacts(m_entries, m_rules.defaultGroupName);
  }

  const ImportRules& m_rules;
  ImportContacts& m_contacts;
  std::size_t m_mostRecords;
  std::size_t m_records = 0;
  CsvColumns m_columns;
  std::vector<ImportEntry> m_entries;
  bool m_any = false;
};

}  // namespace

ParseResult parseCsvText(const std::string& text, std::vector<CsvRecord>& records) {
  records.clear();
  // Sized once, so that a large file's records are not moved while it is read.
  records.reserve(lineFeedsIn(text) + 1);
  auto keep = [&records](const CsvFields& fields) {
    records.emplace_back(fields.text(), fields.ends());
    return true;
  };
  CsvSplitter<decltype(keep)> splitter(keep);
  splitter.split(text);
  splitter.finish();
  return records.size() < 2 ? PARSE_RESULT_FAILURE : PARSE_RESULT_SUCCESS;
}

namespace {

// The decoded text of a CSV file; false with the result when there is none to split.
bool readCsvText(const std::wstring& path, std::string& text, ParseResult& result) {
  std::string bytes;
  ParseResult read = readContactsFile(path, bytes);
  result = read == PARSE_RESULT_FILE_TOO_LARGE ? read : PARSE_RESULT_SUCCESS;
  return read == PARSE_RESULT_SUCCESS && decodeCsvText(bytes, text) && !text.empty();
}

}  // namespace

ParseResult readCsvFile(const std::wstring& path, std::vector<CsvRecord>& records) {
  records.clear();
  std::string text;
  ParseResult result;
  if (!readCsvText(path, text, result)) return result;
  return parseCsvText(text, records);
}

CsvColumns findCsvColumns(const CsvRecord& header) { return columnsOf(header); }

std::string buildCsvDisplayName(const CsvRecord& record, const CsvColumns& columns) {
  return displayNameOf(record, columns);
}

void readCsvContacts(const std::vector<CsvRecord>& records, const ImportRules& rules, ImportContacts& contacts) {
  CsvContactsSink sink(rules, contacts, records.size());
  for (const CsvRecord& record : records) {
    if (!sink(record)) break;
  }
  sink.finish();
}

ParseResult readCsvTextContacts(const std::string& text, const ImportRules& rules, ImportContacts& contacts) {
  CsvContactsSink sink(rules, contacts, lineFeedsIn(text) + 1);
  CsvSplitter<CsvContactsSink> splitter(sink);
  splitter.split(text);
  splitter.finish();
  return sink.finish() < 2 ? PARSE_RESULT_FAILURE : PARSE_RESULT_SUCCESS;
}

ParseResult readCsvContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts) {
  std::string text;
  ParseResult result;
  if (!readCsvText(path, text, result)) return result;
  return readCsvTextContacts(text, rules, contacts);
}
