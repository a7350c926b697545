/*
 * Gives the rest of the plugin free functions for the hover card, so that callers need not handle
 * the controller themselves. Apart from creation, they fetch the shared instance on each call and
 * do nothing, or answer false or null, when there is none. Calls are therefore harmless before
 * createHoverCard and after destroyControllers.
 */
#include "contactcard/contactcardcontroller.h"
#include "contactcard/contactdetailscontroller.h"
#include "contactcard/icontactcardcontroller.h"

namespace ContactCards {

void createHoverCard(IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* toolbar,
                     IQuilloToolbarEvents* toolbarEvents, std::shared_ptr<ZTContext> context) {
  // The returned reference can be dropped, since s_instance keeps the controller alive.
  ContactCardController::createInstance(viewProfileManager, toolbar, toolbarEvents, std::move(context));
}

void destroyControllers() {
  if (auto card = ContactCardController::getInstance()) {
    // The window goes while s_instance is still set, so code run by its destruction can still find
    // the controller; the local reference keeps the object alive past the reset.
    card->destroyContactCardWindow();
    ContactCardController::s_instance.reset();
  }
  if (auto details = ContactDetailsController::getInstance()) {
    details->destroyContactCardWindow();
    ContactDetailsController::s_instance.reset();
  }
}

void hideShownHoverCard() {
  auto card = ContactCardController::getInstance();
  if (card && card->isShown()) card->hideContactCardWindow();
}

bool hoverCardExists() { return ContactCardController::getInstance() != nullptr; }

HWND hoverCardWindow() {
  auto card = ContactCardController::getInstance();
  return card ? card->getContactCardWindow() : nullptr;
}

void hideHoverCardAndTimers() {
  if (auto card = ContactCardController::getInstance()) {
    card->hideContactCardWindow();
    // Stopping both timers after the hide ensures that no pending show brings the card back later.
    card->stopHideTimer();
    card->stopShowTimer();
  }
}

void unhoverHoverCard() {
  if (auto card = ContactCardController::getInstance()) card->OnContactUnhovered();
}

void showHoverCard(const std::shared_ptr<OndraUnified::Contact>& contact, const RECT& rowRect, const RECT& treeRect,
                   const std::shared_ptr<QuilloSelectionContextStruct>& context, const RECT& anchor, bool byKeyboard,
                   std::weak_ptr<ContactListPanel> panel) {
  auto card = ContactCardController::getInstance();
  if (!card) return;
  // Set before the card opens, so that the card and the panel it came from belong together.
  card->setContactListPanel(std::move(panel));
  if (byKeyboard) {
    card->OnAccessibilityKeyPressed(contact, rowRect, treeRect, context, anchor);
  } else {
    // Hovering does not pass the tree's rectangle; only the keyboard way takes a visible area.
    card->OnContactHovered(contact, rowRect, 0, context, &anchor);
  }
}

bool hasHoverCard() { return ContactCardController::getInstance() != nullptr; }

void leaveHoverCard() {
  if (auto card = ContactCardController::getInstance()) card->OnContactCardMouseLeave();
}

void showOverlayHoverCard(const std::shared_ptr<OndraUnified::Contact>& contact, const RECT& rowRect,
                          const RECT& panelRect, const std::shared_ptr<QuilloSelectionContextStruct>& context,
                          bool byKeyboard, std::weak_ptr<SearchOverlayPanel> panel) {
  auto card = ContactCardController::getInstance();
  if (!card) return;
  card->setSearchOverlayPanel(std::move(panel));
  if (byKeyboard) {
    // The panel's rectangle serves as both visible area and anchor, so the card stands beside the
    // whole panel and not over its other rows.
    card->OnAccessibilityKeyPressed(contact, rowRect, panelRect, context, panelRect);
  } else {
    card->OnContactHovered(contact, rowRect, 0, context, &panelRect);
  }
}

}  // namespace ContactCards
