// The one place that shows the add-contact dialog, for every opener (the host command, the
// menus, the toolbars, the keyboard shortcut, the empty list's button).
#pragma once

#include <memory>

class AddContactWindow;

class IAddContactWindowManager {
 public:
  // Runs the dialog modally over the hub window when it has no window yet, else raises it.
  virtual void ShowAddContactWindow(std::shared_ptr<AddContactWindow> dialog) = 0;
  // Shows the dialog on a later turn of the UI loop; nothing once the manager has ended.
  virtual void PostShowAddContactWindow(std::shared_ptr<AddContactWindow> dialog) = 0;

 protected:
  ~IAddContactWindowManager() = default;
};
