// The base of every panel that shows a contact tree: the contact list of the hub's tab and each
// search overlay's lists. It owns the tree, keeps the plug-in and the host interfaces the panel's
// rows and menus talk to, its popup menu, and the hover contact card's creation. The tree reports
// to it as its ContactTreeEventHandler; the host's owner-draw events reach its popup menu through
// IOwnerDrawMenu. UI thread only; always held in shared ownership.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contactlist/contacttreeeventhandler.h"
#include "contactlist/contactviewitem.h"
#include "plexa/popupmenuhost.h"
#include "win32/comptr.h"
#include "win32/oleauto.h"

class ContactTreePanelTestApi;
class IContactTree;
class PresenceSubItem;
class ZTContext;
class ZTContextGetter;
struct IPluginRuntime;
struct IQuilloToolbar;
struct IQuilloToolbarEvents;
struct IQuilloShellMenuEvents;
struct QuilloSelectionContextStruct;
struct MenuItemsStruct;
struct tagBuddyItemInfo;
namespace OndraUnified {
class Contact;
class VoicemailContact;
}  // namespace OndraUnified

class ContactTreePanel : public virtual ContactTreeEventHandler, public virtual plexa::IOwnerDrawMenu {
 public:
  ContactTreePanel(std::shared_ptr<IContactTree> tree, std::shared_ptr<ZTContext> context);
  ContactTreePanel(const ContactTreePanel&) = delete;
  ContactTreePanel& operator=(const ContactTreePanel&) = delete;
  ~ContactTreePanel() override;

  // "ContactTreePanel"; the list panel answers "ContactListPanel" (the tree compares it).
  virtual std::string GetPanelName() const { return "ContactTreePanel"; }

  // Keeps the runtime and the plug-in (both may be null: a panel let go by its plug-in), takes
  // the host's toolbar, toolbar-events and shell-menu-events interfaces and a fresh toolbar id
  // from the runtime, then makes the hover card when it is enabled.
  void SetPlugin(IPluginRuntime* runtime, ZTContextGetter* plugin);
  ZTContextGetter* GetPlugin() const { return m_plugin; }
  IPluginRuntime* GetPluginRuntime() const { return m_runtime; }
  ULONG GetToolbarId() const { return m_toolbarId; }
  // Asks ContactCardController::createInstance; the controller decides by the hover-card setting.
  void CreateContactCard();

  // "GroupHeaderCallIMToolbar" names the group-header toolbar; any other name the row hover
  // toolbar, which the host is then asked to load. Nothing before SetPlugin gave a runtime.
  void SetToolbarName(BSTR name);
  const std::wstring& GetToolbarName() const { return m_toolbarName; }
  const std::wstring& GetGroupToolbarName() const { return m_groupToolbarName; }

  // The popup menu. GetPopupMenuId answers 0 and GetPopupMenuName empty text without one.
  void CreatePopupMenuHost(plexa::IMenuCommandHandler* handler, LONG menuId, const std::wstring& menuName);
  LONG GetPopupMenuId() const;
  std::wstring GetPopupMenuName() const;
  std::shared_ptr<plexa::PopupMenuHost> GetPopupMenuHost() const { return m_hasPopupMenu ? m_popupMenuHost : nullptr; }
  // The host's item edits of the popup menu; nothing when the menu id is not this panel's.
  // `menuGroupName` picks the menu group ("ActionGroup", "EditGroup", "RemoveGroup", else the
  // default group).
  virtual void AddUpdateMenuItem(LONG menuId, LONG itemId, BSTR commandName, BSTR label, BOOL checked, BOOL enabled,
                                 BSTR menuGroupName, LONG value);
  virtual void AddUpdateMenuItems(LONG menuId, BSTR commandName, BSTR label, BOOL checked, BOOL enabled,
                                  std::shared_ptr<MenuItemsStruct> items, BSTR menuGroupName, LONG value);
  virtual void RefreshMenuItem(LONG menuId, LONG itemId, BSTR label, BOOL checked, BOOL enabled);
  virtual void RefreshMenuItemState(LONG menuId, LONG itemId, BOOL checked, BOOL enabled);
  // Ends the popup menu (plug-in teardown).
  void DestroyPopupMenuHost();
  // The menu at (x, y) over `window` for the context; the chosen command id, 0 when dismissed or
  // without a menu. `unused` is not read.
  LONG ShowPopupMenu(HWND window, UINT unused, int x, int y,
                     const std::shared_ptr<QuilloSelectionContextStruct>& context);
  // The host's edits of this panel's menu, in the order the shell menu receives them; an edit for
  // another menu id does nothing. The text pairs are (command name, label), the flag pairs
  // (checked, enabled); the group name picks the menu group ("DefaultGroup" for any other).
  void AddUpdateMenuItem(LONG menuId, LONG itemId, LPCWSTR commandName, LPCWSTR label, bool checked, bool enabled,
                         const std::wstring& groupName, LONG value);
  void AddUpdateMenuItems(LONG menuId, LPCWSTR commandName, LPCWSTR label, bool checked, bool enabled,
                          const std::vector<plexa::MenuItem*>& items, const std::wstring& groupName, LONG value);
  void RefreshMenuItem(LONG menuId, LONG itemId, LPCWSTR label, bool checked, bool enabled);
  void RefreshMenuItemState(LONG menuId, LONG itemId, bool checked, bool enabled);
  virtual void RemoveMenuItem(LONG menuId, LONG itemId);
  // The popup menu when its id is `menuId`, else null.
  std::shared_ptr<plexa::PopupMenuHost> GetMenuHostForId(LONG menuId) const;

  // The host's buttons on the rows' hover toolbar, kept by button id (contacttreepaneltoolbar.cpp).
  // The hovered row shows them as toolbar-button sub-items at its right end, the newest
  // rightmost; the host adds and updates them for the hovered row's context only.
  struct HoverToolbarButton {
    UINT pictureId = 0;
    HINSTANCE resourceModule = nullptr;
    std::wstring accText;  // the tooltip
    std::wstring name;
    bool enabled = true;
  };
  virtual void SetToolbarButtonState(ULONG buttonId, UINT pictureId, HINSTANCE resourceModule);
  virtual void SetToolbarButtonAccText(ULONG buttonId, BSTR text);
  virtual void SetToolbarButtonName(ULONG buttonId, BSTR name);
  // Nothing unless the context names the hovered row; else the button is made or shown again
  // on it and the toolbar laid out again.
  virtual void UpdateToolbarButton(ULONG buttonId, BOOL enabled, std::shared_ptr<QuilloSelectionContextStruct> context);
  // The hovered row's button takes the picture at the tree window's DPI.
  virtual void SetToolbarButtonImage(ULONG buttonId, UINT pictureId, HINSTANCE resourceModule);
  virtual void EnableToolbarButton(ULONG buttonId, BOOL enabled);
  // Hides the button on the row (when both are given); the id leaves the toolbar in any case.
  virtual void RemoveToolbarButton(QX::CViewItem* row, ULONG buttonId);
  // Hides every toolbar button the row has and empties the toolbar; the alert icon comes back.
  void RemoveHoverToolbar(QX::CViewItem* row);
  void HideToolbarButton(QX::CViewItem* row, ULONG buttonId);
  // The button's rectangle in screen coordinates; all zero (and a warning) without it.
  RECT GetToolbarButtonRect(QX::CViewItem* row, ULONG buttonId) const;
  // Pixels the row keeps free at its right end for the toolbar (or the alert icon).
  int GetToolbarWidth(QX::CViewItem* row) const;
  // Whether the context names the hovered row (by group id for a group row, else by address).
  bool IsHoveredItemInContext(const std::shared_ptr<QuilloSelectionContextStruct>& context) const;
  const std::map<ULONG, HoverToolbarButton>& GetHoverToolbarButtons() const { return m_hoverButtons; }
  // The ids on the hovered row's toolbar, oldest first.
  const std::vector<int>& GetToolbarButtonIds() const { return m_toolbarButtonIds; }
  // The accessible text of a button by its name, with the row's display name.
  static std::wstring ToolbarButtonAccText(const std::wstring& buttonName, const std::wstring& displayName);

  // The keyboard shortcuts' hand-over to a search overlay: whether its window shows, and the
  // hover-toolbar button to give the keyboard focus. The overlay panel fills these in; the base
  // has no window of its own and only keeps the name.
  virtual bool IsPanelWindowVisible() const { return false; }
  virtual void FocusToolbarButton(const std::wstring& buttonName) { m_focusedToolbarButtonName = buttonName; }
  const std::wstring& GetFocusedToolbarButtonName() const { return m_focusedToolbarButtonName; }

  // The tree's selected rows into the context (groups too when `groups` is set).
  void FillSelectionContextFromTree(const std::shared_ptr<QuilloSelectionContextStruct>& context, int groups);

  std::shared_ptr<IContactTree> GetTree() const { return m_tree; }
  std::shared_ptr<ZTContext> GetContext() const { return m_context; }

  // IOwnerDrawMenu: the host's owner-draw values go to the popup menu.
  void Measure(WPARAM wParam, LPARAM lParam) override;
  void DrawItem(WPARAM wParam, LPARAM lParam) override;

  // Rows. A contact row for the record under the group; null when the group already shows the
  // contact (that row then takes the given contact object) or nothing could be added. A caller
  // that knows the group cannot show the contact yet passes `mayExist` false, sparing the walk of
  // the group.
  ContactViewItem* AddContactItem(const std::wstring& groupName, const std::wstring& address,
                                  const std::shared_ptr<tagBuddyItemInfo>& record, bool enterprise,
                                  const std::wstring& groupId, const std::shared_ptr<OndraUnified::Contact>& contact,
                                  bool mayExist = true);
  void AddVoicemailContactItem(const std::shared_ptr<OndraUnified::VoicemailContact>& contact,
                               const std::wstring& groupName, int unused,
                               const std::shared_ptr<tagBuddyItemInfo>& record, const std::wstring& groupId);
  // 1 updated, -1 when no row shows the record's contact.
  int UpdateContactItem(const std::wstring& groupId, int unused, const std::shared_ptr<tagBuddyItemInfo>& record,
                        bool redraw);
  // 0 when the tree recomputed its frame, -1 without a window.
  int RefreshLayout();
  // Every contact row's labels fitted again to the row width (after a resize).
  void RefitContactRows();
  // Forgets the hovered row, then removes every row; 0.
  int ResetContent();
  bool IsLargeRowLayout() const;
  ContactViewItem* GetSelectedItem() const;
  // In the group when the tree has it, else anywhere.
  ContactViewItem* FindContactItem(const std::wstring& groupId,
                                   const std::shared_ptr<OndraUnified::Contact>& contact) const;
  ContactViewItem* FindVoicemailContactItem(const std::wstring& groupId,
                                            const std::shared_ptr<OndraUnified::VoicemailContact>& contact) const;
  // The voicemail name label at its offset, fitted; true.
  virtual bool AdjustExtraLabel(QX::CViewItem* row);
  // The pointer left the panel: a hovered row that is no longer under it is let go.
  virtual long OnPanelMouseLeave(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

  // Hover state. The hovered row is a plain pointer into the tree: whoever removes rows forgets
  // it first (ClearHoverState, ForgetHoveredItem).
  QX::CViewItem* GetHoveredItem() const { return m_hoveredItem; }
  std::shared_ptr<QuilloSelectionContextStruct> GetHoverContext() const { return m_hoverContext; }
  std::shared_ptr<QuilloSelectionContextStruct> GetLastHoverContext() const { return m_lastHoverContext; }
  void SetHoveredItem(QX::CViewItem* row);
  // Lets the hovered row go when the pointer is no longer inside it (and it is not selected).
  void CheckHoveredItem();
  void SetHoveredItemProperties(QX::CViewItem* row, const std::shared_ptr<QuilloSelectionContextStruct>& context);
  void ClearHoverState();
  // The hovered row is about to go; its context stays, its toolbar goes with it.
  void ForgetHoveredItem() {
    m_hoveredItem = nullptr;
    m_toolbarButtonIds.clear();
    ++m_hoveredRowLetGoCount;
  }
  // The group's header or one of its rows is hovered and the group is about to go.
  void ForgetHoveredItemInGroup(const std::wstring& groupId);

  // What the derived panels do with the pointer's events.
  virtual void OnGroupItemHovered(QX::CViewItem*) {}
  virtual void OnToolbarButtonClicked(QX::CViewItem*, int) {}
  virtual void OnItemClicked(QX::CViewItem*) {}
  virtual void OnItemHoverEnded(QX::CViewItem*, bool) {}
  virtual void OnItemActivated() {}
  // An action on the rows has finished: the selection is told again.
  virtual void OnActionDone() { OnSelectionChanged(); }

  // ContactTreeEventHandler: what the base answers; the derived panels take over the events
  // they act on.
  bool SetSubItemInfo(QX::CViewItem* row, int presenceState, const std::wstring& statusText, int badgeState,
                      bool refresh, int unused) override;
  int OnReleaseItemImage(QX::CViewSubImageItem*) override { return 0; }
  void OnMouseEvent(int kind, int x, int y, int code, QX::CViewItem* row) override;
  void OnRightClick(const std::shared_ptr<QuilloSelectionContextStruct>&, int, int) override {}
  void OnExpandItem() override {}
  void Reserved5() override {}
  void OnGroupExpanded(const std::wstring&) override {}
  void OnGroupCollapsed(const std::wstring&) override {}
  bool OnGroupCollapsedByKey(const std::wstring&) override { return false; }
  bool OnGroupExpandedByKey(const std::wstring&) override { return false; }
  void OnSelectionChanged() override {}
  void OnChar(UINT) override {}
  void OnScroll(UINT, WPARAM, LPARAM) override {}

 protected:
  void FitLabelWidths(QX::CViewItem* row);
  void RefreshStatusText(PresenceSubItem* label);
  int StatusOffset(QX::CViewItem* row) const;
  bool hasAlertOnAvailable(const std::shared_ptr<OndraUnified::Contact>& contact) const;
  // The hover toolbar (contacttreepaneltoolbar.cpp).
  void CreateToolbarButton(QX::CViewItem* row, ULONG buttonId, bool enabled);
  bool IsStatusUnderButton(QX::CViewSubItem* status, QX::CViewSubItem* button) const;
  QX::CViewSubItemToolbarButton* ToolbarButtonOf(QX::CViewItem* row, ULONG buttonId) const;
  bool IsOnToolbar(ULONG buttonId) const;
  void ApplyButtonPicture(QX::CViewSubItemToolbarButton* button, UINT pictureId, HINSTANCE resourceModule);
  // Every button of the toolbar at its place, the reserve, the labels fitted.
  void LayoutToolbarButtons(QX::CViewItem* row);
  // Hides the hovered row's status label when its left edge lies under the button.
  void HideStatusUnderButton(QX::CViewSubItem* button);

  std::shared_ptr<IContactTree> m_tree;
  std::shared_ptr<ZTContext> m_context;
  IPluginRuntime* m_runtime = nullptr;
  // The plug-in object (or the search-area manager part of it); the panels cross-cast it to the
  // managers they need.
  ZTContextGetter* m_plugin = nullptr;
  ULONG m_toolbarId = 0;
  // Counted references; null when the host does not give them.
  win32::ComPtr<IQuilloToolbar> m_hostToolbar;
  win32::ComPtr<IQuilloToolbarEvents> m_toolbarEvents;
  win32::ComPtr<IQuilloShellMenuEvents> m_shellMenuEvents;
  std::wstring m_toolbarName;
  std::wstring m_groupToolbarName;
  std::shared_ptr<plexa::PopupMenuHost> m_popupMenuHost;
  bool m_hasPopupMenu = false;
  bool m_hasHoverToolbar = false;
  QX::CViewItem* m_hoveredItem = nullptr;
  // Grows whenever the hovered row is let go because rows are going: whoever hands the host a
  // call about the hovered row compares it across the call before touching that row again.
  unsigned m_hoveredRowLetGoCount = 0;
  std::shared_ptr<QuilloSelectionContextStruct> m_hoverContext;
  std::shared_ptr<QuilloSelectionContextStruct> m_lastHoverContext;
  std::wstring m_focusedToolbarButtonName;
  std::map<ULONG, HoverToolbarButton> m_hoverButtons;
  // The buttons on the hovered row's toolbar, oldest first; emptied whenever the row is let go.
  std::vector<int> m_toolbarButtonIds;
  // Rows carry the alert-when-available icon (the contact list).
  bool m_showAlertIcon = false;
  // SystemService::getModeFlag, stored by the contact list when its window is made.
  bool m_modeFlag = false;
  bool m_presenceEnabled = false;
  bool m_isOverlayLayout = false;

 private:
  friend class ContactTreePanelTestApi;
  void releaseHostInterfaces();
};
