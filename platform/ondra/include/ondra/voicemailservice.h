/*
 * Searches voicemail recipients by text. The search call returns nothing itself; results reach the
 * registered completion callbacks later, so a caller adds its callback before searching and
 * removes that same object when done.
 */
#pragma once

#include <memory>
#include <string>

#include "ondra/callbacks.h"
#include "ondra/unified.h"

namespace OndraUnified {

class VoicemailService : public UnifiedService {
 public:
  std::string getServiceTypeName() const override { return serviceTypeName<VoicemailService>(); }
  // Answered later through the completion callbacks.
  virtual void searchVoicemailContacts(const std::string& query, int count) = 0;
  virtual void addVoicemailContactSearchCompletionCallback(
      const std::shared_ptr<VoicemailContactSearchCompletionCallback>& callback) = 0;
  virtual void removeVoicemailContactSearchCompletionCallback(
      const std::shared_ptr<VoicemailContactSearchCompletionCallback>& callback) = 0;
};

}  // namespace OndraUnified
