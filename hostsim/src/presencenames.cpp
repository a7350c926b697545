#include "hostsim/presencenames.h"

#include <cstdlib>

#include "ondra/presence.h"

namespace hostsim {

namespace {

struct PresenceName {
  const char* name;
  int state;
};

// Through the framework's own enumeration, so that a renumbering there carries over.
constexpr PresenceName kNames[] = {
    {"available", OndraUnified::PresenceStateEnum::Available},
    {"away", OndraUnified::PresenceStateEnum::Away},
    {"busy", OndraUnified::PresenceStateEnum::Busy},
    {"offline", OndraUnified::PresenceStateEnum::Offline},
    {"dnd", OndraUnified::PresenceStateEnum::Busy},
    {"meeting", OndraUnified::PresenceStateEnum::InMeeting},
};

}  // namespace

std::optional<int> presenceStateFromName(const std::string& nameOrNumber) {
  for (const auto& entry : kNames) {
    if (nameOrNumber == entry.name) return entry.state;
  }
  if (nameOrNumber.empty() || nameOrNumber.size() > 3 ||
      nameOrNumber.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::atoi(nameOrNumber.c_str());
}

std::string presenceStateName(int state) {
  for (const auto& entry : kNames) {
    if (entry.state == state) return entry.name;
  }
  return std::to_string(state);
}

std::string presenceStateNames() {
  std::string out;
  for (const auto& entry : kNames) out += (out.empty() ? "" : ", ") + std::string(entry.name);
  return out;
}

}  // namespace hostsim
