// vCard contact files: the text cut into cards, each card parsed by the card model, and every
// card with a valid "EMAIL" into a contact of the default group.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/importcontacts.h"
#include "import/parseresult.h"

// Each card from "BEGIN:VCARD" through its "END:VCARD" and the character after it (the markers
// in any case; an embedded card's markers, at the start of a line or as an "AGENT" value, nest
// inside; the markers in other values are text). A card that never closes ends at its first
// "END:VCARD"; a beginning without any end ends the cutting.
std::vector<std::string> splitVCards(const std::string& text);
// The same cards as views into the text, which must outlive them.
std::vector<std::string_view> splitVCardViews(const std::string& text);

// Cards the parser rejects, and cards whose first "EMAIL" (any case, any group prefix, trimmed)
// is not a valid address, are skipped.
void readVCardContacts(const std::string& text, const ImportRules& rules, ImportContacts& contacts);

// The whole file: its read result (0, -1 or -2), with the contacts of its text when it was read.
ParseResult readVCardContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts);
