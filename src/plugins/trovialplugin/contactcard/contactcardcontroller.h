// The process-wide hover contact card. Made once by createInstance when the hover card is
// enabled; the contact list and the search overlays reach it through getInstance. It decides when
// the card shows and hides (1000 ms show and hide timers on the host's loop), with which contact
// and selection context, and where (contactcardplacement.cpp); it hands the card's button actions
// to its common base and closes the search overlay the card came from. The window is a
// ContactCardDialogView, reached only through IContactCardView. UI thread only.
#pragma once

#include <memory>

#include "contactcard/icontactcardcontrollerimpl.h"
#include "plexa/oneshottimer.h"
#include "win32/types.h"

class IContactCardExternal;
class IViewProfileWindowManager;
class SearchOverlayPanel;
class ZTContext;
struct IQuilloToolbar;
struct IQuilloToolbarEvents;

class ContactCardController : public IContactCardControllerImpl,
                              public std::enable_shared_from_this<ContactCardController> {
 public:
  // The controller's side of the anchor rectangle; the view's card side is told apart from it.
  enum Side { NO_SIDE = 0, LEFT_SIDE_OF_HUB = 1, RIGHT_SIDE_OF_HUB = 2 };

  ContactCardController(IViewProfileWindowManager* viewProfileManager, std::shared_ptr<ZTContext> context,
                        IQuilloToolbar* toolbar = nullptr, IQuilloToolbarEvents* toolbarEvents = nullptr);
  ~ContactCardController() override;

  // Makes the controller with its card window when the hover card is enabled
  // ("ContactCardonHover") and none exists; answers the living controller, empty when the
  // option is off and none was made before.
  static std::shared_ptr<ContactCardController> createInstance(IViewProfileWindowManager* viewProfileManager,
                                                               IQuilloToolbar* toolbar,
                                                               IQuilloToolbarEvents* toolbarEvents,
                                                               std::shared_ptr<ZTContext> context);
  // Empty before createInstance made one and after teardown reset s_instance.
  static std::shared_ptr<ContactCardController> getInstance() { return s_instance; }
  static std::shared_ptr<ContactCardController> s_instance;

  static constexpr UINT kShowDelayMs = 1000;
  static constexpr UINT kHideDelayMs = 1000;

  // ---- entry points of the contact tree panels ----
  // `rowRect` and `anchor` on the screen; a null anchor places beside the row.
  void OnContactHovered(std::shared_ptr<OndraUnified::Contact> contact, const RECT* rowRect, DWORD unused,
                        std::shared_ptr<QuilloSelectionContextStruct> context, const RECT* anchor);
  // The keyboard way: shown at once, with tab stops and taking the focus; the row must lie wholly
  // in the list's visible area.
  void OnAccessibilityKeyPressed(std::shared_ptr<OndraUnified::Contact> contact, RECT rowRect, RECT visibleArea,
                                 std::shared_ptr<QuilloSelectionContextStruct> context, RECT anchor);
  // The overlay panel whose row is hovered next; it is closed by the card's button actions.
  void setSearchOverlayPanel(std::weak_ptr<SearchOverlayPanel> panel) { m_searchOverlayPanel = std::move(panel); }
  void destroyContactCardWindow();

  // ---- the host commands ----
  // The context's first (else default) entry's contact beside its "ContactRect.*" rectangle.
  void openContactCardFromContext(std::shared_ptr<QuilloSelectionContextStruct> context);
  void toggleContactCardWindow(std::shared_ptr<QuilloSelectionContextStruct> context);
  // At once when the opening context had "ContactRect.noTimer" = "1", else after the hide timer.
  void hideContactCardFromCommand();

  // ---- IContactCardController ----
  void OnContactSelected(std::shared_ptr<OndraUnified::Contact>,
                         std::shared_ptr<QuilloSelectionContextStruct>) override {}
  void OnGroupSelected(std::wstring) override {}
  void OnContactUnhovered() override;
  void OnEscapePressed() override;
  void OnViewProfileClicked() override;
  void OnViewMarvistoProfileClicked() override;
  void OnMireloMeetingClicked() override;
  void OnEmailClicked() override;
  void OnShareClicked() override;
  void OnContactCardMouseLeave() override;
  void OnContactCardMouseMove() override { stopHideTimer(); }
  void showContactCardWindow() override;
  void hideContactCardWindow() override;
  void OnCallClicked(RECT buttonRect) override;
  void OnChatClicked(RECT buttonRect) override;
  BSTR getStaticToolbarName() override;
  BSTR getToolbarName() override;
  void closeSearchOverlay() override;

  // ---- placement (contactcardplacement.cpp) ----
  // False (logged) when the row lies outside the screen or the visible area, or the card fits
  // on neither side of the anchor.
  bool hasEnoughSpaceToDisplayContactCard(const RECT& anchor, const RECT& screen, LONG width, LONG height);
  // The card's top-left and the arrow offset; tells the view its card side. False when there is
  // no room, nothing changed then.
  bool calculatedContactCard(std::pair<int, int>& position, std::pair<int, int>& arrowOffset);

  // The shown state: true after a successful show, false after every hide.
  bool isVisible() const { return m_visible; }
  int side() const { return m_side; }
  void setContactCardExternal(std::shared_ptr<IContactCardExternal> external);
  void setContactCardView(std::shared_ptr<IContactCardView> view) { setView(std::move(view)); }
  void stopShowTimer();
  void stopHideTimer();
  // The pending timer's host id; 0 when none is pending.
  UINT showTimerId() const { return m_showTimer.isPending() ? m_showTimer.id() : 0; }
  UINT hideTimerId() const { return m_hideTimer.isPending() ? m_hideTimer.id() : 0; }

 protected:
  std::shared_ptr<IContactCardController> controllerSelf() override { return weak_from_this().lock(); }

 private:
  void createContactCardWindow();
  void startShowTimer();
  void startHideTimer();
  // The hover's same card again: the pending hide ends and true comes back.
  bool keepsShownCard(const std::shared_ptr<OndraUnified::Contact>& contact, const RECT& rowRect);
  void takeRow(const RECT& rowRect);
  void loadAndFireToolbars();
  // After Escape: the box of a visible overlay, else the anchor window.
  void restoreFocus();
  // The view or null, after the level 5 record of its absence.
  IContactCardView* viewOrLog(const wchar_t* tag) const;
  // The selection context's screen, else the hub window's monitor.
  RECT screenRect() const;
  bool isRightToLeft() const;
  static LONG propertyNumber(const QuilloSelectionContextStruct& context, const wchar_t* key);
  int scale(int value) const;

  int m_rightSideReserve = 12;
  int m_leftSideGap = 3;
  int m_side = NO_SIDE;
  std::shared_ptr<IContactCardExternal> m_external;
  bool m_visible = false;
  int m_anchorY = 0;
  int m_rowTop = 0;
  int m_rowBottom = 0;
  plexa::OneShotTimer m_showTimer;
  plexa::OneShotTimer m_hideTimer;
  RECT m_anchorRect{};
  RECT m_visibleAreaRect{};
  std::weak_ptr<SearchOverlayPanel> m_searchOverlayPanel;
  HWND m_anchorWindow = nullptr;
};
