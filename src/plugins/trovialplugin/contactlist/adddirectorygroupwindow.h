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
  // Connects the directory-group search's listeners; the search comes with the dialog's layout
  // (planned), so this only marks the dialog.
  virtual void RegisterListeners() { m_listenersRegistered = true; }
  bool AreListenersRegistered() const { return m_listenersRegistered; }

 private:
  bool m_listenersRegistered = false;
};
