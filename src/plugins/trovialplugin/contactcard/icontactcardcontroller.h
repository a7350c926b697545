// What the contact list and the plug-in ask of the hover-card and contact-details controllers.
#pragma once

#include <memory>
#include <string>

#include "win32/oleauto.h"
#include "win32/types.h"

struct IQuilloToolbar;
struct IQuilloToolbarEvents;
struct QuilloSelectionContextStruct;
class ContactListPanel;
class SearchOverlayPanel;
class IViewProfileWindowManager;
class ZTContext;
namespace OndraUnified {
class Contact;
}

// What views, the contact list and the search overlay ask of the hover-card and contact-details
// controllers. Operations in the order the two controllers' common base describes them.
class IContactCardController {
 public:
  virtual ~IContactCardController() = default;
  // The contact-details controller shows the contact or may clear the pane; the card ignores both.
  virtual void OnContactSelected(std::shared_ptr<OndraUnified::Contact> contact,
                                 std::shared_ptr<QuilloSelectionContextStruct> context) = 0;
  virtual void OnGroupSelected(std::wstring groupName) = 0;
  // The contact-list tab was shown or hidden.
  virtual void OnTabShown() = 0;
  virtual void OnTabHidden() = 0;
  virtual void OnContactUnhovered() = 0;
  virtual void OnEscapePressed() = 0;
  // The view's buttons.
  virtual void OnViewProfileClicked() = 0;
  virtual void OnViewMarvistoProfileClicked() = 0;
  virtual void OnMireloMeetingClicked() = 0;
  virtual void OnEmailClicked() = 0;
  virtual void OnShareClicked() = 0;
  virtual void OnContactCardMouseLeave() = 0;
  virtual void OnContactCardMouseMove() = 0;
  virtual std::shared_ptr<ZTContext> getContext() const = 0;
  virtual void showContactCardWindow() = 0;
  virtual void hideContactCardWindow() = 0;
  // The rectangles are the clicked button's, on the screen.
  virtual void OnCallClicked(RECT buttonRect) = 0;
  virtual void OnChatClicked(RECT buttonRect) = 0;
  virtual void OnSplitCallClicked(RECT buttonRect) = 0;
  // The controller's toolbar names; each call sets the controller's name field and yields it.
  virtual BSTR getStaticToolbarName() = 0;
  virtual BSTR getToolbarName() = 0;
  virtual void closeSearchOverlay() = 0;
};

// The two process-wide controllers as the contact list reaches them; the card's code defines
// them (contactcard/contactcards.cpp).
namespace ContactCards {
// The hover card, made when it is enabled and none lives (ContactCardController::createInstance).
void createHoverCard(IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* toolbar,
                     IQuilloToolbarEvents* toolbarEvents, std::shared_ptr<ZTContext> context);
// Destroys the windows of the hover card and of the details pane, and lets both controllers go.
void destroyControllers();
// Hides the hover card when it lives and shows.
void hideShownHoverCard();
// Whether the hover card's controller lives, and the card's window (null without one).
bool hoverCardExists();
HWND hoverCardWindow();
// The list's pointer and keys on the hover card; each does nothing without the card.
// Over a group header: the card hides and neither timer runs.
void hideHoverCardAndTimers();
// The pointer left a row.
void unhoverHoverCard();
// A contact row's card: by the pointer (after the show timer unless the context says otherwise)
// or by the keyboard (at once, tab-stop mode). Rectangles are on the screen. The card keeps the
// list panel it came from, to give it the focus back after an e-mail click.
void showHoverCard(const std::shared_ptr<OndraUnified::Contact>& contact, const RECT& rowRect, const RECT& treeRect,
                   const std::shared_ptr<QuilloSelectionContextStruct>& context, const RECT& anchor, bool byKeyboard,
                   std::weak_ptr<ContactListPanel> panel);
// Whether the hover card lives.
bool hasHoverCard();
// The pointer left a row whose card may show: the card's hide delay starts.
void leaveHoverCard();
// A search overlay row's card, by the pointer or by the keyboard; the card keeps the overlay's
// list, to give the focus back to its search box after it closes. The panel rectangle also
// anchors the card.
void showOverlayHoverCard(const std::shared_ptr<OndraUnified::Contact>& contact, const RECT& rowRect,
                          const RECT& panelRect, const std::shared_ptr<QuilloSelectionContextStruct>& context,
                          bool byKeyboard, std::weak_ptr<SearchOverlayPanel> panel);
}  // namespace ContactCards
