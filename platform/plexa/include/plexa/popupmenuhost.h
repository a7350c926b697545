// Popup menus that plug-ins show in their own windows. A panel makes one PopupMenuHost with a
// menu id from the host and a menu name; the host fills it through the plug-in (item edits reach
// the MenuHost part), the command handler hears when it opens and closes, and the host's
// owner-draw events reach it through IOwnerDrawMenu. UI thread only.
//
// ShowPopupMenu: the handler's OnMenuUpdate (the host adds its items then), the choice, the
// handler's OnMenuClosed with the chosen id; answers the chosen item id, 0 when dismissed. There
// is no user here to choose: the choice is the next scripted one (queueChoice), or 0. The menu is
// not modal here: it has chosen before ShowPopupMenu answers. A menu holds its items for one
// showing: once its handler has heard the close, what the handler left in it goes, so every
// opening shows what that opening's update put in (a submenu, known only by its command name,
// cannot be removed by an id).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "win32/oleauto.h"
#include "win32/types.h"

struct QuilloSelectionContextStruct;

namespace plexa {

// What a popup menu reports to the plug-in that made it.
class IMenuCommandHandler {
 public:
  virtual void OnMenuCreated(LONG menuId, LONG value) = 0;
  virtual void OnMenuUpdate(LONG menuId, const std::wstring& menuName,
                            std::shared_ptr<QuilloSelectionContextStruct> context) = 0;
  virtual void OnMenuClosed(LONG menuId, LONG value) = 0;
  virtual void OnLogMessage(const std::wstring& text) = 0;
  virtual ~IMenuCommandHandler() = default;
};

// Owner-drawn items: the WM_MEASUREITEM / WM_DRAWITEM values the host passes on.
class IOwnerDrawMenu {
 public:
  virtual ~IOwnerDrawMenu() = default;
  virtual void Measure(WPARAM wParam, LPARAM lParam) = 0;
  virtual void DrawItem(WPARAM wParam, LPARAM lParam) = 0;
};

// One item of a submenu as its maker fills it. The item owns its text.
class MenuItem {
 public:
  MenuItem() = default;
  MenuItem(LONG itemId, const wchar_t* itemText, LONG itemPosition, bool isChecked, bool isEnabled)
      : id(itemId),
        text(itemText ? SysAllocString(itemText) : nullptr),
        position(itemPosition),
        checked(isChecked ? 1 : 0),
        enabled(isEnabled ? 1 : 0) {}
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;
  ~MenuItem() { SysFreeString(text); }

  LONG id = 0;
  BSTR text = nullptr;
  LONG position = 0;
  LONG reserved = 0;  // always 0
  BYTE checked = 0;
  BYTE enabled = 1;
};

// Menu groups, in the order they are shown.
enum MenuGroup : int { kDefaultGroup = 0, kActionGroup = 1, kEditGroup = 2, kRemoveGroup = 3 };

// The item part of a popup menu: its items and submenus (a copy of what it was given), every edit
// recorded.
class MenuHost : public IOwnerDrawMenu {
 public:
  // An item as the menu holds it. A submenu has no id of its own: it is known by its command
  // name.
  struct Item {
    LONG id = 0;
    std::wstring text;
    std::wstring commandName;
    LONG value = 0;
    int group = kDefaultGroup;
    LONG position = 0;
    bool enabled = true;
    bool checked = false;
    bool isSubmenu = false;
    std::vector<Item> items;  // of a submenu
  };
  // One recorded edit, with the arguments as received.
  struct Edit {
    enum Kind { AddUpdateItem, AddUpdateItems, Refresh, Remove } kind;
    LONG itemId = 0;  // 0 for AddUpdateItems
    std::wstring text;
    bool hasText = false;
    std::wstring commandName;
    LONG value = 0;
    int group = 0;
    bool enabled = false;
    bool checked = false;
    std::size_t subItemCount = 0;
  };

  MenuHost(LONG menuId, std::wstring menuName) : m_menuId(menuId), m_menuName(std::move(menuName)) {}
  LONG GetMenuId() const { return m_menuId; }
  const std::wstring& GetMenuName() const { return m_menuName; }

  // Adds the item, or updates the item of that id in place.
  void AddUpdateMenuItem(LONG itemId, LPCWSTR text, LPCWSTR commandName, LONG value, int group, bool enabled,
                         bool checked);
  // Adds the submenu, or replaces the submenu of that command name; the items are copied (null
  // entries skipped), ordered by position.
  void AddUpdateMenuItems(LPCWSTR text, LPCWSTR commandName, const std::vector<MenuItem*>& items, LONG value, int group,
                          bool enabled, bool checked);
  // Changes the text (unless null) and the two states of the item of that id, in a submenu too;
  // false when there is none.
  bool RefreshItem(LONG itemId, LPCWSTR text, bool enabled, bool checked);
  // Removes the items of that id, in submenus too; false when there was none. Removals are
  // swept out of the items together, on the next read or edit: a menu closing item by item costs
  // one pass, not one per item.
  bool RemoveMenuItem(LONG itemId);

  void Measure(WPARAM wParam, LPARAM lParam) override;
  void DrawItem(WPARAM wParam, LPARAM lParam) override;
  // Owner-draw values received so far, in order ("measure" or "draw", value pair).
  struct OwnerDrawCall {
    bool measure;
    WPARAM wParam;
    LPARAM lParam;
  };
  const std::vector<OwnerDrawCall>& ownerDrawCalls() const { return m_ownerDrawCalls; }

  // Items by group, then in the order they came.
  std::vector<Item> items() const;
  const std::vector<Edit>& edits() const { return m_edits; }
  // The menu as text: a line per item, "[x] " before a checked one, " (disabled)" after a
  // disabled one, submenu items indented by two spaces, "-" between groups. Empty menu: "".
  std::wstring Render() const;
  // The id of the enabled item (a submenu's too) whose command name or text is `name`, else 0.
  LONG FindItemId(const std::wstring& name) const;
  // Whether an enabled item (a submenu's too) has that id.
  bool OffersItem(LONG itemId) const;

 protected:
  // Empties the menu; the recorded edits stay.
  void clearItems();

 private:
  Item* findItem(LONG itemId);
  // Takes the removed ids' items out, in submenus too.
  void sweep() const;
  void countIn(const std::vector<Item>& items, int delta);

  LONG m_menuId;
  std::wstring m_menuName;
  mutable std::vector<Item> m_items;
  // How many items (not submenus) hold each id, and the ids removed since the last sweep.
  std::unordered_map<LONG, std::size_t> m_liveIds;
  mutable std::unordered_set<LONG> m_removed;
  std::vector<Edit> m_edits;
  std::vector<OwnerDrawCall> m_ownerDrawCalls;
};

class PopupMenuHost : public MenuHost {
 public:
  // The handler is borrowed: its owner outlives the menu (the plug-in destroys its panels' menus
  // before it ends).
  PopupMenuHost(IMenuCommandHandler* handler, LONG menuId, std::wstring menuName)
      : MenuHost(menuId, std::move(menuName)), m_handler(handler) {}
  IMenuCommandHandler* GetCommandHandler() const { return m_handler; }
  // Ends the menu: afterwards it tells its handler nothing and shows nothing.
  void Destroy() {
    m_handler = nullptr;
    m_destroyed = true;
  }
  bool IsDestroyed() const { return m_destroyed; }

  // See the protocol at the top. `flags` is not read.
  LONG ShowPopupMenu(HWND window, UINT flags, int x, int y, std::shared_ptr<QuilloSelectionContextStruct> context);

  // Where and for what the menu was last shown.
  struct Showing {
    HWND window;
    int x;
    int y;
    std::shared_ptr<QuilloSelectionContextStruct> context;
    LONG choice;
  };
  const std::vector<Showing>& showings() const { return m_showings; }

  // Scripted choices, process-wide, taken one per ShowPopupMenu in order: an item id, or an item's
  // command name or text looked up when the menu is open (one not in the menu, or disabled, is a
  // dismissal).
  using Choice = std::variant<LONG, std::wstring>;
  static void queueChoice(Choice choice);
  static void clearChoices();
  static std::size_t pendingChoices();

 private:
  IMenuCommandHandler* m_handler;
  bool m_destroyed = false;
  std::vector<Showing> m_showings;
};

}  // namespace plexa
