// The plug-in's shell-menu mix-in: the module's commands in the host's menus and in the panels'
// popup menus. The host announces and updates its menus through IQuilloShellMenuEvents, changes
// the items of the module's popup menus through IQuilloShellMenu, and the panels' popup menus
// report to this manager as their IMenuCommandHandler. It has its own context getter.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/ishellmenumanager.h"
#include "core/ztcontext.h"
#include "host/shellmenu.h"
#include "plexa/popupmenuhost.h"

class IContactListPanel;

class ShellMenuManager : public plexa::IMenuCommandHandler,
                         public IQuilloShellMenu,
                         public IQuilloShellMenuEvents,
                         public IShellMenuManager,
                         public ZTContextGetter {
 public:
  ShellMenuManager() = default;
  ~ShellMenuManager() override;

  // Gives the module's menu commands their host ids and labels, and takes the host's shell-menu
  // events for the popup menus' reports.
  void registerCommands();
  // The "showOfflineContacts" listener: the list panel filters its rows again.
  void onShowOfflineContactsChanged();
  void SetContactListPanel(std::weak_ptr<IContactListPanel> panel) { m_contactListPanel = std::move(panel); }

  // IMenuCommandHandler
  void OnMenuCreated(LONG, LONG) override {}
  void OnMenuUpdate(LONG menuId, const std::wstring& menuName,
                    std::shared_ptr<QuilloSelectionContextStruct> context) override;
  void OnMenuClosed(LONG menuId, LONG value) override;
  void OnLogMessage(const std::wstring& text) override;

  // IQuilloShellMenu
  HRESULT addUpdateMenuItem(LONG menuId, BSTR menuName, LONG itemId, BSTR commandName, BSTR label, BOOL checked,
                            BOOL enabled, LONG reserved, BSTR menuGroupName, LONG value) override;
  HRESULT addUpdateMenuItems(LONG menuId, BSTR menuName, BSTR commandName, BSTR label, BOOL checked, BOOL enabled,
                             std::shared_ptr<MenuItemsStruct> items, LONG reserved, BSTR menuGroupName,
                             LONG value) override;
  HRESULT refreshMenuItem(LONG menuId, LONG itemId, BSTR label, BOOL checked, BOOL enabled) override;
  HRESULT reservedMenuOperation(LONG, LONG, LONG) override { return S_OK; }
  HRESULT refreshMenuItemState(LONG menuId, LONG itemId, BOOL checked, BOOL enabled) override;
  HRESULT removeMenuItem(LONG menuId, LONG itemId) override;

  // IQuilloShellMenuEvents
  HRESULT onShellMenuCreated(LONG menuId, BSTR menuName, std::shared_ptr<QuilloSelectionContextStruct>) override;
  HRESULT onShellMenuUpdate(LONG menuId, BSTR menuName, std::shared_ptr<QuilloSelectionContextStruct>) override;
  HRESULT onShellMenuClosed(LONG menuId) override;
  HRESULT onShellMenuDestroyed(LONG) override { return S_OK; }
  HRESULT onShellMenuCommandExecuted(LONG itemId, LONG menuId, std::shared_ptr<QuilloSelectionContextStruct> context,
                                     LPCWSTR text) override;

  // IShellMenuManager
  void registerMenu(LONG menuId, BSTR menuName) override;
  void unregisterMenu(LONG menuId) override;
  // The registered popup menus: menu id -> name.
  const std::map<LONG, std::wstring>& registeredMenus() const { return m_registeredMenus; }
  LONG hubMenuId() const { return m_hubMenuId; }
  const std::wstring& hubMenuName() const { return m_hubMenuName; }

 private:
  std::weak_ptr<IContactListPanel> m_contactListPanel;
  // Counted reference; null until registerCommands.
  IQuilloShellMenuEvents* m_shellMenuEvents = nullptr;
  std::map<LONG, std::wstring> m_registeredMenus;
  LONG m_hubMenuId = 0;
  std::wstring m_hubMenuName;
};
