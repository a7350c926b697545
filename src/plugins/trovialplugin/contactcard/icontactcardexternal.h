// What the hover card learns of the screen through: the hub window and its monitor.
#pragma once

#include "win32/types.h"

class IContactCardExternal {
 public:
  virtual ~IContactCardExternal() = default;
  virtual RECT getHubWindowRect() = 0;
  // The full bounds of the monitor holding the hub window; all zeros when there is none.
  virtual RECT getMonitorRect() = 0;
};
