/*
 * Carries out the host's contact commands on the selection handed to them. The card commands
 * forward to the one card controller and do nothing while there is none. The others work on the
 * contact of the first entry or pass the selection on to a window manager.
 */
#include "contactcard/contactcardcommands.h"

#include "contactcard/contactcardcontroller.h"
#include "contactcard/marvistomgr.h"
#include "contactlist/addcontactwindow.h"
#include "contactlist/contactlistpanel.h"
#include "core/configreaders.h"
#include "core/iaddcontactwindowmanager.h"
#include "core/iviewprofilewindowmanager.h"
#include "core/selectioncontextbuilders.h"
#include "core/serviceaccessors.h"
#include "host/selectioncontext.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "ondra/telemetryservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"

namespace {

// The contact of the context's first entry; none without entries.
std::shared_ptr<OndraUnified::Contact> firstContact(const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  // The count is checked before the entry is read. An entry without a contact gives null too, so
  // callers need just one test.
  return context && context->GetEntryCount() > 0 ? context->GetEntry(0)->contact : nullptr;
}

}  // namespace

// The selection passed in is ignored: the controller decides between hiding at once and after a
// delay from the context it stored when the card was opened.
void HideContactCard::execute(std::shared_ptr<QuilloSelectionContextStruct>) {
  if (auto card = ContactCardController::getInstance()) card->hideContactCardFromCommand();
}

void OpenContactCard::execute(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  auto context = m_context.lock();
  auto card = ContactCardController::getInstance();
  // The option is read at each run, so turning it off stops this command even while a card made
  // earlier still exists.
  if (context && card && isContactCardOnHover(context)) card->openContactCardFromContext(std::move(selection));
}

// The hover-card option is not asked: a card made while it was on still toggles.
void ToggleContactCard::execute(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  if (auto card = ContactCardController::getInstance()) card->toggleContactCardWindow(std::move(selection));
}

AddContact::AddContact(std::shared_ptr<ZTContext> context, std::shared_ptr<ContactListPanel> panel,
                       IAddContactWindowManager* addContactManager, IViewProfileWindowManager* viewProfileManager)
    : m_context(std::move(context)),
      m_panel(std::move(panel)),
      m_addContactManager(addContactManager),
      m_viewProfileManager(viewProfileManager) {}

// Takes one of two ways: the add dialog for a contact that can be added normally, or else a custom
// contact created at once, whose profile then opens. The dialog wins when both would be allowed.
void AddContact::execute(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  auto context = m_context.lock();
  std::shared_ptr<OndraUnified::Contact> contact = firstContact(selection);
  if (!context || !contact) return;
  if (canAddContact(context, contact)) {
    std::shared_ptr<AddContactWindow> dialog = ApiWrappers::getOrCreateAddContactWindow(context);
    if (!dialog) return;
    // The dialog gets its selection before it is posted, because posting gives the pointer away.
    dialog->SetSelectionContext(m_panel, std::move(selection));
    if (m_addContactManager) m_addContactManager->PostShowAddContactWindow(std::move(dialog));
    return;
  }
  if (!canAddAsCustomContact(context, contact)) return;
  std::shared_ptr<OndraUnified::ContactService> service = ApiWrappers::getContactService(context);
  std::shared_ptr<OndraUnified::Contact> custom = service ? service->createCustomContactFromContact(contact) : nullptr;
  if (!custom) return;
  // The incoming selection still holds the source contact, so the profile window needs a fresh one
  // around the new contact. The count check below covers the case where no entry was added.
  auto created = std::make_shared<QuilloSelectionContextStruct>(false);
  addContactToSelectionContext(L"", false, custom, created);
  if (created->GetEntryCount() > 0 && m_viewProfileManager) {
    m_viewProfileManager->OpenProfileWindow(std::move(created), true, true);
  }
}

void ShowContactProfile::execute(std::shared_ptr<QuilloSelectionContextStruct> context) {
  // The selection goes on unchecked, empty or null included; only a missing manager stops it here.
  if (m_manager) m_manager->OpenProfileWindow(std::move(context), false, false);
}

ViewMarvisto::ViewMarvisto(std::shared_ptr<OndraUnified::TelemetryService> telemetry, IPluginRuntime* runtime)
    : m_manager(std::make_shared<MarvistoMgr>(runtime, std::move(telemetry))) {}

void ViewMarvisto::execute(std::shared_ptr<QuilloSelectionContextStruct> context) {
  std::shared_ptr<OndraUnified::Contact> contact = firstContact(context);
  if (!contact) return;
  // A contact with no address ends here, without any call to the manager.
  const std::string address = contact->getMarvistoAddress();
  if (!address.empty()) m_manager->showProfile(quilloutils::toWideString(address));
}
