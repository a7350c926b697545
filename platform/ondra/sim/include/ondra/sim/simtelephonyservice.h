// The sim's telephony service: which addresses are meeting addresses.
#pragma once

#include <string>
#include <vector>

#include "ondra/ondra.h"

namespace ondrasim {

class SimTelephonyService : public OndraUnified::TelephonyService {
 public:
  bool isMeetingAddress(const std::string& text) const override;
  bool isUriDiallingEnabled() const override { return m_uriDialling; }
  // Appends without a check for repeats, so an address added twice is stored twice until clear().
  void addMeetingAddress(const std::string& address) { m_meetingAddresses.push_back(address); }
  void setUriDiallingEnabled(bool enabled) { m_uriDialling = enabled; }
  // Back to the initial state. A directory load calls this before seeding, so addresses from an
  // earlier load do not pile up.
  void clear() {
    m_meetingAddresses.clear();
    m_uriDialling = false;
  }

 private:
  std::vector<std::string> m_meetingAddresses;
  bool m_uriDialling = false;
};

}  // namespace ondrasim
