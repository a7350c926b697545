// Contact look-ups by IM address (JID) over the framework's service factory. Without a factory
// or a contact service every look-up answers null.
#pragma once

#include <memory>
#include <string>

#include "ondra/contact.h"
#include "ondra/unified.h"

namespace plexa {

class ContactServiceHelper {
 public:
  // The factory is borrowed: it outlives the helper (the framework's own).
  explicit ContactServiceHelper(OndraUnified::ServiceFactory* factory) : m_factory(factory) {}

  // quilloutils::isValidJid.
  bool isValidJID(const std::string& jid) const;
  // The contact of a valid JID, made by the contact service when it knows none; null for an
  // invalid JID or without a contact service.
  std::shared_ptr<OndraUnified::Contact> FindOrCreateContactByJID(const std::string& jid) const;

 private:
  OndraUnified::ServiceFactory* m_factory;
};

}  // namespace plexa
