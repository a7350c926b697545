#include "import/csvreader.h"

#include "import/contactsfile.h"

const std::vector<std::string> CsvColumnAliases::email = {"E-mail Address", "E-mail 1 - Value", "Internet Address",
                                                          "E-mail"};
const std::vector<std::string> CsvColumnAliases::firstName = {"First Name", "Given Name"};
const std::vector<std::string> CsvColumnAliases::lastName = {"Last Name", "Family Name"};
const std::vector<std::string> CsvColumnAliases::name = {"Name"};

namespace {

// The splitter's state for one text, byte by byte.
class CsvSplitter {
 public:
  explicit CsvSplitter(std::vector<CsvRecord>& records) : m_records(records) {}

  void feed(char c) {
    if (m_inQuotes) {
      if (c == '"') {
        m_inQuotes = false;
        m_atFieldStart = true;
        m_pending = '"';
      } else {
        add(c);
      }
      return;
    }
    if (c == '\r') {
      m_pending = '\r';
      return;
    }
    if (c == '"' && m_atFieldStart) {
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
    } else if (c == '\n' && m_pending == '\r') {
      endField();
      endRecord();
      m_atFieldStart = true;
      m_recordBlank = true;
      m_pending = 0;
    } else {
      add(c);
    }
  }

  void finish() {
    if (!m_recordBlank && (!m_records.empty() || !m_record.empty())) {
      endField();
      endRecord();
    }
  }

 private:
  void add(char c) {
    if (m_pending) {
      m_field += m_pending;
      m_pending = 0;
    }
    m_field += c;
    m_atFieldStart = false;
    m_recordBlank = false;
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

bool isAnyOf(const std::string& field, const std::vector<std::string>& aliases) {
  for (const auto& alias : aliases) {
    if (field == alias) return true;
  }
  return false;
}

// Walks the header once for two kinds of column; the first matching field of each wins.
void findPair(const CsvRecord& header, const std::vector<std::string>& firstAliases, int& first,
              const std::vector<std::string>& secondAliases, int& second) {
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
  for (char c : text) splitter.feed(c);
  splitter.finish();
  if (records.size() < 2) return PARSE_RESULT_FAILURE;
  const std::size_t width = records.front().size();
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i].size() < width) records[i].resize(width);
  }
  return PARSE_RESULT_SUCCESS;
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
  findPair(header, CsvColumnAliases::email, columns.email, CsvColumnAliases::name, columns.name);
  if (columns.email >= 0)
    findPair(header, CsvColumnAliases::firstName, columns.firstName, CsvColumnAliases::lastName, columns.lastName);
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
  for (std::size_t i = 1; i < records.size(); ++i) {
    const std::string& address = fieldAt(records[i], columns.email);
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
