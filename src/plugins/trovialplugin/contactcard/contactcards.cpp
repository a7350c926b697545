#include "contactcard/contactcardcontroller.h"
#include "contactcard/contactdetailscontroller.h"
#include "contactcard/icontactcardcontroller.h"

namespace {

// Ends the window of the controller that `Controller::s_instance` holds and lets it go, when
// `owned` says so.
template <typename Controller, typename Owned>
void destroyController(Owned owned) {
  std::shared_ptr<Controller> controller = Controller::getInstance();
  if (!controller || !owned(*controller)) return;
  controller->destroyContactCardWindow();
  Controller::s_instance.reset();
}

template <typename Owned>
void destroyBoth(Owned owned) {
  destroyController<ContactCardController>(owned);
  destroyController<ContactDetailsController>(owned);
}

}  // namespace

namespace ContactCards {

void createHoverCard(IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* toolbar,
                     IQuilloToolbarEvents* toolbarEvents, std::shared_ptr<ZTContext> context) {
  ContactCardController::createInstance(viewProfileManager, toolbar, toolbarEvents, std::move(context));
}

void destroyControllers() {
  destroyBoth([](const auto&) { return true; });
}

void destroyControllersOf(const IViewProfileWindowManager* viewProfileManager) {
  destroyBoth([viewProfileManager](const auto& controller) {
    return viewProfileManager && controller.viewProfileManager() == viewProfileManager;
  });
}

}  // namespace ContactCards
