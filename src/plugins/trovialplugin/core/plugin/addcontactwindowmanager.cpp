#include "core/plugin/addcontactwindowmanager.h"

#include "contactlist/addcontactwindow.h"
#include "core/comboundary.h"
#include "core/serviceaccessors.h"
#include "quilloutils/windowsmessagequeuehelper.h"

HRESULT AddContactWindowManager::addContact(BSTR /*address*/) {
  return guardedCall(runtimeOf(getContext()), L"AddContactWindowManager::addContact", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> context = getContext();
    if (!context) return S_OK;
    if (std::shared_ptr<AddContactWindow> dialog = ApiWrappers::getOrCreateAddContactWindow(context)) {
      PostShowAddContactWindow(std::move(dialog));
    }
    return S_OK;
  });
}

void AddContactWindowManager::PostShowAddContactWindow(std::shared_ptr<AddContactWindow> dialog) {
  // The posted call holds the dialog for the whole run and this manager weakly.
  quilloutils::WindowsMessageQueueHelper::dispatchForExecutionTr1(
      safe_bind([dialog](AddContactWindowManager* self) { self->ShowAddContactWindow(dialog); }));
}

void AddContactWindowManager::ShowAddContactWindow(std::shared_ptr<AddContactWindow> dialog) {
  if (!dialog) return;
  // The dialog's markup run comes with the contact-list dialogs; a living window is only raised.
  if (dialog->GetHWND() && IsWindow(dialog->GetHWND())) BringWindowToTop(dialog->GetHWND());
  ++m_shownCount;
}
