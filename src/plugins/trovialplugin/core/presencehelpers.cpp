/*
 * Turns a presence into the category number and the status text shown for a contact.
 */
#include "core/presencehelpers.h"

#include "core/systemmodeflag.h"
#include "ondra/contact.h"
#include "ondra/presence.h"
#include "plexa/presenceutils.h"

int getPresenceCategory(const std::shared_ptr<OndraUnified::Presence>& presence) {
  if (!presence) return 0;
  const int state = presence->getState();
  const bool stateFlag = presence->getStateFlag();
  switch (state) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      // State 2 gives 1 only when both flags are set, otherwise 2.
      return g_systemModeFlag && stateFlag ? 1 : 2;
    case 3:
      return 3;
    case 4:
      // With the system mode flag, state 4 shares category 5 with state 6; without it, category 1
      // with state 1.
      return g_systemModeFlag ? 5 : 1;
    case 5:
      return 4;
    case 6:
      return 5;
    default:
      return 0;
  }
}

std::wstring getContactPresenceText(const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!contact) return {};
  auto presence = contact->getPresence();
  if (!presence) return {};
  // The second argument is true for state 6 alone.
  return plexa::PresenceUtils::getPresenceText(presence, presence->getState() == 6);
}
