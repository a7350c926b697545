/*
 * Keeps the presence side of the sim: watch counts per contact, subscribed ids, and alerts for
 * contacts becoming available. Watches are counted, while subscriptions and alerts are simply on
 * or off. Changing an alert notifies the contact's presence at once; a change of state goes
 * through setPresence, which queues the alert callbacks through the framework. Once the framework
 * is gone, the bookkeeping still works but nothing is notified.
 */
#include "ondra/sim/simpresenceservice.h"

#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simframework.h"

namespace ondrasim {

using namespace OndraUnified;

SimPresenceService::SimPresenceService(std::weak_ptr<SimFramework> framework)
    : m_framework(std::move(framework)), m_location(std::make_shared<SimLocationCapability>()) {}

int SimPresenceService::getState() const {
  auto framework = m_framework.lock();
  return framework && framework->isSignedIn() ? 2 : 0;
}

void SimPresenceService::watchContacts(const std::shared_ptr<Contact>& contact, bool) {
  // Counts the call even for a null contact, as unwatchContacts does.
  ++m_watchCalls;
  if (contact) ++m_watchCounts[contact->getId()];
}

void SimPresenceService::unwatchContacts(const std::shared_ptr<Contact>& contact, bool) {
  ++m_unwatchCalls;
  if (!contact) return;
  auto it = m_watchCounts.find(contact->getId());
  if (it == m_watchCounts.end()) return;
  // Erased at zero, so the map's size is the number of watched contacts. Two watches and one
  // unwatch leave 1; a surplus unwatch finds no entry and cannot push the count below zero.
  if (--it->second <= 0) m_watchCounts.erase(it);
}

int SimPresenceService::watchCount(const std::string& contactId) const {
  auto it = m_watchCounts.find(contactId);
  return it == m_watchCounts.end() ? 0 : it->second;
}

std::size_t SimPresenceService::watchedContactCount() const { return m_watchCounts.size(); }

std::vector<std::string> SimPresenceService::watchedContactIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, count] : m_watchCounts) {
    if (count > 0) ids.push_back(id);
  }
  return ids;
}

void SimPresenceService::subscribeContactPresence(const StringList& presenceIds) {
  if (!presenceIds) return;
  for (const auto& id : *presenceIds) m_subscribed.insert(id);
}

void SimPresenceService::unsubscribeContactPresence(const StringList& presenceIds) {
  if (!presenceIds) return;
  // One call removes an id however often it was subscribed, unlike the counted watches.
  for (const auto& id : *presenceIds) m_subscribed.erase(id);
}

namespace {
void notifyAlertSetting(const std::weak_ptr<SimFramework>& weak, const std::string& contactId) {
  auto framework = weak.lock();
  if (!framework) return;
  if (auto contact = framework->contactService()->person(contactId)) {
    contact->simPresence()->getNotifiers()->alertOnAvailable.notify();
  }
}
}  // namespace

void SimPresenceService::addAlertOnAvailable(const std::string& contactId) {
  // An empty id or an alert already set changes nothing, so no notification goes out. Otherwise
  // the set is updated before listeners are told.
  if (contactId.empty() || !m_alerts.insert(contactId).second) return;
  notifyAlertSetting(m_framework, contactId);
}

void SimPresenceService::removeAlertOnAvailable(const std::string& contactId) {
  if (m_alerts.erase(contactId) == 0) return;
  notifyAlertSetting(m_framework, contactId);
}

void SimPresenceService::setPresence(const std::shared_ptr<SimContact>& contact, int state,
                                     const std::string& statusText) {
  if (!contact) return;
  auto presence = contact->simPresence();
  // Read before setState, since both transition flags compare the old state with the new one.
  const int previous = presence->getState();
  const bool becameAvailable = state == PresenceStateEnum::Available && previous != state;
  const bool leftAvailable = previous == PresenceStateEnum::Available && state != previous;
  presence->setState(state);
  // An empty text keeps the old status text; it does not clear it.
  if (!statusText.empty()) presence->setStatusText(statusText);
  auto framework = m_framework.lock();
  const std::string id = contact->getId();
  // Only a move into or out of Available is reported, and only if the alert is set now. Removing
  // the alert later does not recall a queued answer, and firing does not remove the alert, so the
  // next change reports again.
  if (!(becameAvailable || leftAvailable) || !framework || !m_alerts.count(id)) return;
  auto live = m_alertCallbacks.live();
  std::vector<std::weak_ptr<AlertOnAvailableCallback>> callbacks(live.begin(), live.end());
  // Becoming available reports the flag set; leaving it, the flag clear.
  framework->deliver([callbacks, id, flag = becameAvailable] {
    for (const auto& w : callbacks) {
      if (auto callback = w.lock()) callback->OnAlertOnAvailable(id, flag);
    }
  });
}

// Drops alerts without notifying the contacts; registered alert callbacks stay.
void SimPresenceService::clear() {
  m_watchCounts.clear();
  m_watchCalls = 0;
  m_unwatchCalls = 0;
  m_subscribed.clear();
  m_alerts.clear();
}

}  // namespace ondrasim
