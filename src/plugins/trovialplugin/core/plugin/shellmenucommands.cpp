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

// What every command is given: the chosen item, its menu, the selection that came with it, the
// text the host passed on, the list panel and the host's shell menu (null when the host has none).
struct ShellMenuManager::CommandCall {
  LONG itemId;
  LONG menuId;
  // The three references point at locals of onShellMenuCommandExecuted, so a CommandCall is valid
  // only until that call returns. Anything posted for later must capture its own copies, as
  // launchDialog does with the dialog.
  const std::shared_ptr<QuilloSelectionContextStruct>& selection;
  const std::wstring& text;
  const std::shared_ptr<ContactListPanel>& panel;
  // Borrowed from the ComPtr that onShellMenuCommandExecuted holds; commands must not release it
  // or keep it.
  IQuilloShellMenu* hostMenu;
  std::shared_ptr<ZTContext> context;
};

// One function per command; the table below names which command runs which.
struct ShellMenuManager::Commands {
  using Action = void (*)(ShellMenuManager&, const CommandCall&);
  struct Entry {
    MenuCommand which;
    Action action;
  };

  // May return null; callers check before they use it.
  static IViewProfileWindowManager* profiles(ShellMenuManager& self) {
    return pluginManager<IViewProfileWindowManager>(static_cast<ZTContextGetter*>(&self));
  }

  // The steps every dialog launch shares: only when the plug-in has the dialog's manager, the
  // dialog from the factory, prepared, and the manager's run posted, so that the modal loop never
  // runs inside the menu's own call and nothing runs once the plug-in has ended.
  template <class Manager, class Dialog, class Prepare>
  static void launchDialog(ShellMenuManager& self, const CommandCall& call,
                           std::shared_ptr<Dialog> (*getOrCreate)(const std::shared_ptr<ZTContext>&),
                           void (Manager::*run)(std::shared_ptr<Dialog>), Prepare prepare) {
    // Asked before the dialog is made, so that a plug-in without this manager makes no dialog it
    // could never run.
    if (!pluginManager<Manager>(static_cast<ZTContextGetter*>(&self))) return;
    std::shared_ptr<Dialog> dialog = getOrCreate(call.context);
    if (dialog) prepare(*dialog);
    // The posted call owns the dialog through its shared_ptr and looks the manager up again,
    // because the pointer found above may no longer be valid when the message is handled. Nothing
    // of the CommandCall is captured.
    quilloutils::WindowsMessageQueueHelper::dispatchForExecution(
        self.safe_bind([dialog, run](ShellMenuManager* posted) {
          if (auto* manager = pluginManager<Manager>(static_cast<ZTContextGetter*>(posted))) (manager->*run)(dialog);
        }));
  }

  // Passes no selection, unlike add, which opens the same window with the selected contacts.
  static void newContact(ShellMenuManager& self, const CommandCall& call) {
    self.showAddContactWindow(nullptr, call.panel);
  }

  static void newGroup(ShellMenuManager& self, const CommandCall& call) {
    launchDialog(self, call, &ApiWrappers::getOrCreateCreateNewGroupWindow,
                 &ICreateNewGroupWindowManager::RunCreateNewGroupWindow, [](CreateNewGroupWindow&) {});
  }

  static void newDirectoryGroup(ShellMenuManager& self, const CommandCall& call) {
    // The listeners are registered in the prepare step, before the run is posted, so the dialog
    // has them when its modal loop starts.
    launchDialog(self, call, &ApiWrappers::getOrCreateAddDirectoryGroupWindow,
                 &IAddDirectoryGroupWindowManager::RunAddDirectoryGroupWindow,
                 [](AddDirectoryGroupWindow& dialog) { dialog.RegisterListeners(); });
  }

  // Renames one group per choice: with three groups selected, only the first is offered. Without a
  // group it ends before any dialog is made.
  static void rename(ShellMenuManager& self, const CommandCall& call) {
    std::vector<std::wstring> groups = call.selection ? call.selection->GetGroupIds() : std::vector<std::wstring>();
    if (groups.empty()) return;
    // Capturing the groups by reference works because launchDialog calls the prepare step before
    // it returns; only the posted run outlives this function.
    launchDialog(self, call, &ApiWrappers::getOrCreateRenameGroupWindow,
                 &IRenameGroupWindowManager::RunRenameGroupWindow,
                 [&](RenameGroupWindow& dialog) { dialog.SetGroupName(groups.front()); });
  }

  static void newCustomContact(ShellMenuManager& self, const CommandCall& call) {
    auto service = ApiWrappers::getContactService(call.context);
    // The two flags are edit and create: the profile of the newly made contact opens ready to be
    // filled in.
    if (auto contact = service ? service->createCustomContact() : nullptr)
      self.openProfileForContact(contact, true, true);
  }

  static void addAsCustomContact(ShellMenuManager& self, const CommandCall& call) {
    auto service = ApiWrappers::getContactService(call.context);
    // The emptiness check protects front() below. Only the first entry is turned into a custom
    // contact, however many are selected.
    if (!service || !call.selection || call.selection->entries.empty()) return;
    if (auto contact = service->createCustomContactFromContact(call.selection->entries.front()->contact))
      self.openProfileForContact(contact, true, true);
  }

  // Serves both the view and the edit command. The edit flag is worked out from the item id: true
  // if the id is EditMyProfile's, false for ViewMyProfile's.
  static void ownProfile(ShellMenuManager& self, const CommandCall& call) {
    auto service = ApiWrappers::getContactService(call.context);
    if (auto own = service ? service->getSelfContact() : nullptr)
      self.openProfileForContact(own, self.command(MenuCommand::EditMyProfile).matches(call.itemId), false);
  }

  static void compactView(ShellMenuManager& self, const CommandCall& call) {
    const std::shared_ptr<ZTContext>& context = call.context;
    if (!context->getPluginRuntime()) return;
    // Only a choice in the hub menu flips the setting and redraws the list. A choice that comes
    // from another menu changes nothing here and merely has its item refreshed below.
    if (call.menuId == self.m_hubMenuId) {
      PLEXA_LOG_DETAIL(context->getPluginRuntime(), kExecutedTag, L"Compact view menu command was pressed.");
      setShowContactPictures(context, !isShowContactPictures(context));
      // The setting is read back after the write, so the row layout and the check mark below
      // follow what is stored. If pictures were on, the list leaves the large rows and the item is
      // sent with checked 0.
      call.panel->SetLargeRowLayout(isShowContactPictures(context));
      call.panel->ReDrawContactList();
    }
    if (!call.hostMenu) return;
    win32::ScopedBstr fresh = bstrCopy(context->loadWString(157));
    HRESULT hr = call.hostMenu->refreshMenuItem(call.menuId, call.itemId, fresh.get(),
                                                isShowContactPictures(context) ? 1 : 0, 1);
    // A failed refresh is only logged; the setting and the list keep their new state.
    if (FAILED(hr))
      PLEXA_LOG_ERROR(context->getPluginRuntime(), kExecutedTag,
                      L"Failed to update Compact view menu item in Hub menu");
  }

  static void hideOfflineContacts(ShellMenuManager& self, const CommandCall& call) {
    // The toggle must come first: both the panel's new filtering and the check mark read the
    // setting it changes.
    toggleShowOfflineContacts(call.context);
    call.panel->RefreshOfflineContacts();
    self.refreshItem(call.hostMenu, call.menuId, MenuCommand::HideOfflineContacts,
                     self.command(MenuCommand::HideOfflineContacts).label.get(), isShowOfflineContacts(call.context));
  }

  // Serves both sort commands: the stored preference becomes true for the status item and false
  // for the name item, so choosing the current order again changes nothing but still sorts.
  static void sortBy(ShellMenuManager& self, const CommandCall& call) {
    setSortPreference(call.context, self.command(MenuCommand::SortByStatus).matches(call.itemId));
    auto service = ApiWrappers::getContactService(call.context);
    if (auto groups = service ? service->getContactGroups() : nullptr) {
      // Each group is sorted on its own, after the preference is stored; null groups are skipped.
      for (const auto& group : *groups) {
        if (group) call.panel->SortGroupContacts(group);
      }
    }
    // One value drives both check marks, which keeps the pair exclusive: by presence sends 0 for
    // the name item and 1 for the status item, by name the reverse. A new sort order would need
    // its item refreshed here too.
    bool byPresence = isSortByPresence(call.context);
    self.refreshItem(call.hostMenu, call.menuId, MenuCommand::SortByName,
                     self.command(MenuCommand::SortByName).label.get(), !byPresence);
    self.refreshItem(call.hostMenu, call.menuId, MenuCommand::SortByStatus,
                     self.command(MenuCommand::SortByStatus).label.get(), byPresence);
  }

  static void email(ShellMenuManager&, const CommandCall& call) {
    sendEmailToSelection(call.selection, call.context, call.panel);
  }

  static void viewProfile(ShellMenuManager& self, const CommandCall& call) {
    if (auto* manager = profiles(self)) manager->OpenProfileWindow(call.selection, false, false);
  }

  static void editProfile(ShellMenuManager& self, const CommandCall& call) {
    // Differs from viewProfile in the second argument, the edit flag; the third, create, is false
    // in both.
    if (auto* manager = profiles(self)) manager->OpenProfileWindow(call.selection, true, false);
    self.refreshItem(call.hostMenu, call.menuId, MenuCommand::EditProfile,
                     self.command(MenuCommand::EditProfile).label.get(), false);
  }

  static void add(ShellMenuManager& self, const CommandCall& call) {
    self.showAddContactWindow(call.selection, call.panel);
  }

  static void remove(ShellMenuManager&, const CommandCall& call) {
    // One group in the selection is enough to take the group path, even when contacts are selected
    // with it. A selection without groups, or none at all, takes the contact path.
    if (call.selection && call.selection->GetGroupCount() > 0) {
      PLEXA_LOG_DETAIL(call.context->getPluginRuntime(), kExecutedTag, L"ready to remove group.");
      call.panel->ShowRemoveGroupDialog(call.selection);
    } else {
      PLEXA_LOG_DETAIL(call.context->getPluginRuntime(), kExecutedTag, L"ready to remove contact.");
      call.panel->DeleteContact(call.selection);
    }
  }

  static void alertOnAvailable(ShellMenuManager& self, const CommandCall& call) {
    self.executeAlertOnAvailable(call.selection);
  }

  // No command matched: a target-group item of "Move to group" or "Copy to group". The items hold
  // the group's id as offered, without the menu's doubled "&".
  static void moveOrCopy(ShellMenuManager& self, const CommandCall& call) {
    // Both lists are searched by item id, and the label of the matching item is handed to the
    // panel as the target group's id. An item id found in neither list does nothing, which is also
    // how an import choice passes through here. Labels must therefore stay unescaped in these
    // records.
    for (const ShellMenuCommand& item : self.m_moveToItems) {
      if (item.matches(call.itemId)) call.panel->MoveContactsToGroup(call.selection, bstrText(item.label.get()));
    }
    for (const ShellMenuCommand& item : self.m_copyToItems) {
      if (item.matches(call.itemId)) call.panel->CopyContactsToGroup(call.selection, bstrText(item.label.get()));
    }
  }

  // The submenus (New, Sort by, Move to, Copy to) have no action of their own; the import is
  // compared after every other command.
  static constexpr Entry kTable[] = {
      {MenuCommand::NewContact, newContact},
      {MenuCommand::NewContactOffPrem, newContact},
      {MenuCommand::NewGroup, newGroup},
      {MenuCommand::NewCustomContact, newCustomContact},
      {MenuCommand::NewDirectoryGroup, newDirectoryGroup},
      {MenuCommand::ViewMyProfile, ownProfile},
      {MenuCommand::EditMyProfile, ownProfile},
      {MenuCommand::CompactView, compactView},
      {MenuCommand::HideOfflineContacts, hideOfflineContacts},
      {MenuCommand::SortByStatus, sortBy},
      {MenuCommand::SortByName, sortBy},
      {MenuCommand::Email, email},
      {MenuCommand::ViewProfile, viewProfile},
      {MenuCommand::EditProfile, editProfile},
      {MenuCommand::Add, add},
      {MenuCommand::Remove, remove},
      {MenuCommand::AddAsCustomContact, addAsCustomContact},
      {MenuCommand::Rename, rename},
      {MenuCommand::AlertOnAvailable, alertOnAvailable},
  };
};

HRESULT ShellMenuManager::onShellMenuCommandExecuted(LONG itemId, LONG menuId,
                                                     std::shared_ptr<QuilloSelectionContextStruct> selection,
                                                     LPCWSTR text) {
  return guardedUiCall(runtimeOf(getContext()), kExecutedTag, [&]() -> HRESULT {
    // The locked pointer keeps the panel alive for the whole command, even if its owner lets go of
    // it meanwhile.
    std::shared_ptr<ContactListPanel> panel = m_contactListPanel.lock();
    std::shared_ptr<ZTContext> context = getContext();
    // A choice that arrives without a panel or a context, or while logged out, counts as handled:
    // the host gets S_OK and nothing happens. The commands rely on this check and use the panel
    // and the context without testing them again.
    if (!panel || !context || !context->isLoggedIn()) return S_OK;
    // Held here until the command has run, because the CommandCall carries only the raw pointer.
    auto hostMenu = hostShellMenu();
    // The host may pass null, which std::wstring cannot be built from; commands then see an empty
    // text.
    std::wstring chosenText = text ? std::wstring(text) : std::wstring();
    executeCommand({itemId, menuId, selection, chosenText, panel, hostMenu.Get(), context});
    // Ids are unique: the import is compared after the others, whatever matched.
    if (command(MenuCommand::ImportFromXML).matches(itemId)) importFromFile();
    return S_OK;
  });
}

// Refreshes one item by its command's id and leaves it enabled, as the last argument says. Does
// nothing without a host menu, and the host's answer is not looked at.
void ShellMenuManager::refreshItem(IQuilloShellMenu* hostMenu, LONG menuId, MenuCommand which, BSTR label,
                                   bool checked) {
  if (hostMenu) hostMenu->refreshMenuItem(menuId, command(which).id, label, checked ? 1 : 0, 1);
}

// Runs at most one table entry: the first whose registered id equals the chosen one. A command
// still at id -1 never matches, so the table may hold commands that were not registered. Only when
// no entry matches is the choice tried as a target group.
void ShellMenuManager::executeCommand(const CommandCall& call) {
  for (const Commands::Entry& entry : Commands::kTable) {
    if (command(entry.which).matches(call.itemId)) {
      entry.action(*this, call);
      return;
    }
  }
  Commands::moveOrCopy(*this, call);
}

// A null selection opens the window without contacts to start from. The selection is set before
// the window is posted, so that the window has it when it is shown.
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
  // The profile window takes a selection rather than a contact, so one is built around this single
  // contact, with no group id.
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  addContactToSelectionContext(L"", false, contact, selection);
  // The count is checked because the helper may have added nothing, and there would then be no
  // profile to show.
  if (selection->GetEntryCount() > 0) profiles->OpenProfileWindow(selection, edit, create);
}

void ShellMenuManager::executeAlertOnAvailable(const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  if (!isAlertOnAvailableEnabled()) return;
  std::shared_ptr<ZTContext> context = getContext();
  auto presence = ApiWrappers::getPresenceService(context);
  if (!presence) return;
  // A single entry is a plain toggle, decided by the contact's own alert. Only adding asks whether
  // the presence allows alerts; an alert already set can be removed regardless. Neither the common
  // state nor the enterprise group limit takes part here.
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
  // Several entries are brought to one common state. With three countable contacts of which two
  // have alerts, the state is 1 and an alert is added for all three; choosing the command again
  // then finds state 0 and removes all three.
  int state = getAlertOnAvailableState(selection);
  if (state == 2) {
    PLEXA_LOG_WARNING(context->getPluginRuntime(), kExecutedTag,
                      L"Unable to handle AlertOnAvailableCommand - no taggable contacts");
    return;
  }
  for (const auto& entry : selection->entries) {
    // Entries without a contact are passed over, and so are enterprise entries whose group is
    // above the limit; they keep whatever alert they have. With a limit of 100, a group of 101 is
    // left alone.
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
  // The context is used without a check: onShellMenuCommandExecuted has found one, and a login,
  // before it calls this.
  std::wstring path = plexa::WindowUtils::CreateFileBrowseDialog(
      context->getHubWindow(), quilloutils::FileUtils::getDektopPath(), L"Contacts (*.xml;*.vcf;*.csv;)");
  // No file was chosen; the import ends here and the importer is not touched.
  if (path.empty()) {
    PLEXA_LOG_ERROR(context->getPluginRuntime(), kExecutedTag, L"Import failed! File path is empty.");
    return;
  }
  auto* importer = ImportContactsFromFile::ImportContactsFromFile::getInstance();
  // The importer is a shared instance, so it is given the current context before each import.
  importer->setContext(context);
  static_cast<ImportContactsFromFile::IImportContactsFromFile*>(importer)->importFile(
      path, ApiWrappers::getContactService(context));
}
