// Presence states by the names a scenario uses (available, away, busy, offline, dnd, meeting) or
// by the framework's number, and back.
#pragma once

#include <optional>
#include <string>

namespace hostsim {

std::optional<int> presenceStateFromName(const std::string& nameOrNumber);
// The name of a state, or its number when it has none.
std::string presenceStateName(int state);
// "available, away, ..." for usage and help texts.
std::string presenceStateNames();

}  // namespace hostsim
