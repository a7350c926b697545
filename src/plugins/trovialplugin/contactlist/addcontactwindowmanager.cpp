#include "contactlist/addcontactwindowmanager.h"

#include "contactlist/addcontactwindow.h"
#include "contactlist/contactlistpanel.h"
#include "core/comboundary.h"
#include "core/serviceaccessors.h"
#include "host/selectioncontext.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "plexa/bstrutils.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "win32/window.h"

HRESULT AddContactWindowManager::addContact(BSTR address) {
  return guardedUiCall(runtimeOf(getContext()), L"AddContactWindowManager::addContact", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> context = getContext();
    if (!context) return S_OK;
    IPluginRuntime* runtime = runtimeOf(context);
    std::string jid = plexa::BSTRUtils::toString(address);
    // A null or empty address names nobody: the contact service is not asked to make one.
    if (jid.empty()) {
      PLEXA_LOG_ERROR(runtime, L"AddContactWindowManager::addContact", L"No address to add");
      return S_OK;
    }
    auto service = ApiWrappers::getContactService(context);
    std::shared_ptr<OndraUnified::Contact> contact = service ? service->findOrCreateContact(jid) : nullptr;
    if (!contact) {
      PLEXA_LOG_ERROR(runtime, L"AddContactWindowManager::addContact",
                      L"Unexpected NULL contact returned by contact service");
      return S_OK;
    }
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    entry->SetContact(contact);
    selectioncontext_detail::replace(entry->name, quilloutils::toWideString(contact->getDisplayName()).c_str());
    entry->SetAddress(quilloutils::toWideString(contact->getId()).c_str());
    selection->AddEntry(std::move(entry));
    std::shared_ptr<AddContactWindow> dialog = ApiWrappers::getOrCreateAddContactWindow(context);
    if (!dialog) return S_OK;
    dialog->SetSelectionContext(m_contactListPanel, selection);
    // The foreground window's thread shares its input while the dialog runs, so that the dialog
    // may take the foreground. With the one UI thread here the foreground window is always ours.
    DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    DWORD ownThread = GetCurrentThreadId();
    bool attach = foregroundThread != 0 && foregroundThread != ownThread;
    if (attach) AttachThreadInput(ownThread, foregroundThread, TRUE);
    ShowAddContactWindow(dialog);
    if (attach) AttachThreadInput(ownThread, foregroundThread, FALSE);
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
  std::shared_ptr<ZTContext> context = dialog->GetContext();
  if (context) raiseOrRunModal(*dialog, context->getHubWindow(), context->getModuleInstance());
}
