// The rename-group dialog: gives a contact group a new name, over the create-group template
// 3374 with its own title and a "Save" button. Ends with 0 after a rename, 3362 or 2 on cancel,
// -1 when closed from outside.
#pragma once

#include <string>

#include "contactlist/groupnamewindow.h"
#include "contactlist/ztdialog.h"

class RenameGroupWindow;
template <>
struct TuviDialogObject<RenameGroupWindow> {
  static constexpr int id = 3374;
};

class RenameGroupWindow : public ZTDialog<RenameGroupWindow> {
 public:
  using ZTDialog::ZTDialog;
  // The group to rename, given before the dialog runs: the shell menu passes the group's id,
  // other callers its current name; the dialog looks for a group with that id first, then for
  // groups of that exact name.
  void SetGroupName(std::wstring group) { m_groupName = std::move(group); }
  const std::wstring& GetGroupName() const { return m_groupName; }

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnGroupNameChanged(WORD notifyCode, WORD controlId);
  // Renames the group to a valid new name and ends with 0; a name that is not valid, a missing
  // contact service or a group that has gone leave the dialog open.
  void OnSaveGroupName();

 private:
  GroupNameControls m_controls;
  std::wstring m_groupName;
  // The edit's text set by OnInitDialog is not the user's change.
  bool m_initialised = false;
};
