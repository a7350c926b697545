// The add-directory-group dialog: adds groups of the enterprise directory to the contact list.
#pragma once

#include "contactlist/ztdialog.h"

class AddDirectoryGroupWindow;
template <>
struct TuviDialogObject<AddDirectoryGroupWindow> {
  static constexpr int id = 3567;
};

class AddDirectoryGroupWindow : public ZTDialog<AddDirectoryGroupWindow> {
 public:
  using ZTDialog::ZTDialog;
};
