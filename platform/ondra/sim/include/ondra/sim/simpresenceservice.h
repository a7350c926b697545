// The sim's presence service: watches, subscriptions, alerts on availability and the location
// capability.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ondra/ondra.h"
#include "ondra/sim/callbacklist.h"
#include "ondra/sim/simcontact.h"

namespace ondrasim {

class SimFramework;

class SimLocationCapability : public OndraUnified::LocationCapability {
 public:
  SimLocationCapability() : m_notifiers(std::make_shared<OndraUnified::LocationCapabilityNotifiers>()) {}
  bool isEnabled() const override { return m_enabled; }
  std::shared_ptr<OndraUnified::LocationCapabilityNotifiers> getNotifiers() const override { return m_notifiers; }
  void setEnabled(bool enabled) {
    m_enabled = enabled;
    m_notifiers->capability.notify();
  }

 private:
  bool m_enabled = false;
  std::shared_ptr<OndraUnified::LocationCapabilityNotifiers> m_notifiers;
};

class SimPresenceService : public OndraUnified::PresenceService {
 public:
  explicit SimPresenceService(std::weak_ptr<SimFramework> framework);

  int getState() const override;
  void watchContacts(const std::shared_ptr<OndraUnified::Contact>& contact, bool immediate) override;
  void unwatchContacts(const std::shared_ptr<OndraUnified::Contact>& contact, bool immediate) override;
  void subscribeContactPresence(const OndraUnified::StringList& presenceIds) override;
  void unsubscribeContactPresence(const OndraUnified::StringList& presenceIds) override;
  void addAlertOnAvailableCallback(const std::shared_ptr<OndraUnified::AlertOnAvailableCallback>& callback) override {
    m_alertCallbacks.add(callback);
  }
  void removeAlertOnAvailableCallback(
      const std::shared_ptr<OndraUnified::AlertOnAvailableCallback>& callback) override {
    m_alertCallbacks.remove(callback);
  }
  bool isAlertOnAvailableSet(const std::string& contactId) const override { return m_alerts.count(contactId) != 0; }
  void addAlertOnAvailable(const std::string& contactId) override;
  void removeAlertOnAvailable(const std::string& contactId) override;
  void alertOnAvailableLoggedOut() override { ++m_alertLogouts; }
  std::shared_ptr<OndraUnified::LocationCapability> getLocationNotifiers() override { return m_location; }

  // --- Sim controls -------------------------------------------------------------------------
  // How many watches stand for the contact (watches minus unwatches, never below 0).
  int watchCount(const std::string& contactId) const;
  std::size_t watchedContactCount() const;
  // The ids of the contacts that stand watched, in id order.
  std::vector<std::string> watchedContactIds() const;
  // Every watch and unwatch call since the start (or clear), also those that changed nothing.
  int watchCallCount() const { return m_watchCalls; }
  int unwatchCallCount() const { return m_unwatchCalls; }
  bool isSubscribed(const std::string& presenceId) const { return m_subscribed.count(presenceId) != 0; }
  // The addresses subscribed to and not unsubscribed since, in order.
  std::vector<std::string> subscribedPresenceIds() const {
    return std::vector<std::string>(m_subscribed.begin(), m_subscribed.end());
  }
  std::size_t alertCallbackCount() const { return m_alertCallbacks.size(); }
  int alertLogoutCount() const { return m_alertLogouts; }
  std::shared_ptr<SimLocationCapability> location() const { return m_location; }
  // Changes a contact's presence; with an alert set, the alert callbacks hear on a later turn
  // when it becomes available (0), with the flag set, and when it leaves available, flag clear.
  void setPresence(const std::shared_ptr<SimContact>& contact, int state, const std::string& statusText = {});
  void clear();

 private:
  std::weak_ptr<SimFramework> m_framework;
  std::map<std::string, int> m_watchCounts;
  std::set<std::string> m_subscribed;
  std::set<std::string> m_alerts;
  CallbackList<OndraUnified::AlertOnAvailableCallback> m_alertCallbacks;
  std::shared_ptr<SimLocationCapability> m_location;
  int m_alertLogouts = 0;
  int m_watchCalls = 0;
  int m_unwatchCalls = 0;
};

}  // namespace ondrasim
