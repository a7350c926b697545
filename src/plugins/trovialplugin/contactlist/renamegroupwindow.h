// The rename-group dialog: gives a contact group a new name, over the create-group template.
#pragma once

#include <string>

#include "contactlist/ztdialog.h"

class RenameGroupWindow;
template <>
struct TuviDialogObject<RenameGroupWindow> {
  static constexpr int id = 3374;
};

class RenameGroupWindow : public ZTDialog<RenameGroupWindow> {
 public:
  using ZTDialog::ZTDialog;
  // The group the dialog renames (its id as the list shows it).
  virtual void SetGroupName(const std::wstring& groupName) { m_groupName = groupName; }
  const std::wstring& GetGroupName() const { return m_groupName; }

 private:
  std::wstring m_groupName;
};
