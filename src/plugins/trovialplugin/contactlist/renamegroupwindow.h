// The rename-group dialog: gives a contact group a new name, over the create-group template.
#pragma once

#include "contactlist/ztdialog.h"

class RenameGroupWindow;
template <>
struct TuviDialogObject<RenameGroupWindow> {
  static constexpr int id = 3374;
};

class RenameGroupWindow : public ZTDialog<RenameGroupWindow> {
 public:
  using ZTDialog::ZTDialog;
};
