// The CSV reader as the import reads a file: bytes, decoding by mark, the splitter, the header
// columns and the contacts, with the real address check. Invariants: the records hold no more
// fields than the text has bytes (plus one); the same valid UTF-8 text gives the same records
// plain, with a UTF-8 mark and as UTF-16 in either byte order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "import/contactsfile.h"
#include "import/csvreader.h"
#include "quilloutils/addressutils.h"

namespace {

// The code points of valid UTF-8, or false.
bool decodeUtf8(const std::string& text, std::u32string& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t count = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
    if (count == 0 || i + count > text.size()) return false;
    char32_t c = count == 1 ? lead : lead & (0x7F >> count);
    for (std::size_t k = 1; k < count; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = c << 6 | (next & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[count] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out += c;
    i += count;
  }
  return true;
}

std::string utf16(const std::u32string& text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  auto unit = [&](char32_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  for (char32_t c : text) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

std::vector<CsvRecord> recordsOf(const std::string& bytes) {
  std::string text;
  std::vector<CsvRecord> records;
  if (decodeCsvText(bytes, text)) parseCsvText(text, records);
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= kContactsFileSizeLimit) return 0;  // such files are never read
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  if (!decodeCsvText(bytes, text)) return 0;
  std::vector<CsvRecord> records;
  parseCsvText(text, records);
  std::size_t fields = 0;
  for (const auto& record : records) fields += record.size();
  if (fields > text.size() + 1) std::abort();

  ImportRules rules;
  rules.defaultGroupName = "Imported Contacts";
  rules.isValidEmail = [](const std::string& address) { return quilloutils::isValidEmail(address); };
  ImportContacts contacts;
  readCsvContacts(records, rules, contacts);
  for (const auto& contact : contacts.contacts()) {
    if (!rules.acceptsAddress(contact.address) || contacts.groupsOf(contact).size() != 1) std::abort();
  }
  // Reading the records as they are split gives the same contacts.
  ImportContacts streamed;
  readCsvTextContacts(text, rules, streamed);
  if (streamed.contacts().size() != contacts.contacts().size()) std::abort();
  for (std::size_t i = 0; i < contacts.contacts().size(); ++i) {
    if (streamed.contacts()[i].address != contacts.contacts()[i].address ||
        streamed.contacts()[i].displayName != contacts.contacts()[i].displayName)
      std::abort();
  }

  // Text that would be taken for a mark is not plain text.
  const bool marked = size >= 2 && ((data[0] == 0xFE && data[1] == 0xFF) || (data[0] == 0xFF && data[1] == 0xFE) ||
                                    (data[0] == 0xEF && data[1] == 0xBB));
  std::u32string points;
  // A leading U+0000 in UTF-16 reads as a UTF-32 mark, which the reader refuses.
  if (!marked && decodeUtf8(bytes, points) && (points.empty() || points[0] != 0)) {
    for (const std::string& other : {"\xEF\xBB\xBF" + bytes, utf16(points, false), utf16(points, true)}) {
      if (other.size() < kContactsFileSizeLimit && recordsOf(other) != records) std::abort();
    }
  }
  return 0;
}
