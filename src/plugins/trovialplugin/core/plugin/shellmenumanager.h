// The plug-in's shell-menu mix-in: the module's commands in the host's menus and in the panels'
// popup menus. The host announces and updates its menus through IQuilloShellMenuEvents, changes
// the items of the module's popup menus through IQuilloShellMenu, and the panels' popup menus
// report to this manager as their IMenuCommandHandler. It has its own context getter.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/ishellmenumanager.h"
#include "core/plugin/shellmenucommand.h"
#include "core/safecallbacks.h"
#include "core/ztcontext.h"
#include "host/shellmenu.h"
#include "ondra/fwd.h"
#include "plexa/popupmenuhost.h"
#include "win32/comptr.h"

class ContactListPanel;
class ContactTreePanel;

// The module's menu commands, in the order their ids are allocated.
enum class MenuCommand : int {
  New,
  NewGroup,
  NewContact,
  NewContactOffPrem,
  NewCustomContact,
  AddAsCustomContact,
  NewDirectoryGroup,
  ViewMyProfile,
  EditMyProfile,
  CompactView,
  HideOfflineContacts,
  SortBy,
  SortByName,
  SortByStatus,
  Email,
  ViewProfile,
  EditProfile,
  Add,
  Remove,
  Rename,
  MoveTo,
  CopyTo,
  AlertOnAvailable,
  ImportFromXML,
  Count
};

class ShellMenuManager : public plexa::IMenuCommandHandler,
                         public IQuilloShellMenu,
                         public IQuilloShellMenuEvents,
                         public IShellMenuManager,
                         public ZTContextGetter,
                         public enable_safe_bind_from_this<ShellMenuManager> {
 public:
  ShellMenuManager() = default;
  ~ShellMenuManager() override;

  // Gives the module's menu commands their host ids and labels, and takes the host's shell-menu
  // events for the popup menus' reports.
  void registerCommands();
  // The "showOfflineContacts" listener: the list panel filters its rows again.
  void onShowOfflineContactsChanged();
  void SetContactListPanel(std::weak_ptr<ContactListPanel> panel) { m_contactListPanel = std::move(panel); }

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
  HRESULT reservedMenuOperation(LONG menuId, LONG, LONG) override;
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

  LONG hubMenuId() const { return m_hubMenuId; }
  const std::wstring& hubMenuName() const { return m_hubMenuName; }
  const ShellMenuCommand& command(MenuCommand which) const { return m_commands[static_cast<std::size_t>(which)]; }
  const std::vector<ShellMenuCommand>& moveToItems() const { return m_moveToItems; }
  const std::vector<ShellMenuCommand>& copyToItems() const { return m_copyToItems; }

  // The helpers of the menu states.
  void updateAlertOnAvailableItem(const std::shared_ptr<QuilloSelectionContextStruct>& selection,
                                  IQuilloShellMenu* hostMenu, LONG menuId, BSTR menuName);
  // 0: every counted contact has an alert; 1: some has none; 2: nothing to count.
  int getAlertOnAvailableState(const std::shared_ptr<QuilloSelectionContextStruct>& selection);
  static bool isAlertOnAvailableMenu(const std::wstring& menuName);
  // An enterprise entry counts only while its group has at most 100 contacts.
  bool isWithinEnterpriseGroupLimit(const std::string& groupId, BSTR contactType);
  bool isAlertOnAvailableEnabled();
  std::shared_ptr<MenuItemsStruct> buildTargetGroupItems(const std::shared_ptr<QuilloSelectionContextStruct>& selection,
                                                         std::vector<ShellMenuCommand>& list,
                                                         const std::wstring& commandName);
  std::vector<ShellMenuCommand> collectTargetGroups(const std::shared_ptr<QuilloSelectionContextStruct>& selection,
                                                    const std::wstring& commandName);

 private:
  ShellMenuCommand& mutableCommand(MenuCommand which) { return m_commands[static_cast<std::size_t>(which)]; }
  // The panel (the list, an overlay's list or its second list) whose popup menu has this id.
  std::shared_ptr<ContactTreePanel> findPanelForMenu(LONG menuId);
  std::shared_ptr<ContactTreePanel> findOverlayPanelForMenu(LONG menuId);
  win32::ComPtr<IQuilloShellMenu> hostShellMenu();
  // Menu states (shellmenustates.cpp).
  void addHubItems(IQuilloShellMenu* hostMenu, BSTR menuName, bool modeFlag,
                   const std::shared_ptr<OndraUnified::ContactService>& contacts);
  void addSelectionItems(IQuilloShellMenu* hostMenu, LONG menuId, BSTR menuName,
                         const std::shared_ptr<QuilloSelectionContextStruct>& selection, bool modeFlag,
                         const std::shared_ptr<OndraUnified::ContactService>& contacts);
  void addItem(IQuilloShellMenu* hostMenu, LONG menuId, BSTR menuName, MenuCommand which, bool checked = false);
  void removeItem(IQuilloShellMenu* hostMenu, LONG menuId, MenuCommand which);
  void addSubmenu(IQuilloShellMenu* hostMenu, LONG menuId, BSTR menuName, MenuCommand which,
                  std::shared_ptr<MenuItemsStruct> items);
  // Command execution (shellmenucommands.cpp): a table of commands, one function each.
  struct CommandCall;
  struct Commands;
  void executeCommand(const CommandCall& call);
  void refreshItem(IQuilloShellMenu* hostMenu, LONG menuId, MenuCommand which, BSTR label, bool checked);
  void openProfileForContact(const std::shared_ptr<OndraUnified::Contact>& contact, bool edit, bool create);
  void showAddContactWindow(std::shared_ptr<QuilloSelectionContextStruct> selection,
                            const std::shared_ptr<ContactListPanel>& panel);
  void executeAlertOnAvailable(const std::shared_ptr<QuilloSelectionContextStruct>& selection);
  void importFromFile();

  std::array<ShellMenuCommand, static_cast<std::size_t>(MenuCommand::Count)> m_commands;
  bool m_commandsRegistered = false;
  std::vector<ShellMenuCommand> m_moveToItems;
  std::vector<ShellMenuCommand> m_copyToItems;
  std::weak_ptr<ContactListPanel> m_contactListPanel;
  // Counted reference; null until registerCommands.
  win32::ComPtr<IQuilloShellMenuEvents> m_shellMenuEvents;
  LONG m_hubMenuId = 0;
  std::wstring m_hubMenuName;
};
