/*
 * Keeps a menu's items as copies and plays one showing of the menu without a user. Each edit is
 * recorded first and then applied; m_liveIds counts the plain items per id, so a removal is
 * answered without walking the menu, and the removed ids wait in m_removed until sweep takes their
 * items out. Whatever looks through m_items therefore sweeps first. ShowPopupMenu joins the parts:
 * the update callback fills the menu, a scripted choice is checked against it, the close callback
 * hears the result, and the menu is emptied.
 */
#include "plexa/popupmenuhost.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace plexa {

namespace {

std::wstring textOf(LPCWSTR text) { return text ? std::wstring(text) : std::wstring(); }

// Goes depth first, a submenu before its own items. Items deduces as const or not, so lookups and
// RefreshItem share the walk.
template <class Items, class F>
void forEachItem(Items& items, F&& f) {
  for (auto& item : items) {
    f(item);
    forEachItem(item.items, f);
  }
}

void render(const std::vector<MenuHost::Item>& items, const std::wstring& indent, std::wstring& out) {
  // Starting with the first item's group keeps a separator off the top. Groups 0, 0, 2 give two
  // lines, "-", then the third; the items must come sorted by group.
  int group = items.empty() ? 0 : items.front().group;
  for (const auto& item : items) {
    if (item.group != group) {
      out += indent + L"-\n";
      group = item.group;
    }
    out += indent + (item.checked ? L"[x] " : L"") + item.text + (item.enabled ? L"" : L" (disabled)") + L"\n";
    render(item.items, indent + L"  ", out);
  }
}

struct Choices {
  std::mutex mutex;
  std::deque<PopupMenuHost::Choice> queue;
};
Choices& choices() {
  static Choices c;
  return c;
}

}  // namespace

void MenuHost::AddUpdateMenuItem(LONG itemId, LPCWSTR text, LPCWSTR commandName, LONG value, int group, bool enabled,
                                 bool checked) {
  m_edits.push_back({Edit::AddUpdateItem, itemId, textOf(text), text != nullptr, textOf(commandName), value, group,
                     enabled, checked, 0});
  // Only top-level items are matched: an id held just by a submenu gets a new top-level item, and
  // its count goes up to 2.
  Item* item = findItem(itemId);
  if (!item) {
    item = &m_items.emplace_back();
    ++m_liveIds[itemId];
  }
  item->id = itemId;
  item->text = textOf(text);
  item->commandName = textOf(commandName);
  item->value = value;
  item->group = group;
  item->enabled = enabled;
  item->checked = checked;
}

void MenuHost::AddUpdateMenuItems(LPCWSTR text, LPCWSTR commandName, const std::vector<MenuItem*>& items, LONG value,
                                  int group, bool enabled, bool checked) {
  m_edits.push_back({Edit::AddUpdateItems, 0, textOf(text), text != nullptr, textOf(commandName), value, group, enabled,
                     checked, items.size()});
  // Pending removals must be swept before new items come in: an id removed earlier and given again
  // here would otherwise be taken out by the next sweep.
  sweep();
  auto it = std::find_if(m_items.begin(), m_items.end(),
                         [&](const Item& held) { return held.isSubmenu && held.commandName == textOf(commandName); });
  Item& submenu = it != m_items.end() ? *it : m_items.emplace_back();
  // The old items leave the counts before the assignment overwrites them; a submenu just added has
  // none.
  countIn(submenu.items, -1);
  submenu = Item{0, textOf(text), textOf(commandName), value, group, 0, enabled, checked, true, {}};
  submenu.items.reserve(items.size());
  for (const MenuItem* from : items) {
    if (!from) continue;
    submenu.items.push_back(Item{from->id, textOf(from->text), L"", 0, kDefaultGroup, from->position,
                                 from->enabled != 0, from->checked != 0});
  }
  std::stable_sort(submenu.items.begin(), submenu.items.end(),
                   [](const Item& a, const Item& b) { return a.position < b.position; });
  countIn(submenu.items, 1);
}

void MenuHost::countIn(const std::vector<Item>& items, int delta) {
  for (const Item& item : items) {
    if (item.isSubmenu) continue;
    // An id held by two items counts 2: taking one out leaves 1, and the entry goes only at 0, so
    // an entry always means that RemoveMenuItem has something to remove.
    if (delta > 0) {
      ++m_liveIds[item.id];
    } else if (auto live = m_liveIds.find(item.id); live != m_liveIds.end() && --live->second == 0) {
      m_liveIds.erase(live);
    }
  }
}

// Const because reads trigger it too, hence the mutable members. The counts need no change here:
// RemoveMenuItem has already dropped these ids.
void MenuHost::sweep() const {
  if (m_removed.empty()) return;
  auto removed = [this](const Item& item) { return !item.isSubmenu && m_removed.count(item.id) != 0; };
  std::erase_if(m_items, removed);
  for (auto& item : m_items)
    if (item.isSubmenu) std::erase_if(item.items, removed);
  m_removed.clear();
}

bool MenuHost::RefreshItem(LONG itemId, LPCWSTR text, bool enabled, bool checked) {
  m_edits.push_back({Edit::Refresh, itemId, textOf(text), text != nullptr, L"", 0, 0, enabled, checked, 0});
  // Without this, an item already removed would be found and reported as refreshed.
  sweep();
  bool found = false;
  forEachItem(m_items, [&](Item& item) {
    if (item.isSubmenu || item.id != itemId) return;
    if (text) item.text = text;
    item.enabled = enabled;
    item.checked = checked;
    found = true;
  });
  return found;
}

bool MenuHost::RemoveMenuItem(LONG itemId) {
  m_edits.push_back({Edit::Remove, itemId, L"", false, L"", 0, 0, false, false, 0});
  auto live = m_liveIds.find(itemId);
  if (live == m_liveIds.end()) return false;
  // With the count gone, removing the same id again answers false even before the sweep.
  m_liveIds.erase(live);
  m_removed.insert(itemId);
  return true;
}

MenuHost::Item* MenuHost::findItem(LONG itemId) {
  sweep();
  auto it = std::find_if(m_items.begin(), m_items.end(),
                         [itemId](const Item& item) { return !item.isSubmenu && item.id == itemId; });
  return it == m_items.end() ? nullptr : &*it;
}

std::vector<MenuHost::Item> MenuHost::items() const {
  sweep();
  std::vector<Item> ordered = m_items;
  // The stable sort keeps arrival order within a group: groups 2, 0, 2 become 0, 2, 2 with the two
  // of group 2 as they came. m_items itself stays in arrival order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Item& a, const Item& b) { return a.group < b.group; });
  return ordered;
}

std::wstring MenuHost::Render() const {
  std::wstring out;
  render(items(), L"", out);
  return out;
}

LONG MenuHost::FindItemId(const std::wstring& name) const {
  sweep();
  LONG found = 0;
  forEachItem(m_items, [&](const Item& item) {
    // The first match in arrival order wins, not the first in shown order.
    if (!found && !item.isSubmenu && item.enabled && (item.commandName == name || item.text == name)) found = item.id;
  });
  return found;
}

bool MenuHost::OffersItem(LONG itemId) const {
  sweep();
  bool offered = false;
  forEachItem(m_items, [&](const Item& item) { offered |= !item.isSubmenu && item.enabled && item.id == itemId; });
  return offered;
}

void MenuHost::clearItems() {
  m_items.clear();
  m_liveIds.clear();
  // Ids left here would take out items of the same id added for the next showing.
  m_removed.clear();
}

void MenuHost::Measure(WPARAM wParam, LPARAM lParam) { m_ownerDrawCalls.push_back({true, wParam, lParam}); }

void MenuHost::DrawItem(WPARAM wParam, LPARAM lParam) { m_ownerDrawCalls.push_back({false, wParam, lParam}); }

LONG PopupMenuHost::ShowPopupMenu(HWND window, UINT /*flags*/, int x, int y,
                                  std::shared_ptr<QuilloSelectionContextStruct> context) {
  // A destroyed menu takes no scripted choice and records no showing.
  if (m_destroyed) return 0;
  if (m_handler) m_handler->OnMenuUpdate(GetMenuId(), GetMenuName(), context);

  std::optional<Choice> scripted;
  {
    // The lock covers only the queue and is released before the items are searched or the handler
    // is called again.
    std::lock_guard lock(choices().mutex);
    if (!choices().queue.empty()) {
      scripted = choices().queue.front();
      choices().queue.pop_front();
    }
  }
  LONG choice = 0;
  // The handler may have called Destroy during its update; the scripted choice is then used up,
  // but the result is 0.
  if (scripted && !m_destroyed) {
    if (const LONG* id = std::get_if<LONG>(&*scripted)) {
      choice = OffersItem(*id) ? *id : 0;
    } else {
      choice = FindItemId(std::get<std::wstring>(*scripted));
    }
  }

  m_showings.push_back({window, x, y, context, choice});
  // m_handler is tested again because Destroy clears it. The items are still there during this
  // call and go right after it.
  if (m_handler) m_handler->OnMenuClosed(GetMenuId(), choice);
  clearItems();
  return choice;
}

void PopupMenuHost::queueChoice(Choice choice) {
  std::lock_guard lock(choices().mutex);
  choices().queue.push_back(std::move(choice));
}

void PopupMenuHost::clearChoices() {
  std::lock_guard lock(choices().mutex);
  choices().queue.clear();
}

std::size_t PopupMenuHost::pendingChoices() {
  std::lock_guard lock(choices().mutex);
  return choices().queue.size();
}

}  // namespace plexa
