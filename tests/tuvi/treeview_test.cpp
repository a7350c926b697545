/*
 * Drives a CTuviTreeView through its item interface, its lookups, window messages and simulated
 * input. The fixture subclasses one control of a built panel and hands the tree a single recorder
 * as both event sink and tree event handler. Tests then add groups and contacts below the root,
 * act on them, and compare the visible walk, the rectangles and the recorded callbacks with
 * expected values. The helpers give rows a height of 20, so literal coordinates stand for
 * particular rows. Where a test installs a local handler or map, it takes it out again at the end,
 * because the tree lives on in the fixture.
 */
#include "tuvi/treeview.h"

#include <algorithm>

#include "tuvifixture.h"

namespace {

using namespace QX;

// Implements both callback interfaces in one object, so a test reads notices of either kind from
// one place, in the order they came. The pointers are plain and keep nothing alive: entries in
// deleted serve for comparison and counting, not for access.
struct EventLog : IEventSink, ITVEvent {
  void OnEvent(int code, int subItemId, POINT, CViewItem* row) override { events.push_back({code, subItemId, row}); }
  void OnItemExpanded(ITVItem* item) override { expanded.push_back(item); }
  void OnItemCollapsed(ITVItem* item) override { collapsed.push_back(item); }
  void OnDeleteItem(ITVItem* item) override { deleted.push_back(item); }
  void OnSelChanged(ITVItem* oldItem, ITVItem* newItem, UINT key) override {
    selections.push_back({oldItem, newItem, key});
  }
  struct Event {
    int code;
    int subItemId;
    CViewItem* row;
  };
  struct Selection {
    ITVItem* oldItem;
    ITVItem* newItem;
    UINT key;
  };
  std::vector<Event> events;
  std::vector<ITVItem*> expanded, collapsed, deleted;
  std::vector<Selection> selections;
};

// Gives each test a new tree on control 117 of panel 110, already wired to the log. The tree holds
// plain pointers to the log, so a test that swaps in its own handler has to put the log back
// before that handler goes out of scope.
class TreeViewTest : public TuviTest {
 protected:
  void SetUp() override {
    TuviTest::SetUp();
    panel = build(110);
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a tree without
    // a window.
    ASSERT_TRUE(tree.SubclassWindow(tuviGetDlgItem(panel, 117)));
    tree.SetEventSink(&log);
    tree.SetTVEvent(&log);
    root = tree.GetRootItem();
  }
  // Adds an expanded group under the root, with id serving as item text, group id and group name
  // alike. The item is expanded explicitly so that contacts added later show up in the visible
  // walk.
  ITVItem* addGroup(const wchar_t* id) {
    ITVItem* item = root->AddChild(id, -1);
    auto* row = new CViewItem(VIEWITEM_GROUP);
    row->SetGroup(id, id);
    item->SetViewItem(row);
    // With this height on groups and contacts, the nth shown row counted from 0 starts at 20 * n
    // while the tree is not scrolled: the third row starts at 40.
    item->SetHeight(20);
    item->Expand(TVIS_TUVI_EXPANDED, TVIS_TUVI_EXPANDED);
    return item;
  }
  // Adds a contact whose jid is item text, row key and label text at once. The same jid or object
  // may be added under several groups, which the lookup tests rely on.
  ITVItem* addContact(ITVItem* group, const wchar_t* jid, const void* object = nullptr) {
    ITVItem* item = group->AddChild(jid, -1);
    auto* row = new CViewItem(VIEWITEM_CONTACT);
    row->SetJid(jid);
    // The object is set before the row joins the tree, so the tree has to pick it up when the view
    // item is attached; a later SetObject on an attached row is a separate path with its own test.
    row->SetObject(object);
    auto* label = new CViewSubItem();
    // The pointer tests expect this id as the sub-item hit, and SetSubItemText addresses the label
    // by it.
    label->m_ctrlId = 2002;
    label->m_text = jid;
    row->AddSubItem(label);
    item->SetViewItem(row);
    item->SetHeight(20);
    return item;
  }
  // Lists the texts of the visible rows from top to bottom, leaving out hidden rows and those
  // inside collapsed groups.
  std::vector<std::wstring> shown() const {
    std::vector<std::wstring> out;
    for (ITVItem* it = root->GetChild(); it; it = it->GetNextVisible()) {
      // The walk begins at the first child without asking whether it is visible; the later rows
      // come from GetNextVisible, so the check is needed for the first one alone.
      if (it == root->GetChild() && !it->IsVisible()) continue;
      out.push_back(it->GetText());
    }
    return out;
  }

  HTUVIWND panel = nullptr;
  CTuviTreeView tree;
  EventLog log;
  ITVItem* root = nullptr;
};

TEST_F(TreeViewTest, AddsInOrderAndFindsRowsByKey) {
  ITVItem* friends = addGroup(L"friends");
  ITVItem* work = addGroup(L"work");
  auto alice = std::make_shared<int>(1);
  int bob = 0;
  ITVItem* a1 = addContact(friends, L"alice@x", alice.get());
  addContact(friends, L"bob@x", &bob);
  ITVItem* a2 = addContact(work, L"alice@x", alice.get());
  EXPECT_EQ(root->GetChild(), friends);
  EXPECT_EQ(friends->GetNextSibling(), work);
  EXPECT_EQ(work->GetPrevSibling(), friends);
  EXPECT_EQ(a1->GetParent(), friends);
  EXPECT_EQ(a1->GetLevel(), 1);
  EXPECT_EQ(tree.GetGroupItemByGroupID(nullptr, L"work"), work);
  EXPECT_EQ(tree.GetGroupItemByGroupID(nullptr, L"none"), nullptr);
  // Both groups hold a row for alice. A null scope searches the whole tree and gives the first row
  // in tree order, while a group as scope gives the row inside it; bob sits in friends, so a
  // search within work finds nothing.
  EXPECT_EQ(tree.GetItem(alice, nullptr), a1);
  EXPECT_EQ(tree.GetItem(alice, work), a2);
  EXPECT_EQ(tree.GetItemByObject(&bob, work), nullptr);
  EXPECT_EQ(tree.GetItem(L"alice@x", nullptr), a1);
  EXPECT_EQ(tree.GetItems(L"alice@x", nullptr), (std::vector<ITVItem*>{a1, a2}));
  EXPECT_EQ(tree.GetItem(L"carol@x", nullptr), nullptr);
  // Whole-tree walk visits every item once.
  int count = 0;
  // The walk starts after the root, so the root itself is not counted: two groups and three
  // contacts make 5.
  for (ITVItem* it = root->GetNext(nullptr); it; it = it->GetNext(nullptr)) ++count;
  EXPECT_EQ(count, 5);
}

// Rows are found by their object through an index the tree keeps as rows come, change their
// object and go; each lookup answers what a walk of the scope in tree order would.
TEST_F(TreeViewTest, ResultHeadersAreFoundAsGroups) {
  addGroup(L"work");
  // A result header holds rows like a group; a contact row under the root is no group.
  ITVItem* header = root->AddChild(L"Contacts", -1);
  auto* headerRow = new CViewItem(VIEWITEM_HEADER);
  headerRow->SetGroup(L"Contacts", L"Contacts");
  header->SetViewItem(headerRow);
  EXPECT_EQ(tree.GetGroupItemByGroupID(nullptr, L"Contacts"), header);
  ITVItem* typed = root->AddChild(L"typed", -1);
  auto* typedRow = new CViewItem(VIEWITEM_CONTACT);
  // This row carries a group id just as the header does, so it is the view item type that keeps it
  // out of the group lookup.
  typedRow->SetGroup(L"Federated", L"");
  typed->SetViewItem(typedRow);
  EXPECT_EQ(tree.GetGroupItemByGroupID(nullptr, L"Federated"), nullptr);
}

// Checks the lookup by object against a fresh walk after each kind of change: rows added, an
// object swapped, a view item replaced, a row moved and a group removed. Each check covers three
// objects in each listed scope, so a stale entry shows up even for an object the step did not
// touch.
TEST_F(TreeViewTest, RowsAreFoundByObjectAsTheyComeChangeAndGo) {
  int alice = 0, bob = 0, carol = 0;
  ITVItem* friends = addGroup(L"friends");
  ITVItem* work = addGroup(L"work");
  ITVItem* inWork = addContact(work, L"alice@x", &alice);
  // Added after the row in work but placed before it in the tree, so a lookup that answered in
  // order of insertion would return the wrong row.
  ITVItem* inFriends = addContact(friends, L"alice@x", &alice);
  ITVItem* bobRow = addContact(friends, L"bob@x", &bob);
  // Gives the reference answer by walking the scope in tree order. The walk starts past the scope
  // item, so a scope is not a match for its own object: with inWork as scope, alice is not found
  // at inWork itself.
  auto byWalk = [&](const void* object, ITVItem* scope) -> ITVItem* {
    if (!scope) scope = root;
    for (ITVItem* it = scope->GetNext(scope); it; it = it->GetNext(scope))
      if (it->GetViewItem() && it->GetViewItem()->GetObject() == object) return it;
    return nullptr;
  };
  std::vector<ITVItem*> scopes{nullptr, friends, work, inWork};
  auto expectAsTheWalk = [&](const char* step) {
    SCOPED_TRACE(step);
    for (const void* object :
         {static_cast<const void*>(&alice), static_cast<const void*>(&bob), static_cast<const void*>(&carol)}) {
      for (ITVItem* scope : scopes) EXPECT_EQ(tree.GetItemByObject(object, scope), byWalk(object, scope));
    }
  };
  expectAsTheWalk("added: the first in tree order, though added later");
  EXPECT_EQ(tree.GetItemByObject(&alice, nullptr), inFriends);
  // From here no row shows bob until the replacement below brings him back, so his lookups must
  // give null in between.
  bobRow->GetViewItem()->SetObject(&carol);
  expectAsTheWalk("a row that shows another object");
  EXPECT_EQ(tree.GetItemByObject(&carol, friends), bobRow);
  auto* replacement = new CViewItem(VIEWITEM_CONTACT);
  replacement->SetObject(&bob);
  // The old view item takes alice out of friends and the new one brings bob in, which leaves the
  // row in work as the first match for alice.
  inFriends->SetViewItem(replacement);
  expectAsTheWalk("a row replaced");
  EXPECT_EQ(tree.GetItemByObject(&alice, nullptr), inWork);
  // The group has two rows, so index 5 lies past the end and the row lands last, at index 1.
  inFriends->MoveToIndex(5);
  expectAsTheWalk("a row moved among its siblings");
  tree.RemoveItem(friends);
  // The friends item is gone after its removal, so it must leave the scopes before the next
  // comparison walks from them.
  scopes = {nullptr, work, inWork};
  expectAsTheWalk("a group removed with its rows");
  EXPECT_EQ(tree.GetItemByObject(&carol, nullptr), nullptr);
  tree.ResetContent();
  root = tree.GetRootItem();
  EXPECT_EQ(tree.GetItemByObject(&alice, nullptr), nullptr);
}

TEST_F(TreeViewTest, HiddenAndCollapsedItemsAreSkippedByTheVisibleWalk) {
  ITVItem* g = addGroup(L"g");
  ITVItem* a = addContact(g, L"a");
  addContact(g, L"b");
  ITVItem* h = addGroup(L"h");
  addContact(h, L"c");
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"g", L"a", L"b", L"h", L"c"}));
  EXPECT_TRUE(tree.HideItem(a));
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"g", L"b", L"h", L"c"}));
  // The first argument holds the new bits and the second the mask of bits to change, so 0 under
  // the expanded mask collapses the group.
  g->Expand(0, TVIS_TUVI_EXPANDED);
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"g", L"h", L"c"}));
  EXPECT_EQ(log.collapsed, (std::vector<ITVItem*>{g}));
  QXRectF r{};
  // A hidden row in a collapsed group has no rectangle, and the collapsed rows take up no height:
  // h follows directly below g, at 20.
  EXPECT_FALSE(a->GetRect(&r));
  EXPECT_TRUE(h->GetRect(&r));
  EXPECT_FLOAT_EQ(r.top, 20);
  // Hiding is kept apart from expansion. The row is shown again while its group is collapsed, and
  // appears once the group opens.
  EXPECT_TRUE(tree.ShowItem(a));
  g->Expand(TVIS_TUVI_EXPANDED, TVIS_TUVI_EXPANDED);
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"g", L"a", L"b", L"h", L"c"}));
  EXPECT_FALSE(tree.HideItem(nullptr));
}

TEST_F(TreeViewTest, SortsChildrenWithALessThanAndMovesNextToSiblings) {
  ITVItem* g = addGroup(L"g");
  for (const wchar_t* name : {L"d", L"b", L"a", L"c"}) addContact(g, name);
  g->SortChildren([](ITVItem* x, ITVItem* y) { return x->GetText() < y->GetText(); });
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"g", L"a", L"b", L"c", L"d"}));
  ITVItem* a = g->GetChild();
  ITVItem* d = a->GetNextSibling()->GetNextSibling()->GetNextSibling();
  // Starting from a b c d, moving a after d gives b c d a; moving d before the first child, now b,
  // then gives d b c a.
  EXPECT_TRUE(a->Move(d, TVMOVE_TUVI_AFTER));
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"g", L"b", L"c", L"d", L"a"}));
  EXPECT_TRUE(d->Move(g->GetChild(), TVMOVE_TUVI_BEFORE));
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"g", L"d", L"b", L"c", L"a"}));
  EXPECT_FALSE(a->Move(g, TVMOVE_TUVI_AFTER));  // not a sibling
  // d is a sibling, but the flags name neither side, so the move is refused.
  EXPECT_FALSE(a->Move(d, 0));
}

// A re-sort's moves by index: the moved row lands at the index, the rows between shift by one,
// and every row's index, its order, its painting and its hit testing agree afterwards.
TEST_F(TreeViewTest, MovesARowToAnIndexAmongItsSiblings) {
  struct Case {
    int from;
    int to;
    std::vector<std::wstring> order;
  };
  // The target is the index the row has after the move. Targets outside the range go to the
  // nearest end: 99 becomes 5 and -4 becomes 0. A move from 3 to 3 changes nothing and still
  // succeeds.
  const Case cases[] = {
      {4, 0, {L"e", L"a", L"b", L"c", L"d", L"f"}},  {0, 5, {L"b", L"c", L"d", L"e", L"f", L"a"}},
      {2, 3, {L"a", L"b", L"d", L"c", L"e", L"f"}},  {3, 3, {L"a", L"b", L"c", L"d", L"e", L"f"}},
      {1, 99, {L"a", L"c", L"d", L"e", L"f", L"b"}}, {5, -4, {L"f", L"a", L"b", L"c", L"d", L"e"}},
  };
  for (const Case& c : cases) {
    // Each case gets its own group and removes it at the end, so the group row is back at the top
    // and the expected rectangles hold for the next case.
    ITVItem* g = addGroup(L"g");
    for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e", L"f"}) addContact(g, name);
    ASSERT_EQ(g->GetChildCount(), 6);
    ITVItem* moving = g->GetChildAt(c.from);
    ASSERT_TRUE(moving->MoveToIndex(c.to));
    std::vector<std::wstring> order;
    for (int i = 0; i < g->GetChildCount(); ++i) {
      ITVItem* child = g->GetChildAt(i);
      EXPECT_EQ(child->GetIndex(), i) << "from " << c.from << " to " << c.to;
      order.push_back(child->GetText());
    }
    EXPECT_EQ(order, c.order) << "from " << c.from << " to " << c.to;
    std::vector<std::wstring> expectedShown{L"g"};
    expectedShown.insert(expectedShown.end(), c.order.begin(), c.order.end());
    EXPECT_EQ(shown(), expectedShown);
    // The moved row's rectangle follows it (rows of 20 under a group row of 20).
    QXRectF r{};
    ASSERT_TRUE(moving->GetRect(&r));
    EXPECT_FLOAT_EQ(r.top, 20.0f + 20.0f * static_cast<float>(moving->GetIndex()));
    EXPECT_EQ(g->GetChildAt(-1), nullptr);
    EXPECT_EQ(g->GetChildAt(6), nullptr);
    EXPECT_TRUE(tree.RemoveItem(g));
  }
  // The root has no siblings, so it has no index and cannot be moved.
  EXPECT_EQ(tree.GetRootItem()->GetIndex(), -1);
  EXPECT_FALSE(tree.GetRootItem()->MoveToIndex(0));
}

// A re-sort's move to the sorted place: the row changed its text and goes before the first other
// row that sorts after it (after rows that sort equal), found with one comparison per level of the
// siblings' tree; rows and rectangles agree afterwards, and a row already in place stays.
TEST_F(TreeViewTest, MovesARowToItsSortedPlaceAmongItsSiblings) {
  struct Case {
    int from;
    const wchar_t* text;
    int to;
    std::vector<std::wstring> order;
  };
  // The expected index counts the other rows that sort before or equal to the new text. Renaming
  // the b at 1 to c leaves a c c e f, so it goes after both c rows, to index 3; renaming the last
  // row to a puts it behind the existing a, at index 1.
  const Case cases[] = {
      {0, L"z", 5, {L"b", L"c", L"c", L"e", L"f", L"z"}}, {5, L"a", 1, {L"a", L"a", L"b", L"c", L"c", L"e"}},
      {1, L"c", 3, {L"a", L"c", L"c", L"c", L"e", L"f"}}, {3, L"d", 3, {L"a", L"b", L"c", L"d", L"e", L"f"}},
      {4, L"c", 4, {L"a", L"b", L"c", L"c", L"c", L"f"}}, {2, L"b", 2, {L"a", L"b", L"b", L"c", L"e", L"f"}},
  };
  std::size_t comparisons = 0;
  // Counts its calls through a reference, and the counter is set to 0 right before each move, so
  // the bound below covers that one call. It must be a strict less-than, or rows with equal text
  // would lose their defined place.
  auto byText = [&](ITVItem* x, ITVItem* y) {
    ++comparisons;
    return x->GetText() < y->GetText();
  };
  for (const Case& c : cases) {
    ITVItem* g = addGroup(L"g");
    for (const wchar_t* name : {L"a", L"b", L"c", L"c", L"e", L"f"}) addContact(g, name);
    ITVItem* moving = g->GetChildAt(c.from);
    moving->SetText(c.text);
    comparisons = 0;
    EXPECT_EQ(moving->MoveToSortedPlace(byText), c.to) << c.from << " " << c.text;
    EXPECT_LE(comparisons, 5u);
    EXPECT_EQ(moving->GetIndex(), c.to);
    std::vector<std::wstring> order;
    for (int i = 0; i < g->GetChildCount(); ++i) order.push_back(g->GetChildAt(i)->GetText());
    EXPECT_EQ(order, c.order) << c.from << " " << c.text;
    QXRectF r{};
    ASSERT_TRUE(moving->GetRect(&r));
    EXPECT_FLOAT_EQ(r.top, 20.0f + 20.0f * static_cast<float>(c.to));
    EXPECT_TRUE(tree.RemoveItem(g));
  }
  EXPECT_EQ(tree.GetRootItem()->MoveToSortedPlace(byText), -1);
}

// Follows the selection through item states and the tree's selection codes. The steps build on
// each other, since each one starts from the selection left by the last.
TEST_F(TreeViewTest, StateBitsAndSelectionCodes) {
  ITVItem* g = addGroup(L"g");
  ITVItem* a = addContact(g, L"a");
  ITVItem* b = addContact(g, L"b");
  ITVItem* locked = addContact(g, L"locked");
  locked->SetState(TVIS_TUVI_NOTSELECTABLE, TVIS_TUVI_NOTSELECTABLE);

  a->Select(TVSEL_TUVI_SELECT);  // a select request sets the selected bit
  EXPECT_EQ(a->GetState() & (TVIS_TUVI_SELECT | TVIS_TUVI_SELECTED), TVIS_TUVI_SELECT | TVIS_TUVI_SELECTED);
  b->Select(TVSEL_TUVI_SELECT);  // without clearing others: two selected
  EXPECT_EQ(tree.GetSelectedItems(false).size(), 2u);
  tree.SelectItem(b, TVSEL_TUVI_SINGLE);
  EXPECT_EQ(tree.GetSelectedItems(false), (std::vector<CViewItem*>{b->GetViewItem()}));
  EXPECT_EQ(tree.GetSelectedItem(), b);
  // A row that is not selectable refuses the selection and does not clear the current one, so b
  // stays selected. Setting the select bit directly on its state is refused as well.
  tree.SelectItem(locked, TVSEL_TUVI_SINGLE);
  EXPECT_EQ(tree.GetSelectedItem(), b);
  EXPECT_FALSE(locked->GetState() & TVIS_TUVI_SELECTED);
  locked->SetState(TVIS_TUVI_SELECT, TVIS_TUVI_SELECT);
  EXPECT_FALSE(locked->GetState() & TVIS_TUVI_SELECTED);
  tree.SelectItem(b, TVSEL_TUVI_CLEARONLY);  // clears the others, selects nothing new
  EXPECT_EQ(tree.GetSelectedItems(true).size(), 1u);
  tree.SelectItem(g, TVSEL_TUVI_SINGLE);
  // The argument decides whether group rows count: with g as the sole selection, false gives an
  // empty list and true gives one row.
  EXPECT_TRUE(tree.GetSelectedItems(false).empty());
  EXPECT_EQ(tree.GetSelectedItems(true).size(), 1u);
  a->SetState(TVIS_TUVI_SELECTED, TVIS_TUVI_SELECTED);
  a->SetState(0, TVIS_TUVI_SELECTED);
  EXPECT_EQ(a->GetState() & TVIS_TUVI_SELECTED, 0u);
  ASSERT_GE(log.selections.size(), 2u);
  // The state changes on a came after g was selected, yet the last notice still names g, so they
  // announced no other new item.
  EXPECT_EQ(log.selections.back().newItem, g);
}

TEST_F(TreeViewTest, PointerAndKeysSelectAndReportRows) {
  ITVItem* g = addGroup(L"g");
  ITVItem* a = addContact(g, L"a");
  ITVItem* b = addContact(g, L"b");
  HTUVIWND wnd = tree.GetTreeWindow();
  // The group row covers 0 to 20, so y 25 falls on the first contact.
  EXPECT_EQ(tree.GetTVItemByMousePt({10, 25}), a);
  tuvi::clickAt(wnd, 10, 25);
  EXPECT_EQ(tree.GetSelectedItem(), a);
  ASSERT_GE(log.events.size(), 2u);
  EXPECT_EQ(log.events.back().code, TVN_TUVI_CLICK);
  EXPECT_EQ(log.events.back().subItemId, 2002);
  EXPECT_EQ(log.events.back().row, a->GetViewItem());
  TuviMouseEvent record{};
  ASSERT_TRUE(CTuviApp::instance().GetCurrentMouseEvent(&record));
  // The tree leaves a record of the press with the application, checked here by slot: 0 holds the
  // native window handle, 3 the y of the click and 6 the item that was hit.
  EXPECT_EQ(record.words[0], reinterpret_cast<UINT_PTR>(tuviGetHWND(wnd)));
  EXPECT_EQ(record.words[3], 25u);
  EXPECT_EQ(record.words[6], reinterpret_cast<UINT_PTR>(a));
  // The key moves on from the row selected by the click, so the order of these steps matters; the
  // selection notice carries the key that caused it.
  tuvi::keyPress(wnd, VK_DOWN);
  EXPECT_EQ(tree.GetSelectedItem(), b);
  EXPECT_EQ(log.selections.back().key, static_cast<UINT>(VK_DOWN));
  tuvi::keyPress(wnd, VK_LEFT);  // to the group
  EXPECT_EQ(tree.GetSelectedItem(), g);
  tuvi::keyPress(wnd, VK_LEFT);  // collapses it
  EXPECT_FALSE(g->GetState() & TVIS_TUVI_EXPANDED);
}

// A map that, as a list's own focus handling may, scrolls its tree to the top when it gets the
// focus.
struct ScrollsToTopOnFocus : ITuviMessageMap {
  // Returning FALSE leaves the message unhandled, so the scroll is a side effect and focus
  // handling can go on.
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM, LPARAM, LRESULT&, DWORD) override {
    if (msg == WM_SETFOCUS) {
      float top = 0;
      tuviSendMessage(wnd, TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&top));
    }
    return FALSE;
  }
  void SetTuviWindow(HTUVIWND) override {}
};

TEST_F(TreeViewTest, APressActsOnTheRowUnderThePointerWhateverFocusingScrolls) {
  ITVItem* g = addGroup(L"g");
  std::vector<ITVItem*> rows;
  for (int i = 0; i < 10; ++i) rows.push_back(addContact(g, (L"r" + std::to_wstring(i)).c_str()));
  HTUVIWND wnd = tree.GetTreeWindow();
  ScrollsToTopOnFocus scroller;
  ASSERT_TRUE(tuviSubclassWindow(wnd, &scroller));
  struct Case {
    const char* press;
    void (*act)(HTUVIWND, int, int);
    int event;
  };
  const Case cases[] = {
      {"left click", tuvi::clickAt, TVN_TUVI_CLICK},
      {"right click", tuvi::rightClickAt, TVN_TUVI_RCLICK},
      {"double click", tuvi::doubleClickAt, TVN_TUVI_DBLCLK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    // Without the focus taken away, the second and third press would find the tree focused already
    // and the scroller would not run.
    SetFocus(nullptr);
    // Clears the selection left by the previous case, so that finding r5 selected afterwards
    // proves this press did it.
    tree.SelectItem(nullptr, TVSEL_TUVI_CLEAROTHERS);
    float pos = 120;  // rows start at 20, 20 high: r5 at the top
    tuviSendMessage(wnd, TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
    ASSERT_EQ(tree.GetTVItemByMousePt({10, 10}), rows[5]);
    log.events.clear();
    c.act(wnd, 10, 10);
    // At scroll position 0 the point at y 10 lies on the group row, so a row looked up after the
    // focus change would be g instead of r5.
    EXPECT_EQ(tree.GetSelectedItem(), rows[5]);
    // A press may log further events besides the one expected, so the code is searched for instead
    // of taken from a fixed position.
    auto named = std::find_if(log.events.begin(), log.events.end(), [&](const auto& e) { return e.code == c.event; });
    ASSERT_NE(named, log.events.end());
    EXPECT_EQ(named->row, rows[5]->GetViewItem());
    EXPECT_EQ(named->subItemId, 2002);  // the row's label, where the pointer was on it
  }
  // The map is a local object and must be detached before it goes out of scope.
  tuviUnsubclassWindow(wnd, &scroller);
}

TEST_F(TreeViewTest, RemovingAnnouncesEveryItemAndResetEmptiesTheTree) {
  ITVItem* g = addGroup(L"g");
  ITVItem* a = addContact(g, L"a");
  addGroup(L"h");
  EXPECT_TRUE(tree.RemoveItem(g));
  EXPECT_EQ(log.deleted.size(), 2u);
  // Rows are announced before the group that holds them, so a handler hears of a before g.
  EXPECT_EQ(log.deleted.front(), a);
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"h"}));
  EXPECT_FALSE(tree.RemoveItem(root));
  tree.ResetContent();
  EXPECT_EQ(root->GetChild(), nullptr);
  // The reset announces the remaining group h as the third item; the root is not announced and can
  // still be asked for its children.
  EXPECT_EQ(log.deleted.size(), 3u);
}

TEST_F(TreeViewTest, ScrollPositionIsClampedToTheRows) {
  ITVItem* g = addGroup(L"g");
  for (int i = 0; i < 10; ++i) addContact(g, std::to_wstring(i).c_str());  // 220 high, 100 shown
  HTUVIWND wnd = tree.GetTreeWindow();
  float pos = 500;
  tuviSendMessage(wnd, TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
  float state[3] = {};
  tuviSendMessage(wnd, TUVIM_GETSCROLLSTATE, 0, reinterpret_cast<LPARAM>(state));
  // The state holds the view height, the height of the rows and the position. Eleven rows make
  // 220, so the requested 500 is cut to 220 - 100 = 120.
  EXPECT_FLOAT_EQ(state[0], 100);
  EXPECT_FLOAT_EQ(state[1], 220);
  EXPECT_FLOAT_EQ(state[2], 120);
  // A null pointer in place of a position scrolls to the top.
  tuviSendMessage(wnd, TUVIM_SETSCROLLPOS, 0, 0);
  EXPECT_FLOAT_EQ(tuvi::scrollPositionOf(wnd), 0);
  ITVItem* last = g->GetChild();
  while (last->GetNextSibling()) last = last->GetNextSibling();
  last->EnsureVisible();
  QXRectF r{};
  ASSERT_TRUE(last->GetRect(&r));
  // Rectangles are relative to the view: the last row ends at 220 in the content, so after
  // scrolling by 120 its bottom meets the lower edge at 100.
  EXPECT_FLOAT_EQ(r.bottom, 100);
}

TEST_F(TreeViewTest, RenderTextShowsRowsUnderTheTree) {
  ITVItem* g = addGroup(L"g");
  ITVItem* a = addContact(g, L"alice");
  addContact(g, L"bob");
  tree.SelectItem(a, TVSEL_TUVI_SINGLE);
  // Changes the label alone, while the item text stays alice. The rendered line takes the label's
  // text, and the longer last argument does not appear in it.
  tree.SetSubItemText(a, 2002, L"Alice", L"Alice, available");
  std::wstring out = tuvi::renderText(tree.GetTreeWindow());
  EXPECT_EQ(out, L"tree #117\n  v g\n    - Alice [selected]\n    - bob\n");
}

}  // namespace

namespace {

// Selection callbacks may remove the row being clicked: the press then reports no row and keeps no
// pointer to it (under ASan this was a use after free).
struct RemovingOnSelect : EventLog {
  // Not owned, and used without a check once a row is selected, so it must be set before the
  // handler is given to the tree.
  CTuviTreeView* tree = nullptr;
  void OnSelChanged(ITVItem* oldItem, ITVItem* newItem, UINT key) override {
    EventLog::OnSelChanged(oldItem, newItem, key);
    // A cleared selection is reported with no new item, and then there is nothing to remove.
    if (newItem) tree->RemoveItem(newItem);
  }
};

TEST_F(TreeViewTest, RowRemovedBySelectionCallbackIsNotUsedAfterwards) {
  ITVItem* group = addGroup(L"friends");
  addContact(group, L"anna@example.com");
  RemovingOnSelect remover;
  remover.tree = &tree;
  tree.SetEventSink(&remover);
  tree.SetTVEvent(&remover);
  tuvi::clickAt(tree.GetTreeWindow(), 10, 25);  // the contact row, below the 20-pixel group row
  EXPECT_EQ(shown(), std::vector<std::wstring>{L"friends"});
  // The hover before the press saw the row while it lived; the press and the click must not.
  for (const auto& e : remover.events) {
    if (e.code == TVN_TUVI_LDOWN || e.code == TVN_TUVI_CLICK) {
      EXPECT_EQ(e.row, nullptr) << "code " << e.code;
    }
  }
  // The tree outlives the local handler, so the fixture's log has to be back in place before the
  // test returns.
  tree.SetEventSink(&log);
  tree.SetTVEvent(&log);
}

}  // namespace
