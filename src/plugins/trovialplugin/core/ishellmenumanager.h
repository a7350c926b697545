// The popup menus of the module's panels, by menu id, as the plug-in's shell-menu manager keeps
// them for the host's menu events.
#pragma once

#include "win32/oleauto.h"

class IShellMenuManager {
 public:
  virtual void registerMenu(LONG menuId, BSTR menuName) = 0;
  virtual void unregisterMenu(LONG menuId) = 0;

 protected:
  ~IShellMenuManager() = default;
};
