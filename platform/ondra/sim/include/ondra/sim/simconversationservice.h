// The sim's conversation count.
#pragma once

#include "ondra/ondra.h"

namespace ondrasim {

// Answers with whatever number was last set, zero until then; setting it raises no notification.
class SimConversationService : public OndraUnified::ConversationService {
 public:
  int getConversationCount() const override { return m_count; }
  void setConversationCount(int count) { m_count = count; }

 private:
  int m_count = 0;
};

}  // namespace ondrasim
