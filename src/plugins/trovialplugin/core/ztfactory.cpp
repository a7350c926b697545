/*
 * Hands out dialogs and a hub link that callers keep alive, while the factory remembers them
 * through weak references. A request tries the remembered dialog first and builds another once
 * that has gone; closing locks the same references and ends the dialogs that still have a window.
 */
#include "core/ztfactory.h"

#include "core/ztcontext.h"
#include "host/hub.h"

namespace {

template <class Dialog>
std::shared_ptr<Dialog> getOrCreate(std::weak_ptr<Dialog>& slot, std::shared_ptr<ZTContext> context) {
  // A living dialog keeps the context it was made with; the one passed in is then dropped.
  if (auto living = slot.lock()) return living;
  auto made = std::make_shared<Dialog>(std::move(context));
  // The slot does not keep the dialog alive: if the caller drops the result, the next call makes a
  // new one.
  slot = made;
  return made;
}

// The rename and add-directory-group dialogs are ended directly while they run.
template <class Dialog>
void endIfRunning(const std::shared_ptr<Dialog>& dialog) {
  // EndDialog clears the dialog handle, so a second closeAll passes over a dialog that has already
  // ended.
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

std::shared_ptr<HubInterface> ZTFactoryImpl::createHubInterface(ULONG hubId, ULONG tabId) {
  auto hub = std::make_shared<HubInterfaceImpl>(hubId, tabId);
  // A later call replaces the remembered link; the earlier one lives on with its owner.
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

void HubInterfaceImpl::forwardToHub(const std::shared_ptr<ZTContext>& context) {
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  if (!runtime) return;
  IQuilloHub* hub = nullptr;
  if (FAILED(runtime->QueryInterface(IID_IQuilloHub, reinterpret_cast<void**>(&hub))) || !hub) return;
  hub->activateHubTab(m_hubId, m_tabId);
  // Gives back the reference that QueryInterface added.
  hub->Release();
}
