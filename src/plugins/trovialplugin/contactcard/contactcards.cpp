#include "contactcard/contactcardcontroller.h"
#include "contactcard/contactdetailscontroller.h"
#include "contactcard/icontactcardcontroller.h"

namespace ContactCards {

void createHoverCard(IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* toolbar,
                     IQuilloToolbarEvents* toolbarEvents, std::shared_ptr<ZTContext> context) {
  ContactCardController::createInstance(viewProfileManager, toolbar, toolbarEvents, std::move(context));
}

void destroyControllers() {
  if (auto card = ContactCardController::getInstance()) {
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

}  // namespace ContactCards
