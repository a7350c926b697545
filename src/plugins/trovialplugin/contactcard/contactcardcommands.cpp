#include "contactcard/contactcardcommands.h"

#include "contactcard/contactcardcontroller.h"
#include "contactlist/addcontactwindow.h"
#include "contactlist/contactlistpanel.h"
#include "core/iaddcontactwindowmanager.h"
#include "core/iviewprofilewindowmanager.h"
#include "core/serviceaccessors.h"
#include "ondra/telemetryservice.h"
#include "plexa/log.h"

void HideContactCard::execute(std::shared_ptr<QuilloSelectionContextStruct>) {
  if (auto card = ContactCardController::getInstance()) card->hideContactCardWindow();
}

void OpenContactCard::execute(std::shared_ptr<QuilloSelectionContextStruct>) {
  // The card opens for the keyboard-selected row; placing it is the card controller's work.
  if (auto context = m_context.lock()) {
    PLEXA_LOG_DETAIL(context->getPluginRuntime(), L"OpenContactCard::execute", L"OpenContactCard");
  }
}

void ToggleContactCard::execute(std::shared_ptr<QuilloSelectionContextStruct>) {
  auto card = ContactCardController::getInstance();
  if (card && card->isShown()) card->hideContactCardWindow();
}

AddContact::AddContact(std::shared_ptr<ZTContext> context, std::shared_ptr<ContactListPanel> panel,
                       IAddContactWindowManager* addContactManager, IViewProfileWindowManager* viewProfileManager)
    : m_context(std::move(context)),
      m_panel(std::move(panel)),
      m_addContactManager(addContactManager),
      m_viewProfileManager(viewProfileManager) {}

void AddContact::execute(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  auto context = m_context.lock();
  if (!context || !m_addContactManager) return;
  std::shared_ptr<AddContactWindow> dialog = ApiWrappers::getOrCreateAddContactWindow(context);
  if (!dialog) return;
  dialog->SetSelectionContext(m_panel, std::move(selection));
  m_addContactManager->PostShowAddContactWindow(std::move(dialog));
}

void ShowContactProfile::execute(std::shared_ptr<QuilloSelectionContextStruct> context) {
  if (m_manager) m_manager->OpenProfileWindow(std::move(context), false, false);
}

void ViewMarvisto::execute(std::shared_ptr<QuilloSelectionContextStruct>) {
  PLEXA_LOG_DETAIL(m_runtime, L"ViewMarvisto::execute", L"ViewMarvisto");
}
