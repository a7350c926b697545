// The add-directory-group dialog: adds groups of the enterprise directory (and with them their
// contacts) to the contact list. With directory-group search the user picks groups in a search
// box the host places in the area "AddDirectoryGroupSearch" (area 4), else he types a name. The
// dialog asks the contact service once per group, stays open while errors arrive (shown in red
// in the hint line) and closes with 0 once every requested group has been reported.
#pragma once

#include <memory>
#include <string>

#include "contactlist/dialogsearcharea.h"
#include "contactlist/ztdialog.h"
#include "core/tuviwindow.h"
#include "ondra/scopedconnection.h"
#include "ondra/unified.h"

struct QuilloSelectionContextStruct;
namespace OndraUnified {
class ContactGroup;
class ServerHealthInformation;
class ServiceEvent;
}  // namespace OndraUnified

class AddDirectoryGroupWindow;
template <>
struct TuviDialogObject<AddDirectoryGroupWindow> {
  static constexpr int id = 3567;
};

class AddDirectoryGroupWindow : public ZTDialog<AddDirectoryGroupWindow>,
                                public std::enable_shared_from_this<AddDirectoryGroupWindow> {
 public:
  static constexpr ULONG kSearchAreaId = 4;
  static constexpr int kAddButtonId = 3574;
  static constexpr int kCancelButtonId = 3575;

  explicit AddDirectoryGroupWindow(std::shared_ptr<ZTContext> context);
  ~AddDirectoryGroupWindow() override;

  // Called once by the opener before the dialog runs: the search area, the three listeners and
  // the watched server's health entry.
  void RegisterListeners();

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnInitDialog();
  LRESULT OnGroupNameChanged();
  void AddDirectoryGroups();
  void CloseDialog();
  void OnSearchSelectionChanged(std::shared_ptr<QuilloSelectionContextStruct> selection);
  void OnDirectoryGroupsChanged(bool flag, OndraUnified::SharedList<OndraUnified::ContactGroup> added,
                                OndraUnified::SharedList<OndraUnified::ContactGroup> removed);
  void OnErrorRecieved(bool flag, OndraUnified::SharedList<OndraUnified::ServiceEvent> added,
                       OndraUnified::SharedList<OndraUnified::ServiceEvent> removed);
  void OnSelfPresenceChanged();
  bool IsDirectoryGroupSearchAvailable() const;
  bool IsServerReady() const;
  void ShowError(const std::wstring& text);
  void EndDialogWithResult(int result);

  ULONG GetSearchAreaId() const { return m_searchArea.areaId(); }
  std::shared_ptr<QuilloSelectionContextStruct> GetSelection() const { return m_selectionContext; }
  const std::wstring& GetLastError() const { return m_lastError; }

 private:
  void CreateSearchBox(HWND host);
  void RemoveAddedGroup(const std::string& name);
  void DropGroupsAlreadyAdded();
  static bool IsAddedDirectoryGroup(const std::shared_ptr<OndraUnified::ContactGroup>& group, const std::string& name);
  void ShowHint();
  std::size_t SelectedCount() const;

  DialogSearchArea m_searchArea{kSearchAreaId};
  bool m_waitingForServer = true;
  std::shared_ptr<QuilloSelectionContextStruct> m_selectionContext;
  OndraUnified::ScopedConnection m_groupsConnection;
  OndraUnified::ScopedConnection m_errorsConnection;
  OndraUnified::ScopedConnection m_presenceConnection;
  std::shared_ptr<OndraUnified::ServerHealthInformation> m_serverHealth;
  CTuviWindow m_addButton, m_cancelButton;
  CTuviWindow m_searchContainer;
  CTuviWindow m_groupNameEdit;
  CTuviWindow m_hintLabel;
  std::wstring m_groupName;
  std::wstring m_lastError;
};
