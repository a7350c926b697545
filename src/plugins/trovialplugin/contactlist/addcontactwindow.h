// The add-contact dialog: the user picks contacts in a search box that the host places in the
// area "AddContactSearch" (area 3) and adds them to one of his groups through the contact list
// panel. At most one lives at a time (the dialog factory finds it again). Ends with 3360 after an
// add, 0 after Cancel or the box's Escape, 2 after the Escape key, -1 from CloseWindow.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactlist/createnewgroupwindow.h"
#include "contactlist/dialogsearcharea.h"
#include "contactlist/ztdialog.h"
#include "core/automationcommand.h"
#include "core/tuviwindow.h"

struct QuilloSelectionContextStruct;
class IContactListPanel;

class AddContactWindow;
template <>
struct TuviDialogObject<AddContactWindow> {
  static constexpr int id = 3351;
};

class AddContactWindow : public ZTDialog<AddContactWindow>,
                         public plexa::AutomationCommand<AddContactWindow>,
                         public std::enable_shared_from_this<AddContactWindow> {
 public:
  static constexpr ULONG kSearchAreaId = 3;
  static constexpr int kAddButtonId = 3360;
  static constexpr int kCancelButtonId = 3362;
  static constexpr int kNewGroupButtonId = 3363;
  static constexpr int kGroupComboId = 3366;

  explicit AddContactWindow(std::shared_ptr<ZTContext> context);
  ~AddContactWindow() override;

  // Every opener calls it before the dialog is shown; a further opener replaces the selection.
  void SetSelectionContext(std::weak_ptr<IContactListPanel> panel,
                           std::shared_ptr<QuilloSelectionContextStruct> selection);
  // The create-group dialog opened from this dialog's "New group" button.
  void SetChildGroupWindow(std::shared_ptr<CreateNewGroupWindow> child) { m_createGroupWindow = std::move(child); }
  // Ends its own create-group dialog first, then itself with -1 while its window exists.
  void CloseWindow();

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnInitDialog();
  void OnDestroy();
  LRESULT OnAddContact();
  LRESULT OnEscapeKey();
  void OnNewGroup();
  void ShowNewGroupWindow();
  void CreateSearchBox(HWND host);
  void PopulateSearchBox();
  void FillGroupCombo(const std::wstring& groupIdToSelect);
  // The contact service reported a group the user may add to (while this window is visible).
  void RefreshGroups(const std::string& groupId);
  // 1 when nothing was done (no group chosen or nothing picked), else 0.
  int AddSelectedContacts();
  void OnSearchSelectionChanged(std::shared_ptr<QuilloSelectionContextStruct> selection);
  void OnSearchEscape();
  void EndDialogWithResult(int result);

  ULONG GetSearchAreaId() const { return m_searchArea.areaId(); }
  const std::vector<std::wstring>& GetGroupIds() const { return m_groupIds; }
  std::shared_ptr<QuilloSelectionContextStruct> GetSelection() const { return m_selectionContext; }

  // AutomationCommand
  IPluginRuntime* GetAutomationRuntime() { return GetPluginRuntime(); }
  HWND GetAutomationStartWindow() { return m_hWnd; }
  void PostAutomationClick(UINT msg, WPARAM wParam, LPARAM lParam) {
    plexa::postAutomationClickToWindow(m_hWnd, msg, wParam, lParam);
  }

 private:
  void PostEndDialog(int result);
  void SetButtonTextByCurSel();

  CTuviComboButtonExt m_groupCombo;
  CTuviListBoxT<> m_groupList;
  CTuviWindow m_addButton, m_cancelButton, m_newGroupButton;
  CTuviWindow m_addToLabel;
  CTuviWindow m_searchContainer;
  std::vector<std::wstring> m_groupIds;
  // The texts the picker shows, one per entry of m_groupIds.
  std::vector<std::wstring> m_shownTexts;
  DialogSearchArea m_searchArea{kSearchAreaId};
  std::shared_ptr<CreateNewGroupWindow> m_createGroupWindow;
  std::shared_ptr<QuilloSelectionContextStruct> m_selectionContext;
  std::weak_ptr<IContactListPanel> m_contactListPanel;
};
