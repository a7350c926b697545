// The process-wide hover contact card. Made once by createInstance when the hover card is
// enabled; the contact list and the search overlays reach it through getInstance. Here: the
// hover, unhover, keyboard and timer entry points with the card's contact, its shown state and
// its 1000 ms show and hide timers, and (in the common base) its toolbars in the host. The card
// view joins this class with the contact-card window; until then showing the card only marks it
// shown.
#pragma once

#include <memory>

#include "contactcard/icontactcardcontrollerimpl.h"
#include "plexa/oneshottimer.h"
#include "win32/types.h"

class IViewProfileWindowManager;
class SearchOverlayPanel;
class ZTContext;
struct IQuilloToolbar;
struct IQuilloToolbarEvents;

class ContactCardController : public IContactCardControllerImpl,
                              public std::enable_shared_from_this<ContactCardController> {
 public:
  ContactCardController(IViewProfileWindowManager* viewProfileManager, std::shared_ptr<ZTContext> context,
                        IQuilloToolbar* toolbar = nullptr, IQuilloToolbarEvents* toolbarEvents = nullptr);

  // Makes the controller when the hover card is enabled ("ContactCardonHover") and none exists;
  // answers the living controller, empty when the option is off.
  static std::shared_ptr<ContactCardController> createInstance(IViewProfileWindowManager* viewProfileManager,
                                                               IQuilloToolbar* toolbar,
                                                               IQuilloToolbarEvents* toolbarEvents,
                                                               std::shared_ptr<ZTContext> context);
  // Empty before createInstance made one and after teardown reset s_instance.
  static std::shared_ptr<ContactCardController> getInstance() { return s_instance; }
  static std::shared_ptr<ContactCardController> s_instance;

  void destroyContactCardWindow();
  bool isShown() const { return m_shown; }
  bool isWindowDestroyed() const { return m_windowDestroyed; }
  std::shared_ptr<ZTContext> context() const { return getContext(); }

  static constexpr UINT kShowDelayMs = 1000;
  static constexpr UINT kHideDelayMs = 1000;

  // Logs "ContactCard: Hiding contact card window"; clears the side, the shown state and the
  // activate-on-show flag.
  void hideContactCardWindow() override;
  // The same contact again cancels a pending hide; another one is taken and shown at once when
  // the context's "ContactRect.noTimer" is "true", else after the show timer.
  void OnContactHovered(std::shared_ptr<OndraUnified::Contact> contact, const RECT& rowRect, WORD unused,
                        std::shared_ptr<QuilloSelectionContextStruct> context, const RECT* anchor);
  // Unless in keyboard mode: restarts the hide timer and stops the show timer.
  void OnContactUnhovered() override;
  // The keyboard way: tab-stop mode, activation on show, both timers stopped, shown at once.
  void OnAccessibilityKeyPressed(std::shared_ptr<OndraUnified::Contact> contact, const RECT& rowRect,
                                 const RECT& panelRect, std::shared_ptr<QuilloSelectionContextStruct> context,
                                 const RECT& panelRect2);
  // A pending show is cancelled; otherwise the hide timer starts again.
  void OnContactCardMouseLeave() override;
  // Stops the hide timer.
  void OnContactCardMouseMove() override { stopHideTimer(); }
  // Hides the card.
  void OnEscapePressed() override { hideContactCardWindow(); }
  void stopShowTimer();
  void stopHideTimer();
  void setSearchOverlayPanel(std::weak_ptr<SearchOverlayPanel> panel) { m_searchOverlayPanel = std::move(panel); }
  BSTR getStaticToolbarName() override;
  BSTR getToolbarName() override;
  // The card hides before the host hears of the click.
  void OnViewProfileClicked() override;
  void OnMireloMeetingClicked() override;
  void OnShareClicked() override;
  void OnViewMarvistoProfileClicked() override;
  void OnEmailClicked() override;
  void OnCallClicked(RECT buttonRect) override;
  void OnChatClicked(RECT buttonRect) override;

  std::shared_ptr<OndraUnified::Contact> contact() const { return currentContact(); }
  bool isKeyboardMode() const { return m_tabStopMode; }
  bool activatesOnShow() const { return m_activateOnShow; }
  // The pending timer's id; 0 once it ran or was stopped.
  UINT showTimerId() const { return m_showTimer.id(); }
  UINT hideTimerId() const { return m_hideTimer.id(); }
  void OnContactSelected(std::shared_ptr<OndraUnified::Contact>,
                         std::shared_ptr<QuilloSelectionContextStruct>) override {}
  void OnGroupSelected(std::wstring) override {}
  void showContactCardWindow() override;

 protected:
  std::shared_ptr<IContactCardController> controllerSelf() override { return weak_from_this().lock(); }

 private:
  void TakeContact(std::shared_ptr<OndraUnified::Contact> contact,
                   std::shared_ptr<QuilloSelectionContextStruct> context, const RECT& rowRect);
  void startShowTimer();
  void startHideTimer();

  bool m_shown = false;
  bool m_windowDestroyed = false;
  RECT m_rowRect{};
  // 0 none, 1 right of the row, 2 left of it: set when the card is placed.
  int m_side = 0;
  bool m_tabStopMode = false;
  bool m_activateOnShow = false;
  plexa::OneShotTimer m_showTimer;
  plexa::OneShotTimer m_hideTimer;
  std::weak_ptr<SearchOverlayPanel> m_searchOverlayPanel;
};
