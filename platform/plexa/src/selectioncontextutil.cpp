/*
 * Tells whether the user's own contact is among the selected entries, comparing objects first and
 * addresses second, and stops at the first match.
 */
#include "plexa/selectioncontextutil.h"

#include "host/selectioncontext.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "plexa/bstrutils.h"
#include "quilloutils/stringutils.h"

namespace plexa {

bool SelectionContextUtil::selfIsInContext(const std::shared_ptr<QuilloSelectionContextStruct>& selection,
                                           const std::shared_ptr<OndraUnified::ContactService>& contactService) {
  if (!selection || !contactService) return false;
  auto self = contactService->getSelfContact();
  if (!self) return false;
  const std::string selfAddress = self->getId();
  for (const auto& entry : selection->entries) {
    if (entry->contact == self) return true;
    std::string address = BSTRUtils::toString(entry->address);
    // An entry can carry another contact object, or none, yet name the same address, so the text
    // decides as well. Empty addresses are skipped, since they would equal an empty own id.
    if (!address.empty() && quilloutils::caseInsensitiveStringEquals(address, selfAddress)) return true;
  }
  return false;
}

}  // namespace plexa
