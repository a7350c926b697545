/*
 * Checks a context menu that a handler fills and that is shown without a screen. ShowPopupMenu
 * raises OnMenuUpdate, in which the handler can add items, then takes the next choice from a
 * static queue, raises OnMenuClosed with the chosen id or 0, and returns that value. The menu
 * keeps items, submenus and a record of edits, and Render gives the text the tests compare.
 * Submenu items are copied, so callers may free theirs right after the call.
 */
#include "plexa/popupmenuhost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/selectioncontext.h"

namespace {

using plexa::MenuHost;
using plexa::MenuItem;
using plexa::PopupMenuHost;

// Records the calls in order; may fill the menu while it updates, as the host does.
class RecordingHandler : public plexa::IMenuCommandHandler {
 public:
  std::vector<std::wstring> calls;
  std::shared_ptr<QuilloSelectionContextStruct> updatedWith;
  // Not owned. When set, each update adds three items to this menu, two enabled and one disabled.
  PopupMenuHost* fillOnUpdate = nullptr;

  void OnMenuCreated(LONG, LONG) override { calls.push_back(L"created"); }
  void OnMenuUpdate(LONG menuId, const std::wstring& name,
                    std::shared_ptr<QuilloSelectionContextStruct> context) override {
    calls.push_back(L"update " + std::to_wstring(menuId) + L" " + name);
    updatedWith = context;
    if (fillOnUpdate) {
      fillOnUpdate->AddUpdateMenuItem(11, L"Remove", L"RemoveCommand", 0, plexa::kRemoveGroup, true, false);
      fillOnUpdate->AddUpdateMenuItem(12, L"View profile", L"ViewProfileCommand", 0, plexa::kDefaultGroup, true, false);
      fillOnUpdate->AddUpdateMenuItem(13, L"Rename", L"RenameCommand", 0, plexa::kEditGroup, false, false);
    }
  }
  // The value is the chosen id, or 0 when the menu was dismissed.
  void OnMenuClosed(LONG menuId, LONG value) override {
    calls.push_back(L"closed " + std::to_wstring(menuId) + L" " + std::to_wstring(value));
  }
  void OnLogMessage(const std::wstring& text) override { calls.push_back(L"log " + text); }
};

class PopupMenuHostTest : public testing::Test {
 protected:
  // The queue is static, and one test ends with a choice still in it; left there, it would answer
  // the first menu of a later test.
  void TearDown() override { PopupMenuHost::clearChoices(); }
};

// A submenu as the shell-menu manager builds it: owned items, copied by the menu.
std::vector<std::unique_ptr<MenuItem>> sortItems() {
  std::vector<std::unique_ptr<MenuItem>> items;
  // MenuItem takes checked before enabled, the reverse of AddUpdateMenuItem: Status is checked,
  // Name is not, and both are enabled. Status is handed in first although the menu shows Name
  // first.
  items.push_back(std::make_unique<MenuItem>(22, L"Status", 1, true, true));
  items.push_back(std::make_unique<MenuItem>(21, L"Name", 0, false, true));
  return items;
}

std::vector<MenuItem*> pointers(const std::vector<std::unique_ptr<MenuItem>>& items) {
  std::vector<MenuItem*> out;
  for (const auto& item : items) out.push_back(item.get());
  return out;
}

TEST_F(PopupMenuHostTest, KeepsItemsAndSubmenusAndRendersThem) {
  MenuHost menu(7, L"ContactListMenu");
  menu.AddUpdateMenuItem(11, L"R&&D", L"MoveToCommand", 5, plexa::kActionGroup, true, true);
  menu.AddUpdateMenuItem(12, L"Remove", L"RemoveCommand", 0, plexa::kRemoveGroup, false, false);
  {
    auto items = sortItems();
    auto list = pointers(items);
    // A null entry is skipped: the submenu renders two items, not three.
    list.push_back(nullptr);
    menu.AddUpdateMenuItems(L"Sort contacts by", L"SortByCommand", list, 0, plexa::kDefaultGroup, true, false);
  }  // the submenu's items are gone; the menu kept copies
  // A "-" line parts the groups, submenu items are indented by two spaces, and [x] marks a checked
  // item. The submenu was added last but comes first, because its group goes ahead of the other
  // two; the double ampersand is rendered as given.
  EXPECT_EQ(menu.Render(),
            L"Sort contacts by\n"
            L"  Name\n"
            L"  [x] Status\n"
            L"-\n"
            L"[x] R&&D\n"
            L"-\n"
            L"Remove (disabled)\n");

  // Updates change items in place; a submenu of the same command is replaced.
  menu.AddUpdateMenuItem(11, L"Sales", L"MoveToCommand", 6, plexa::kActionGroup, true, false);
  std::vector<std::unique_ptr<MenuItem>> one;
  one.push_back(std::make_unique<MenuItem>(21, L"Name", 0, true, true));
  // The command name identifies the submenu, so this replaces both old items with Name alone, for
  // now checked.
  menu.AddUpdateMenuItems(L"Sort contacts by", L"SortByCommand", pointers(one), 0, plexa::kDefaultGroup, true, false);
  // The last two arguments are enabled and checked. The call reaches into the submenu and clears
  // the check on Name, which is why it renders below without [x].
  EXPECT_TRUE(menu.RefreshItem(21, nullptr, true, false));  // no text: the text stays
  EXPECT_TRUE(menu.RefreshItem(12, L"Delete", true, true));
  EXPECT_FALSE(menu.RefreshItem(99, L"x", true, true));
  EXPECT_EQ(menu.Render(), L"Sort contacts by\n  Name\n-\nSales\n-\n[x] Delete\n");
  // items() follows the shown order rather than the order of adding: Sales was added first and has
  // index 1.
  EXPECT_EQ(menu.items()[1].value, 6);

  EXPECT_TRUE(menu.RemoveMenuItem(21));
  EXPECT_TRUE(menu.RemoveMenuItem(11));
  EXPECT_FALSE(menu.RemoveMenuItem(11));
  // Taking out the submenu's last item leaves its heading. With Sales gone its group has no
  // separator either, so one "-" is left between the remaining two.
  EXPECT_EQ(menu.Render(), L"Sort contacts by\n-\n[x] Delete\n");
}

// Removals are swept out together on the next read or edit; what each call answers and what the
// menu then holds are as if each had been taken out at once.
TEST_F(PopupMenuHostTest, RemovalsAnswerAndLeaveTheMenuAsIfEachWereTakenOutAtOnce) {
  MenuHost menu(7, L"ContactListMenu");
  menu.AddUpdateMenuItem(21, L"Top", L"TopCommand", 0, plexa::kDefaultGroup, true, false);
  std::vector<std::unique_ptr<MenuItem>> targets;
  targets.push_back(std::make_unique<MenuItem>(21, L"Also in the submenu", 0, false, true));
  targets.push_back(std::make_unique<MenuItem>(31, L"Sales", 1, false, true));
  targets.push_back(std::make_unique<MenuItem>(32, L"Team", 2, false, true));
  menu.AddUpdateMenuItems(L"Move to group", L"MoveToCommand", pointers(targets), 0, plexa::kActionGroup, true, false);

  EXPECT_TRUE(menu.RemoveMenuItem(21)) << "both items of the id";
  EXPECT_FALSE(menu.RemoveMenuItem(21));
  EXPECT_TRUE(menu.RemoveMenuItem(31));
  EXPECT_FALSE(menu.OffersItem(31));
  // Team sits inside the submenu, behind two removed items, and is still found by its text.
  EXPECT_EQ(menu.FindItemId(L"Team"), 32);
  // An id removed and added again before anything read the menu is the new item.
  EXPECT_TRUE(menu.RemoveMenuItem(32));
  // The pending removal of the old 32 must not sweep out this one, which is a top-level item in
  // another group.
  menu.AddUpdateMenuItem(32, L"Team again", L"TeamCommand", 0, plexa::kDefaultGroup, true, false);
  EXPECT_EQ(menu.Render(), L"Team again\n-\nMove to group\n");
  EXPECT_FALSE(menu.RefreshItem(31, L"x", true, true));

  // A submenu replaced takes its old items' ids with it.
  std::vector<std::unique_ptr<MenuItem>> fewer;
  fewer.push_back(std::make_unique<MenuItem>(41, L"Friends", 0, false, true));
  // This brings 21, 31 and 32 back into the submenu, so id 32 exists twice until the next call
  // replaces the submenu.
  menu.AddUpdateMenuItems(L"Move to group", L"MoveToCommand", pointers(targets), 0, plexa::kActionGroup, true, false);
  menu.AddUpdateMenuItems(L"Move to group", L"MoveToCommand", pointers(fewer), 0, plexa::kActionGroup, true, false);
  EXPECT_FALSE(menu.RemoveMenuItem(31)) << "only the replaced submenu held it";
  EXPECT_TRUE(menu.RemoveMenuItem(32)) << "the top-level item of the id";
  EXPECT_TRUE(menu.RemoveMenuItem(41));
  // With 32 gone the default group is empty, so no separator is rendered; the submenu's heading
  // stays without items.
  EXPECT_EQ(menu.Render(), L"Move to group\n");
}

TEST_F(PopupMenuHostTest, RecordsEveryEditWithItsArguments) {
  MenuHost menu(7, L"ContactListMenu");
  auto items = sortItems();
  menu.AddUpdateMenuItem(11, L"Remove", L"RemoveCommand", 3, plexa::kRemoveGroup, true, false);
  menu.AddUpdateMenuItems(L"Sort", L"SortByCommand", pointers(items), 4, plexa::kDefaultGroup, false, true);
  menu.RefreshItem(11, nullptr, false, true);
  menu.RemoveMenuItem(11);
  const auto& edits = menu.edits();
  ASSERT_EQ(edits.size(), 4u);
  EXPECT_EQ(edits[0].kind, MenuHost::Edit::AddUpdateItem);
  EXPECT_EQ(edits[0].itemId, 11);
  EXPECT_EQ(edits[0].text, L"Remove");
  EXPECT_EQ(edits[0].commandName, L"RemoveCommand");
  EXPECT_EQ(edits[0].value, 3);
  EXPECT_EQ(edits[0].group, plexa::kRemoveGroup);
  EXPECT_TRUE(edits[0].enabled);
  EXPECT_FALSE(edits[0].checked);
  // The submenu is one edit that carries its item count, not one edit per item.
  EXPECT_EQ(edits[1].kind, MenuHost::Edit::AddUpdateItems);
  EXPECT_EQ(edits[1].subItemCount, 2u);
  EXPECT_FALSE(edits[1].enabled);
  EXPECT_TRUE(edits[1].checked);
  EXPECT_EQ(edits[2].kind, MenuHost::Edit::Refresh);
  // The null text is recorded as hasText false, so the record shows that the call left the text
  // alone.
  EXPECT_FALSE(edits[2].hasText);
  EXPECT_TRUE(edits[2].checked);
  EXPECT_EQ(edits[3].kind, MenuHost::Edit::Remove);
}

TEST_F(PopupMenuHostTest, ShowRaisesUpdateThenAnswersTheScriptedChoiceThenRaisesClose) {
  RecordingHandler handler;
  PopupMenuHost menu(&handler, 7, L"ContactListMenu");
  // The menu has no items before the first showing, so a queued choice can be matched only after
  // the update has filled it.
  handler.fillOnUpdate = &menu;
  auto context = std::make_shared<QuilloSelectionContextStruct>();
  HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10010));

  PopupMenuHost::queueChoice(std::wstring(L"RemoveCommand"));  // by command name
  PopupMenuHost::queueChoice(std::wstring(L"View profile"));   // by text
  PopupMenuHost::queueChoice(LONG{13});                        // disabled: dismissed
  PopupMenuHost::queueChoice(std::wstring(L"NoSuchCommand"));  // not offered: dismissed
  EXPECT_EQ(menu.ShowPopupMenu(window, 0, 40, 50, context), 11);
  EXPECT_EQ(handler.updatedWith, context);
  EXPECT_EQ(menu.ShowPopupMenu(window, 0, 1, 2, context), 12);
  EXPECT_EQ(menu.ShowPopupMenu(window, 0, 1, 2, context), 0);
  EXPECT_EQ(menu.ShowPopupMenu(window, 0, 1, 2, context), 0);
  // A showing uses up its choice even when that choice cannot be made, so four showings empty the
  // queue.
  EXPECT_EQ(PopupMenuHost::pendingChoices(), 0u);
  EXPECT_EQ(menu.ShowPopupMenu(window, 0, 1, 2, nullptr), 0);  // nothing scripted: dismissed
  // Update comes before close in each pair, and a dismissal closes with 0. The list has no
  // "created": neither constructing nor showing this menu reports it.
  EXPECT_EQ(handler.calls, (std::vector<std::wstring>{
                               L"update 7 ContactListMenu", L"closed 7 11", L"update 7 ContactListMenu", L"closed 7 12",
                               L"update 7 ContactListMenu", L"closed 7 0", L"update 7 ContactListMenu", L"closed 7 0",
                               L"update 7 ContactListMenu", L"closed 7 0"}));
  ASSERT_EQ(menu.showings().size(), 5u);
  EXPECT_EQ(menu.showings()[0].window, window);
  EXPECT_EQ(menu.showings()[0].x, 40);
  EXPECT_EQ(menu.showings()[0].y, 50);
  EXPECT_EQ(menu.showings()[0].choice, 11);
}

// Fills the menu on each update as the shell-menu manager does: a contact's items with a
// submenu, or a group's without; on close it removes its items by id, which cannot reach the
// submenu (known by its command name). Keeps the menu as each showing held it.
class RowMenuHandler : public plexa::IMenuCommandHandler {
 public:
  // Not owned; set after construction, because the menu's constructor needs the handler first.
  PopupMenuHost* menu = nullptr;
  // Read at each update, so a test can switch the kind of row between showings of one menu.
  bool contactRow = true;
  std::vector<std::wstring> shown;

  void OnMenuCreated(LONG, LONG) override {}
  void OnMenuUpdate(LONG, const std::wstring&, std::shared_ptr<QuilloSelectionContextStruct>) override {
    if (contactRow) {
      menu->AddUpdateMenuItem(12, L"View profile", L"ViewProfileCommand", 0, plexa::kDefaultGroup, true, false);
      std::vector<std::unique_ptr<MenuItem>> targets;
      targets.push_back(std::make_unique<MenuItem>(31, L"Team", 0, false, true));
      menu->AddUpdateMenuItems(L"Move to group", L"MoveToCommand", pointers(targets), 0, plexa::kDefaultGroup, true,
                               false);
    }
    menu->AddUpdateMenuItem(11, L"Remove", L"RemoveCommand", 0, plexa::kDefaultGroup, true, false);
  }
  void OnMenuClosed(LONG, LONG) override {
    // Rendered before the removals below, while the menu is still filled.
    shown.push_back(menu->Render());
    // On a contact row this leaves the "Move to group" heading, since no id here removes it;
    // clearing that is up to the menu once this handler returns.
    for (LONG id : {12, 11, 31, 20}) menu->RemoveMenuItem(id);  // 20: the submenu's command
  }
  void OnLogMessage(const std::wstring&) override {}
};

TEST_F(PopupMenuHostTest, EveryShowingHoldsWhatItsOwnUpdatePutIn) {
  RowMenuHandler handler;
  PopupMenuHost menu(&handler, 7, L"ContactListMenu");
  handler.menu = &menu;
  const std::wstring contactMenu = L"View profile\nMove to group\n  Team\nRemove\n";
  menu.ShowPopupMenu(nullptr, 0, 0, 0, nullptr);
  menu.ShowPopupMenu(nullptr, 0, 0, 0, nullptr);
  handler.contactRow = false;
  // A heading left from the earlier contact rows would turn up in this showing.
  menu.ShowPopupMenu(nullptr, 0, 0, 0, nullptr);
  EXPECT_EQ(handler.shown, (std::vector<std::wstring>{contactMenu, contactMenu, L"Remove\n"}))
      << "the same order on the second opening, and no submenu left over for the group row";
  EXPECT_EQ(menu.Render(), L"") << "a closed menu holds nothing";
  EXPECT_EQ(menu.edits().back().kind, MenuHost::Edit::Remove) << "the edits stay recorded";
}

TEST_F(PopupMenuHostTest, ADestroyedMenuShowsNothingAndTellsNobody) {
  RecordingHandler handler;
  PopupMenuHost menu(&handler, 7, L"ContactListMenu");
  menu.AddUpdateMenuItem(11, L"Remove", L"RemoveCommand", 0, 0, true, false);
  menu.Destroy();
  PopupMenuHost::queueChoice(LONG{11});
  // The call returns 0 before it reaches the handler or the queue.
  EXPECT_EQ(menu.ShowPopupMenu(nullptr, 0, 0, 0, nullptr), 0);
  EXPECT_TRUE(handler.calls.empty());
  EXPECT_EQ(PopupMenuHost::pendingChoices(), 1u);  // the choice is left for the next menu
}

}  // namespace
