// ContactTreePanel: showing the popup menu and the host's edits of its items.
#include <array>
#include <string_view>

#include "contactlist/contacttreepanel.h"
#include "host/selectioncontext.h"

namespace {

// The menu groups by name; their index is the menu host's group.
int menuGroupOf(const std::wstring& name) {
  // The position in this array is the number given to the menu host, so reordering it moves items
  // between groups: L"EditGroup" gives 2. An unknown name gives 0, the same as L"DefaultGroup".
  static constexpr std::array<std::wstring_view, 4> kGroups = {L"DefaultGroup", L"ActionGroup", L"EditGroup",
                                                               L"RemoveGroup"};
  for (std::size_t i = 0; i < kGroups.size(); ++i) {
    if (kGroups[i] == name) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

// The flags argument is ignored and 0 is passed on. The result is also 0 when there is no menu
// host.
LONG ContactTreePanel::ShowPopupMenu(HWND window, UINT, int x, int y,
                                     const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  auto menu = GetPopupMenuHost();
  return menu ? menu->ShowPopupMenu(window, 0, x, y, context) : 0;
}

// The edits below find their menu through this check. An id that doesn't match the current menu
// host yields null, and the edit is silently dropped rather than applied to another menu.
std::shared_ptr<plexa::PopupMenuHost> ContactTreePanel::GetMenuHostForId(LONG menuId) const {
  auto menu = GetPopupMenuHost();
  return menu && menu->GetMenuId() == menuId ? menu : nullptr;
}

void ContactTreePanel::AddUpdateMenuItem(LONG menuId, LONG itemId, LPCWSTR commandName, LPCWSTR label, bool checked,
                                         bool enabled, const std::wstring& groupName, LONG value) {
  if (auto menu = GetMenuHostForId(menuId)) {
    // The menu host takes label before command name and enabled before checked, the reverse of
    // this method's parameters. Each pair shares a type, so a swap would still compile.
    menu->AddUpdateMenuItem(itemId, label, commandName, value, menuGroupOf(groupName), enabled, checked);
  }
}

void ContactTreePanel::AddUpdateMenuItems(LONG menuId, LPCWSTR commandName, LPCWSTR label, bool checked, bool enabled,
                                          const std::vector<plexa::MenuItem*>& items, const std::wstring& groupName,
                                          LONG value) {
  if (auto menu = GetMenuHostForId(menuId)) {
    // Same reversed order of label and command name, and of enabled and checked, as in the
    // single-item call.
    menu->AddUpdateMenuItems(label, commandName, items, value, menuGroupOf(groupName), enabled, checked);
  }
}

void ContactTreePanel::RefreshMenuItem(LONG menuId, LONG itemId, LPCWSTR label, bool checked, bool enabled) {
  if (auto menu = GetMenuHostForId(menuId)) menu->RefreshItem(itemId, label, enabled, checked);
}

void ContactTreePanel::RefreshMenuItemState(LONG menuId, LONG itemId, bool checked, bool enabled) {
  // Only the state is known here, so the label is passed as null.
  if (auto menu = GetMenuHostForId(menuId)) menu->RefreshItem(itemId, nullptr, enabled, checked);
}

void ContactTreePanel::RemoveMenuItem(LONG menuId, LONG itemId) {
  if (auto menu = GetMenuHostForId(menuId)) menu->RemoveMenuItem(itemId);
}
