/*
 * Checks contact addresses and gets contacts for them through the contact service that the factory
 * supplies.
 */
#include "plexa/contactservicehelper.h"

#include "ondra/contactservice.h"
#include "quilloutils/addressutils.h"

namespace plexa {

bool ContactServiceHelper::isValidJID(const std::string& jid) const { return quilloutils::isValidJid(jid); }

std::shared_ptr<OndraUnified::Contact> ContactServiceHelper::FindOrCreateContactByJID(const std::string& jid) const {
  if (!m_factory || !isValidJID(jid)) return nullptr;
  // The service is looked up on each call; a missing one, or one of another type, gives null.
  auto service = std::dynamic_pointer_cast<OndraUnified::ContactService>(
      m_factory->getService(OndraUnified::serviceTypeName<OndraUnified::ContactService>()));
  return service ? service->findOrCreateContact(jid) : nullptr;
}

}  // namespace plexa
