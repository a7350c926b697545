#include "contactcard/contactcardcontroller.h"

#include <string>

#include "core/configreaders.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "plexa/log.h"
#include "plexa/timerutils.h"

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
  stopShowTimer();
  stopHideTimer();
  m_shown = false;
  m_windowDestroyed = true;
}

void ContactCardController::hideContactCardWindow() {
  if (auto context = m_context.lock()) {
    PLEXA_LOG_INFO(runtimeOf(context), L"ContactCardController::hideContactCardWindow",
                   L"ContactCard: Hiding contact card window");
  }
  m_shown = false;
  m_side = 0;
  m_activateOnShow = false;
}

void ContactCardController::TakeContact(std::shared_ptr<OndraUnified::Contact> contact,
                                        std::shared_ptr<QuilloSelectionContextStruct> context, const RECT& rowRect) {
  m_contact = std::move(contact);
  m_selectionContext = std::move(context);
  m_rowRect = rowRect;
}

void ContactCardController::OnContactHovered(std::shared_ptr<OndraUnified::Contact> contact, const RECT& rowRect, WORD,
                                             std::shared_ptr<QuilloSelectionContextStruct> context, const RECT*) {
  if (contact && contact == m_contact && (m_shown || m_showTimerId != 0)) {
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
  if (!m_contact) return;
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
