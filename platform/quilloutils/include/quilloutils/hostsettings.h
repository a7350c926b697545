// Access to the host's own settings. The host installs its reader at start-up, before it loads
// any plug-in; the library's settings (such as the secure-string key) are read through it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quilloutils {

// Answers the value of a named setting, or nullopt when the host has none by that name.
using HostSettingsReader = std::function<std::optional<std::string>(const std::string& name)>;

// Replaces the installed reader; an empty reader removes it.
void installHostSettingsReader(HostSettingsReader reader);

// The host's value of the setting; nullopt without a reader or when the host has no such value.
std::optional<std::string> readHostSetting(const std::string& name);

}  // namespace quilloutils
