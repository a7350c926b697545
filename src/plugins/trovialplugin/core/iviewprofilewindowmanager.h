// The profile windows (a contact's profile, creating and editing custom contacts) as the rest of
// the module asks for them; the plug-in's view-profile manager keeps them by contact.
#pragma once

#include <memory>
#include <string>

struct QuilloSelectionContextStruct;
class IContactListPanel;

class IViewProfileWindowManager {
 public:
  virtual ~IViewProfileWindowManager() = default;
  // Opens or raises the profile window of the selection's first contact; a selection without an
  // entry opens nothing.
  virtual void OpenProfileWindow(std::shared_ptr<QuilloSelectionContextStruct> selection, bool edit, bool create) = 0;
  // The list panel; empty when there is none.
  virtual std::shared_ptr<IContactListPanel> getContactListPanel() = 0;
};
