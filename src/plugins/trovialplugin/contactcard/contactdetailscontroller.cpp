#include "contactcard/contactdetailscontroller.h"

#include "core/ztcontext.h"

std::shared_ptr<ContactDetailsController> ContactDetailsController::s_instance;

ContactDetailsController::ContactDetailsController(IViewProfileWindowManager* viewProfileManager,
                                                   std::shared_ptr<ZTContext> context, HWND parent)
    : m_viewProfileManager(viewProfileManager), m_context(context), m_parent(parent) {}

void ContactDetailsController::createInstance(IViewProfileWindowManager* viewProfileManager, IQuilloToolbar*,
                                              IQuilloToolbarEvents*, std::shared_ptr<ZTContext> context, HWND parent) {
  if (s_instance || !parent) return;
  s_instance = std::make_shared<ContactDetailsController>(viewProfileManager, std::move(context), parent);
}
