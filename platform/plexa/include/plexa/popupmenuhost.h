// Popup menus that plug-ins show in their own windows. A panel makes one PopupMenuHost with a
// menu id from the host and a menu name; the host fills it through the plug-in (item edits reach
// the MenuHost part), the command handler hears when it opens and closes, and the host's
// owner-draw events reach it through IOwnerDrawMenu. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win32/types.h"

struct QuilloSelectionContextStruct;

namespace plexa {

// What a popup menu reports to the plug-in that made it.
class IMenuCommandHandler {
 public:
  virtual void OnMenuCreated(LONG menuId, LONG value) = 0;
  virtual void OnMenuUpdate(LONG menuId, const std::wstring& menuName,
                            std::shared_ptr<QuilloSelectionContextStruct> context) = 0;
  virtual void OnMenuClosed(LONG menuId, LONG value) = 0;
  virtual void OnLogMessage(const std::wstring& text) = 0;
  virtual ~IMenuCommandHandler() = default;
};

// Owner-drawn items: the WM_MEASUREITEM / WM_DRAWITEM values the host passes on.
class IOwnerDrawMenu {
 public:
  virtual ~IOwnerDrawMenu() = default;
  virtual void Measure(WPARAM wParam, LPARAM lParam) = 0;
  virtual void DrawItem(WPARAM wParam, LPARAM lParam) = 0;
};

class MenuItem;

// The item part of a popup menu.
class MenuHost : public IOwnerDrawMenu {
 public:
  MenuHost(LONG menuId, std::wstring menuName) : m_menuId(menuId), m_menuName(std::move(menuName)) {}
  LONG GetMenuId() const { return m_menuId; }
  const std::wstring& GetMenuName() const { return m_menuName; }

  void Measure(WPARAM wParam, LPARAM lParam) override;
  void DrawItem(WPARAM wParam, LPARAM lParam) override;
  // Owner-draw values received so far, in order ("measure" or "draw", value pair).
  struct OwnerDrawCall {
    bool measure;
    WPARAM wParam;
    LPARAM lParam;
  };
  const std::vector<OwnerDrawCall>& ownerDrawCalls() const { return m_ownerDrawCalls; }

 private:
  LONG m_menuId;
  std::wstring m_menuName;
  std::vector<OwnerDrawCall> m_ownerDrawCalls;
};

class PopupMenuHost : public MenuHost {
 public:
  // The handler is borrowed: its owner outlives the menu (the plug-in destroys its panels' menus
  // before it ends).
  PopupMenuHost(IMenuCommandHandler* handler, LONG menuId, std::wstring menuName)
      : MenuHost(menuId, std::move(menuName)), m_handler(handler) {}
  IMenuCommandHandler* GetCommandHandler() const { return m_handler; }
  // Ends the menu: afterwards it tells its handler nothing.
  void Destroy() {
    m_handler = nullptr;
    m_destroyed = true;
  }
  bool IsDestroyed() const { return m_destroyed; }

 private:
  IMenuCommandHandler* m_handler;
  bool m_destroyed = false;
};

}  // namespace plexa
