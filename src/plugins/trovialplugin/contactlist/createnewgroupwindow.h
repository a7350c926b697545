// The create-group dialog: names a new contact group. Run over the hub window from the menus,
// and over the add-contact dialog from its "New group" button (markup template 3374, shared with
// the rename-group dialog). Ends with 0 after a creation, 2 or 3362 on cancel, -1 when closed
// from outside.
#pragma once

#include "contactlist/groupnamewindow.h"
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
  // Ends the dialog with -1 while its window exists and it runs.
  void CloseWindow() {
    if (isRunning()) EndDialog(-1);
  }
  std::wstring GetGroupNameText() const { return m_controls.GetGroupNameText(); }

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  // Answers 0; leaves Tab unhandled.
  LRESULT OnKeyDown(WPARAM key, BOOL& handled);
  // Creates the group of a valid name and ends with 0; otherwise the dialog stays open.
  void OnCreateGroup();
  LRESULT OnGroupNameChanged();

 private:
  GroupNameControls m_controls;
};
