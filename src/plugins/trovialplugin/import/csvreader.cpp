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

// The splitter's state for one text. Plain bytes between the characters that matter are taken
// as one run; a record's fields gather in one reused buffer and are kept with one allocation.
class CsvSplitter {
 public:
  explicit CsvSplitter(std::vector<CsvRecord>& records) : m_records(records) {}

  void split(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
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
    if (!m_recordBlank && (!m_records.empty() || !m_ends.empty())) {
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
    m_records.emplace_back(m_text, m_ends);
    m_text.clear();
    m_ends.clear();
  }

  std::vector<CsvRecord>& m_records;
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
template <std::size_t N, std::size_t M>
void findPair(const CsvRecord& header, const char* const (&firstAliases)[N], int& first,
              const char* const (&secondAliases)[M], int& second) {
  for (std::size_t i = 0; i < header.size() && (first < 0 || second < 0); ++i) {
    if (first < 0 && isAnyOf(header[i], firstAliases)) first = static_cast<int>(i);
    if (second < 0 && isAnyOf(header[i], secondAliases)) second = static_cast<int>(i);
  }
}

std::string_view fieldAt(const CsvRecord& record, int column) {
  return column >= 0 && static_cast<std::size_t>(column) < record.size() ? record[static_cast<std::size_t>(column)]
                                                                         : std::string_view();
}

}  // namespace

ParseResult parseCsvText(const std::string& text, std::vector<CsvRecord>& records) {
  records.clear();
  // Every line feed outside quotes ends a record: counting them sizes the list once, so that a
  // large file's records are not moved while it is read.
  std::size_t lineFeeds = 0;
  for (const char* at = text.data();
       (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(text.data() + text.size() - at))));
       ++at) {
    ++lineFeeds;
  }
  records.reserve(lineFeeds + 1);
  CsvSplitter splitter(records);
  splitter.split(text);
  splitter.finish();
  return records.size() < 2 ? PARSE_RESULT_FAILURE : PARSE_RESULT_SUCCESS;
}

ParseResult readCsvFile(const std::wstring& path, std::vector<CsvRecord>& records) {
  records.clear();
  std::string bytes;
  ParseResult read = readContactsFile(path, bytes);
  if (read == PARSE_RESULT_FILE_TOO_LARGE) return read;
  std::string text;
  if (read != PARSE_RESULT_SUCCESS || !decodeCsvText(bytes, text) || text.empty()) return PARSE_RESULT_SUCCESS;
  return parseCsvText(text, records);
}

CsvColumns findCsvColumns(const CsvRecord& header) {
  CsvColumns columns;
  findPair(header, CsvColumnAliases::kEmail, columns.email, CsvColumnAliases::kName, columns.name);
  if (columns.email >= 0)
    findPair(header, CsvColumnAliases::kFirstName, columns.firstName, CsvColumnAliases::kLastName, columns.lastName);
  return columns;
}

std::string buildCsvDisplayName(const CsvRecord& record, const CsvColumns& columns) {
  if (columns.name >= 0) return std::string(fieldAt(record, columns.name));
  std::string name(fieldAt(record, columns.firstName));
  const std::string_view last = fieldAt(record, columns.lastName);
  if (!last.empty()) {
    if (!name.empty()) name += ' ';
    name += last;
  }
  return name;
}

void readCsvContacts(const std::vector<CsvRecord>& records, const ImportRules& rules, ImportContacts& contacts) {
  if (records.empty()) return;
  const CsvColumns columns = findCsvColumns(records.front());
  if (columns.email < 0) return;
  // Handed over in batches small enough to stay in the cache, so that a large file does not
  // also hold a second copy of every contact.
  constexpr std::size_t kBatch = 2048;
  std::vector<ImportEntry> entries;
  bool any = false;
  auto handOver = [&](std::size_t recordsLeft) {
    if (entries.empty()) return;
    if (!any) {
      contacts.addGroupName(rules.defaultGroupName);
      contacts.reserve(entries.size() + recordsLeft);
      any = true;
    }
    contacts.addContacts(std::move(entries), rules.defaultGroupName);
    entries.clear();
  };
  for (std::size_t i = 1; i < records.size(); ++i) {
    std::string address = trimAddress(fieldAt(records[i], columns.email));
    if (!rules.acceptsAddress(address)) continue;
    if (entries.empty()) entries.reserve(std::min(kBatch, records.size() - i));
    entries.push_back({std::move(address), buildCsvDisplayName(records[i], columns)});
    if (entries.size() == kBatch) handOver(records.size() - i - 1);
  }
  handOver(0);
}

ParseResult readCsvContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts) {
  std::vector<CsvRecord> records;
  ParseResult result = readCsvFile(path, records);
  if (result == PARSE_RESULT_SUCCESS) readCsvContacts(records, rules, contacts);
  return result;
}
