/*
 * Turns the contact list's events into what the docked pane shows. createInstance makes the
 * controller, attaches a view and then creates the view's window; the selection handlers
 * afterwards either give the view a contact or put up the placeholder and forget the contact. The
 * current contact and the selection context, kept through the base class, are the shared state:
 * tab and window events read them to decide what to show. Hiding the tab releases the contact in
 * the view but keeps it as current, so that showing the tab can hand it back.
 */
#include "contactcard/contactdetailscontroller.h"

#include "contactcard/contactdetailsviewimpl.h"
#include "core/bstrtext.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "ondra/contactgroup.h"
#include "ondra/contactservice.h"
#include "ondra/systemservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"

std::shared_ptr<ContactDetailsController> ContactDetailsController::s_instance;

namespace {

// Dereferences its argument, so callers test for a null context first.
bool holdsOneEntry(const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  return context->GetEntryCount() == 1;
}

// Whether a group of that name (exact, UTF-8) has the contact among its members (by unified id).
bool isMemberOfGroupNamed(const std::shared_ptr<ZTContext>& context,
                          const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupName) {
  // Without a context or service the contact counts as no member, and OnGroupSelected goes on to
  // its test of the selection.
  std::shared_ptr<OndraUnified::ContactService> service = context ? ApiWrappers::getContactService(context) : nullptr;
  if (!service) return false;
  const std::string name = quilloutils::toString(groupName);
  const std::string id = contact->getUnifiedId();
  auto groups = service->getContactGroups();
  if (!groups) return false;
  for (const auto& group : *groups) {
    // The search does not stop at the first group of that name, since several may share it.
    if (!group || group->getName() != name) continue;
    auto members = group->getContacts();
    if (!members) continue;
    for (const auto& member : *members) {
      if (member && member->getUnifiedId() == id) return true;
    }
  }
  return false;
}

}  // namespace

ContactDetailsController::ContactDetailsController(IViewProfileWindowManager* viewProfileManager,
                                                   std::shared_ptr<ZTContext> context, HWND parent,
                                                   IQuilloToolbar* toolbar, IQuilloToolbarEvents* toolbarEvents)
    : IContactCardControllerImpl(toolbar, toolbarEvents, std::move(context), viewProfileManager),
      m_parentWindow(parent) {}

void ContactDetailsController::createInstance(IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* toolbar,
                                              IQuilloToolbarEvents* toolbarEvents, std::shared_ptr<ZTContext> context,
                                              HWND parent) {
  if (s_instance) return;
  // Read before the std::move below, which leaves the local context empty.
  IPluginRuntime* runtime = runtimeOf(context);
  s_instance = std::make_shared<ContactDetailsController>(viewProfileManager, std::move(context), parent, toolbar,
                                                          toolbarEvents);
  // The false makes it the docked pane and not the card. The view is attached after make_shared
  // has finished because controllerSelf relies on weak_from_this, which is still empty during
  // construction.
  s_instance->setView(std::make_shared<ContactDetailsViewImpl>(runtime, false));
  // Must follow setView: the view's OnCreate asks its controller for the context, and without one
  // it makes no avatar binding and reads no mode flag.
  s_instance->createContactCardWindow(parent);
}

void ContactDetailsController::createContactCardWindow(HWND parent) {
  if (view()) {
    view()->create(parent);
    return;
  }
  PLEXA_LOG_DETAIL(m_pluginRuntime, L"ContactDetailsController::createContactCardWindow",
                   L"ContactCard: ContactCardController does not have instance of ContactCardView");
}

void ContactDetailsController::destroyContactCardWindow() {
  if (view()) {
    view()->destroy();
    return;
  }
  PLEXA_LOG_DETAIL(m_pluginRuntime, L"ContactDetailsController::destroyContactCardWindow",
                   L"ContactCard: ContactCardController does not have instance of ContactCardView");
}

BSTR ContactDetailsController::getStaticToolbarName() {
  return assignName(m_staticToolbarName, L"ContactDetailsStaticToolbar");
}

BSTR ContactDetailsController::getToolbarName() { return assignName(m_toolbarName, L"ContactDetailsToolbarButtons"); }

void ContactDetailsController::OnContactSelected(std::shared_ptr<OndraUnified::Contact> contact,
                                                 std::shared_ptr<QuilloSelectionContextStruct> context) {
  if (!view()) return;
  // A missing context is accepted as a single selection. A context with 3 entries brings up the
  // placeholder even though a contact was passed.
  if (!contact || (context && !holdsOneEntry(context))) {
    // The selection context stays as it was.
    view()->showPlaceholder();
    // Forgetting the contact matters for the equality test below: selecting the same contact again
    // after a multiple selection would otherwise return early and leave the placeholder up.
    setCurrentContact(nullptr);
    return;
  }
  // Compares the objects, not their ids. The stored selection context is not renewed in this case.
  if (contact == currentContact()) return;
  setSelectionContext(std::move(context));
  if (!isToolbarLoaded()) loadToolbar();
  if (!isStaticToolbarLoaded()) loadStaticToolbar();
  setCurrentContact(contact);
  // The view is filled before its content panel is shown, so the panel does not come up with the
  // previous contact's texts.
  view()->setContact(contact, getContext());
  showContent();
  // Comes last, so that a host asking back finds the new contact and context already stored.
  fireContextChanged();
}

// Clears the pane only if three things hold: the contact is in no group of that name, the stored
// selection has exactly one entry, and that entry came from the group clicked. A contact selected
// under group A stays shown when the header of group B is clicked.
void ContactDetailsController::OnGroupSelected(std::wstring groupName) {
  std::shared_ptr<OndraUnified::Contact> contact = currentContact();
  if (!contact) return;
  const bool member = isMemberOfGroupNamed(getContext(), contact, groupName);
  std::shared_ptr<QuilloSelectionContextStruct> context = getSelectionContext();
  const ULONG count = context ? context->GetEntryCount() : 0;
  if (count != 1 || member) return;
  const QuilloSelectionContextEntry* entry = context->GetEntry(0);
  // The entry's groupId is compared as text with the group name the event carries; an entry
  // without one cannot match.
  if (!entry || !entry->groupId || bstrView(entry->groupId) != groupName) return;
  if (view()) view()->showPlaceholder();
  setCurrentContact(nullptr);
}

// Needs a view; the callers test for it. The mode is asked of the system service on each showing,
// and without a service it counts as off.
void ContactDetailsController::showContent() {
  std::shared_ptr<ZTContext> context = getContext();
  std::shared_ptr<OndraUnified::SystemService> system = context ? ApiWrappers::getSystemService(context) : nullptr;
  // The four zeros are position values that the view ignores.
  view()->showContent(0, 0, 0, 0, system && system->getModeFlag());
}

void ContactDetailsController::showContactCardWindow() {
  if (!view()) return;
  std::shared_ptr<QuilloSelectionContextStruct> context = getSelectionContext();
  // A placeholder leaves the last single contact's context stored: without a contact the
  // placeholder stays, not that contact's stale content.
  if (!currentContact() || (context && !holdsOneEntry(context))) {
    view()->showPlaceholder();
    return;
  }
  showContent();
}

void ContactDetailsController::hideContactCardWindow() {
  // The current contact is not reset here; OnTabShown needs it to fill the view again.
  if (view()) view()->hide(currentContact());
}

// Hiding the tab let the view's contact go (its avatar freed, its notifications ended): the
// contact shown is handed to the view again, so that the pane is not left frozen. The host
// hears of no new context; the stored one stays.
void ContactDetailsController::OnTabShown() {
  // Goes to the view directly, because OnContactSelected returns early for the contact that is
  // already current.
  if (view() && currentContact()) view()->setContact(currentContact(), getContext());
  showContactCardWindow();
}

void ContactDetailsController::OnTabHidden() { hideContactCardWindow(); }
