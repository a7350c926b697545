#include "core/plugin/shellmenumanager.h"

#include "contactlist/contactlistpanel.h"
#include "core/comboundary.h"
#include "plexa/log.h"

namespace {

std::wstring textOf(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

}  // namespace

ShellMenuManager::~ShellMenuManager() {
  if (m_shellMenuEvents) m_shellMenuEvents->Release();
}

void ShellMenuManager::registerCommands() {
  std::shared_ptr<ZTContext> context = getContext();
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  if (!runtime) return;
  // The command records and their labels come with the menu commands; the host's events are what
  // the popup menus need from the start.
  IQuilloShellMenuEvents* events = nullptr;
  if (SUCCEEDED(runtime->QueryInterface(IID_IQuilloShellMenuEvents, reinterpret_cast<void**>(&events))) && events) {
    if (m_shellMenuEvents) m_shellMenuEvents->Release();
    m_shellMenuEvents = events;
  }
}

void ShellMenuManager::onShowOfflineContactsChanged() {
  if (std::shared_ptr<IContactListPanel> panel = m_contactListPanel.lock()) panel->RefreshOfflineContacts();
}

void ShellMenuManager::OnMenuUpdate(LONG menuId, const std::wstring& menuName,
                                    std::shared_ptr<QuilloSelectionContextStruct> context) {
  if (!m_shellMenuEvents) return;
  BSTR name = SysAllocStringLen(menuName.data(), static_cast<UINT>(menuName.size()));
  m_shellMenuEvents->onShellMenuUpdate(menuId, name, std::move(context));
  SysFreeString(name);
}

void ShellMenuManager::OnMenuClosed(LONG menuId, LONG) {
  if (m_shellMenuEvents) m_shellMenuEvents->onShellMenuClosed(menuId);
}

void ShellMenuManager::OnLogMessage(const std::wstring& text) {
  std::shared_ptr<ZTContext> context = getContext();
  PLEXA_LOG_DETAIL(context ? context->getPluginRuntime() : nullptr, L"ShellMenuManager::OnLogMessage", text);
}

// The item edits reach the panel that owns the menu once the panels' menus carry items.
HRESULT ShellMenuManager::addUpdateMenuItem(LONG, BSTR, LONG, BSTR, BSTR, BOOL, BOOL, LONG, BSTR, LONG) { return S_OK; }
HRESULT ShellMenuManager::addUpdateMenuItems(LONG, BSTR, BSTR, BSTR, BOOL, BOOL, std::shared_ptr<MenuItemsStruct>, LONG,
                                             BSTR, LONG) {
  return S_OK;
}
HRESULT ShellMenuManager::refreshMenuItem(LONG, LONG, BSTR, BOOL, BOOL) { return S_OK; }
HRESULT ShellMenuManager::refreshMenuItemState(LONG, LONG, BOOL, BOOL) { return S_OK; }
HRESULT ShellMenuManager::removeMenuItem(LONG, LONG) { return S_OK; }

HRESULT ShellMenuManager::onShellMenuCreated(LONG menuId, BSTR menuName,
                                             std::shared_ptr<QuilloSelectionContextStruct>) {
  return guardedCall(runtimeOf(getContext()), L"ShellMenuManager::onShellMenuCreated", [&]() -> HRESULT {
    if (m_hubMenuId == 0) {
      m_hubMenuId = menuId;
      m_hubMenuName = textOf(menuName);
    }
    return S_OK;
  });
}

HRESULT ShellMenuManager::onShellMenuUpdate(LONG, BSTR, std::shared_ptr<QuilloSelectionContextStruct>) { return S_OK; }

HRESULT ShellMenuManager::onShellMenuClosed(LONG) { return S_OK; }

HRESULT ShellMenuManager::onShellMenuCommandExecuted(LONG, LONG, std::shared_ptr<QuilloSelectionContextStruct>,
                                                     LPCWSTR) {
  return S_OK;
}

void ShellMenuManager::registerMenu(LONG menuId, BSTR menuName) { m_registeredMenus[menuId] = textOf(menuName); }

void ShellMenuManager::unregisterMenu(LONG menuId) { m_registeredMenus.erase(menuId); }
