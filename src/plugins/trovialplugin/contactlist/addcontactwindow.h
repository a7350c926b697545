// The add-contact dialog: the user picks contacts and adds them to one of his groups. At most
// one lives at a time (the dialog factory finds it again).
#pragma once

#include <memory>

#include "contactlist/createnewgroupwindow.h"
#include "contactlist/ztdialog.h"

class AddContactWindow;
template <>
struct TuviDialogObject<AddContactWindow> {
  static constexpr int id = 3351;
};

class AddContactWindow : public ZTDialog<AddContactWindow> {
 public:
  using ZTDialog::ZTDialog;
  // The create-group dialog opened from this dialog's "New group" button.
  void SetChildGroupWindow(std::weak_ptr<CreateNewGroupWindow> child) { m_childGroupWindow = std::move(child); }
  // Ends its own create-group dialog first, then itself with -1 while its window exists.
  void CloseWindow() {
    if (auto child = m_childGroupWindow.lock()) child->CloseWindow();
    if (windowLives()) EndDialog(-1);
  }

 private:
  std::weak_ptr<CreateNewGroupWindow> m_childGroupWindow;
};
