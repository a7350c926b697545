#include "import/vcardreader.h"

#include <algorithm>

#include "import/contactsfile.h"
#include "import/vcarddocument.h"

std::vector<std::string> splitVCards(const std::string& text) {
  static const std::string kBegin = "BEGIN:VCARD";
  static const std::string kEnd = "END:VCARD";
  std::vector<std::string> cards;
  std::size_t from = 0;
  for (;;) {
    std::size_t begin = text.find(kBegin, from);
    if (begin == std::string::npos) break;
    std::size_t end = text.find(kEnd, begin);
    if (end == std::string::npos) break;
    std::size_t stop = std::min(end + kEnd.size() + 1, text.size());
    cards.push_back(text.substr(begin, stop - begin));
    from = end;
  }
  return cards;
}

void readVCardContacts(const std::string& text, const ImportRules& rules, ImportContacts& contacts) {
  for (const auto& card : splitVCards(text)) {
    VCardDocumentPtr document = parseVCard(card.data(), card.size());
    if (!document) continue;
    std::string address = getPropertyValue(*document, "EMAIL", 0);
    if (!rules.acceptsAddress(address)) continue;
    contacts.addGroupName(rules.defaultGroupName);
    contacts.addContact(address, getFormattedName(*document), rules.defaultGroupName);
  }
}

ParseResult readVCardContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts) {
  std::string text;
  ParseResult read = readContactsFile(path, text);
  if (read == PARSE_RESULT_SUCCESS) readVCardContacts(text, rules, contacts);
  return read;
}
