// System-level helpers of the host's utility library. There is no sound device here: a system
// sound that is played is recorded by its event name, in order, for the host and tests to read.
#pragma once

#include <string>
#include <vector>

namespace quilloutils {

class SystemUtils {
 public:
  // Plays the system sound of the event name ("SystemHand", "DeviceConnect", ...).
  static void playSystemSound(const std::wstring& eventName);
  // The sounds played since the last take, oldest first; taking empties the record.
  static std::vector<std::wstring> takePlayedSounds();
};

}  // namespace quilloutils
