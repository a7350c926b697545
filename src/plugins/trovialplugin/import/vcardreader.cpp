#include "import/vcardreader.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "import/contactsfile.h"
#include "import/vcarddocument.h"

namespace {

constexpr std::string_view kBegin = "begin:vcard";
constexpr std::string_view kEnd = "end:vcard";

// Where the logical line holding `at` starts: after the last line break before it that is not
// followed by a fold (a space or a tab).
std::size_t logicalLineStart(const std::string& lowered, std::size_t at) {
  std::size_t start = at;
  for (;;) {
    const std::size_t brk = start == 0 ? std::string::npos : lowered.find_last_of("\r\n", start - 1);
    if (brk == std::string::npos) return 0;
    if (brk + 1 < lowered.size() && (lowered[brk + 1] == ' ' || lowered[brk + 1] == '\t')) {
      start = brk;
      continue;
    }
    return brk + 1;
  }
}

// Whether the property line from `start` to `end` has a quoted-printable value that holds `end`:
// a parameter "quoted-printable" (bare or as ENCODING's value) before the colon.
bool isQuotedPrintableValueAt(const std::string& lowered, std::size_t start, std::size_t end) {
  constexpr std::string_view kQuotedPrintable = "quoted-printable";
  const std::size_t colon = lowered.find(':', start);
  if (colon == std::string::npos || colon >= end) return false;
  const std::string_view head = std::string_view(lowered).substr(start, colon - start);
  for (std::size_t at = head.find(kQuotedPrintable); at != std::string_view::npos;
       at = head.find(kQuotedPrintable, at + 1)) {
    const std::size_t after = at + kQuotedPrintable.size();
    const bool opens = at > 0 && (head[at - 1] == ';' || head[at - 1] == '=');
    if (opens && (after == head.size() || head[after] == ';' || head[after] == ',')) return true;
  }
  return false;
}

// The "=" that ends the physical line before the one starting at `lineStart`; npos when that line
// ends otherwise.
std::size_t softBreakBefore(const std::string& lowered, std::size_t lineStart) {
  std::size_t end = lineStart;
  if (end > 0 && lowered[end - 1] == '\n') --end;
  if (end > 0 && lowered[end - 1] == '\r') --end;
  return end != lineStart && end > 0 && lowered[end - 1] == '=' ? end - 1 : std::string::npos;
}

// Whether the physical line starting at `lineStart` goes on a quoted-printable value whose line
// before ended in "=" (a soft line break). The run of such lines is walked back to the first one
// that follows no "=", a property line; then forward, each line either goes on the value or
// starts a property of its own.
bool continuesQuotedPrintable(const std::string& lowered, std::size_t lineStart) {
  std::vector<std::pair<std::size_t, std::size_t>> run;  // (logical line start, its closing "=")
  for (std::size_t line = lineStart;;) {
    const std::size_t equals = softBreakBefore(lowered, line);
    if (equals == std::string::npos) break;
    line = logicalLineStart(lowered, equals);
    run.emplace_back(line, equals);
  }
  if (run.empty()) return false;
  std::size_t property = run.back().first;
  bool goesOn = false;
  for (auto it = run.rbegin(); it != run.rend(); ++it) {
    if (!goesOn) property = it->first;
    goesOn = isQuotedPrintableValueAt(lowered, property, it->second);
  }
  return goesOn;
}

// A marker counts at the start of a logical line, or as the whole of an "AGENT" value (an
// embedded card that starts on the agent's own line); in any other value it is text. A line after a
// quoted-printable soft line break starts a property of its own for the lexer, so an END there
// closes the card; a BEGIN there opens none, as the lexer opens none inside a card.
bool isMarkerAt(const std::string& lowered, std::string_view word, std::size_t at) {
  if (at == 0) return true;
  const char before = lowered[at - 1];
  if (before == '\r' || before == '\n') return word != kBegin || !continuesQuotedPrintable(lowered, at);
  if (before != ':') return false;
  const std::size_t lineStart = logicalLineStart(lowered, at);
  const std::string_view line = std::string_view(lowered).substr(lineStart, at - 1 - lineStart);
  std::string_view name = line.substr(0, line.find(';'));
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  if (name != "agent") return false;
  // The marker is the whole value: a 3.0 agent's card written into the value is text.
  const std::size_t after = lowered.find_first_not_of(" \t", at + word.size());
  return after == std::string::npos || lowered[after] == '\r' || lowered[after] == '\n';
}

// The next counted `word` (lower case) from `from` in `lowered`; npos when there is none.
std::size_t findMarker(const std::string& lowered, std::string_view word, std::size_t from) {
  for (std::size_t at = from; at <= lowered.size(); at += word.size()) {
    at = lowered.find(word, at);
    if (at == std::string::npos || isMarkerAt(lowered, word, at)) return at;
  }
  return std::string::npos;
}

}  // namespace

std::vector<std::string_view> splitVCardViews(const std::string& text) {
  // The markers match in any case: one lowered copy keeps the cutting linear.
  std::string lowered = text;
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  std::vector<std::string_view> cards;
  std::size_t from = 0;
  for (;;) {
    // Between cards a beginning counts wherever it stands (a byte-order mark may precede it), but
    // for one that goes on a value of the card before.
    std::size_t begin = lowered.find(kBegin, from);
    while (begin != std::string::npos && begin > 0 && (lowered[begin - 1] == '\r' || lowered[begin - 1] == '\n') &&
           continuesQuotedPrintable(lowered, begin)) {
      begin = lowered.find(kBegin, begin + kBegin.size());
    }
    if (begin == std::string::npos) break;
    // An embedded card (a 2.1 AGENT) nests: the card ends at the END that closes its BEGIN.
    const std::size_t firstEnd = findMarker(lowered, kEnd, begin + kBegin.size());
    if (firstEnd == std::string::npos) break;
    std::size_t at = begin + kBegin.size();
    std::size_t nextBegin = findMarker(lowered, kBegin, at);
    std::size_t end = firstEnd;
    int depth = 1;
    while (depth > 0 && end != std::string::npos) {
      if (nextBegin != std::string::npos && nextBegin < end) {
        ++depth;
        at = nextBegin + kBegin.size();
        nextBegin = findMarker(lowered, kBegin, at);
        continue;
      }
      if (--depth == 0) break;
      at = end + kEnd.size();
      end = findMarker(lowered, kEnd, at);
      if (nextBegin != std::string::npos && nextBegin < at) nextBegin = findMarker(lowered, kBegin, at);
    }
    // A card that never closes (its END missing) ends at the first END, so the cards after it stay.
    if (depth > 0) end = firstEnd;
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
  contacts.addContacts(entries, rules.defaultGroupName);
}

ParseResult readVCardContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts) {
  std::string text;
  ParseResult read = readContactsFile(path, text);
  if (read == PARSE_RESULT_SUCCESS) readVCardContacts(text, rules, contacts);
  return read;
}
