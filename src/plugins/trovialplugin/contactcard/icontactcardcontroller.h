// What the contact list and the plug-in ask of the hover-card and contact-details controllers.
#pragma once

#include <memory>
#include <string>

#include "win32/types.h"

struct IQuilloToolbar;
struct IQuilloToolbarEvents;
struct QuilloSelectionContextStruct;
class IViewProfileWindowManager;
class ZTContext;
namespace OndraUnified {
class Contact;
}

class IContactCardController {
 public:
  virtual ~IContactCardController() = default;
  virtual void hideContactCardWindow() = 0;
  // The contact-details controller shows the contact or group; the hover card ignores both.
  virtual void OnContactSelected(std::shared_ptr<OndraUnified::Contact> contact,
                                 std::shared_ptr<QuilloSelectionContextStruct> context) = 0;
  virtual void OnGroupSelected(const std::wstring& groupName) = 0;
  // The contact-list tab was shown or hidden.
  virtual void OnTabShown() = 0;
  virtual void OnTabHidden() = 0;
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
// The list's pointer and keys on the hover card; each does nothing without the card.
// Over a group header: the card hides and neither timer runs.
void hideHoverCardAndTimers();
// The pointer left a row.
void unhoverHoverCard();
// A contact row's card: by the pointer (after the show timer unless the context says otherwise)
// or by the keyboard (at once, tab-stop mode). Rectangles are on the screen.
void showHoverCard(const std::shared_ptr<OndraUnified::Contact>& contact, const RECT& rowRect, const RECT& treeRect,
                   const std::shared_ptr<QuilloSelectionContextStruct>& context, const RECT& anchor, bool byKeyboard);
}  // namespace ContactCards
