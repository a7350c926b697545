// The keys the overlay hands the result list, with and without action rows above it, and the
// characters typed in the list.
#include "searchoverlaypanelfixture.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

// Each test starts with Ann above Bob under one "Contacts" header, no action rows and no focused
// action row unless it sets them.
class OverlayKeysTest : public SearchOverlayPanelTest {
 protected:
  void SetUp() override {
    SearchOverlayPanelTest::SetUp();
    if (HasFatalFailure()) return;
    make();
    row("ann@quillo.example", "Ann Archer");
    row("bob@quillo.example", "Bob Baker");
  }
  // Selects by the item's text directly in the tree, without the panel's own selection methods. A
  // name that matches no item leaves the selection as it was.
  void selectRow(const std::wstring& name) {
    for (QX::ITVItem* item = root()->GetNextVisible(); item; item = item->GetNextVisible()) {
      if (item->GetText() == name) tree->SelectItem(item, QX::TVSEL_TUVI_SINGLE);
    }
  }
  // The key as the overlay hands it over; its handled flag.
  bool press(WPARAM key) {
    // Starts as TRUE, so a false result, as for Delete or Page Down, must have been written by the
    // list.
    BOOL handled = TRUE;
    panel->OnListKeyDown(WM_KEYDOWN, key, 0, handled);
    return handled != FALSE;
  }
};

// One row of the key table: the state before the key, then what is expected after it. A null
// selected means no selection, and empty call lists mean that the box or the overlay must not be
// called at all.
struct KeyCase {
  const char* name;
  int actionRows;
  int focusedActionRow;  // -1: the list has the focus
  const wchar_t* selected;
  WPARAM key;
  bool handled;
  const wchar_t* selectedAfter;
  int focusedActionRowAfter;
  bool focusBack;
  std::vector<std::string> boxCalls;
  std::vector<std::string> overlayCalls;
};

TEST_F(OverlayKeysTest, KeyTable) {
  // Up on the top row shows the rule for leaving the list. With no action rows FocusLastActionRow
  // finds none, the selection stays and the box gets the focus. With 2 action rows the focus index
  // becomes 1, the selection is cleared and the box does not get the focus. Down from action row 1
  // goes the other way: the index returns to -1 and Ann, the first row, is selected.
  const std::vector<KeyCase> cases = {
      {"escape", 0, -1, L"Ann Archer", VK_ESCAPE, true, L"Ann Archer", -1, false, {"OnEscape"}, {}},
      {"enter picks the row", 0, -1, L"Bob Baker", VK_RETURN, true, L"Bob Baker", -1, false, {"ActivateSelection"}, {}},
      {"enter on nothing", 0, -1, nullptr, VK_RETURN, true, L"<none>", -1, false, {}, {}},
      {"up moves", 0, -1, L"Bob Baker", VK_UP, true, L"Ann Archer", -1, false, {}, {}},
      {"up on the top row", 0, -1, L"Ann Archer", VK_UP, true, L"Ann Archer", -1, true, {}, {"FocusLastActionRow"}},
      {"down moves", 0, -1, L"Ann Archer", VK_DOWN, true, L"Bob Baker", -1, false, {}, {}},
      {"left", 0, -1, L"Ann Archer", VK_LEFT, true, L"Ann Archer", -1, false, {}, {}},
      {"right", 0, -1, L"Ann Archer", VK_RIGHT, true, L"Ann Archer", -1, false, {}, {}},
      {"delete", 0, -1, L"Ann Archer", VK_DELETE, false, L"Ann Archer", -1, true, {}, {}},
      {"tab leaves the list", 0, -1, L"Ann Archer", VK_TAB, true, L"Ann Archer", -1, true, {}, {}},
      {"another key", 0, -1, L"Ann Archer", 'A', false, L"Ann Archer", -1, false, {}, {}},
      {"page down is the tree's", 0, -1, L"Ann Archer", VK_NEXT, false, L"Ann Archer", -1, false, {}, {}},
      {"the context-menu key opens the row's menu",
       0,
       -1,
       L"Ann Archer",
       VK_APPS,
       true,
       L"Ann Archer",
       -1,
       false,
       {},
       {}},
      {"up to the action rows", 2, -1, L"Ann Archer", VK_UP, true, L"<none>", 1, false, {}, {"FocusLastActionRow"}},
      {"up between action rows", 2, 1, nullptr, VK_UP, true, L"<none>", 0, false, {}, {"FocusPreviousActionRow"}},
      {"up above the action rows", 2, 0, nullptr, VK_UP, true, L"<none>", -1, true, {}, {"FocusPreviousActionRow"}},
      {"down between action rows", 2, 0, nullptr, VK_DOWN, true, L"<none>", 1, false, {}, {"FocusNextActionRow"}},
      {"down into the list", 2, 1, nullptr, VK_DOWN, true, L"Ann Archer", -1, false, {}, {"FocusNextActionRow"}},
      {"enter runs the action", 2, 0, nullptr, VK_RETURN, true, L"<none>", 0, true, {}, {"ExecuteFocusedAction"}},
      {"tab cycles buttons", 2, 0, nullptr, VK_TAB, true, L"<none>", 0, false, {}, {"FocusNextActionButton"}},
      {"escape with an action row", 2, 0, nullptr, VK_ESCAPE, true, L"<none>", 0, false, {"OnEscape"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The list takes the focus first (the box keeps it while an action row has it, and the
    // tree selects a row when it gets it).
    overlay->focusedActionRow = -1;
    CTuviWindow(treeWindow()).SetFocus();
    ASSERT_FALSE(boxHasFocus());
    if (c.selected) {
      selectRow(c.selected);
    } else {
      panel->ClearSelection();
    }
    overlay->actionRows = c.actionRows;
    overlay->focusedActionRow = c.focusedActionRow;
    // Focusing the list and selecting a row may already have called the box or the overlay, so the
    // records are emptied just before the key.
    box->calls.clear();
    overlay->calls.clear();

    EXPECT_EQ(press(c.key), c.handled);
    EXPECT_EQ(selectedName(), c.selectedAfter);
    EXPECT_EQ(overlay->focusedActionRow, c.focusedActionRowAfter);
    EXPECT_EQ(boxHasFocus(), c.focusBack);
    EXPECT_EQ(box->calls, c.boxCalls);
    EXPECT_EQ(overlay->calls, c.overlayCalls);
  }
}

TEST_F(OverlayKeysTest, APickHandsTheBoxTheSelectedRow) {
  selectRow(L"Bob Baker");
  press(VK_RETURN);
  ASSERT_EQ(box->picks.size(), 1u);
  // The pick carries one entry, the selected row's, although the list holds two rows.
  ASSERT_EQ(box->picks.front()->GetEntryCount(), 1u);
  EXPECT_EQ(std::wstring(box->picks.front()->GetEntry(0)->jid), L"bob@quillo.example");
}

TEST_F(OverlayKeysTest, APickThatClearsTheResultsLeavesTheGoneRowsAlone) {
  // The box clears the results inside the pick: Enter and a double click must not read the
  // picked row afterwards.
  box->onActivate = [&] { panel->ResetContent(); };
  selectRow(L"Bob Baker");
  // The key still counts as handled although its pick has emptied the list.
  EXPECT_TRUE(press(VK_RETURN));
  EXPECT_EQ(panel->GetItemCount(), 0);
  ContactViewItem* ann = row("ann2@quillo.example", "Ann Again");
  panel->SelectFirstItem();
  panel->OnMouseEvent(kTreeMouseDoubleClick, 100, 30, kSubItemName, ann);
  // One pick came from Enter and one from the double click. The picks stay readable because the
  // box stores the selection contexts, not the rows.
  EXPECT_EQ(box->picks.size(), 2u);
  EXPECT_EQ(panel->GetItemCount(), 0);
}

TEST_F(OverlayKeysTest, WithoutAnOverlayTheTopRowGivesTheFocusBack) {
  // The recording overlay still offers two action rows, but the panel no longer knows it. Up must
  // therefore act as if there were none and make no overlay call.
  panel->SetOverlayWindow(nullptr);
  overlay->actionRows = 2;
  selectRow(L"Ann Archer");
  CTuviWindow(treeWindow()).SetFocus();
  EXPECT_TRUE(press(VK_UP));
  EXPECT_TRUE(boxHasFocus());
  EXPECT_EQ(selectedName(), L"Ann Archer");
  EXPECT_TRUE(overlay->calls.empty());
}

TEST_F(OverlayKeysTest, TabThatTheTreeDoesNotUseStaysInTheListWhenTheListHasNoFocus) {
  selectRow(L"Ann Archer");
  // With the focus nowhere, Tab is still reported as handled, but the box must not take a focus
  // that the list did not have.
  QX::CTuviApp::instance().SetFocus(nullptr);
  EXPECT_TRUE(press(VK_TAB));
  EXPECT_FALSE(boxHasFocus());
}

TEST_F(OverlayKeysTest, CharactersGoBackToTheBox) {
  struct Case {
    const char* name;
    UINT character;
    bool focusBack;
  };
  for (const Case& c : {Case{"a letter", 'k', true}, Case{"a digit", '4', true}, Case{"enter", VK_RETURN, true},
                        Case{"a space", ' ', true}}) {
    SCOPED_TRACE(c.name);
    // Each character moves the focus to the box, so the list has to take it again before the next
    // one.
    CTuviWindow(treeWindow()).SetFocus();
    EXPECT_EQ(panel->OnListChar(c.character), 0);
    EXPECT_EQ(boxHasFocus(), c.focusBack);
  }
  // Typed into the list window itself: Tab stays.
  CTuviWindow(treeWindow()).SetFocus();
  // Here Tab arrives as a window message and leaves the focus in the list, while 'x' sent the same
  // way moves it to the box.
  tuviSendMessage(*panel, WM_CHAR, VK_TAB, 0);
  EXPECT_FALSE(boxHasFocus());
  tuviSendMessage(*panel, WM_CHAR, 'x', 0);
  EXPECT_TRUE(boxHasFocus());
}

TEST_F(OverlayKeysTest, TheBoxGoneKeysDoNothing) {
  selectRow(L"Ann Archer");
  // The panel refers to the box weakly, so dropping this pointer leaves it without one. Escape and
  // Up stay handled and Delete stays unhandled, just as with a box.
  box.reset();
  EXPECT_TRUE(press(VK_ESCAPE));
  EXPECT_TRUE(press(VK_UP));
  EXPECT_FALSE(press(VK_DELETE));
  EXPECT_EQ(panel->OnListChar('a'), 0);
}

}  // namespace
