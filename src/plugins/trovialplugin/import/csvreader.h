// CSV contact files: text into records, the header columns by their usual names in address-book
// exports, and each data record with a valid address into a contact of the default group.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/importcontacts.h"
#include "import/parseresult.h"

// One record's fields in a single buffer: their text one after another, then where each but the
// last ends (the last ends with the text). A record costs one allocation at most (none when it is
// short, as a one-field record of an address usually is).
class CsvRecord {
 public:
  CsvRecord() = default;
  // The fields' text in order and the end of each in it (the last one at the end of the text).
  CsvRecord(std::string_view text, const std::vector<std::uint32_t>& ends);

  std::size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  std::string_view operator[](std::size_t index) const;
  bool operator==(const CsvRecord& other) const;

 private:
  std::uint32_t endOf(std::size_t index) const;
  std::string m_storage;
  std::uint32_t m_count = 0;
  std::uint32_t m_textLength = 0;
};

// The header's column of each kind; -1 when absent.
struct CsvColumns {
  int email = -1;
  int name = -1;
  int firstName = -1;
  int lastName = -1;
};

// Splits the text into records in file order. Records end at CR LF or LF alone; quoted fields may
// hold commas and line ends. Records keep the fields they have: a field past a record's end reads
// as empty (padding to the header's width is not stored, so memory follows the file). -1 when
// fewer than two records came out.
ParseResult parseCsvText(const std::string& text, std::vector<CsvRecord>& records);

// Reads and decodes the file, then splits it. A file that cannot be opened or carries a UTF-32
// mark gives no records and 0; -2 for a file too large.
ParseResult readCsvFile(const std::wstring& path, std::vector<CsvRecord>& records);

// Each column by the header names of core/constants.h (CsvColumnAliases), compared exactly (case
// and spaces count); the first matching field of each kind wins.
CsvColumns findCsvColumns(const CsvRecord& header);

// The name column's field unchanged when there is one; else first and last name joined by one
// space, either alone when the other is empty or absent.
std::string buildCsvDisplayName(const CsvRecord& record, const CsvColumns& columns);

// The contacts of the records: the first is the header; without an e-mail column nothing is read.
void readCsvContacts(const std::vector<CsvRecord>& records, const ImportRules& rules, ImportContacts& contacts);

// The contacts of the text as readCsvContacts gives them for parseCsvText's records, each record
// read as it is split (none is kept); parseCsvText's result.
ParseResult readCsvTextContacts(const std::string& text, const ImportRules& rules, ImportContacts& contacts);

// The whole file: readCsvFile's result, with the contacts of its records when that is 0.
ParseResult readCsvContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts);
