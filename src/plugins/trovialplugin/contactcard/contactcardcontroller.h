// The process-wide hover contact card. Made once by createInstance when the hover card is
// enabled; the contact list and the search overlays reach it through getInstance. Here: the
// hover, unhover, keyboard and timer entry points with the card's contact, its shown state and
// its 1000 ms show and hide timers. The card view and its toolbars join this class with the
// contact-card code; until then showing the card only marks it shown.
#pragma once

#include <memory>

#include "contactcard/icontactcardcontroller.h"
#include "win32/types.h"

class IViewProfileWindowManager;
class SearchOverlayPanel;
class ZTContext;
struct IQuilloToolbar;
struct IQuilloToolbarEvents;

class ContactCardController : public IContactCardController,
                              public std::enable_shared_from_this<ContactCardController> {
 public:
  ContactCardController(IViewProfileWindowManager* viewProfileManager, std::shared_ptr<ZTContext> context);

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
  IViewProfileWindowManager* viewProfileManager() const { return m_viewProfileManager; }
  std::shared_ptr<ZTContext> context() const { return m_context.lock(); }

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
  void OnContactUnhovered();
  // The keyboard way: tab-stop mode, activation on show, both timers stopped, shown at once.
  void OnAccessibilityKeyPressed(std::shared_ptr<OndraUnified::Contact> contact, const RECT& rowRect,
                                 const RECT& panelRect, std::shared_ptr<QuilloSelectionContextStruct> context,
                                 const RECT& panelRect2);
  // A pending show is cancelled; otherwise the hide timer starts again.
  void OnContactCardMouseLeave();
  void stopShowTimer();
  void stopHideTimer();
  void setSearchOverlayPanel(std::weak_ptr<SearchOverlayPanel> panel) { m_searchOverlayPanel = std::move(panel); }
  // The card view's native window; none before the card code adds its view.
  HWND getContactCardWindow() const { return nullptr; }

  std::shared_ptr<OndraUnified::Contact> contact() const { return m_contact; }
  bool isKeyboardMode() const { return m_tabStopMode; }
  bool activatesOnShow() const { return m_activateOnShow; }
  UINT showTimerId() const { return m_showTimerId; }
  UINT hideTimerId() const { return m_hideTimerId; }
  void OnContactSelected(std::shared_ptr<OndraUnified::Contact>,
                         std::shared_ptr<QuilloSelectionContextStruct>) override {}
  void OnGroupSelected(const std::wstring&) override {}
  void OnTabShown() override {}
  void OnTabHidden() override {}

 private:
  IViewProfileWindowManager* m_viewProfileManager;
  std::weak_ptr<ZTContext> m_context;
  void TakeContact(std::shared_ptr<OndraUnified::Contact> contact,
                   std::shared_ptr<QuilloSelectionContextStruct> context, const RECT& rowRect);
  void showContactCardWindow();
  void startShowTimer();
  void startHideTimer();

  bool m_shown = false;
  bool m_windowDestroyed = false;
  std::shared_ptr<OndraUnified::Contact> m_contact;
  std::shared_ptr<QuilloSelectionContextStruct> m_selectionContext;
  RECT m_rowRect{};
  // 0 none, 1 right of the row, 2 left of it: set when the card is placed.
  int m_side = 0;
  bool m_tabStopMode = false;
  bool m_activateOnShow = false;
  UINT m_showTimerId = 0;
  UINT m_hideTimerId = 0;
  std::weak_ptr<SearchOverlayPanel> m_searchOverlayPanel;
};
