/*
 * Gives the status text of a presence as a wide string, empty for a null presence; the status call
 * receives the negated meeting flag.
 */
#include "plexa/presenceutils.h"

#include "quilloutils/stringutils.h"

namespace plexa {

std::wstring PresenceUtils::getPresenceText(const std::shared_ptr<OndraUnified::Presence>& presence, bool inMeeting) {
  if (!presence) return {};
  return quilloutils::toWideString(presence->getStatusText(!inMeeting));
}

}  // namespace plexa
