/*
 * Tells whether a text equals, as a whole and ignoring case, one of the known meeting addresses.
 */
#include "ondra/sim/simtelephonyservice.h"

#include "simutil.h"

namespace ondrasim {

bool SimTelephonyService::isMeetingAddress(const std::string& text) const {
  for (const auto& address : m_meetingAddresses) {
    if (equalsIgnoreCase(address, text)) return true;
  }
  return false;
}

}  // namespace ondrasim
