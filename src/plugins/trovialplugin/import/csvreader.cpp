#include "import/csvreader.h"

#include <cstring>
#include <string_view>

#include "core/constants.h"
#include "import/contactsfile.h"

namespace {

// The splitter's state for one text. Plain bytes between the characters that matter are taken
// as one run; a field is appended to at most once per run.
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
    if (!m_recordBlank && (!m_records.empty() || !m_record.empty())) {
      endField();
      endRecord();
    }
  }

 private:
  static bool isSpecial(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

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
        m_field += '"';
        m_pending = 0;
      }
      return;
    }
    if (m_pending == '"') m_pending = 0;
    if (c == ',') {
      if (m_pending == '\r') m_field += '\r';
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
      m_field += m_pending;
      m_pending = 0;
    }
    m_atFieldStart = false;
    m_recordBlank = false;
  }
  void add(const char* from, const char* to) {
    flushPending();
    m_field.append(from, static_cast<std::size_t>(to - from));
  }
  void addChar(char c) {
    flushPending();
    m_field += c;
  }
  void endField() {
    m_record.push_back(std::move(m_field));
    m_field.clear();
  }
  void endRecord() {
    m_records.push_back(std::move(m_record));
    m_record.clear();
  }

  std::vector<CsvRecord>& m_records;
  bool m_inQuotes = false;
  bool m_atFieldStart = true;
  bool m_recordBlank = true;
  char m_pending = 0;  // none, CR or the quote character
  std::string m_field;
  CsvRecord m_record;
};

template <std::size_t N>
bool isAnyOf(const std::string& field, const char* const (&aliases)[N]) {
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

const std::string& fieldAt(const CsvRecord& record, int column) {
  static const std::string kEmpty;
  return column >= 0 && static_cast<std::size_t>(column) < record.size() ? record[column] : kEmpty;
}

}  // namespace

ParseResult parseCsvText(const std::string& text, std::vector<CsvRecord>& records) {
  records.clear();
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
  if (columns.name >= 0) return fieldAt(record, columns.name);
  std::string name = fieldAt(record, columns.firstName);
  const std::string& last = fieldAt(record, columns.lastName);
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
  contacts.reserve(records.size() - 1);
  for (std::size_t i = 1; i < records.size(); ++i) {
    const std::string address = trimAddress(fieldAt(records[i], columns.email));
    if (!rules.acceptsAddress(address)) continue;
    contacts.addGroupName(rules.defaultGroupName);
    contacts.addContact(address, buildCsvDisplayName(records[i], columns), rules.defaultGroupName);
  }
}

ParseResult readCsvContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts) {
  std::vector<CsvRecord> records;
  ParseResult result = readCsvFile(path, records);
  if (result == PARSE_RESULT_SUCCESS) readCsvContacts(records, rules, contacts);
  return result;
}
