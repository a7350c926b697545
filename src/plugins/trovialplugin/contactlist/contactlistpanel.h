// The roster panel of the hub's "ContactList" tab. The plug-in makes it at start-up over a new
// contact tree, creates its window when the host registers the tab's area, logs it in and out,
// tells it when the tab is shown and hidden, and destroys its windows at its end. The roster
// itself (groups, rows, sorting, presence watching, changes) fills this class with the
// contact-list code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactlist/contacttreepanel.h"
#include "core/tuvimsgmap.h"

class IContactCardController;
namespace quilloutils {
class WindowsMessageQueueHelperWrapper;
}

// How the plug-in's managers hold the panel.
class IContactListPanel {
 public:
  virtual ~IContactListPanel() = default;
  // Adds the selection's contacts to the group; false on every failure.
  virtual bool AddContacts(std::shared_ptr<QuilloSelectionContextStruct> selection, const std::wstring& groupName) = 0;
  virtual void RefreshOfflineContacts() = 0;
  // Gives the panel window the keyboard focus; 0 without a window.
  virtual int SetFocus() = 0;
};

class ContactListPanel : public ContactTreePanel,
                         public IContactListPanel,
                         public CTuviWindowImpl<ContactListPanel, CTuviWindow>,
                         public std::enable_shared_from_this<ContactListPanel> {
 public:
  // The markup object of the panel window.
  static constexpr int kPanelObjectId = 4310;

  ContactListPanel(std::shared_ptr<IContactTree> tree, std::shared_ptr<ZTContext> context,
                   std::shared_ptr<quilloutils::WindowsMessageQueueHelperWrapper> messageQueueHelper);
  ~ContactListPanel() override;

  std::string GetPanelName() const override { return "ContactListPanel"; }

  // The panel window under `parent` (the tab area); an existing one is destroyed first. 0 when
  // made, -1 without a parent or when the toolkit fails.
  int CreatePanelWindow(HWND parent, int hubId, int tabId);
  // 0 when the window is gone (or there was none), -1 when the toolkit refused.
  virtual int DestroyPanelWindow();
  // Plug-in teardown: the card and details windows and controllers, the panel window, the popup
  // menu.
  void DestroyWindows();

  void Login();
  void Logout();
  bool IsLoggedIn() const { return m_isLoggedIn; }
  // The host's reset call: the panel counts as logged out.
  void ResetLoggedInFlag() { m_isLoggedIn = false; }

  void OnTabShown();
  void OnTabHidden();
  bool IsTabVisible() const { return m_isTabVisible; }
  // Told of the tab's visibility, in the order added (twice when added twice).
  void AddTabListener(std::shared_ptr<IContactCardController> listener);
  void SetDetailsPane(bool hasDetailsPane) { m_hasDetailsPane = hasDetailsPane; }
  bool HasDetailsPane() const { return m_hasDetailsPane; }
  int GetHubId() const { return m_hubId; }
  int GetTabId() const { return m_tabId; }

  // The picture switch: large rows (60 px, with pictures) or compact rows (32 px).
  virtual void SetLargeRowLayout(bool large);
  bool IsLargeRowLayout() const { return m_isLargeRowLayout; }
  // Paints the list again.
  virtual void ReDrawContactList();
  // Re-sorts the rows of one group by the current sort preference.
  virtual void SortGroupContacts(const std::wstring& groupId);
  // The removal, move and copy of a selection; the confirmations and the service requests come
  // with the list actions (planned), so these do nothing yet.
  virtual void DeleteContact(std::shared_ptr<QuilloSelectionContextStruct> selection);
  virtual void ShowRemoveGroupDialog(std::shared_ptr<QuilloSelectionContextStruct> selection);
  virtual void MoveContactsToGroup(std::shared_ptr<QuilloSelectionContextStruct> selection, const std::string& groupId);
  virtual void CopyContactsToGroup(std::shared_ptr<QuilloSelectionContextStruct> selection, const std::string& groupId);

  // IContactListPanel
  bool AddContacts(std::shared_ptr<QuilloSelectionContextStruct> selection, const std::wstring& groupName) override;
  void RefreshOfflineContacts() override {}
  int SetFocus() override;

 private:
  std::shared_ptr<quilloutils::WindowsMessageQueueHelperWrapper> m_messageQueueHelper;
  std::vector<std::shared_ptr<IContactCardController>> m_tabListeners;
  bool m_isTabVisible = false;
  bool m_isLargeRowLayout = true;
  int m_hubId = 0;
  int m_tabId = 0;
  bool m_isLoggedIn = false;
  bool m_hasDetailsPane = false;
};
