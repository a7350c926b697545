#include "hostsim/presencenames.h"

#include <cstdlib>

#include "ondra/sim/presencestates.h"

namespace hostsim {

namespace {

// The names a scenario offers, in the order help lists them; the states come from the sim's
// table, so the numbering is the framework's.
constexpr const char* kNames[] = {"available", "away", "busy", "offline", "dnd", "meeting"};

}  // namespace

std::optional<int> presenceStateFromName(const std::string& nameOrNumber) {
  if (auto state = ondrasim::presenceStateFromName(nameOrNumber)) return state;
  if (nameOrNumber.empty() || nameOrNumber.size() > 3 ||
      nameOrNumber.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::atoi(nameOrNumber.c_str());
}

std::string presenceStateName(int state) {
  std::string name = ondrasim::presenceStateName(state);
  return name.empty() ? std::to_string(state) : name;
}

std::string presenceStateNames() {
  std::string out;
  for (const char* name : kNames) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

}  // namespace hostsim
