// The create-group dialog: names a new contact group. Run over the hub window from the menus,
// and over the add-contact dialog from its "New group" button.
#pragma once

#include "contactlist/ztdialog.h"

class CreateNewGroupWindow;
// Shared with the rename-group dialog.
template <>
struct TuviDialogObject<CreateNewGroupWindow> {
  static constexpr int id = 3374;
};

class CreateNewGroupWindow : public ZTDialog<CreateNewGroupWindow> {
 public:
  using ZTDialog::ZTDialog;
  // Ends the dialog with -1 while its window still exists.
  void CloseWindow() {
    if (windowLives()) EndDialog(-1);
  }
};
