// The group row of a new custom contact: the groups it lists and their order, its error look
// without groups, the create-group dialog, and the group it answers when a group's list text is
// not its name.
#include "contactcard/groupprofileitem.h"

#include <gtest/gtest.h>

#include "core/textmeasure.h"
#include "ondra/contactgroup.h"
#include "profilerowfixture.h"

namespace {

using ondrasim::GroupKind;

// Drives the group row of a contact being created through its real controls. A test seeds the
// simulated contact service, adds the row with addGroupRow, then clicks or notifies and reads the
// outcome back from two sides: the texts in the combo box and its drop-down list, and the group
// object the panel answers in selected().
class GroupProfileItemTest : public ProfileRowTest {
 protected:
  void SetUp() override {
    ProfileRowTest::SetUp();
    owner->createMode = true;
    owner->editState = true;
  }
  // An empty listText leaves the group's own list text alone, so a test that wants an empty one
  // has to call setListText itself afterwards.
  std::shared_ptr<ondrasim::SimContactGroup> seed(const std::string& id, const std::string& name,
                                                  const std::string& listText = {}, GroupKind kind = GroupKind::User) {
    auto group = sim->contactService()->seedGroup(id, name, kind);
    if (!listText.empty()) group->setListText(listText);
    return group;
  }
  GroupProfileItem* addGroupRow() {
    GroupProfileItem* row = panel->addGroupItem(owner);
    panel->refreshEditState();
    panel->layoutItems();
    return row;
  }
  static HTUVIWND combo(GroupProfileItem* row) { return control(row, 3664); }
  // The drop-down list is a window of its own, which the combo box hands out on request; it is not
  // found by a control id.
  static HTUVIWND list(GroupProfileItem* row) {
    return reinterpret_cast<HTUVIWND>(tuviSendMessage(combo(row), TUVIM_GETCOMBOLIST, 0, 0));
  }
  static std::vector<std::wstring> entries(GroupProfileItem* row) {
    std::vector<std::wstring> out;
    CTuviListBoxT<> box(list(row));
    for (int i = 0; i < box.GetCount(); ++i) {
      wchar_t text[256] = {};
      // LB_GETTEXT carries no buffer size, so an entry has to stay below 256 characters. The
      // longest name seeded here has 120.
      box.SendMessage(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  // Picks a drop-down entry as the user does.
  static void choose(GroupProfileItem* row, int index) {
    tuvi::click(combo(row));
    // The first click opens the list. Rows are taken as 32 high, so index 2 is clicked at y = 32 *
    // 2 + 10 = 74, inside the third row.
    tuvi::clickAt(list(row), 5, 32 * index + 10);
  }
  std::shared_ptr<OndraUnified::ContactGroup> selected() const {
    std::shared_ptr<OndraUnified::ContactGroup> group;
    panel->getSelectedGroup(group);
    return group;
  }
  // Runs what the loop holds, answering the create-group dialog with a name when it opens.
  void runCreatingGroup(const std::wstring& name) {
    // Makes the idle source act once. After that it answers false, so the loop can come to rest
    // instead of typing the name again.
    bool typed = false;
    loop().setIdleSource([&] {
      if (typed) return false;
      // The newest top-level window is taken for the dialog. If it has no control 3384 the dialog
      // is not open yet, and the source reports that it did nothing.
      HTUVIWND dialog = tuviFromHwnd(win32::topLevelWindows().back());
      HTUVIWND edit = tuviGetDlgItem(dialog, 3384);
      if (!edit) return false;
      CTuviWindow(edit).SetFocus();
      tuvi::typeText(edit, name);
      tuvi::click(tuviGetDlgItem(dialog, 3383));
      typed = true;
      return true;
    });
    runUntilIdle();
    // The source captures locals by reference, so it has to be removed before this method returns.
    // The second run then handles what the dialog's closing left behind.
    loop().setIdleSource(nullptr);
    runUntilIdle();
  }
};

TEST_F(GroupProfileItemTest, AUserWithoutGroupsSeesTheNewGroupButtonInItsErrorLook) {
  seed("dir", "Directory", {}, GroupKind::Directory);  // not selectable
  GroupProfileItem* row = addGroupRow();
  EXPECT_TRUE(shown(control(row, 3677)));
  EXPECT_FALSE(shown(combo(row)));
  panel->refreshValidation();
  EXPECT_TRUE(row->IsMarkerShown());
  EXPECT_EQ(picture(control(row, 3677)), 3696);
  std::vector<int> codes;
  // One code for the whole panel: the missing group is the single error, and the directory group
  // does not count as a choice.
  panel->getErrorCodes(codes);
  EXPECT_EQ(codes, std::vector<int>{1});
  EXPECT_EQ(selected(), nullptr);
}

TEST_F(GroupProfileItemTest, GroupsAreListedByTextWithoutRegardToCaseAndNewGroupLast) {
  seed("b", "beta");
  seed("a1", "Alpha");
  seed("a2", "alpha");
  seed("a3", "Alpha");
  seed("bots", "_botgroup");  // the bot group is never offered
  GroupProfileItem* row = addGroupRow();
  // The three spellings of alpha compare as equal and stand in the order a1, a2, a3. A comparison
  // by character code would have put the lower-case one after both others.
  EXPECT_EQ(entries(row), (std::vector<std::wstring>{L"Alpha", L"alpha", L"Alpha", L"beta", L"New group"}));
  EXPECT_EQ(text(combo(row)), L"Alpha");
  EXPECT_FALSE(shown(control(row, 3677)));
  panel->refreshValidation();
  EXPECT_FALSE(row->IsMarkerShown());
  EXPECT_EQ(picture(control(row, 3677)), 3325);
}

TEST_F(GroupProfileItemTest, TheChosenGroupIsTheListedOneWhateverItsName) {
  auto work = seed("g-1", "Work", "Work (2)");
  auto home = seed("g-2", "Home", "Family");
  GroupProfileItem* row = addGroupRow();
  EXPECT_EQ(entries(row), (std::vector<std::wstring>{L"Family", L"Work (2)", L"New group"}));
  // Nothing was picked yet: the first entry of the sorted list is the default choice.
  EXPECT_EQ(selected(), home);
  choose(row, 1);
  EXPECT_EQ(text(combo(row)), L"Work (2)");
  // No group is named "Work (2)", so a lookup of the shown text by name would find nothing. The
  // answer has to come from the entry itself.
  EXPECT_EQ(selected(), work);
}

TEST_F(GroupProfileItemTest, NewGroupOpensTheDialogKeepsTheChoiceAndSelectsTheGroupMade) {
  seed("g-1", "Work", "Work (2)");
  auto home = seed("g-2", "Home", "Family");
  GroupProfileItem* row = addGroupRow();
  // Index 2 is the entry after the two groups. Picking it starts the dialog, which
  // runCreatingGroup then answers while the loop runs.
  choose(row, 2);               // "New group"
  EXPECT_EQ(selected(), home);  // the previous choice stays while the dialog opens
  EXPECT_EQ(text(combo(row)), L"Family");
  runCreatingGroup(L"Clients");
  auto clients = sim->contactService()->getContactGroupByName("Clients");
  ASSERT_TRUE(clients);
  EXPECT_EQ(selected(), clients);
  EXPECT_EQ(text(combo(row)), L"Clients");
  // Clients, Family, Work (2) and the "New group" entry.
  EXPECT_EQ(entries(row).size(), 4u);
}

TEST_F(GroupProfileItemTest, AnAddedGroupIsSelectedAsItselfAndOneNotListedKeepsTheChoice) {
  struct Case {
    const char* name;
    const char* listText;  // "" with an empty name: a group the row does not list
    bool selectsIt;
  } cases[] = {{"Clients", "Clients (0)", true}, {"", "", false}};
  int id = 0;
  seed("g-1", "Work");
  seed("g-2", "Home");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the previous pass's row, so that the notification below is answered by the new row
    // alone.
    panel->unbindAll();
    addGroupRow();
    // Read anew in each pass, because the group added in the first pass is still in the service
    // during the second.
    auto before = selected();
    ASSERT_TRUE(before);
    const std::size_t windows = win32::topLevelWindows().size();
    auto added = seed("added-" + std::to_string(++id), c.name, c.listText);
    // seed skips an empty list text, so it is set here to get a group the row does not list.
    if (!*c.listText) added->setListText("");
    sim->contactService()->getNotifiers()->contactGroups.notify(
        false, OndraUnified::makeList<OndraUnified::ContactGroup>({added}),
        OndraUnified::makeList<OndraUnified::ContactGroup>());
    EXPECT_EQ(selected(), c.selectsIt ? std::shared_ptr<OndraUnified::ContactGroup>(added) : before);
    runUntilIdle();  // no create-group dialog was posted
    EXPECT_EQ(win32::topLevelWindows().size(), windows);
  }
}

TEST_F(GroupProfileItemTest, ALongGroupNameIsCutToTheContainer) {
  seed("long", std::string(120, 'w'));
  GroupProfileItem* row = addGroupRow();
  std::wstring shownText = entries(row)[0];
  ASSERT_LT(shownText.size(), 120u);
  EXPECT_EQ(shownText.substr(shownText.size() - 3), L"...");
}

TEST_F(GroupProfileItemTest, TheCutIsTheLongestStartThatFitsWithTheEllipsis) {
  HWND wnd = tuviGetHWND(window);
  const GXFont font{14, 0, L"Segoe UI"};
  const std::wstring name = L"Marketing and communications department, second floor";
  for (int width : {0, 10, 40, 100, 180, 400}) {
    SCOPED_TRACE(width);
    // What cutting one character at a time gives.
    std::wstring expected = name;
    // The ellipsis is measured along with the full name too: a name that would fit alone but not
    // with "..." is cut as well.
    if (measureTextWidth(wnd, name + L"...", &font) > width) {
      std::wstring cut = name;
      while (!cut.empty() && measureTextWidth(wnd, cut + L"...", &font) > width) cut.pop_back();
      // When nothing fits, as at width 0, the loop stops at an empty start and the result is "..."
      // even though that is wider than the width.
      expected = cut + L"...";
    }
    EXPECT_EQ(GroupProfileItem::FitEntry(name, wnd, &font, width), expected);
  }
}

}  // namespace
