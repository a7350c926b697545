#include "contactcard/contactcardcontroller.h"

#include <string>

#include "core/bstrtext.h"
#include "core/configreaders.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "plexa/log.h"

std::shared_ptr<ContactCardController> ContactCardController::s_instance;

ContactCardController::ContactCardController(IViewProfileWindowManager* viewProfileManager,
                                             std::shared_ptr<ZTContext> context, IQuilloToolbar* toolbar,
                                             IQuilloToolbarEvents* toolbarEvents)
    : IContactCardControllerImpl(toolbar, toolbarEvents, std::move(context), viewProfileManager) {}

std::shared_ptr<ContactCardController> ContactCardController::createInstance(
    IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* toolbar, IQuilloToolbarEvents* toolbarEvents,
    std::shared_ptr<ZTContext> context) {
  if (s_instance) return s_instance;
  if (!context || !isContactCardOnHover(context)) return nullptr;
  s_instance = std::make_shared<ContactCardController>(viewProfileManager, std::move(context), toolbar, toolbarEvents);
  return s_instance;
}

BSTR ContactCardController::getStaticToolbarName() {
  return assignName(m_staticToolbarName, L"ContactCardStaticToolbar");
}

BSTR ContactCardController::getToolbarName() { return assignName(m_toolbarName, L"ContactCardToolbarButtons"); }

void ContactCardController::OnViewProfileClicked() {
  hideContactCardWindow();
  closeSearchOverlay();
  IContactCardControllerImpl::OnViewProfileClicked();
}

void ContactCardController::OnMireloMeetingClicked() {
  hideContactCardWindow();
  closeSearchOverlay();
  IContactCardControllerImpl::OnMireloMeetingClicked();
}

void ContactCardController::OnShareClicked() {
  hideContactCardWindow();
  closeSearchOverlay();
  IContactCardControllerImpl::OnShareClicked();
}

void ContactCardController::OnViewMarvistoProfileClicked() {
  hideContactCardWindow();
  closeSearchOverlay();
  IContactCardControllerImpl::OnViewMarvistoProfileClicked();
}

void ContactCardController::OnEmailClicked() {
  hideContactCardWindow();
  closeSearchOverlay();
  IContactCardControllerImpl::OnEmailClicked();
}

void ContactCardController::OnCallClicked(RECT buttonRect) {
  hideContactCardWindow();
  IContactCardControllerImpl::OnCallClicked(buttonRect);
}

void ContactCardController::OnChatClicked(RECT buttonRect) {
  hideContactCardWindow();
  IContactCardControllerImpl::OnChatClicked(buttonRect);
}

void ContactCardController::destroyContactCardWindow() {
  stopShowTimer();
  stopHideTimer();
  m_shown = false;
  m_windowDestroyed = true;
}

void ContactCardController::hideContactCardWindow() {
  if (auto context = getContext()) {
    PLEXA_LOG_INFO(runtimeOf(context), L"ContactCardController::hideContactCardWindow",
                   L"ContactCard: Hiding contact card window");
  }
  m_shown = false;
  m_side = 0;
  m_activateOnShow = false;
}

void ContactCardController::TakeContact(std::shared_ptr<OndraUnified::Contact> contact,
                                        std::shared_ptr<QuilloSelectionContextStruct> context, const RECT& rowRect) {
  m_rowRect = rowRect;
  showContact(std::move(contact), std::move(context));
}

void ContactCardController::OnContactHovered(std::shared_ptr<OndraUnified::Contact> contact, const RECT& rowRect, WORD,
                                             std::shared_ptr<QuilloSelectionContextStruct> context, const RECT*) {
  if (contact && contact == currentContact() && (m_shown || m_showTimer.isPending())) {
    stopHideTimer();
    return;
  }
  m_tabStopMode = false;
  bool noTimer = false;
  if (context) {
    noTimer = bstrText(context->GetProperty(L"ContactRect.noTimer")) == L"true";
  }
  TakeContact(std::move(contact), std::move(context), rowRect);
  stopHideTimer();
  if (noTimer) {
    stopShowTimer();
    showContactCardWindow();
  } else {
    startShowTimer();
  }
}

void ContactCardController::OnContactUnhovered() {
  if (m_tabStopMode) return;
  stopShowTimer();
  startHideTimer();
}

void ContactCardController::OnAccessibilityKeyPressed(std::shared_ptr<OndraUnified::Contact> contact,
                                                      const RECT& rowRect, const RECT&,
                                                      std::shared_ptr<QuilloSelectionContextStruct> context,
                                                      const RECT&) {
  TakeContact(std::move(contact), std::move(context), rowRect);
  m_tabStopMode = true;
  m_activateOnShow = true;
  stopShowTimer();
  stopHideTimer();
  showContactCardWindow();
}

void ContactCardController::OnContactCardMouseLeave() {
  if (m_showTimer.isPending()) {
    stopShowTimer();
    return;
  }
  startHideTimer();
}

void ContactCardController::stopShowTimer() { m_showTimer.cancel(); }

void ContactCardController::stopHideTimer() { m_hideTimer.cancel(); }

void ContactCardController::showContactCardWindow() {
  if (!currentContact()) return;
  m_shown = true;
}

void ContactCardController::startShowTimer() {
  // Each run clears its id: showTimerId() and hideTimerId() answer 0 once the timer is over.
  m_showTimer.start(kShowDelayMs, [self = weak_from_this()] {
    if (auto card = self.lock()) {
      card->m_showTimer.cancel();
      card->showContactCardWindow();
    }
  });
}

void ContactCardController::startHideTimer() {
  m_hideTimer.start(kHideDelayMs, [self = weak_from_this()] {
    if (auto card = self.lock()) {
      card->m_hideTimer.cancel();
      card->hideContactCardWindow();
    }
  });
}
