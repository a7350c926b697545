#include "contactcard/contactdetailscontroller.h"

#include "core/ztcontext.h"
#include "host/selectioncontext.h"

std::shared_ptr<ContactDetailsController> ContactDetailsController::s_instance;

ContactDetailsController::ContactDetailsController(IViewProfileWindowManager* viewProfileManager,
                                                   std::shared_ptr<ZTContext> context, HWND parent,
                                                   IQuilloToolbar* toolbar, IQuilloToolbarEvents* toolbarEvents)
    : IContactCardControllerImpl(toolbar, toolbarEvents, std::move(context), viewProfileManager), m_parent(parent) {}

void ContactDetailsController::createInstance(IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* toolbar,
                                              IQuilloToolbarEvents* toolbarEvents, std::shared_ptr<ZTContext> context,
                                              HWND parent) {
  if (s_instance || !parent) return;
  s_instance = std::make_shared<ContactDetailsController>(viewProfileManager, std::move(context), parent, toolbar,
                                                          toolbarEvents);
}

BSTR ContactDetailsController::getStaticToolbarName() {
  return assignName(m_staticToolbarName, L"ContactDetailsStaticToolbar");
}

BSTR ContactDetailsController::getToolbarName() { return assignName(m_toolbarName, L"ContactDetailsToolbarButtons"); }

void ContactDetailsController::OnContactSelected(std::shared_ptr<OndraUnified::Contact> contact,
                                                 std::shared_ptr<QuilloSelectionContextStruct> context) {
  if (!contact || (context && context->GetEntryCount() != 1)) {
    // The pane shows its placeholder; the selection context stays.
    setCurrentContact(nullptr);
    return;
  }
  if (contact == currentContact()) return;
  showContact(std::move(contact), std::move(context));
}
