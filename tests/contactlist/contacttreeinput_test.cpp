/*
 * Drives the contact tree with window messages and simulated mouse input, and compares what its
 * handler records with what becomes selected, expanded or scrolled. The fixture builds two groups
 * with three contact rows and then empties the handler's records, so a test sees only what its own
 * input caused. Input takes two paths: route() calls the tree's message handler directly and shows
 * whether the message was consumed, while send() and the pointer helpers go to the tree's window.
 * Key state set with win32::setKeyDown stays in force until it is set again, so the order of those
 * calls decides what a click or key means.
 */
#include <algorithm>

#include "contacttreefixture.h"
#include "host/selectioncontext.h"
#include "quilloutils/automationutils.h"

namespace {

// From top to bottom the tree shows Friends, Anna, Bob, Work, Carl. The keyboard tests rely on
// this order: Bob is below Anna, the Friends row is above her, and nothing comes after Carl.
class ContactTreeInputTest : public ContactTreeTest {
 protected:
  void SetUp() override {
    ContactTreeTest::SetUp();
    tree->AddGroupItem(L"Friends", L"Friends", 0, true);
    tree->AddGroupItem(L"Work", L"Work", 0, true);
    anna = addRow(person("anna@example.com", "Anna"), L"Friends");
    bob = addRow(person("bob@example.com", "Bob"), L"Friends");
    carl = addRow(person("carl@example.com", "Carl"), L"Work");
    friends = tree->GetGroupItemByGroupID(root(), L"Friends");
    work = tree->GetGroupItemByGroupID(root(), L"Work");
    // The tree has the focus (which selects its first row); the tests start without a selection.
    SetFocus(tuviToHwnd(treeWindow));
    tree->SelectItem(nullptr, QX::TVSEL_TUVI_CLEAROTHERS);
    // The records are emptied last, since focusing the tree and changing its selection can
    // themselves be recorded. Steps added to this set-up belong above this point, or the tests
    // that compare whole logs see them.
    handler->log.clear();
    handler->mouse.clear();
    handler->selectionChanges = 0;
  }
  // TRUE means that the tree consumed the message, FALSE that it is left to the toolkit. The
  // LRESULT is dropped, so a test that needs the message's return value cannot use this.
  BOOL route(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    LRESULT result = 0;
    return tree->ProcessWindowMessage(treeWindow, msg, wParam, lParam, result, 0);
  }
  // Reduces the mouse events to their kinds in order of arrival, so that a whole sequence can be
  // compared at once and an extra or missing event fails the test.
  std::vector<int> kinds() const {
    std::vector<int> out;
    for (const auto& e : handler->mouse) out.push_back(e.kind);
    return out;
  }
  // The tree selects toolkit items, not view rows, hence the step through itemOf.
  void select(QX::CViewItem* row) { tree->SelectItem(itemOf(row), QX::TVSEL_TUVI_SINGLE); }

  ContactViewItem* anna = nullptr;
  ContactViewItem* bob = nullptr;
  ContactViewItem* carl = nullptr;
  QX::ITVItem* friends = nullptr;
  QX::ITVItem* work = nullptr;
};

// Runs a table of messages, checking for each both the answer and the exact handler log. An empty
// log in the table is a check too: the handler must hear nothing of that message.
TEST_F(ContactTreeInputTest, MessageRouting) {
  select(anna);
  handler->log.clear();
  struct Case {
    UINT msg;
    WPARAM wParam;
    BOOL consumed;
    std::vector<std::wstring> log;
  };
  float scroll = 5;
  // The numbers in the log texts are the character or key codes: 'x' is 120, 'A' is 65 and Delete
  // is 46. Delete is announced twice, first as keydown and then as keypressed, while a letter
  // gives only the second.
  const std::vector<Case> cases{
      {WM_CHAR, L'x', TRUE, {L"char 120"}},
      {WM_KEYDOWN, 'A', FALSE, {L"keypressed 65"}},
      {WM_KEYDOWN, VK_DELETE, FALSE, {L"keydown 46", L"keypressed 46"}},
      {WM_MOUSELEAVE, 0, FALSE, {L"mouseleave"}},
      {WM_SETFOCUS, 0, FALSE, {L"ensureselection"}},
      {TUVIM_SETSCROLLPOS, 0, FALSE, {L"scroll"}},
      {WM_KILLFOCUS, 0, FALSE, {}},
      {WM_RBUTTONDOWN, 0, TRUE, {}},
      {WM_CONTEXTMENU, 0, TRUE, {}},
      {kTreeMsgConsumed, 0, TRUE, {}},
      {kTreeMsgPendingExpand, 0, TRUE, {}},
      {kTreeMsgPendingExpand2, 0, TRUE, {}},
      {kTreeMsgConsumed2, 0, TRUE, {}},
      {kTreeMsgConsumed3, 0, TRUE, {}},
      {WM_COMMAND, kTreeDoubleClickCommandId, TRUE, {}},
      {WM_COMMAND, 1234, FALSE, {}},
      {WM_MOUSEMOVE, 0, FALSE, {}},
  };
  for (const Case& c : cases) {
    handler->log.clear();
    // Only the scroll message carries data, a pointer to a float. That float is declared outside
    // the loop so that it is alive while the message is handled.
    LPARAM lParam = c.msg == TUVIM_SETSCROLLPOS ? reinterpret_cast<LPARAM>(&scroll) : 0;
    EXPECT_EQ(route(c.msg, c.wParam, lParam), c.consumed) << std::hex << c.msg;
    EXPECT_EQ(handler->log, c.log) << std::hex << c.msg;
  }
  // The accessible name is answered for rows that have one.
  std::wstring name;
  // The row's item goes in as wParam, and the answer is written into the string that lParam points
  // to. The same string serves for the group row next, which shows that the text is replaced and
  // not appended. A header row answers FALSE.
  EXPECT_TRUE(
      route(kTreeMsgGetAccessibleName, reinterpret_cast<WPARAM>(itemOf(anna)), reinterpret_cast<LPARAM>(&name)));
  EXPECT_EQ(name, L"Anna, Press enter to select, use shift + F10 for more options");
  EXPECT_TRUE(route(kTreeMsgGetAccessibleName, reinterpret_cast<WPARAM>(friends), reinterpret_cast<LPARAM>(&name)));
  EXPECT_EQ(name, L"Friends");
  QX::ITVItem* header = tree->AddHeaderItem(L"Results");
  EXPECT_FALSE(route(kTreeMsgGetAccessibleName, reinterpret_cast<WPARAM>(header), reinterpret_cast<LPARAM>(&name)));
}

TEST_F(ContactTreeInputTest, HoverAndLeaveReachTheHandlerOnce) {
  POINT p = centreOf(anna);
  tuvi::mouseMoveTo(treeWindow, p.x, p.y);
  // Three pixels further is still Anna's row, so the list must stay at one event. Only reaching
  // the group row adds the second.
  tuvi::mouseMoveTo(treeWindow, p.x + 3, p.y);
  ASSERT_EQ(handler->mouse.size(), 1u);
  EXPECT_EQ(handler->mouse[0].kind, kTreeMouseHover);
  EXPECT_EQ(handler->mouse[0].row, anna);
  POINT g = centreOf(friends->GetViewItem());
  tuvi::mouseMoveTo(treeWindow, g.x, g.y);
  ASSERT_EQ(handler->mouse.size(), 2u);
  EXPECT_EQ(handler->mouse[1].code, 1);  // group rows pass 1 for anything but a click
  send(WM_MOUSELEAVE);
  EXPECT_EQ(std::count(handler->log.begin(), handler->log.end(), L"mouseleave"), 1);
}

TEST_F(ContactTreeInputTest, HoverOnAnAvatarPassesItsId) {
  auto* avatar = tree->CreatePhotoImageSubItem(0, nullptr);
  tree->AddSubItem(anna, avatar, kSubItemAvatar, L"", 36, 36, 1, 1, TuviPicPtr(), 16, 0, 0, L"");
  QXRectF r{};
  anna->GetRect(&r);
  // The point is chosen to lie on the picture, not at the row's centre, because the event's code
  // names the sub-item under the pointer. The x of 20 must also arrive unchanged.
  tuvi::mouseMoveTo(treeWindow, 20, static_cast<int>(r.top) + 5);
  ASSERT_EQ(handler->mouse.size(), 1u);
  EXPECT_EQ(handler->mouse[0].kind, kTreeMouseHover);
  EXPECT_EQ(handler->mouse[0].code, kSubItemAvatar);
  EXPECT_EQ(handler->mouse[0].x, 20);
}

TEST_F(ContactTreeInputTest, ClicksSelectAndReportPressThenClick) {
  POINT p = centreOf(bob);
  tuvi::clickAt(treeWindow, p.x, p.y);
  EXPECT_EQ(tree->GetSelectedViewItem(), bob);
  // The hover comes first because the pointer has to reach Bob's row before it can press there.
  // The press and the click that follow must change the selection only once between them.
  EXPECT_EQ(kinds(), (std::vector<int>{kTreeMouseHover, kTreeMouseButtonDown, kTreeMouseClick}));
  EXPECT_EQ(handler->selectionChanges, 1);

  // A click on a group's arrow passes the arrow's id and toggles the group once.
  handler->mouse.clear();
  handler->log.clear();
  QXRectF r{};
  friends->GetRect(&r);
  // An x of 14 falls on the arrow. Exactly one log entry is expected: toggling on both press and
  // click would leave the group expanded again, with two notices.
  tuvi::clickAt(treeWindow, 14, static_cast<int>((r.top + r.bottom) / 2));
  ASSERT_FALSE(handler->mouse.empty());
  EXPECT_EQ(handler->mouse.back().kind, kTreeMouseClick);
  EXPECT_EQ(handler->mouse.back().code, kSubItemExpandArrow);
  EXPECT_EQ(handler->log, (std::vector<std::wstring>{L"collapsed Friends"}));
  EXPECT_FALSE(friends->GetState() & QX::TVIS_TUVI_EXPANDED);

  // A double click on the selected group row toggles it back with one notice.
  handler->log.clear();
  // The rectangle read before the collapse still fits, because Friends is the first row and hiding
  // its children does not move it. The x of 200 is away from the arrow, so it is the row itself
  // that toggles here.
  send(WM_LBUTTONDBLCLK, 0, MAKELPARAM(200, static_cast<int>((r.top + r.bottom) / 2)));
  EXPECT_TRUE(friends->GetState() & QX::TVIS_TUVI_EXPANDED);
  EXPECT_EQ(handler->log, (std::vector<std::wstring>{L"expanded Friends"}));
  EXPECT_EQ(handler->mouse.back().kind, kTreeMouseDoubleClick);
}

// Focusing the tree selects its first row and scrolls the list to it; a press on a row further
// down acts on that row all the same, whichever button and however often.
TEST_F(ContactTreeInputTest, APressBelowTheFirstScreenActsOnTheRowUnderThePointer) {
  std::vector<ContactViewItem*> rows;
  for (int i = 0; i < 100; ++i) {  // well past the tree's 2,000 pixels
    // The running number keeps the names unique although the letters repeat after 26 rows: row 80
    // has 80 % 26 = 2 and is called "Worker C80".
    const std::string name = "Worker " + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i);
    rows.push_back(addRow(person("worker" + std::to_string(i) + "@example.com", name), L"Work"));
  }
  // The three pointer helpers share one signature, so a function pointer is enough to run the same
  // steps for each kind of press.
  struct Case {
    const char* press;
    void (*act)(HTUVIWND, int, int);
    int kind;  // the mouse event that names the row
  };
  const Case cases[] = {
      {"left click", tuvi::clickAt, kTreeMouseClick},
      {"right click", tuvi::rightClickAt, kTreeMouseRightClick},
      {"double click", tuvi::doubleClickAt, kTreeMouseDoubleClick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    // Focus and selection are taken away in each round so that the press itself brings the focus
    // back. Without this, later rounds would start with a focused tree and would not meet the
    // selecting and scrolling that focus sets off.
    SetFocus(nullptr);
    tree->SelectItem(nullptr, QX::TVSEL_TUVI_CLEAROTHERS);
    ContactViewItem* target = rows[80];
    QXRectF r{};
    itemOf(target)->GetRect(&r);
    float pos = r.top;  // as far down as the list goes
    send(TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
    ASSERT_GT(tuvi::scrollPositionOf(treeWindow), 0.0f);
    // The centre is taken after scrolling, since scrolling moves the row within the window. The
    // check below makes sure that the point hits the target before the press, so a later failure
    // comes from the press itself.
    POINT p = centreOf(target);
    ASSERT_EQ(tree->GetTVItemByMousePt(p), itemOf(target));
    handler->mouse.clear();
    c.act(treeWindow, p.x, p.y);
    EXPECT_EQ(tree->GetSelectedViewItem(), target);
    // A press yields other events as well, such as the hover, so the first event of the expected
    // kind is looked up instead of relying on a position in the list.
    auto named =
        std::find_if(handler->mouse.begin(), handler->mouse.end(), [&](const auto& e) { return e.kind == c.kind; });
    ASSERT_NE(named, handler->mouse.end());
    EXPECT_EQ(named->row, target);
  }
}

TEST_F(ContactTreeInputTest, ModifierClicksKeepRowKindsApartAndOverlaysSingle) {
  select(friends->GetViewItem());
  win32::setKeyDown(VK_SHIFT, true);
  POINT p = centreOf(anna);
  tuvi::clickAt(treeWindow, p.x, p.y);
  // Shift would extend the selection from the group to Anna. As one is a group row and the other a
  // contact row, the selection must stay on the group alone.
  EXPECT_EQ(tree->GetSelectedItems(true).size(), 1u);
  EXPECT_EQ(tree->GetSelectedItem(), friends);
  win32::setKeyDown(VK_SHIFT, false);

  // A results overlay: no multiple selection, Ctrl+Page Down swallowed.
  tree->SetDragEnabled(false);
  select(anna);
  win32::setKeyDown(VK_CONTROL, true);
  p = centreOf(bob);
  tuvi::clickAt(treeWindow, p.x, p.y);
  EXPECT_EQ(tree->GetSelectedItems(true), (std::vector<QX::CViewItem*>{anna}));
  EXPECT_TRUE(route(WM_KEYDOWN, VK_NEXT));
  win32::setKeyDown(VK_CONTROL, false);
  EXPECT_FALSE(route(WM_KEYDOWN, VK_NEXT));

  // In the contact list Ctrl adds to the selection.
  tree->SetDragEnabled(true);
  win32::setKeyDown(VK_CONTROL, true);
  // The point is still Bob's centre and Anna is still selected from the overlay part, so the two
  // rows counted are Anna and Bob.
  tuvi::clickAt(treeWindow, p.x, p.y);
  EXPECT_EQ(tree->GetSelectedItems(true).size(), 2u);
}

TEST_F(ContactTreeInputTest, UpAndDownMoveTheSelection) {
  select(anna);
  handler->mouse.clear();
  handler->log.clear();
  EXPECT_TRUE(route(WM_KEYDOWN, VK_DOWN));
  EXPECT_EQ(tree->GetSelectedViewItem(), bob);
  ASSERT_EQ(handler->mouse.size(), 1u);
  EXPECT_EQ(handler->mouse[0].kind, kTreeMouseKeyDown);
  EXPECT_EQ(handler->mouse[0].code, 0);
  EXPECT_EQ(handler->log, (std::vector<std::wstring>{L"keydown 40"}));

  // The last shown row: nothing to select, the handler still hears the key.
  select(carl);
  handler->log.clear();
  // The key counts as consumed although there is no row to move to, so the answer alone does not
  // tell whether the selection moved.
  EXPECT_TRUE(route(WM_KEYDOWN, VK_DOWN));
  EXPECT_EQ(tree->GetSelectedViewItem(), carl);
  EXPECT_EQ(handler->log, (std::vector<std::wstring>{L"keydown 40"}));

  // Up towards an item whose data is 0 is left to the toolkit.
  EXPECT_FALSE(route(WM_KEYDOWN, VK_UP));
  // What counts is the data of the item that Up would land on. Bob's value makes no difference for
  // Anna, whose neighbour above is the Friends row; once that row holds 1, the same key is
  // consumed and selects it.
  itemOf(bob)->SetItemData(1);
  select(anna);
  handler->log.clear();
  EXPECT_FALSE(route(WM_KEYDOWN, VK_UP));  // the group row above has data 0
  friends->SetItemData(1);
  EXPECT_TRUE(route(WM_KEYDOWN, VK_UP));
  EXPECT_EQ(tree->GetSelectedItem(), friends);
  EXPECT_EQ(handler->mouse.back().kind, kTreeMouseKeyUp);
}

TEST_F(ContactTreeInputTest, LeftAndRightOnGroupRows) {
  tree->SelectItem(friends, QX::TVSEL_TUVI_SINGLE);
  handler->log.clear();
  // Each key announces the state once, whether it changed the group or found it so already.
  struct Case {
    WPARAM key;
    bool expanded;
    const wchar_t* notice;
  };
  // The cases build on each other: the first Left collapses the group and the second finds it
  // collapsed, and likewise for Right. The repeated rows are therefore not duplicates, and their
  // order matters.
  const Case cases[] = {{VK_LEFT, false, L"collapsed Friends"},
                        {VK_LEFT, false, L"collapsed Friends"},
                        {VK_RIGHT, true, L"expanded Friends"},
                        {VK_RIGHT, true, L"expanded Friends"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    handler->log.clear();
    EXPECT_TRUE(route(WM_KEYDOWN, c.key));
    EXPECT_EQ((friends->GetState() & QX::TVIS_TUVI_EXPANDED) != 0, c.expanded);
    EXPECT_EQ(handler->log, std::vector<std::wstring>{c.notice});
  }
  // With this answer from the handler, Right is no longer consumed and no expanded notice follows.
  // The handler only hears the plain key, 39 being the code of VK_RIGHT.
  handler->expandedByKeyAnswer = true;
  handler->log.clear();
  EXPECT_FALSE(route(WM_KEYDOWN, VK_RIGHT));
  EXPECT_EQ(handler->log, (std::vector<std::wstring>{L"keypressed 39"}));
  // Contact rows leave Left and Right to the toolkit.
  select(anna);
  EXPECT_FALSE(route(WM_KEYDOWN, VK_LEFT));
}

TEST_F(ContactTreeInputTest, EnterAndTab) {
  // Enter is consumed even without a selection, so the toolkit does not get it either way.
  EXPECT_TRUE(route(WM_KEYDOWN, VK_RETURN));  // nothing selected
  select(anna);
  handler->mouse.clear();
  EXPECT_TRUE(route(WM_KEYDOWN, VK_RETURN));
  ASSERT_EQ(handler->mouse.size(), 1u);
  EXPECT_EQ(handler->mouse[0].kind, kTreeMouseEnter);
  EXPECT_EQ(handler->mouse[0].row, anna);
  // Tab goes to the row's tab stops; a row without any leaves it.
  EXPECT_FALSE(route(WM_KEYDOWN, VK_TAB));
  auto* button = tree->AddToolbarButtonSubItem(anna, 2, 4, 8, 0, nullptr, 7001, 0, true, L"Call");
  // The tab stop is what makes Tab find the button. Once the button has the focus, Enter is
  // reported as a click with the button's id 7001 and no longer as Enter on the row.
  button->m_tabStop = true;
  EXPECT_TRUE(route(WM_KEYDOWN, VK_TAB));
  handler->mouse.clear();
  EXPECT_TRUE(route(WM_KEYDOWN, VK_RETURN));
  ASSERT_EQ(handler->mouse.size(), 1u);
  EXPECT_EQ(handler->mouse[0].kind, kTreeMouseClick);
  EXPECT_EQ(handler->mouse[0].code, 7001);
}

TEST_F(ContactTreeInputTest, ContextMenuForTheSelection) {
  send(WM_CONTEXTMENU, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(handler->rightClicks.empty());  // nothing selected

  select(anna);
  send(WM_KEYDOWN, VK_APPS);
  ASSERT_EQ(handler->rightClicks.size(), 1u);
  // This refers into the handler's list, so it is read completely before the next menu request
  // adds to that list.
  const auto& click = handler->rightClicks[0];
  ASSERT_EQ(click.context->GetEntryCount(), 1u);
  EXPECT_EQ(std::wstring(click.context->GetEntry(0)->jid), L"anna@example.com");
  EXPECT_EQ(std::wstring(click.context->GetEntry(0)->groupId), L"Friends");
  EXPECT_EQ(std::wstring(click.context->GetProperty(L"SourcePlugin")), L"ContactSearch");
  POINT centre = centreOf(anna);
  // The menu position is in screen coordinates, while centreOf answers in those of the tree's
  // window.
  tuviClientToScreenI(treeWindow, &centre);
  EXPECT_EQ(click.x, centre.x);
  EXPECT_EQ(click.y, centre.y);

  // A mouse request keeps its point; Shift+F10 takes the row's centre.
  send(WM_CONTEXTMENU, 0, MAKELPARAM(40, 50));
  EXPECT_EQ(handler->rightClicks.back().x, 40);
  win32::setKeyDown(VK_SHIFT, true);
  // With both keys down, the same message with the same point counts as a keyboard request, so the
  // 40 it carries gives way to the row's centre.
  win32::setKeyDown(VK_F10, true);
  send(WM_CONTEXTMENU, 0, MAKELPARAM(40, 50));
  EXPECT_EQ(handler->rightClicks.back().x, centre.x);
  win32::setKeyDown(VK_SHIFT, false);
  win32::setKeyDown(VK_F10, false);

  // A group row: its members and the group property.
  sim->contactService()
      ->seedGroup("Friends", "Friends", ondrasim::GroupKind::User)
      ->seedMember(sim->contactService()->person("anna@example.com"));
  tree->SelectItem(friends, QX::TVSEL_TUVI_SINGLE);
  send(WM_CONTEXTMENU, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(std::wstring(handler->rightClicks.back().context->GetProperty(L"Friends")), L"GROUP");
  EXPECT_EQ(handler->rightClicks.back().context->GetEntryCount(), 1u);

  // Result headers open none.
  std::size_t before = handler->rightClicks.size();
  tree->SelectItem(tree->AddHeaderItem(L"Results"), QX::TVSEL_TUVI_SINGLE);
  send(WM_CONTEXTMENU, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(handler->rightClicks.size(), before);
}

// A command addressed to the tree names the path up to the tree itself; its search starts there,
// not at the window the tree sits in.
TEST_F(ContactTreeInputTest, AutomationCommandsStartAtTheTreeWindow) {
  using quilloutils::AutomationUtils;
  runtime.settings().uiAutomation = true;
  // The automation object is shared by the whole process. It is cleared here and again at the end,
  // so that neither earlier messages nor those of this test reach another one.
  AutomationUtils::GetTestInstance().clear();
  POINT p = centreOf(bob);
  std::string command = "[LEFTCLICK]-[" + std::to_string(tuviGetDlgCtrlObjectID(treeWindow)) + ":]-[" +
                        std::to_string(p.x) + ":" + std::to_string(p.y) + "]";
  // The click is not taken to be finished when send returns, so the loop runs until idle before
  // the results are read. No messages together with the processed flag means that the command ran
  // without a complaint.
  send(WM_COMMAND, plexa::kAutomationCommandId, reinterpret_cast<LPARAM>(AutomationUtils::AllocCommandText(command)));
  runUntilIdle();
  EXPECT_EQ(AutomationUtils::GetTestInstance().messages(), std::vector<std::string>{});
  EXPECT_TRUE(AutomationUtils::GetTestInstance().isMsgProcessed());
  EXPECT_EQ(tree->GetSelectedViewItem(), bob);
  AutomationUtils::GetTestInstance().clear();
}

TEST_F(ContactTreeInputTest, FocusSelectsTheFirstRowWhenNoneIs) {
  // The set-up cleared the selection after focusing the tree, so this message meets a focused tree
  // with nothing selected. The first row is the Friends group, not a contact.
  send(WM_SETFOCUS);
  EXPECT_EQ(tree->GetSelectedItem(), friends);
  EXPECT_EQ(std::count(handler->log.begin(), handler->log.end(), L"ensureselection"), 1);
}

TEST_F(ContactTreeInputTest, ABurstOfSelectionsRefreshesPhotosOnce) {
  runtime.clearLog();
  select(anna);
  advance(300);
  select(bob);
  advance(300);
  select(carl);
  // Each selection restarts a wait of 750 ms. Carl is selected 600 ms after Anna, so nothing may
  // happen by 1,349 ms and the refresh comes at 1,350. A wait that was not restarted would already
  // have ended at 750, within this step.
  advance(749);
  auto refreshes = [&] {
    int n = 0;
    for (const auto& r : runtime.logRecords())
      if (r.tag == L"`anonymous-namespace'::OnTimer") ++n;
    return n;
  };
  EXPECT_EQ(refreshes(), 0);
  advance(1);
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(runtime.logRecords().back().message, L"Refresh all photos for carl@example.com");
  // Group rows refresh nothing.
  tree->SelectItem(friends, QX::TVSEL_TUVI_SINGLE);
  // The count covers the whole log since the start of the test, so staying at 1 means that the
  // group row added none.
  advance(1000);
  EXPECT_EQ(refreshes(), 1);
}

}  // namespace
