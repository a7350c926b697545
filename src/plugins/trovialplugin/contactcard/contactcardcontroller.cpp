#include "contactcard/contactcardcontroller.h"

#include <string>

#include "core/configreaders.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "plexa/log.h"
#include "plexa/timerutils.h"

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
  if (contact && contact == currentContact() && (m_shown || m_showTimerId != 0)) {
    stopHideTimer();
    return;
  }
  m_tabStopMode = false;
  bool noTimer = false;
  if (context) {
    BSTR flag = context->GetProperty(L"ContactRect.noTimer");
    noTimer = flag && std::wstring(flag, SysStringLen(flag)) == L"true";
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
  if (m_showTimerId != 0) {
    stopShowTimer();
    return;
  }
  startHideTimer();
}

void ContactCardController::stopShowTimer() {
  if (m_showTimerId != 0) plexa::TimerUtils::EndTimer(m_showTimerId);
  m_showTimerId = 0;
}

void ContactCardController::stopHideTimer() {
  if (m_hideTimerId != 0) plexa::TimerUtils::EndTimer(m_hideTimerId);
  m_hideTimerId = 0;
}

void ContactCardController::showContactCardWindow() {
  if (!currentContact()) return;
  m_shown = true;
}

void ContactCardController::startShowTimer() {
  stopShowTimer();
  std::weak_ptr<ContactCardController> self = weak_from_this();
  m_showTimerId = plexa::TimerUtils::SetTimer(
      [self] {
        if (auto card = self.lock()) {
          card->m_showTimerId = 0;
          card->showContactCardWindow();
        }
      },
      kShowDelayMs, 1, false);
}

void ContactCardController::startHideTimer() {
  stopHideTimer();
  std::weak_ptr<ContactCardController> self = weak_from_this();
  m_hideTimerId = plexa::TimerUtils::SetTimer(
      [self] {
        if (auto card = self.lock()) {
          card->m_hideTimerId = 0;
          card->hideContactCardWindow();
        }
      },
      kHideDelayMs, 1, false);
}
