// Menu items as a scenario names them: by command name or text, or as a label path
// "Submenu/Item"; shared by the verbs that choose from a host menu and from a row's popup menu.
#pragma once

#include <string>

#include "plexa/popupmenuhost.h"

namespace hostsim::verbs {

// The id of the enabled item that `item` names in `menu`, else 0.
LONG findMenuItem(const plexa::MenuHost& menu, const std::wstring& item);
// The texts of the items where `item` was looked for (the submenu its path names, else the
// menu's top level), separated by ", ", a disabled one marked " (disabled)"; "none" for an empty
// level.
std::string menuItemsThere(const plexa::MenuHost& menu, const std::wstring& item);

}  // namespace hostsim::verbs
