// The XML contacts reader from bytes, with libxml2's safe options: no entity or DTD is loaded,
// documents with a DTD are refused, and nothing is written to stderr.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "import/contactsfile.h"
#include "import/xmlcontactsreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= kContactsFileSizeLimit) return 0;
  ImportRules rules;
  rules.defaultGroupName = "Imported Contacts";
  ImportContacts contacts;
  std::vector<std::string> errors;
  ParseResult result =
      readXmlContacts(std::string(reinterpret_cast<const char*>(data), size), rules, contacts, &errors);
  if (result != PARSE_RESULT_SUCCESS && (!contacts.empty() || !contacts.groupNames().empty())) std::abort();
  for (const auto& contact : contacts.contacts()) {
    // Addresses are kept trimmed, and a blank one is never a contact.
    if (contact.address.empty() || contacts.groupsOf(contact).empty() ||
        trimAddress(contact.address) != contact.address)
      std::abort();
  }
  return 0;
}
