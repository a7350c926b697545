/*
 * Connects the plug-in's menu commands with the host and with the popup menus of its own panels.
 * registerCommands must run first: it allocates the command ids and takes the host's event
 * interface, without which reports from the popup menus go nowhere. Reports travel from a panel
 * through this manager to the host; item changes travel back from the host to whichever panel owns
 * the menu id. When a menu closes, the module's items are removed from it by the same ids.
 */
#include "core/plugin/shellmenumanager.h"

#include "contactlist/contactlistpanel.h"
#include "core/bstrtext.h"
#include "core/comboundary.h"
#include "core/configreaders.h"
#include "core/pluginmanagers.h"
#include "host/selectioncontext.h"
#include "plexa/log.h"
#include "plexa/menuitemsstruct.h"
#include "search/searchareamanager.h"
#include "search/searchboxpanel.h"
#include "win32/scopedbstr.h"

namespace {

// The command name as the host sees it, and the string resource its label is loaded from.
struct CommandDefinition {
  const wchar_t* name;
  UINT labelId;
};

// In MenuCommand order.
constexpr std::array<CommandDefinition, static_cast<std::size_t>(MenuCommand::Count)> kCommandTable{{
    {L"NewCommand", 190},
    {L"NewGroupCommand", 194},
    {L"NewContactCommand", 191},
    {L"NewContactOffPremCommand", 261},
    {L"NewCustomContactCommand", 268},
    {L"AddAsCustomContactCommand", 267},
    {L"NewDirectoryGroupCommand", 207},
    {L"ViewMyProfileCommand", 258},
    {L"EditMyProfileCommand", 205},
    {L"CompactView", 157},
    {L"HideOfflineContacts", 187},
    {L"SortByCommand", 183},
    {L"SortByNameCommand", 195},
    {L"SortByStatusCommand", 196},
    {L"EmailCommand", 230},
    {L"ViewProfileCommand", 188},
    {L"EditProfileCommand", 189},
    {L"AddCommand", 181},
    {L"RemoveCommand", 182},
    {L"RenameCommand", 223},
    {L"MoveToCommand", 206},
    {L"CopyToCommand", 237},
    {L"AlertOnAvailableCommand", 264},
    {L"ImportFromXMLCommand", 259},
}};

// What a closing menu loses, in this order; the target-group items follow.
constexpr MenuCommand kCloseOrder[] = {
    MenuCommand::Email,
    MenuCommand::ViewProfile,
    MenuCommand::EditProfile,
    MenuCommand::EditMyProfile,
    MenuCommand::Add,
    MenuCommand::Remove,
    MenuCommand::Rename,
    MenuCommand::AlertOnAvailable,
    MenuCommand::AddAsCustomContact,
    MenuCommand::NewContactOffPrem,
    MenuCommand::NewContact,
    MenuCommand::NewDirectoryGroup,
    MenuCommand::NewGroup,
    MenuCommand::New,
    MenuCommand::ImportFromXML,
    MenuCommand::CompactView,
    MenuCommand::HideOfflineContacts,
    MenuCommand::SortByName,
    MenuCommand::SortByStatus,
    MenuCommand::SortBy,
    MenuCommand::ViewMyProfile,
    MenuCommand::NewCustomContact,
};

}  // namespace

ShellMenuManager::~ShellMenuManager() = default;

void ShellMenuManager::registerCommands() {
  std::shared_ptr<ZTContext> context = getContext();
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  if (!runtime) return;
  // Ids are allocated once, however often this is called. The flag is set only after a runtime was
  // found, so a call that came too early can be repeated.
  if (!m_commandsRegistered) {
    m_commandsRegistered = true;
    bool phoneMode = isPhoneMode(context);
    // The index is both the table row and the MenuCommand value: row 9 gives CompactView its name
    // and label 157. A command added to the enum needs its row at the same place, or every later
    // command gets its neighbour's name and label.
    for (std::size_t i = 0; i < kCommandTable.size(); ++i) {
      // Outside phone mode only: in phone mode the import keeps id -1 and is never offered.
      if (static_cast<MenuCommand>(i) == MenuCommand::ImportFromXML && phoneMode) continue;
      std::wstring label = context->loadWString(kCommandTable[i].labelId);
      // Allocated after the phone-mode test, so a skipped import uses up no host id.
      LONG id = static_cast<LONG>(runtime->allocateId());
      m_commands[i].assign(id, kCommandTable[i].name, label);
    }
  }
  // Taken on every call, not just the first. If the runtime does not offer the interface, a
  // reference from an earlier call is kept.
  if (auto events = win32::comCast<IQuilloShellMenuEvents>(runtime)) {
    m_shellMenuEvents = std::move(events);
  }
}

// Does nothing once the panel is gone, since the manager holds it only weakly.
void ShellMenuManager::onShowOfflineContactsChanged() {
  if (std::shared_ptr<ContactListPanel> panel = m_contactListPanel.lock()) panel->RefreshOfflineContacts();
}

win32::ComPtr<IQuilloShellMenu> ShellMenuManager::hostShellMenu() {
  // Asked of the runtime each time and not stored, so callers must be ready for null.
  return win32::comCast<IQuilloShellMenu>(runtimeOf(getContext()));
}

// ---- IMenuCommandHandler --------------------------------------------------------------------

void ShellMenuManager::OnMenuUpdate(LONG menuId, const std::wstring& menuName,
                                    std::shared_ptr<QuilloSelectionContextStruct> context) {
  if (!m_shellMenuEvents) return;
  // Owns the BSTR for the length of the host call and frees it on return.
  win32::ScopedBstr name = bstrCopy(menuName);
  m_shellMenuEvents->onShellMenuUpdate(menuId, name.get(), std::move(context));
}

void ShellMenuManager::OnMenuClosed(LONG menuId, LONG) {
  if (m_shellMenuEvents) m_shellMenuEvents->onShellMenuClosed(menuId);
}

void ShellMenuManager::OnLogMessage(const std::wstring& text) {
  std::shared_ptr<ZTContext> context = getContext();
  // A message may come while there is no context; the log call then gets a null runtime.
  PLEXA_LOG_DETAIL(context ? context->getPluginRuntime() : nullptr, L"ShellMenuManager::OnLogMessage", text);
}

// ---- IQuilloShellMenu: the host edits a popup menu of one of the module's panels ----------------

std::shared_ptr<ContactTreePanel> ShellMenuManager::findOverlayPanelForMenu(LONG menuId) {
  auto* searchAreas = pluginManager<ISearchAreaManager>(static_cast<ZTContextGetter*>(this));
  if (!searchAreas) return nullptr;
  // Asks each search box's two overlays in turn, the search overlay before the bots overlay, and
  // takes the first whose popup menu has the id.
  for (const std::shared_ptr<SearchBoxPanel>& box : searchAreas->GetSearchBoxes()) {
    if (!box) continue;
    for (std::shared_ptr<ContactTreePanel> panel : {box->GetSearchOverlayPanel(), box->GetBotsOverlayPanel()}) {
      if (panel && panel->GetPopupMenuId() == menuId) return panel;
    }
  }
  return nullptr;
}

std::shared_ptr<ContactTreePanel> ShellMenuManager::findPanelForMenu(LONG menuId) {
  std::shared_ptr<ContactListPanel> list = m_contactListPanel.lock();
  // Without the list panel even an overlay's menu is left alone.
  if (!list) return nullptr;
  // The contact list is asked before the overlays. A null result means the menu belongs to none of
  // the panels; the item operations below then change nothing and still answer S_OK.
  if (list->GetPopupMenuId() == menuId) return list;
  return findOverlayPanelForMenu(menuId);
}

HRESULT ShellMenuManager::addUpdateMenuItem(LONG menuId, BSTR, LONG itemId, BSTR commandName, BSTR label, BOOL checked,
                                            BOOL enabled, LONG, BSTR menuGroupName, LONG value) {
  // The runtime is fetched outside the guarded body, which lets the guard report under this tag
  // when the body fails. The menu name and the reserved value are not passed on.
  return guardedUiCall(runtimeOf(getContext()), L"ShellMenuManager::addUpdateMenuItem", [&]() -> HRESULT {
    if (auto panel = findPanelForMenu(menuId))
      panel->AddUpdateMenuItem(menuId, itemId, commandName, label, checked, enabled, menuGroupName, value);
    return S_OK;
  });
}

HRESULT ShellMenuManager::addUpdateMenuItems(LONG menuId, BSTR, BSTR commandName, BSTR label, BOOL checked,
                                             BOOL enabled, std::shared_ptr<MenuItemsStruct> items, LONG,
                                             BSTR menuGroupName, LONG value) {
  return guardedUiCall(runtimeOf(getContext()), L"ShellMenuManager::addUpdateMenuItems", [&]() -> HRESULT {
    // The items are moved into the panel's call; when no panel has this menu, they are simply
    // dropped.
    if (auto panel = findPanelForMenu(menuId))
      panel->AddUpdateMenuItems(menuId, commandName, label, checked, enabled, std::move(items), menuGroupName, value);
    return S_OK;
  });
}

HRESULT ShellMenuManager::refreshMenuItem(LONG menuId, LONG itemId, BSTR label, BOOL checked, BOOL enabled) {
  return guardedUiCall(runtimeOf(getContext()), L"ShellMenuManager::refreshMenuItem", [&]() -> HRESULT {
    if (auto panel = findPanelForMenu(menuId)) panel->RefreshMenuItem(menuId, itemId, label, checked, enabled);
    return S_OK;
  });
}

HRESULT ShellMenuManager::reservedMenuOperation(LONG menuId, LONG, LONG) {
  return guardedUiCall(runtimeOf(getContext()), L"ShellMenuManager::reservedMenuOperation", [&]() -> HRESULT {
    findPanelForMenu(menuId);
    return S_OK;
  });
}

HRESULT ShellMenuManager::refreshMenuItemState(LONG menuId, LONG itemId, BOOL checked, BOOL enabled) {
  return guardedUiCall(runtimeOf(getContext()), L"ShellMenuManager::refreshMenuItemState", [&]() -> HRESULT {
    if (auto panel = findPanelForMenu(menuId)) panel->RefreshMenuItemState(menuId, itemId, checked, enabled);
    return S_OK;
  });
}

HRESULT ShellMenuManager::removeMenuItem(LONG menuId, LONG itemId) {
  return guardedUiCall(runtimeOf(getContext()), L"ShellMenuManager::removeMenuItem", [&]() -> HRESULT {
    if (auto panel = findPanelForMenu(menuId)) panel->RemoveMenuItem(menuId, itemId);
    return S_OK;
  });
}

// ---- IQuilloShellMenuEvents ------------------------------------------------------------------

HRESULT ShellMenuManager::onShellMenuCreated(LONG menuId, BSTR menuName,
                                             std::shared_ptr<QuilloSelectionContextStruct>) {
  return guardedUiCall(runtimeOf(getContext()), L"ShellMenuManager::onShellMenuCreated", [&]() -> HRESULT {
    // The first menu announced becomes the hub menu for good; 0 stands for none yet. If menus 5
    // and 9 are announced in that order, the hub stays 5 and 9 is ignored. Commands such as
    // compactView compare against this id.
    if (m_hubMenuId == 0) {
      m_hubMenuId = menuId;
      // Copied, because the BSTR belongs to the caller and may be freed after the call.
      m_hubMenuName = bstrText(menuName);
    }
    return S_OK;
  });
}

HRESULT ShellMenuManager::onShellMenuClosed(LONG menuId) {
  return guardedUiCall(runtimeOf(getContext()), L"ShellMenuManager::onShellMenuClosed", [&]() -> HRESULT {
    auto hostMenu = hostShellMenu();
    if (!hostMenu) return S_OK;
    // Every id goes, whether the menu held it or not.
    for (MenuCommand which : kCloseOrder) hostMenu->removeMenuItem(menuId, command(which).id);
    // MoveTo and CopyTo are missing from kCloseOrder because their target-group items must go
    // before the submenu entry itself. Both lists stay filled, so moveOrCopy can still match a
    // choice that arrives after its menu has closed. A command added to the enum must be added to
    // kCloseOrder, or its item stays in the menu.
    for (const ShellMenuCommand& item : m_moveToItems) hostMenu->removeMenuItem(menuId, item.id);
    hostMenu->removeMenuItem(menuId, command(MenuCommand::MoveTo).id);
    for (const ShellMenuCommand& item : m_copyToItems) hostMenu->removeMenuItem(menuId, item.id);
    hostMenu->removeMenuItem(menuId, command(MenuCommand::CopyTo).id);
    return S_OK;
  });
}

// ---- IShellMenuManager -----------------------------------------------------------------------

void ShellMenuManager::registerMenu(LONG menuId, BSTR menuName) {
  if (!m_shellMenuEvents) return;
  // A panel's popup menu is announced with an empty selection; the current one follows with
  // OnMenuUpdate.
  m_shellMenuEvents->onShellMenuCreated(menuId, menuName, std::make_shared<QuilloSelectionContextStruct>(false));
}

void ShellMenuManager::unregisterMenu(LONG menuId) {
  // Without the host's events the menu was never announced, so there is nothing to withdraw.
  if (m_shellMenuEvents) m_shellMenuEvents->onShellMenuDestroyed(menuId);
}
