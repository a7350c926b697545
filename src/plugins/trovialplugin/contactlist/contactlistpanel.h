// The roster panel of the hub's "ContactList" tab. The plug-in makes it at start-up over a new
// contact tree, creates its window when the host registers the tab's area, logs it in and out,
// tells it when the tab is shown and hidden, and destroys its windows at its end.
//
// Protocol: construct (shared ownership) -> SetPlugin -> CreatePanelWindow (may come after the
// first Login: the rows are then built once the window exists) -> Login -> tab shown / hidden
// any number of times -> Logout (also at destroy while logged in) -> DestroyWindows -> release.
// Login may be called again while logged in: it first drops every listener it holds. Every
// step that needs the tree, the window, a service or a notifier skips itself quietly without it.
//
// Rows are inserted one per turn of the UI loop with a hop through the thread pool between two
// rows; presence is watched only for rows in the visible band while the tab shows, and rows
// that leave the band are unwatched in one deferred step. UI thread only; every listener,
// timer, posted step and pool task holds the panel weakly.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "contactlist/contacttreepanel.h"
#include "contactlist/rowcomparators.h"
#include "core/qxrect.h"
#include "core/tuvimsgmap.h"
#include "ondra/scopedconnection.h"
#include "plexa/oneshottimer.h"

class IContactCardController;
class ContactListPanelTestApi;
class ContactPhotoListener;
namespace OndraUnified {
class Connection;
class ContactGroup;
class ServiceEvent;
class CheckForContactMigrationCallback;
}  // namespace OndraUnified
namespace quilloutils {
class WindowsMessageQueueHelperWrapper;
}

// How the plug-in's managers hold the panel.
class IContactListPanel {
 public:
  virtual ~IContactListPanel() = default;
  // Adds the selection's contacts to the group; false on every failure.
  virtual bool AddContacts(std::shared_ptr<QuilloSelectionContextStruct> selection, const std::wstring& groupName) = 0;
  // Hides offline rows unless "showOfflineContacts" says otherwise, shows every other row.
  virtual void RefreshOfflineContacts() = 0;
  // Gives the panel window the keyboard focus; 0 without a window.
  virtual int SetFocus() = 0;
};

class ContactListPanel : public ContactTreePanel,
                         public IContactListPanel,
                         public CTuviWindowImpl<ContactListPanel, CTuviWindow>,
                         public std::enable_shared_from_this<ContactListPanel> {
 public:
  using Contacts = std::vector<std::shared_ptr<OndraUnified::Contact>>;
  using ContactList = std::shared_ptr<Contacts>;
  using Groups = std::shared_ptr<std::vector<std::shared_ptr<OndraUnified::ContactGroup>>>;
  // (unified contact id, group id): one row of one contact in one group.
  using ContactKey = std::pair<std::string, std::string>;
  using WeakConnection = std::weak_ptr<OndraUnified::Connection>;
  using ContactSet = std::set<std::shared_ptr<OndraUnified::Contact>>;

  // The markup object of the panel window and its children.
  static constexpr int kPanelObjectId = 4310;
  static constexpr int kTreeControlId = 3108;
  static constexpr int kEmptyViewId = 3934;
  static constexpr int kMigrationViewId = 9009;
  static constexpr int kAddContactButtonId = 3935;
  static constexpr int kNewCustomContactButtonId = 3936;
  static constexpr int kMigrationTitleId = 9013;
  static constexpr int kMigratingTextId = 9014;
  static constexpr int kMigrationProgressId = 9015;
  static constexpr int kGetMyContactsButtonId = 9016;
  // The toolkit's DPI change.
  static constexpr UINT kDpiChangedMessage = 0x8150;
  // A log-in without the panel window defers its groups subscription at most this often per
  // process, each time by kLoginRetryDelayMs.
  static constexpr unsigned kMaxLoginDeferrals = 4;
  static constexpr UINT kLoginRetryDelayMs = 500;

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
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;

  // Log-in and log-out.
  void Login();
  void Logout();
  void RemoveAllListeners();
  bool IsLoggedIn() const { return m_isLoggedIn; }
  // The host's reset call: the panel counts as logged out.
  void ResetLoggedInFlag() { m_isLoggedIn = false; }

  // Registries.
  void UnregisterContact(ContactKey key);
  void DisconnectContactObservers(ContactKey key);
  void UnregisterReplacedContact(std::shared_ptr<OndraUnified::Contact> contact, const ContactKey& key);
  void StoreGroupContactsConnection(const std::string& dropKey, const std::string& storeKey, WeakConnection handle);
  void DisconnectGroupContactsConnections();

  // Tab and views.
  void OnTabShown();
  void OnTabHidden();
  bool IsTabVisible() const { return m_isTabVisible; }
  // Told of the tab's visibility, in the order added (twice when added twice).
  void AddTabListener(std::shared_ptr<IContactCardController> listener);
  void SetDetailsPane(bool hasDetailsPane) { m_hasDetailsPane = hasDetailsPane; }
  bool HasDetailsPane() const { return m_hasDetailsPane; }
  int GetHubId() const { return m_hubId; }
  int GetTabId() const { return m_tabId; }
  virtual void SetLargeRowLayout(bool large);
  void ShowTreeView();
  void SetMigrationState(bool migrating, int progress);
  void OnNewCustomContact();
  // The empty list's "Add Contact" (3935): the add-contact dialog over this panel with an empty
  // selection, shown on a later turn by the plug-in's add-contact window manager.
  void OpenAddContactWindow();
  virtual int ReDrawContactList();

  // Insertion.
  void InsertContactsIntoGroup(ContactList contacts, std::shared_ptr<OndraUnified::ContactGroup> group);
  std::shared_ptr<tagBuddyItemInfo> CreateBuddyItemInfo(std::shared_ptr<OndraUnified::Contact> contact);
  std::string InterceptGrouplessContactGroup(std::string groupId);

  // Groups.
  int InsertGroup(std::shared_ptr<OndraUnified::ContactGroup> group);
  void SetGroupName(const std::wstring& groupId, const std::wstring& name);
  void OnContactGroupChanged(const std::string& groupId, const std::shared_ptr<OndraUnified::ContactGroup>& group);
  virtual void SortGroups();
  virtual void SortGroupContacts(std::shared_ptr<OndraUnified::ContactGroup> group);
  virtual void RestoreGroupState(const std::wstring& groupId);
  void PostRestoreGroupState(const std::wstring& groupId);

  // Changes.
  void OnContactGroupsChanged(bool flag, const Groups& added, const Groups& removed);
  void OnContactsChanged(const std::shared_ptr<OndraUnified::ContactGroup>& group, bool flag, const ContactList& added,
                         const ContactList& removed);
  void OnAlertOnAvailableChanged(const std::shared_ptr<OndraUnified::Contact>& contact);

  // Observers, re-sort and watching.
  void OnDisplayNameChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& groupId);
  void OnEmailChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& groupId);
  void OnPhoneNumbersChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& groupId);
  void OnStatusChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& groupId);
  void OnLocationChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& groupId);
  void OnPresenceChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& groupId);
  void BackGroundUpdateSortPositionForBuddy(const std::wstring& groupId,
                                            const std::shared_ptr<OndraUnified::Contact>& contact, TreeItemLess less);
  void UpdateSortPositionForBuddy(const std::wstring& groupId, const std::shared_ptr<OndraUnified::Contact>& contact,
                                  TreeItemLess less);
  void UpdateWatchedContacts();
  void clearStopWatchingQueue();
  void stopWatchingAllContacts();
  virtual void OnLocationCapabilityChanged();

  // Migration (contactlistpanelmigration.cpp).
  class ContactMigrationCallback;
  void ShowMigrationPrompt();
  void StartMigrateContacts();
  void NotifyHubTab();
  bool IsMigrationAvailable() const { return m_isMigrationAvailable; }

  // Service errors (contactlistpanelerrors.cpp).
  using ServiceEvents = std::shared_ptr<std::vector<std::shared_ptr<OndraUnified::ServiceEvent>>>;
  void OnErrorsChanged(bool flag, const ServiceEvents& added, const ServiceEvents& removed);
  void ShowServiceErrorPrompt(std::wstring title, std::wstring text, UINT messageA, UINT messageB);
  void ShowGuardedServiceErrorPrompt(std::wstring title, std::wstring text, UINT messageA, std::wstring third);

  // IContactListPanel
  bool AddContacts(std::shared_ptr<QuilloSelectionContextStruct> selection, const std::wstring& groupName) override;
  // Removes the contact from the group of that id (the groupless group's name stands for the
  // empty id); nothing without such a group. A contact in no other group gets the add-contact
  // button back on "IMWindowActionToolbar".
  void RemoveContact(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId);
  // The add-contact button back on the host's "IMWindowActionToolbar".
  void PutBackAddContactButton();
  // Whether a group other than `group` holds the contact.
  bool IsContactInOtherGroup(const std::shared_ptr<OndraUnified::Contact>& contact,
                             const std::shared_ptr<OndraUnified::ContactGroup>& group);
  // Asks the user to confirm (answer 3) and removes every selected contact but the directory's
  // from its group; the tree has the focus afterwards.
  virtual void DeleteContact(std::shared_ptr<QuilloSelectionContextStruct> selection);
  // Moves every selected contact from its group (the groupless group's name stands for the
  // empty id, and the entry is rewritten so) to the destination group.
  virtual void MoveContactsToGroup(std::shared_ptr<QuilloSelectionContextStruct> selection,
                                   const std::wstring& destination);
  // Adds the selected contacts but the user's own to the destination group.
  virtual bool CopyContactsToGroup(std::shared_ptr<QuilloSelectionContextStruct> selection,
                                   const std::wstring& destination);
  // Asks the user to confirm (answer 3) and removes every selected group; the tree has the
  // focus afterwards.
  virtual void ShowRemoveGroupDialog(std::shared_ptr<QuilloSelectionContextStruct> selection);
  // A group the user may add to was reported: a visible add-contact dialog refills its picker
  // and selects it.
  void RefreshAddContactWindowGroups(const std::shared_ptr<OndraUnified::ContactGroup>& group);
  void RefreshOfflineContacts() override;
  int SetFocus() override;

  // Selection, activation and row images (contactlistpanelselection.cpp).
  // Selected contact rows become the hover context and go, with the first row's contact, to every
  // tab listener in order; without one, exactly one selected group row's name goes to them.
  void OnSelectionChanged() override;
  // The tree's selected rows handed to the host as an activated selection.
  void OnItemActivated() override;
  // Frees the image; 1, or 0 for no image.
  int OnReleaseItemImage(QX::CViewSubImageItem* image) override;
  // One entry per row, in order.
  static void FillSelectionContext(const std::shared_ptr<QuilloSelectionContextStruct>& context,
                                   const std::vector<QX::CViewItem*>& rows);
  // The selected contact rows of the last selection change (compared, never read, by callers).
  const std::vector<QX::CViewItem*>& GetSelectedRows() const { return m_selectedRows; }
  bool IsSelectedRow(const QX::CViewItem* row) const;

  // ContactTreeEventHandler
  void OnGroupExpanded(const std::wstring& groupId) override;
  void OnGroupCollapsed(const std::wstring& groupId) override;
  bool OnGroupCollapsedByKey(const std::wstring& groupId) override;
  bool OnGroupExpandedByKey(const std::wstring& groupId) override;
  void OnScroll(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Keys (contactlistpanelkeys.cpp).
  void OnKeyPressed(UINT msg, WPARAM key, LPARAM lParam) override;
  void OnKeyDown(UINT msg, WPARAM key, LPARAM lParam) override;
  // While logged in: the list's popup menu for the context, and the choice (0 when dismissed)
  // recorded and handed to the host's shell-menu events.
  void OnRightClick(const std::shared_ptr<QuilloSelectionContextStruct>& context, int x, int y) override;
  // ContactTreePanel
  void OnItemHoverEnded(QX::CViewItem* row, bool shown) override;

  // The pointer on the rows, their hover toolbars and the hover card
  // (contactlistpanelhover.cpp).
  // A group header's toolbar context: its contacts and the group, none for an empty group.
  void OnGroupItemHovered(QX::CViewItem* row) override;
  // A contact row clicked while another row is hovered takes the row toolbar.
  void OnItemClicked(QX::CViewItem* row) override;
  // The host is told of the click with the row's (or the selection's) context and the button's
  // screen rectangle; then OnActionDone.
  void OnToolbarButtonClicked(QX::CViewItem* row, int buttonId) override;
  // The base's hover tracking, then the hover card: hidden over a group header, shown over a
  // contact row (over its avatar with large rows), told when the pointer leaves a row.
  void OnMouseEvent(int kind, int x, int y, int code, QX::CViewItem* row) override;
  void OnMouseLeave(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The row's card, when the hover card is enabled; by keyboard it shows at once.
  void ShowContactCardForItem(QX::CViewItem* row, bool byKeyboard);
  // Where the card is placed against, on the screen: the row's avatar while the details pane
  // shows (empty without one), else the hub window.
  RECT CardAnchorRect(QX::CViewItem* row) const;
  // Ctrl+I: the card of the one selected contact row, by keyboard; true when the key was it.
  bool OnContactCardKey(WPARAM key);

 private:
  friend class ContactListPanelTestApi;
  struct Batch;

  LRESULT OnCreate();
  void OnSize();
  LRESULT onZoomed();
  void SubscribeContactGroups();
  // The deferred groups subscription connects late: group changes made while it waited reached
  // no handler, so the tree is brought to the service's groups and their members
  // (contactlistpanelgroups.cpp).
  void MatchTreeToService();
  void MatchGroupMembers(const std::shared_ptr<OndraUnified::ContactGroup>& group, QX::ITVItem* header);
  // One group's header and rows out of the tree, as a removed group's.
  void RemoveGroupHeader(const std::wstring& groupId);
  // The group object each header was made for: a group made again under its id is another one.
  std::map<std::wstring, std::weak_ptr<OndraUnified::ContactGroup>> m_headerGroups;
  // The id of the group's header: the groupless group's name for the empty id.
  std::string HeaderIdOf(const OndraUnified::ContactGroup& group);
  // The service's group of a header's id: the groupless group's shown name stands for the empty id.
  std::shared_ptr<OndraUnified::ContactGroup> ServiceGroupOf(const std::wstring& headerId);
  void SubscribeServiceErrors();
  // A new check, with a new callback, per log-in.
  void CheckForContactMigration();
  bool HasTreeWindow() const;
  std::wstring GroupStateKey(const std::wstring& groupId) const;
  // One group of a confirmed group removal, by the kind the selection gives it.
  void RemoveSelectedGroup(const std::wstring& selectedId, const std::wstring& kind);
  std::wstring ReadGroupState(const std::wstring& groupId) const;
  void StoreGroupState(const std::wstring& groupId, const wchar_t* state);
  void PostUpdateWatchedContacts();
  // The group's change notifier to OnContactGroupChanged under `groupId`; null without one.
  std::shared_ptr<OndraUnified::Connection> ConnectGroupChanged(
      const std::shared_ptr<OndraUnified::ContactGroup>& group, const std::string& groupId);
  // The chain of one batch: a pool step (ContinueChain), then a UI step per contact, then the
  // four completion steps.
  void InsertContact(std::weak_ptr<Batch> batch, std::size_t first, std::size_t end,
                     std::shared_ptr<OndraUnified::ContactGroup> group, std::string groupId);
  void ContinueChain(const std::weak_ptr<Batch>& batch, std::size_t next, std::size_t end,
                     const std::shared_ptr<OndraUnified::ContactGroup>& group, const std::string& groupId,
                     const char* taskName);
  // A member the group lost: the running insertions of that group make no row for it.
  void WithdrawPendingContact(const ContactKey& key);
  // A group whose header goes: its running insertions make no more rows.
  void WithdrawPendingGroup(const std::string& groupId);
  void ConnectContactObservers(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& groupId,
                               const ContactKey& key);
  void UpdateRow(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& groupId, std::uint32_t mask,
                 bool withPresence, bool refreshLayout);
  static std::wstring EncodeGroupId(const std::wstring& groupId);
  // Photos (contactlistpanelphotos.cpp).
  UINT PanelDpi() const;
  std::string AvatarIdentifier() const;
  void AttachPhotoListener(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& groupId,
                           const ContactKey& key);
  void DropPhotoListener(const ContactKey& key);
  void StopPhotoListeners();
  void SetPhotoListenersDpi(UINT dpi);
  static void RequestContactPhoto(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& avatarId);
  // The cached avatar onto the new row, else a photo request that the row's listener answers.
  void ApplyRowAvatar(const std::shared_ptr<OndraUnified::Contact>& contact, QX::CViewItem* row);
  std::shared_ptr<OndraUnified::ContactPhoto> DefaultContactPhoto() const;
  void RequestPhotosForDpi(UINT dpi);
  // The tree's selected contact rows now (rows the panel removed are gone from it).
  void RefreshSelectedRows();

  // Process-wide count of log-ins that deferred their groups subscription; never lowered (the
  // limit holds for the process, across log-outs).
  static unsigned s_loginDeferralCount;

  ContactSet m_stopWatchingQueue;
  std::map<std::wstring, OndraUnified::ScopedConnection> m_groupContactsConnections;
  OndraUnified::ScopedConnection m_locationConnection;
  std::vector<OndraUnified::ScopedConnection> m_serviceConnections;
  std::map<ContactKey, std::shared_ptr<OndraUnified::Contact>> m_registeredContacts;
  std::map<ContactKey, std::vector<OndraUnified::ScopedConnection>> m_contactObserverConnections;
  // One per row: a row inserted again replaces its listener.
  std::map<ContactKey, std::shared_ptr<ContactPhotoListener>> m_photoListeners;
  std::vector<std::shared_ptr<Batch>> m_pendingInsertions;
  ContactSet m_watchedContacts;
  ContactSet m_visibleContacts;
  std::shared_ptr<quilloutils::WindowsMessageQueueHelperWrapper> m_messageQueueHelper;
  int m_isStopWatchingClearPosted = 0;
  std::vector<std::shared_ptr<IContactCardController>> m_tabListeners;
  CTuviWindow m_emptyView;
  CTuviWindow m_treeWindow;
  CTuviWindow m_migrationView;
  CTuviWindow m_migrationTitle;
  CTuviWindow m_migratingText;
  CTuviWindow m_getMyContactsButton;
  HTUVIWND m_migrationProgress = nullptr;
  bool m_isMigrationAvailable = false;
  // This log-in's migration check; the framework holds it only weakly.
  std::shared_ptr<OndraUnified::CheckForContactMigrationCallback> m_migrationCallback;
  CTuviWindow m_newCustomContactButton;
  CTuviWindow m_addContactButton;
  std::shared_ptr<GXFont> m_groupHeaderFont;
  std::shared_ptr<GXFont> m_groupTextFont;
  bool m_isFirstGroupsChange = true;
  bool m_isGroupsChangeRunning = false;
  bool m_isLocationCapabilityApplied = false;
  bool m_isTabVisible = false;
  bool m_isLargeRowLayout = true;
  int m_hubId = 0;
  int m_tabId = 0;
  bool m_isLoggedIn = false;
  QXRectF m_clientRect{};
  bool m_canShowCredentialsPrompt = true;
  bool m_hasDetailsPane = false;
  // The deferred groups subscription of a window-less log-in; ended with the other listeners.
  plexa::OneShotTimer m_subscribeTimer;
  // A log-in loaded its groups while the tree had no window: the window's creation loads them.
  bool m_isFillPending = false;
  // Refreshed by every selection change and whenever the panel itself removes rows.
  std::vector<QX::CViewItem*> m_selectedRows;
};
