#include "import/vcardreader.h"

#include <algorithm>
#include <string_view>

#include "import/contactsfile.h"
#include "import/vcarddocument.h"

namespace {

// Where `word` (lower case) next occurs from `from` in `lowered`; npos when it does not.
std::size_t findFrom(const std::string& lowered, std::string_view word, std::size_t from) {
  return from > lowered.size() ? std::string::npos : lowered.find(word, from);
}

}  // namespace

std::vector<std::string_view> splitVCardViews(const std::string& text) {
  static constexpr std::string_view kBegin = "begin:vcard";
  static constexpr std::string_view kEnd = "end:vcard";
  // The markers match in any case: one lowered copy keeps the cutting linear.
  std::string lowered = text;
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  std::vector<std::string_view> cards;
  std::size_t from = 0;
  for (;;) {
    const std::size_t begin = findFrom(lowered, kBegin, from);
    if (begin == std::string::npos) break;
    // An embedded card (a 2.1 AGENT) nests: the card ends at the END that closes its BEGIN.
    std::size_t at = begin + kBegin.size();
    std::size_t nextBegin = findFrom(lowered, kBegin, at);
    std::size_t end = std::string::npos;
    int depth = 1;
    while (depth > 0) {
      end = findFrom(lowered, kEnd, at);
      if (end == std::string::npos) break;
      if (nextBegin != std::string::npos && nextBegin < end) {
        ++depth;
        at = nextBegin + kBegin.size();
        nextBegin = findFrom(lowered, kBegin, at);
        continue;
      }
      --depth;
      at = end + kEnd.size();
      if (nextBegin != std::string::npos && nextBegin < at) nextBegin = findFrom(lowered, kBegin, at);
    }
    if (depth > 0) break;
    const std::size_t stop = std::min(end + kEnd.size() + 1, text.size());
    cards.push_back(std::string_view(text).substr(begin, stop - begin));
    from = end;
  }
  return cards;
}

std::vector<std::string> splitVCards(const std::string& text) {
  const std::vector<std::string_view> views = splitVCardViews(text);
  return std::vector<std::string>(views.begin(), views.end());
}

void readVCardContacts(const std::string& text, const ImportRules& rules, ImportContacts& contacts) {
  const std::vector<std::string_view> cards = splitVCardViews(text);
  std::vector<ImportEntry> entries;
  entries.reserve(cards.size());
  for (const auto& card : cards) {
    VCardDocumentPtr document = parseVCard(card.data(), card.size());
    if (!document) continue;
    std::string address = trimAddress(getPropertyValue(*document, "EMAIL", 0));
    if (!rules.acceptsAddress(address)) continue;
    entries.push_back({std::move(address), getFormattedName(*document)});
  }
  if (entries.empty()) return;
  contacts.addGroupName(rules.defaultGroupName);
  contacts.addContacts(std::move(entries), rules.defaultGroupName);
}

ParseResult readVCardContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts) {
  std::string text;
  ParseResult read = readContactsFile(path, text);
  if (read == PARSE_RESULT_SUCCESS) readVCardContacts(text, rules, contacts);
  return read;
}
