// What the contact list and the plug-in ask of the hover-card and contact-details controllers.
#pragma once

#include <memory>
#include <string>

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
}  // namespace ContactCards
