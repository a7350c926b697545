#include "menuitems.h"

#include <vector>

#include "verbhelpers.h"

namespace hostsim::verbs {

namespace {

using Items = std::vector<plexa::MenuHost::Item>;

// The submenu "Parent/..." names, or null for a name without a slash or an unknown parent.
const plexa::MenuHost::Item* submenuOf(const Items& items, const std::wstring& path) {
  std::size_t slash = path.find(L'/');
  if (slash == std::wstring::npos) return nullptr;
  const std::wstring parent = path.substr(0, slash);
  for (const auto& entry : items) {
    if (entry.isSubmenu && (entry.text == parent || entry.commandName == parent)) return &entry;
  }
  return nullptr;
}

}  // namespace

LONG findMenuItem(const plexa::MenuHost& menu, const std::wstring& item) {
  if (item.find(L'/') == std::wstring::npos) return menu.FindItemId(item);
  const Items items = menu.items();
  const plexa::MenuHost::Item* submenu = submenuOf(items, item);
  if (!submenu) return 0;
  const std::wstring child = item.substr(item.find(L'/') + 1);
  for (const auto& sub : submenu->items) {
    if (sub.enabled && (sub.text == child || sub.commandName == child)) return sub.id;
  }
  return 0;
}

std::string menuItemsThere(const plexa::MenuHost& menu, const std::wstring& item) {
  const Items items = menu.items();
  const plexa::MenuHost::Item* submenu = submenuOf(items, item);
  std::string names;
  for (const auto& entry : submenu ? submenu->items : items) {
    // A disabled item is there but cannot be chosen: say so, as the menu's rendering does.
    names += (names.empty() ? "" : ", ") + narrow(entry.text.empty() ? entry.commandName : entry.text) +
             (entry.enabled ? "" : " (disabled)");
  }
  return names.empty() ? "none" : names;
}

}  // namespace hostsim::verbs
