// The items of a submenu that a plug-in hands the host's shell menu (addUpdateMenuItems). Always
// held by a shared reference; the struct owns its items, and they go with its last reference.
// The items are the plug-in utilities' MenuItem, which the host's menus copy; the struct lives
// with them, and the host's interfaces only name it.
#pragma once

#include <memory>
#include <vector>

#include "plexa/popupmenuhost.h"

struct MenuItemsStruct {
  MenuItemsStruct() = default;
  MenuItemsStruct(const MenuItemsStruct&) = delete;
  MenuItemsStruct& operator=(const MenuItemsStruct&) = delete;
  ~MenuItemsStruct() {
    for (plexa::MenuItem* item : items) delete item;
  }

  // Appended at position 0.
  void AddItem(LONG id, const wchar_t* text, bool checked, bool enabled) {
    items.push_back(new plexa::MenuItem(id, text, 0, checked, enabled));
  }
  // Appended unchecked and enabled.
  void AddPositionedItem(LONG id, const wchar_t* text, LONG position) {
    items.push_back(new plexa::MenuItem(id, text, position, false, true));
  }

  std::vector<plexa::MenuItem*> items;
};
