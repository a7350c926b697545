// The base of every panel that shows a contact tree: the contact list of the hub's tab and each
// search overlay's lists. It owns the tree, keeps the plug-in and the host interfaces the panel's
// rows and menus talk to, its popup menu, and the hover contact card's creation. The tree reports
// to it as its ContactTreeEventHandler; the host's owner-draw events reach its popup menu through
// IOwnerDrawMenu. UI thread only; always held in shared ownership.
#pragma once

#include <memory>
#include <string>

#include "contactlist/contacttreeeventhandler.h"
#include "plexa/popupmenuhost.h"
#include "win32/oleauto.h"

class IContactTree;
class ZTContext;
class ZTContextGetter;
struct IPluginRuntime;
struct IQuilloToolbar;
struct IQuilloToolbarEvents;
struct IQuilloShellMenuEvents;
struct QuilloSelectionContextStruct;
struct MenuItemsStruct;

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
  // toolbar, which the host is then asked to load.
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
  virtual void RemoveMenuItem(LONG menuId, LONG itemId);
  // Ends the popup menu (plug-in teardown).
  void DestroyPopupMenuHost();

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

  // ContactTreeEventHandler: what the base answers; the derived panels take over the events
  // they act on.
  bool SetSubItemInfo(QX::CViewItem*, int, const std::wstring&, int, bool, int) override { return false; }
  void OnReleaseItemImage(QX::CViewSubImageItem*) override {}
  void OnMouseEvent(int, int, int, int, QX::CViewItem*) override {}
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
  std::shared_ptr<IContactTree> m_tree;
  std::shared_ptr<ZTContext> m_context;
  IPluginRuntime* m_runtime = nullptr;
  // The plug-in object (or the search-area manager part of it); the panels cross-cast it to the
  // managers they need.
  ZTContextGetter* m_plugin = nullptr;
  ULONG m_toolbarId = 0;
  // Counted references; null when the host does not give them.
  IQuilloToolbar* m_hostToolbar = nullptr;
  IQuilloToolbarEvents* m_toolbarEvents = nullptr;
  IQuilloShellMenuEvents* m_shellMenuEvents = nullptr;
  std::wstring m_toolbarName;
  std::wstring m_groupToolbarName;
  std::shared_ptr<plexa::PopupMenuHost> m_popupMenuHost;
  bool m_hasPopupMenu = false;
  bool m_hasHoverToolbar = false;
  std::wstring m_focusedToolbarButtonName;

 private:
  void releaseHostInterfaces();
};
