// The sim's presence states by name, numbered as the framework reports them and the module reads
// them: 0 available, 1 away, 2 busy, 3 offline, 4 idle, 5 out of office, 6 in a meeting. Names
// are matched ignoring case; "dnd" is busy (the state shown as do not disturb in the system mode).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ondrasim {

std::optional<int> presenceStateFromName(std::string_view name);
// The state's name ("available"); empty for a state outside 0 to 6.
std::string presenceStateName(int state);
// The framework's status text of a state ("Available"), "Unknown" outside 0 to 6.
std::string presenceStateText(int state);

}  // namespace ondrasim
