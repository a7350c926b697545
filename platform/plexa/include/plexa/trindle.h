// The host's window-management facility: plug-ins register each top-level window they open under
// a unique name and unregister it as it closes. The host here only records what it was told:
// the names registered now (with their windows) and every call in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "win32/types.h"

namespace plexa {

class ITrindle {
 public:
  virtual ~ITrindle() = default;
  virtual void registerWindow(const std::wstring& name, HWND window) = 0;
  virtual void unregisterWindow(const std::wstring& name) = 0;
};

class Trindle {
 public:
  // The facility; always there.
  static ITrindle* GetInterface();

  // Test and host reading: the windows registered now, oldest first, and the calls made
  // ("registerWindow NAME", "unregisterWindow NAME").
  static std::vector<std::pair<std::wstring, HWND>> registeredWindows();
  static std::vector<std::wstring> calls();
  static void reset();
};

// The base of a window that the facility manages: the name it was registered under (set by whoever
// registered it), used again to unregister it.
template <class T>
class TrindleManageWindow {
 public:
  std::wstring m_windowName;
};

}  // namespace plexa
