// What `quillo-host import` prints: the prompts the plug-in showed and the roster the contact
// service holds afterwards, as plain text (UTF-8).
#pragma once

#include <string>
#include <vector>

#include "hostsim/promptservice.h"
#include "ondra/contactservice.h"

namespace hostsim {

// "prompt [kind N]: TITLE\n  TEXT\n  DETAIL\n" for each prompt (a blank detail is left out).
std::string describePrompts(const std::vector<ShownPrompt>& prompts);

// One line per roster group ("group NAME (N)"), then one per member ("  ADDRESS  DISPLAY NAME"),
// in the service's order; the group of contacts without a group is listed as "(no group)".
std::string describeRoster(OndraUnified::ContactService& contacts);

}  // namespace hostsim
