// A contact's presence as the lists and the details pane show it: one of six categories (0 with
// the available picture, 1 away, 2 busy, 3 offline and hidden with the offline contacts, 4 and
// 5 without a picture of these) and the status line from the plug-in utilities.
#pragma once

#include <memory>
#include <string>

#include "ondra/fwd.h"

// 0 for no presence or a state outside 0 to 6.
int getPresenceCategory(const std::shared_ptr<OndraUnified::Presence>& presence);

// Empty for a contact without a presence.
std::wstring getContactPresenceText(const std::shared_ptr<OndraUnified::Contact>& contact);
