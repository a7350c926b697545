// The sim's telephony service: which addresses are meeting addresses.
#pragma once

#include <string>
#include <vector>

#include "ondra/ondra.h"

namespace ondrasim {

class SimTelephonyService : public OndraUnified::TelephonyService {
 public:
  bool isMeetingAddress(const std::string& text) const override;
  void addMeetingAddress(const std::string& address) { m_meetingAddresses.push_back(address); }
  void clear() { m_meetingAddresses.clear(); }

 private:
  std::vector<std::string> m_meetingAddresses;
};

}  // namespace ondrasim
