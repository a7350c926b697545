// The presence service: the user's own state, presence watching, alert-when-available and the
// location capability.
#pragma once

#include <memory>
#include <string>

#include "ondra/callbacks.h"
#include "ondra/contact.h"
#include "ondra/notifier.h"
#include "ondra/unified.h"

namespace OndraUnified {

class LocationCapabilityNotifiers : public NotifierSet {
 public:
  LocationCapabilityNotifiers() { enroll({&capability}); }
  Notifier<> capability;  // 0
};

class LocationCapability {
 public:
  virtual ~LocationCapability() = default;
  virtual bool isEnabled() const = 0;
  virtual std::shared_ptr<LocationCapabilityNotifiers> getNotifiers() const = 0;
};

class PresenceService : public UnifiedService {
 public:
  std::string getServiceTypeName() const override { return serviceTypeName<PresenceService>(); }

  // The user's own connection state (2 = signed in and ready).
  virtual int getState() const = 0;

  // Watching is counted: a contact is reported while more watches than unwatches stand.
  virtual void watchContacts(const std::shared_ptr<Contact>& contact, bool immediate) = 0;
  virtual void unwatchContacts(const std::shared_ptr<Contact>& contact, bool immediate) = 0;
  virtual void subscribeContactPresence(const StringList& presenceIds) = 0;
  virtual void unsubscribeContactPresence(const StringList& presenceIds) = 0;

  // Alert when available, by contact id (the chat address).
  virtual void addAlertOnAvailableCallback(const std::shared_ptr<AlertOnAvailableCallback>& callback) = 0;
  virtual void removeAlertOnAvailableCallback(const std::shared_ptr<AlertOnAvailableCallback>& callback) = 0;
  virtual bool isAlertOnAvailableSet(const std::string& contactId) const = 0;
  virtual void addAlertOnAvailable(const std::string& contactId) = 0;
  virtual void removeAlertOnAvailable(const std::string& contactId) = 0;
  virtual void alertOnAvailableLoggedOut() = 0;

  virtual std::shared_ptr<LocationCapability> getLocationNotifiers() = 0;
};

}  // namespace OndraUnified
