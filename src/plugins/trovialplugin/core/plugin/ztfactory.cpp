/*
 * Hands out the module's four dialogs, so that repeated requests share one living object of each
 * kind, and makes the hub interface. The dialog slots hold weak references, so a dialog lives only
 * as long as others hold it, and closeAll reaches just those still alive.
 */
#include "core/ztfactory.h"

#include "contactlist/addcontactwindow.h"
#include "contactlist/adddirectorygroupwindow.h"
#include "contactlist/createnewgroupwindow.h"
#include "contactlist/renamegroupwindow.h"
#include "win32/window.h"

namespace {

// A living dialog is returned as it is and the given context is dropped; only a newly made dialog
// receives it.
template <class Dialog>
std::shared_ptr<Dialog> getOrCreate(std::weak_ptr<Dialog>& slot, std::shared_ptr<ZTContext> context) {
  if (auto living = slot.lock()) return living;
  auto made = std::make_shared<Dialog>(std::move(context));
  slot = made;
  return made;
}

// The rename and add-directory-group dialogs are ended directly while they run.
template <class Dialog>
void endIfRunning(const std::shared_ptr<Dialog>& dialog) {
  // The object can be alive before its window exists or after it is gone, so both handles are
  // checked before EndDialog.
  if (dialog && IsWindow(dialog->GetHWND()) && dialog->GetDialogHandle()) dialog->EndDialog(-1);
}

}  // namespace

std::shared_ptr<AddContactWindow> ZTFactoryImpl::getOrCreateAddContactWindow(std::shared_ptr<ZTContext> context) {
  return getOrCreate(m_addContact, std::move(context));
}

std::shared_ptr<CreateNewGroupWindow> ZTFactoryImpl::getOrCreateCreateNewGroupWindow(
    std::shared_ptr<ZTContext> context) {
  return getOrCreate(m_createGroup, std::move(context));
}

std::shared_ptr<RenameGroupWindow> ZTFactoryImpl::getOrCreateRenameGroupWindow(std::shared_ptr<ZTContext> context) {
  return getOrCreate(m_renameGroup, std::move(context));
}

std::shared_ptr<AddDirectoryGroupWindow> ZTFactoryImpl::getOrCreateAddDirectoryGroupWindow(
    std::shared_ptr<ZTContext> context) {
  return getOrCreate(m_addDirectoryGroup, std::move(context));
}

// Unlike the dialogs, each call makes a new object, and m_hubInterface is then set from the
// latest.
std::shared_ptr<HubInterface> ZTFactoryImpl::createHubInterface(ULONG hubId, ULONG tabId) {
  auto hub = std::make_shared<HubInterfaceImpl>(hubId, tabId);
  m_hubInterface = hub;
  return hub;
}

void ZTFactoryImpl::closeAll() {
  // Lock all four first: ending one dialog may let another go.
  auto addContact = m_addContact.lock();
  auto createGroup = m_createGroup.lock();
  auto renameGroup = m_renameGroup.lock();
  auto addDirectoryGroup = m_addDirectoryGroup.lock();
  if (addContact) addContact->CloseWindow();
  if (createGroup) createGroup->CloseWindow();
  endIfRunning(renameGroup);
  endIfRunning(addDirectoryGroup);
}
