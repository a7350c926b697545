// The CSV reader from bytes: decoding by mark, the field splitter, the header columns and the
// contacts. Checks that every record after the header is at least as wide as the header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "import/contactsfile.h"
#include "import/csvreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= kContactsFileSizeLimit) return 0;  // such files are never read
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  if (!decodeCsvText(bytes, text)) return 0;
  std::vector<CsvRecord> records;
  if (parseCsvText(text, records) == PARSE_RESULT_SUCCESS) {
    for (const auto& record : records) {
      if (record.size() < records.front().size()) std::abort();
    }
  }
  ImportRules rules;
  rules.defaultGroupName = "Imported Contacts";
  rules.isValidEmail = [](const std::string& address) { return address.find('@') != std::string::npos; };
  ImportContacts contacts;
  readCsvContacts(records, rules, contacts);
  for (const auto& contact : contacts.contacts()) {
    if (!rules.acceptsAddress(contact.address) || contact.groups.size() != 1) std::abort();
  }
  return 0;
}
