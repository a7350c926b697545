// The plug-in object is one object made of manager mix-ins (toolbar, shell menu, search area,
// add contact, view profile). Its parts are handed the plug-in as one of its bases and reach the
// sibling managers here, through the one cross-cast, rather than each casting on its own.
#pragma once

#include <type_traits>

#include "core/ztcontext.h"

// The manager `Manager` of the plug-in that `part` belongs to; null for a null part, or for an
// object that has no such manager.
template <class Manager, class Part>
requires std::is_polymorphic_v<Manager> && std::is_base_of_v<ZTContextGetter, Part>
[[nodiscard]] Manager* pluginManager(Part* part) { return dynamic_cast<Manager*>(static_cast<ZTContextGetter*>(part)); }
