// A chosen item of the module's: the hub menu's commands (the "New" submenu, the own profile,
// the view switches, the sort order, the import) and those that act on the selection that came
// with the choice. Dialogs open from posted calls, never inside the menu's own call.
#include "contactlist/addcontactwindow.h"
#include "contactlist/adddirectorygroupwindow.h"
#include "contactlist/contactlistpanel.h"
#include "contactlist/createnewgroupwindow.h"
#include "contactlist/renamegroupwindow.h"
#include "core/bstrtext.h"
#include "core/comboundary.h"
#include "core/configreaders.h"
#include "core/iaddcontactwindowmanager.h"
#include "core/iviewprofilewindowmanager.h"
#include "core/mailhelpers.h"
#include "core/plugin/shellmenumanager.h"
#include "core/pluginmanagers.h"
#include "core/selectioncontextbuilders.h"
#include "core/serviceaccessors.h"
#include "core/windowmanagers.h"
#include "host/selectioncontext.h"
#include "import/importcontactsfromfile.h"
#include "ondra/ondra.h"
#include "plexa/bstrutils.h"
#include "plexa/log.h"
#include "plexa/windowutils.h"
#include "quilloutils/fileutils.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"

namespace {

constexpr wchar_t kExecutedTag[] = L"ShellMenuManager::onShellMenuCommandExecuted";

}  // namespace

HRESULT ShellMenuManager::onShellMenuCommandExecuted(LONG itemId, LONG menuId,
                                                     std::shared_ptr<QuilloSelectionContextStruct> selection, LPCWSTR) {
  return guardedUiCall(runtimeOf(getContext()), kExecutedTag, [&]() -> HRESULT {
    std::shared_ptr<ContactListPanel> panel = m_contactListPanel.lock();
    std::shared_ptr<ZTContext> context = getContext();
    if (!panel || !context || !context->isLoggedIn()) return S_OK;
    auto hostMenu = hostShellMenu();
    executeCommand(itemId, menuId, selection, panel, hostMenu.Get());
    // Ids are unique: the import is compared after the others, whatever matched.
    if (command(MenuCommand::ImportFromXML).matches(itemId)) importFromFile();
    return S_OK;
  });
}

void ShellMenuManager::refreshItem(IQuilloShellMenu* hostMenu, LONG menuId, MenuCommand which, BSTR label,
                                   bool checked) {
  if (hostMenu) hostMenu->refreshMenuItem(menuId, command(which).id, label, checked ? 1 : 0, 1);
}

void ShellMenuManager::executeCommand(LONG itemId, LONG menuId,
                                      const std::shared_ptr<QuilloSelectionContextStruct>& selection,
                                      const std::shared_ptr<ContactListPanel>& panel, IQuilloShellMenu* hostMenu) {
  std::shared_ptr<ZTContext> context = getContext();
  auto is = [&](MenuCommand which) { return command(which).matches(itemId); };
  auto* profiles = pluginManager<IViewProfileWindowManager>(static_cast<ZTContextGetter*>(this));
  auto contacts = [&] { return ApiWrappers::getContactService(context); };

  if (is(MenuCommand::NewContact) || is(MenuCommand::NewContactOffPrem)) {
    showAddContactWindow(nullptr, panel);
  } else if (is(MenuCommand::NewGroup)) {
    if (!pluginManager<ICreateNewGroupWindowManager>(static_cast<ZTContextGetter*>(this))) return;
    auto dialog = ApiWrappers::getOrCreateCreateNewGroupWindow(context);
    quilloutils::WindowsMessageQueueHelper::dispatchForExecution(safe_bind([dialog](ShellMenuManager* self) {
      if (auto* manager = pluginManager<ICreateNewGroupWindowManager>(static_cast<ZTContextGetter*>(self)))
        manager->RunCreateNewGroupWindow(dialog);
    }));
  } else if (is(MenuCommand::NewCustomContact)) {
    auto service = contacts();
    if (auto contact = service ? service->createCustomContact() : nullptr) openProfileForContact(contact, true, true);
  } else if (is(MenuCommand::NewDirectoryGroup)) {
    if (!pluginManager<IAddDirectoryGroupWindowManager>(static_cast<ZTContextGetter*>(this))) return;
    auto dialog = ApiWrappers::getOrCreateAddDirectoryGroupWindow(context);
    if (dialog) dialog->RegisterListeners();
    quilloutils::WindowsMessageQueueHelper::dispatchForExecution(safe_bind([dialog](ShellMenuManager* self) {
      if (auto* manager = pluginManager<IAddDirectoryGroupWindowManager>(static_cast<ZTContextGetter*>(self)))
        manager->RunAddDirectoryGroupWindow(dialog);
    }));
  } else if (is(MenuCommand::ViewMyProfile) || is(MenuCommand::EditMyProfile)) {
    auto service = contacts();
    if (auto self = service ? service->getSelfContact() : nullptr)
      openProfileForContact(self, is(MenuCommand::EditMyProfile), false);
  } else if (is(MenuCommand::CompactView)) {
    if (!context->getPluginRuntime()) return;
    if (menuId == m_hubMenuId) {
      PLEXA_LOG_DETAIL(context->getPluginRuntime(), kExecutedTag, L"Compact view menu command was pressed.");
      setShowContactPictures(context, !isShowContactPictures(context));
      panel->SetLargeRowLayout(isShowContactPictures(context));
      panel->ReDrawContactList();
    }
    if (hostMenu) {
      std::wstring label = context->loadWString(157);
      win32::ScopedBstr fresh = bstrCopy(label);
      HRESULT hr = hostMenu->refreshMenuItem(menuId, itemId, fresh.get(), isShowContactPictures(context) ? 1 : 0, 1);
      if (FAILED(hr))
        PLEXA_LOG_ERROR(context->getPluginRuntime(), kExecutedTag,
                        L"Failed to update Compact view menu item in Hub menu");
    }
  } else if (is(MenuCommand::HideOfflineContacts)) {
    toggleShowOfflineContacts(context);
    panel->RefreshOfflineContacts();
    refreshItem(hostMenu, menuId, MenuCommand::HideOfflineContacts,
                command(MenuCommand::HideOfflineContacts).label.get(), isShowOfflineContacts(context));
  } else if (is(MenuCommand::SortByStatus) || is(MenuCommand::SortByName)) {
    setSortPreference(context, is(MenuCommand::SortByStatus));
    auto service = contacts();
    auto groups = service ? service->getContactGroups() : nullptr;
    if (groups) {
      for (const auto& group : *groups) {
        if (group) panel->SortGroupContacts(group);
      }
    }
    bool byPresence = isSortByPresence(context);
    refreshItem(hostMenu, menuId, MenuCommand::SortByName, command(MenuCommand::SortByName).label.get(), !byPresence);
    refreshItem(hostMenu, menuId, MenuCommand::SortByStatus, command(MenuCommand::SortByStatus).label.get(),
                byPresence);
  } else if (is(MenuCommand::Email)) {
    sendEmailToSelection(selection, context, panel);
  } else if (is(MenuCommand::ViewProfile)) {
    if (profiles) profiles->OpenProfileWindow(selection, false, false);
  } else if (is(MenuCommand::EditProfile)) {
    if (profiles) profiles->OpenProfileWindow(selection, true, false);
    refreshItem(hostMenu, menuId, MenuCommand::EditProfile, command(MenuCommand::EditProfile).label.get(), false);
  } else if (is(MenuCommand::Add)) {
    showAddContactWindow(selection, panel);
  } else if (is(MenuCommand::Remove)) {
    if (selection && selection->GetGroupCount() > 0) {
      PLEXA_LOG_DETAIL(context->getPluginRuntime(), kExecutedTag, L"ready to remove group.");
      panel->ShowRemoveGroupDialog(selection);
    } else {
      PLEXA_LOG_DETAIL(context->getPluginRuntime(), kExecutedTag, L"ready to remove contact.");
      panel->DeleteContact(selection);
    }
  } else if (is(MenuCommand::AddAsCustomContact)) {
    auto service = contacts();
    if (!service || !selection || selection->entries.empty()) return;
    if (auto contact = service->createCustomContactFromContact(selection->entries.front()->contact))
      openProfileForContact(contact, true, true);
  } else if (is(MenuCommand::Rename)) {
    std::vector<std::wstring> groups = selection ? selection->GetGroupIds() : std::vector<std::wstring>();
    if (groups.empty() || !pluginManager<IRenameGroupWindowManager>(static_cast<ZTContextGetter*>(this))) return;
    auto dialog = ApiWrappers::getOrCreateRenameGroupWindow(context);
    if (dialog) dialog->SetGroupName(groups.front());
    quilloutils::WindowsMessageQueueHelper::dispatchForExecution(safe_bind([dialog](ShellMenuManager* self) {
      if (auto* manager = pluginManager<IRenameGroupWindowManager>(static_cast<ZTContextGetter*>(self)))
        manager->RunRenameGroupWindow(dialog);
    }));
  } else if (is(MenuCommand::AlertOnAvailable)) {
    executeAlertOnAvailable(selection);
  } else {
    // The group items hold the group's id as offered, without the menu's doubled "&".
    for (const ShellMenuCommand& item : m_moveToItems) {
      if (item.matches(itemId)) panel->MoveContactsToGroup(selection, bstrText(item.label.get()));
    }
    for (const ShellMenuCommand& item : m_copyToItems) {
      if (item.matches(itemId)) panel->CopyContactsToGroup(selection, bstrText(item.label.get()));
    }
  }
}

void ShellMenuManager::showAddContactWindow(std::shared_ptr<QuilloSelectionContextStruct> selection,
                                            const std::shared_ptr<ContactListPanel>& panel) {
  auto dialog = ApiWrappers::getOrCreateAddContactWindow(getContext());
  if (!dialog) return;
  dialog->SetSelectionContext(panel, std::move(selection));
  // The manager's post holds the plug-in weakly: nothing runs once the plug-in has ended.
  if (auto* manager = pluginManager<IAddContactWindowManager>(static_cast<ZTContextGetter*>(this)))
    manager->PostShowAddContactWindow(dialog);
}

void ShellMenuManager::openProfileForContact(const std::shared_ptr<OndraUnified::Contact>& contact, bool edit,
                                             bool create) {
  auto* profiles = pluginManager<IViewProfileWindowManager>(static_cast<ZTContextGetter*>(this));
  if (!profiles) return;
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  addContactToSelectionContext(L"", false, contact, selection);
  if (selection->GetEntryCount() > 0) profiles->OpenProfileWindow(selection, edit, create);
}

void ShellMenuManager::executeAlertOnAvailable(const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  if (!isAlertOnAvailableEnabled()) return;
  std::shared_ptr<ZTContext> context = getContext();
  auto presence = ApiWrappers::getPresenceService(context);
  if (!presence) return;
  if (selection && selection->entries.size() == 1) {
    const std::shared_ptr<OndraUnified::Contact>& contact = selection->entries.front()->contact;
    if (!contact) return;
    std::string id = contact->getId();
    if (presence->isAlertOnAvailableSet(id)) {
      presence->removeAlertOnAvailable(id);
    } else if (auto contactPresence = contact->getPresence();
               contactPresence && contactPresence->allowsAlertOnAvailable()) {
      presence->addAlertOnAvailable(id);
    }
    return;
  }
  int state = getAlertOnAvailableState(selection);
  if (state == 2) {
    PLEXA_LOG_WARNING(context->getPluginRuntime(), kExecutedTag,
                      L"Unable to handle AlertOnAvailableCommand - no taggable contacts");
    return;
  }
  for (const auto& entry : selection->entries) {
    if (!entry->contact ||
        !isWithinEnterpriseGroupLimit(plexa::BSTRUtils::toString(entry->groupId), entry->GetAttribute(L"ContactType")))
      continue;
    if (state == 0)
      presence->removeAlertOnAvailable(entry->contact->getId());
    else
      presence->addAlertOnAvailable(entry->contact->getId());
  }
}

void ShellMenuManager::importFromFile() {
  std::shared_ptr<ZTContext> context = getContext();
  std::wstring path = plexa::WindowUtils::CreateFileBrowseDialog(
      context->getHubWindow(), quilloutils::FileUtils::getDektopPath(), L"Contacts (*.xml;*.vcf;*.csv;)");
  if (path.empty()) {
    PLEXA_LOG_ERROR(context->getPluginRuntime(), kExecutedTag, L"Import failed! File path is empty.");
    return;
  }
  auto* importer = ImportContactsFromFile::ImportContactsFromFile::getInstance();
  importer->setContext(context);
  static_cast<ImportContactsFromFile::IImportContactsFromFile*>(importer)->importFile(
      path, ApiWrappers::getContactService(context));
}
