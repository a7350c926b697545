// Presence texts for plug-ins.
#pragma once

#include <memory>
#include <string>

#include "ondra/presence.h"

namespace plexa {

class PresenceUtils {
 public:
  // The status line shown under a contact's name: the user's own note when there is one, else
  // the framework's text of the state. With `inMeeting` the state's text is shown even when a
  // note is set (a meeting says more than the note). Empty for no presence.
  static std::wstring getPresenceText(const std::shared_ptr<OndraUnified::Presence>& presence, bool inMeeting);
};

}  // namespace plexa
