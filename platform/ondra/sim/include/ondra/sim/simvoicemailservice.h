// The sim's voicemail contacts and their searches.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ondra/ondra.h"
#include "ondra/sim/callbacklist.h"

namespace ondrasim {

class SimFramework;

// Holds the seeded voicemail contacts and the callbacks registered for finished searches. The
// framework is held weakly, so the service does not keep it alive.
class SimVoicemailService : public OndraUnified::VoicemailService {
 public:
  explicit SimVoicemailService(std::weak_ptr<SimFramework> framework) : m_framework(std::move(framework)) {}
  void searchVoicemailContacts(const std::string& query, int count) override;
  void addVoicemailContactSearchCompletionCallback(
      const std::shared_ptr<OndraUnified::VoicemailContactSearchCompletionCallback>& callback) override {
    m_callbacks.add(callback);
  }
  void removeVoicemailContactSearchCompletionCallback(
      const std::shared_ptr<OndraUnified::VoicemailContactSearchCompletionCallback>& callback) override {
    m_callbacks.remove(callback);
  }
  void addVoicemailContact(std::shared_ptr<OndraUnified::VoicemailContact> contact) {
    m_contacts.push_back(std::move(contact));
  }
  // Drops the contacts but keeps the registered callbacks, so a listener stays registered when a
  // directory load clears and refills the service.
  void clear() { m_contacts.clear(); }

 private:
  std::weak_ptr<SimFramework> m_framework;
  // In the order they were added; a null contact is not filtered out on the way in.
  std::vector<std::shared_ptr<OndraUnified::VoicemailContact>> m_contacts;
  CallbackList<OndraUnified::VoicemailContactSearchCompletionCallback> m_callbacks;
};

}  // namespace ondrasim
