/*
 * Holds the process's single settings reader and passes lookups to it. Installing replaces the
 * previous reader; with none installed, a lookup answers no value.
 */
#include "quilloutils/hostsettings.h"

#include <mutex>
#include <utility>

namespace quilloutils {
namespace {

struct InstalledReader {
  std::mutex lock;
  HostSettingsReader reader;
};

InstalledReader& installed() {
  static InstalledReader value;
  return value;
}

}  // namespace

void installHostSettingsReader(HostSettingsReader reader) {
  auto& state = installed();
  std::lock_guard guard(state.lock);
  state.reader = std::move(reader);
}

std::optional<std::string> readHostSetting(const std::string& name) {
  HostSettingsReader reader;
  {
    auto& state = installed();
    std::lock_guard guard(state.lock);
    // The copy keeps the callable alive for this lookup even if another thread installs a new
    // reader meanwhile.
    reader = state.reader;
  }
  // Called outside the lock: a reader may itself consult other settings.
  return reader ? reader(name) : std::nullopt;
}

}  // namespace quilloutils
