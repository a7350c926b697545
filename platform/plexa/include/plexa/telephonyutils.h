// Telephony settings as the plug-ins read them.
#pragma once

#include <memory>

#include "ondra/telephonyservice.h"

namespace plexa {

class TelephonyUtils {
 public:
  // Whether a phone entry with only a URI may be dialled; false without a service.
  static bool isUriDiallingEnabled(const std::shared_ptr<OndraUnified::TelephonyService>& service) {
    return service && service->isUriDiallingEnabled();
  }
};

}  // namespace plexa
