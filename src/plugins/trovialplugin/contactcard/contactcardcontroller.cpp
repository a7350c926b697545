#include "contactcard/contactcardcontroller.h"

#include "core/configreaders.h"
#include "core/ztcontext.h"

std::shared_ptr<ContactCardController> ContactCardController::s_instance;

ContactCardController::ContactCardController(IViewProfileWindowManager* viewProfileManager,
                                             std::shared_ptr<ZTContext> context)
    : m_viewProfileManager(viewProfileManager), m_context(context) {}

std::shared_ptr<ContactCardController> ContactCardController::createInstance(
    IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* /*toolbar*/, IQuilloToolbarEvents* /*toolbarEvents*/,
    std::shared_ptr<ZTContext> context) {
  if (s_instance) return s_instance;
  if (!context || !isContactCardOnHover(context)) return nullptr;
  s_instance = std::make_shared<ContactCardController>(viewProfileManager, std::move(context));
  return s_instance;
}

void ContactCardController::destroyContactCardWindow() {
  m_shown = false;
  m_windowDestroyed = true;
}
