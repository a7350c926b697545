// XML contact lists: "buddylist" > "group" ("gname", "user" > "uname", "fname"), read with
// libxml2's SAX2 events from the bytes already read (no tree is built). The format needs no DTD, so a document with one
// is refused, no entity or DTD is ever loaded, and nothing touches the network.
#pragma once

#include <string>
#include <vector>

#include "import/importcontacts.h"
#include "import/parseresult.h"

// -1 when the text is not well-formed or carries a DTD; otherwise 0, whether or not contacts were
// found. libxml2's messages go to `errors` (when given), never to stderr.
ParseResult readXmlContacts(const std::string& bytes, const ImportRules& rules, ImportContacts& contacts,
                            std::vector<std::string>* errors = nullptr);

// The whole file: its read result when that is not 0, else readXmlContacts on its bytes.
ParseResult readXmlContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts,
                                std::vector<std::string>* errors = nullptr);
