#pragma once

#include <string>

#include "ondra/unified.h"

namespace OndraUnified {

class TelephonyService : public UnifiedService {
 public:
  std::string getServiceTypeName() const override { return serviceTypeName<TelephonyService>(); }
  // True when the text is the address of a meeting the user can join.
  virtual bool isMeetingAddress(const std::string& text) const = 0;
  // Whether a phone entry that has only a URI (no number) may be dialled.
  virtual bool isUriDiallingEnabled() const = 0;
};

}  // namespace OndraUnified
