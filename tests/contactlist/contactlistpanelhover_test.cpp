// The contact list's answers to the pointer: the group-header and clicked-row toolbar contexts,
// a click on a hover-toolbar button, the hover card by pointer and by Ctrl+I, and rows that go
// while their toolbar shows (run under ASan).
#include "contactcard/contactcardcontroller.h"
#include "contactlist/contacttreeeventhandler.h"
#include "hoverfixture.h"
#include "teamfixture.h"
#include "win32/window.h"

namespace {

// Feeds pointer, click and key events to the list panel and checks what it passes to the toolbar
// listener and which contact the card shows. The recording listener keeps each context change and
// button click, and a test can give it handlers that act on the panel from inside those calls. The
// card controller is a single shared instance whose show and hide delays run only as the tests
// advance the time. Set-up seeds groups with and without members, signs in, names the toolbars,
// and then connects the listener and creates the card. Tear-down releases the card first and
// finally expects no references to the listener.
class ListHoverTest : public ContactListTeamTest {
 protected:
  void SetUp() override {
    ContactListTeamTest::SetUp();
    // The steps below use the team, panel and context, so they must not run after a fatal failure
    // in the base.
    if (HasFatalFailure()) return;
    config().seed(L"ContactCardonHover", L"true");
    empty = group("empty", "Empty");
    desk = group("desk", "Desk", ondrasim::GroupKind::Directory);
    desk->seedMember(person("dora@quillo.example", "Dora Diaz"));
    group("hall", "Hall", ondrasim::GroupKind::Directory);
    signIn();
    // Both names go in through the same call; the tests then expect ContactListToolbar for contact
    // rows and GroupHeaderCallIMToolbar for group headers.
    for (const wchar_t* name : {L"ContactListToolbar", L"GroupHeaderCallIMToolbar"}) {
      BSTR text = SysAllocString(name);
      panel->SetToolbarName(text);
      // The string stays the caller's, so it is freed here after each call.
      SysFreeString(text);
    }
    // The panel is given the address of a fixture member, which has to outlive it; the reference
    // count is compared with 0 once the base has torn the panel down.
    ContactTreePanelTestApi::setToolbarEvents(*panel, &events);
    placeHubOnMonitor();
    card = ContactCardController::createInstance(nullptr, nullptr, nullptr, context);
    ASSERT_NE(card, nullptr);
  }
  void TearDown() override {
    card.reset();
    ContactListTeamTest::TearDown();
    EXPECT_EQ(events.refs, 0u);
  }

  // Hides the base fixture's header(), which returns the tree item; the pointer handlers take the
  // view item instead. Null when the tree has no such group.
  QX::CViewItem* header(const std::wstring& groupId) {
    QX::ITVItem* item = tree->GetGroupItemByGroupID(root(), groupId);
    return item ? item->GetViewItem() : nullptr;
  }
  static std::vector<std::wstring> jids(const RecordingToolbarEvents::Context& context) {
    std::vector<std::wstring> out;
    // An entry without a jid gives an empty string, so the list keeps one element for each entry.
    for (std::size_t i = 0; i < context->GetEntryCount(); ++i)
      out.push_back(context->GetEntry(i)->jid ? context->GetEntry(i)->jid : L"");
    return out;
  }
  void select(std::initializer_list<QX::CViewItem*> rows) {
    // Clears the old selection first, so select({}) deselects everything. The rows are then marked
    // through their state bits, which lets several be selected at once.
    tree->SelectItem(nullptr, QX::TVSEL_TUVI_CLEARONLY);
    for (QX::CViewItem* row : rows) row->GetTVItem()->SetState(QX::TVIS_TUVI_SELECT, QX::TVIS_TUVI_SELECT);
  }
  void hover(QX::CViewItem* row, int x, int y) {
    // A group header gets sub-item 1 and a contact row its name sub-item; a null row counts as a
    // contact row.
    panel->OnMouseEvent(kTreeMouseHover, x, y, row && row->IsGroup() ? 1 : kSubItemName, row);
  }
  QXRectF rectOf(QX::CViewItem* row) {
    QXRectF r{};
    row->GetRect(&r);
    return r;
  }

  RecordingToolbarEvents events;
  std::shared_ptr<ContactCardController> card;
  std::shared_ptr<ondrasim::SimContactGroup> empty, desk;
};

TEST_F(ListHoverTest, AGroupHeadersContextHoldsItsContactsOnlyWhenItHasAny) {
  struct Case {
    const wchar_t* groupId;
    std::vector<std::wstring> entries;
    const wchar_t* groupProperty;
    bool countShown;  // a directory group's; a user group has none
  };
  const Case cases[] = {
      {L"team", {L"anna@quillo.example", L"bert@quillo.example"}, L"GROUP", false},
      {L"empty", {}, L"<none>", true},
      {L"desk", {L"dora@quillo.example"}, L"ENTERPRISEGROUP", false},
      {L"hall", {}, L"<none>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groupId);
    QX::CViewItem* row = header(c.groupId);
    ASSERT_NE(row, nullptr);
    // Only this hover's change may remain, since the check below expects exactly one.
    events.changes.clear();
    hover(row, 5, 5);
    ASSERT_EQ(events.changes.size(), 1u);
    const auto& change = events.changes[0];
    EXPECT_EQ(change.name, L"GroupHeaderCallIMToolbar");
    EXPECT_EQ(change.toolbarId, panel->GetToolbarId());
    // The listener gets the same context object the panel keeps, not an equal copy.
    EXPECT_EQ(change.current, panel->GetHoverContext());
    EXPECT_EQ(jids(change.current), c.entries);
    EXPECT_EQ(propertyOf(change.current, c.groupId), c.groupProperty);
    // Despite its name the property holds the group's id: for the group "empty" it is "empty",
    // while its display name is "Empty".
    EXPECT_EQ(propertyOf(change.current, L"CurrentHoveredItemGroupName"), c.groupId);
    EXPECT_EQ(panel->GetHoveredItem(), row);
    // Only directory headers have the count label, so countShown is not read for team and empty.
    // While hovered, desk with its one contact hides the label and hall without contacts keeps it.
    if (row->GetType() == QX::VIEWITEM_DIRECTORY_GROUP) {
      QX::CViewSubItem* count = row->GetItemByCtrlID(kSubItemGroupCount);
      ASSERT_NE(count, nullptr);
      EXPECT_EQ(count->m_visible, c.countShown);
    }
  }
  // The group hovered before hears its end: its count label shows again.
  hover(header(L"desk"), 5, 5);
  ASSERT_FALSE(header(L"desk")->GetItemByCtrlID(kSubItemGroupCount)->m_visible);
  hover(header(L"team"), 5, 5);
  EXPECT_TRUE(header(L"desk")->GetItemByCtrlID(kSubItemGroupCount)->m_visible);
  // One entry is Dora, the desk's only member; team would have given two.
  EXPECT_EQ(jids(events.changes.back().previous).size(), 1u) << "the previous context was the desk's";
  const std::size_t asked = events.changes.size();
  hover(header(L"team"), 5, 5);
  EXPECT_EQ(events.changes.size(), asked) << "the hovered header again asks nothing";
}

TEST_F(ListHoverTest, AClickGivesTheRowTheToolbarUnlessItIsHoveredAlready) {
  ContactViewItem* annaRow = rowOf(anna, L"team");
  ContactViewItem* bertRow = rowOf(bert, L"team");
  hover(annaRow, 200, 30);
  ASSERT_EQ(events.changes.size(), 1u);
  panel->OnItemClicked(annaRow);
  EXPECT_EQ(events.changes.size(), 1u) << "clicked row already hovered";
  panel->OnItemClicked(header(L"team"));
  EXPECT_EQ(events.changes.size(), 1u) << "a group row";

  struct Case {
    const char* what;
    bool bothSelected;
    std::vector<std::wstring> entries;
  };
  // The order matters: the first case relies on nothing being selected yet, and the second then
  // selects both rows.
  const Case cases[] = {
      {"the row alone", false, {L"bert@quillo.example"}},
      {"the whole selection", true, {L"anna@quillo.example", L"bert@quillo.example"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bothSelected) select({annaRow, bertRow});
    // The case before left Bert hovered, and a click on a hovered row asks for no toolbar, so the
    // hover goes back to Anna first.
    hover(annaRow, 200, 30);
    auto previous = panel->GetHoverContext();
    events.changes.clear();
    panel->OnItemClicked(bertRow);
    ASSERT_EQ(events.changes.size(), 1u);
    EXPECT_EQ(events.changes[0].name, L"ContactListToolbar");
    EXPECT_EQ(events.changes[0].previous, previous);
    // A clicked row inside the selection brings the whole selection along, Anna and Bert, while
    // the hovered jid below still names Bert alone.
    EXPECT_EQ(jids(events.changes[0].current), c.entries);
    EXPECT_EQ(propertyOf(events.changes[0].current, L"CurrentHoveredItemJid"), L"bert@quillo.example");
    EXPECT_EQ(panel->GetHoveredItem(), bertRow);
  }
}

TEST_F(ListHoverTest, AToolbarButtonClickSendsTheRowsOrTheSelectionsContext) {
  ContactViewItem* annaRow = rowOf(anna, L"team");
  ContactViewItem* bertRow = rowOf(bert, L"team");
  defineButton(*panel, 7, L"CallButton");
  struct Case {
    const char* what;
    QX::CViewItem* row;
    bool selectBoth;
    std::vector<std::wstring> entries;
    const wchar_t* groupId;  // the group property expected, when any
  };
  const Case cases[] = {
      {"unselected row", annaRow, false, {L"anna@quillo.example"}, nullptr},
      {"selected row", annaRow, true, {L"anna@quillo.example", L"bert@quillo.example"}, nullptr},
      {"group header", header(L"team"), false, {L"anna@quillo.example", L"bert@quillo.example"}, L"team"},
      {"empty group header", header(L"empty"), false, {}, L"empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left both rows selected, which would change the context of the next
    // click.
    select({});
    if (c.selectBoth) select({annaRow, bertRow});
    hover(c.row, 5, 5);
    // The button has to be made visible for the current hover context before it has a rectangle on
    // the row.
    panel->UpdateToolbarButton(7, TRUE, panel->GetHoverContext());
    const RECT expected = panel->GetToolbarButtonRect(c.row, 7);
    // A right edge of 0 would mean the button has no place, and the comparisons after the click
    // would then prove nothing.
    ASSERT_NE(expected.right, 0);
    events.clicks.clear();
    // The sub-item id of a click on a toolbar button is the button's own id, here 7.
    panel->OnMouseEvent(kTreeMouseClick, 0, 0, 7, c.row);
    ASSERT_EQ(events.clicks.size(), 1u);
    const auto& click = events.clicks[0];
    EXPECT_EQ(click.buttonId, 7u);
    EXPECT_EQ(click.toolbarId, panel->GetToolbarId());
    EXPECT_EQ(jids(click.context), c.entries);
    EXPECT_EQ(propertyOf(click.context, L"SourcePlugin"), L"ContactSearch");
    if (c.groupId) {
      // Unlike the hover context, the click's context names the group even when it has no
      // contacts: "empty" gives GROUP here.
      EXPECT_EQ(propertyOf(click.context, c.groupId), L"GROUP");
    }
    EXPECT_EQ(click.rect.left, expected.left);
    EXPECT_EQ(click.rect.bottom, expected.bottom);
    EXPECT_EQ(click.window, tuviGetHWND(static_cast<CTuviWindow&>(*panel)));
  }
  // A click elsewhere on the row is not a button's.
  events.clicks.clear();
  panel->OnMouseEvent(kTreeMouseClick, 0, 0, kSubItemName, annaRow);
  EXPECT_TRUE(events.clicks.empty());
}

TEST_F(ListHoverTest, LargeRowsShowTheCardOnlyOverTheAvatar) {
  struct Case {
    bool largeRows;
    int dx, dy;  // from the row's top-left corner
    bool shows;
  };
  // The large-row cases stand on the edges of the avatar. Points 16,9 and 52,45 are the last ones
  // inside, and 15, 53, 46 and 8 each lie one pixel outside on one side. In the small layout
  // 200,10 shows the card although it is far to the right of that area.
  const Case cases[] = {
      {true, 16, 9, true},   {true, 52, 45, true},  {true, 30, 30, true}, {true, 15, 20, false},
      {true, 53, 20, false}, {true, 20, 46, false}, {true, 20, 8, false}, {false, 200, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.largeRows << " " << c.dx << "," << c.dy);
    panel->SetLargeRowLayout(c.largeRows);
    pump();
    // The row is looked up again after the layout change and the pump, so no pointer from before
    // the change is used.
    ContactViewItem* row = rowOf(anna, L"team");
    ASSERT_NE(row, nullptr);
    // Each case gets a new controller, so neither a contact nor a timer from the case before can
    // satisfy the checks.
    ContactCardController::s_instance.reset();
    card = ContactCardController::createInstance(nullptr, nullptr, nullptr, context);
    // The same contact's row is hovered in every case, and hovering an already hovered item is
    // ignored, so the hover state has to be cleared first.
    panel->ClearHoverState();
    const QXRectF r = rectOf(row);
    hover(row, static_cast<int>(r.left) + c.dx, static_cast<int>(r.top) + c.dy);
    // The contact is set on the hover itself, while the window appears only after the delay; both
    // have to agree with the case.
    EXPECT_EQ(card->currentContact() == row->GetContact(), c.shows);
    advance(ContactCardController::kShowDelayMs);
    EXPECT_EQ(card->isVisible(), c.shows);
  }
}

TEST_F(ListHoverTest, AGroupHeaderHidesTheCardAndLeavingARowStartsItsHide) {
  ContactViewItem* row = rowOf(anna, L"team");
  panel->SetLargeRowLayout(false);
  pump();
  hover(row, 100, 10);
  advance(ContactCardController::kShowDelayMs);
  ASSERT_TRUE(card->isVisible());

  // Leaving the row only starts the hide timer. The group header then hides the card at once and
  // leaves neither timer running.
  panel->OnMouseEvent(kTreeMouseFocusLost, 0, 0, 0, row);
  EXPECT_NE(card->hideTimerId(), 0u) << "the pointer left the row";
  hover(header(L"team"), 5, 5);
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(card->hideTimerId(), 0u);
  EXPECT_EQ(card->showTimerId(), 0u);

  hover(row, 100, 10);
  ASSERT_NE(card->showTimerId(), 0u);
  // Leaving the list while a card is still waiting to show cancels the show timer and starts the
  // hide timer.
  panel->OnMouseLeave(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(card->showTimerId(), 0u);
  EXPECT_NE(card->hideTimerId(), 0u);
}

TEST_F(ListHoverTest, TheCardsAnchorAndItsSetting) {
  ContactViewItem* row = rowOf(anna, L"team");
  context->setHubWindow(host);
  RECT hubRect{};
  GetWindowRect(host, &hubRect);
  // Without the details pane the anchor follows the hub window's rectangle.
  RECT anchor = panel->CardAnchorRect(row);
  EXPECT_EQ(anchor.left, hubRect.left);
  EXPECT_EQ(anchor.right, hubRect.right);
  EXPECT_EQ(anchor.bottom, hubRect.bottom);

  panel->SetDetailsPane(true);
  QX::CViewSubItem* avatar = row->GetItemByCtrlID(kSubItemAvatar);
  ASSERT_NE(avatar, nullptr);
  const QXRectF onClient = avatar->CalculateRectByAlignment(rectOf(row));
  POINT topLeft{static_cast<LONG>(onClient.left), static_cast<LONG>(onClient.top)};
  // The avatar's rectangle is relative to the tree window, while the anchor is in screen
  // coordinates.
  tuviClientToScreenI(tree->GetTreeWindow(), &topLeft);
  anchor = panel->CardAnchorRect(row);
  EXPECT_EQ(anchor.left, topLeft.x);
  EXPECT_EQ(anchor.top, topLeft.y);
  // Each edge is cut to a whole number before subtracting: edges at 10.6 and 42.4 give 42 - 10 =
  // 32, while cutting the difference 31.8 would give 31.
  EXPECT_EQ(anchor.right - anchor.left, static_cast<LONG>(onClient.right) - static_cast<LONG>(onClient.left));
  row->RemoveSubItem(kSubItemAvatar);
  anchor = panel->CardAnchorRect(row);
  // The combined bits are 0 only when all four edges are 0, so one check covers the empty
  // rectangle.
  EXPECT_EQ(anchor.left | anchor.top | anchor.right | anchor.bottom, 0) << "no avatar";

  // By keyboard the card shows at once, in tab-stop mode; with the setting off nothing happens.
  panel->ShowContactCardForItem(row, true);
  EXPECT_TRUE(card->isVisible());
  EXPECT_TRUE(card->view()->getActivateOnShow());
  card->hideContactCardWindow();
  config().setConfigValue(L"ContactCardonHover", L"false");
  // With the setting off neither the pointer nor the keyboard path does anything, so the card
  // stays hidden and its contact remains Anna rather than Bert.
  panel->ShowContactCardForItem(rowOf(bert, L"team"), false);
  panel->ShowContactCardForItem(rowOf(bert, L"team"), true);
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(card->currentContact(), anna);
}

TEST_F(ListHoverTest, CtrlIShowsTheCardOfTheOneSelectedContact) {
  ContactViewItem* annaRow = rowOf(anna, L"team");
  ContactViewItem* bertRow = rowOf(bert, L"team");
  struct Case {
    const char* what;
    std::vector<QX::CViewItem*> selected;
    bool ctrl;
    bool shows;
  };
  // The null in the group case stands for the team's header, which the loop below puts in its
  // place.
  const Case cases[] = {
      {"one contact", {annaRow}, true, true},
      {"without Ctrl", {annaRow}, false, false},
      {"two contacts", {annaRow, bertRow}, true, false},
      {"a group", {nullptr}, true, false},
      {"nothing", {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The card shown by an earlier case would otherwise still be visible in a case that expects
    // none.
    card->hideContactCardWindow();
    select({});
    for (QX::CViewItem* row : c.selected) {
      QX::CViewItem* target = row ? row : header(L"team");
      target->GetTVItem()->SetState(QX::TVIS_TUVI_SELECT, QX::TVIS_TUVI_SELECT);
    }
    auto before = panel->GetHoverContext();
    // The key state is simulated and taken back right after the key press, so that Ctrl does not
    // stay down for the next case.
    win32::setKeyDown(VK_CONTROL, c.ctrl);
    panel->OnKeyPressed(WM_KEYDOWN, 'I', 0);
    win32::setKeyDown(VK_CONTROL, false);
    EXPECT_EQ(card->isVisible(), c.shows);
    if (c.shows) {
      EXPECT_TRUE(card->view()->getActivateOnShow());
      // No row was hovered, so the panel makes a new hover context for the selected contact; in
      // the cases without a card the old one has to stay.
      EXPECT_NE(panel->GetHoverContext(), before);
      EXPECT_EQ(jids(panel->GetHoverContext()), (std::vector<std::wstring>{L"anna@quillo.example"}));
    } else {
      EXPECT_EQ(panel->GetHoverContext(), before);
    }
  }
}

// Every way rows go while one of them shows its toolbar: nothing touches the freed row later.
TEST_F(ListHoverTest, RowsThatGoWithTheirToolbarLeaveNothingBehind) {
  defineButton(*panel, 7, L"CallButton");
  defineButton(*panel, 8, L"ChatButton");
  // The listener answers each context change by showing both buttons during the hover call, which
  // is why the lambda below can expect two right after SetHoveredItem.
  events.answer = [this](const RecordingToolbarEvents::Context& current) {
    panel->UpdateToolbarButton(7, TRUE, current);
    panel->UpdateToolbarButton(8, TRUE, current);
  };
  auto hoverThenRemove = [&](const char* what, QX::CViewItem* row, const std::function<void()>& remove) {
    SCOPED_TRACE(what);
    ASSERT_NE(row, nullptr);
    panel->SetHoveredItem(row);
    ASSERT_EQ(panel->GetToolbarButtonIds().size(), 2u);
    remove();
    pump();
    EXPECT_EQ(panel->GetHoveredItem(), nullptr);
    EXPECT_TRUE(panel->GetToolbarButtonIds().empty());
    // Once the row is gone, each button operation is run again, so any row pointer still held
    // would be used here. Removing a button also drops its definition, so it is defined again for
    // the next round.
    for (ULONG id : {7u, 8u}) {
      panel->UpdateToolbarButton(id, TRUE, panel->GetHoverContext());
      panel->EnableToolbarButton(id, FALSE);
      panel->SetToolbarButtonImage(id, 4107, module());
      panel->RemoveToolbarButton(panel->GetSelectedItem(), id);
      defineButton(*panel, id, id == 7 ? L"CallButton" : L"ChatButton");
    }
    panel->CheckHoveredItem();
    panel->OnMouseLeave(WM_MOUSELEAVE, 0, 0);
  };
  // The removals build on one another: Bert leaves team, then team goes with Anna, and Carl is put
  // into the still existing empty group for the last two. The window goes last because no row can
  // be shown after it.
  hoverThenRemove("the contact leaves its group", rowOf(bert, L"team"), [&] { team->removeContact(bert); });
  hoverThenRemove("the group goes", rowOf(anna, L"team"), [&] { sim->contactService()->removeContactGroup("team"); });
  auto carl = person("carl@quillo.example", "Carl Chen");
  auto friends = std::make_shared<std::vector<std::shared_ptr<OndraUnified::Contact>>>();
  friends->push_back(carl);
  empty->addContacts(friends);
  pump();
  hoverThenRemove("log-out", rowOf(carl, L"empty"), [&] { panel->Logout(); });
  // The log-out took Carl's row away but left him in the service, so signing in again brings it
  // back for the next removal.
  panel->Login();
  pump();
  hoverThenRemove("the window goes", rowOf(carl, L"empty"), [&] { panel->DestroyPanelWindow(); });
}

// The host acting from inside its own handlers: rows that go while the panel still holds them in
// the call that reached the host (run under ASan).
TEST_F(ListHoverTest, RowsTheHostRemovesFromInsideItsHandlersAreNotTouchedAgain) {
  defineButton(*panel, 7, L"CallButton");
  auto contactsOf = [](std::initializer_list<std::shared_ptr<ondrasim::SimContact>> people) {
    auto list = std::make_shared<std::vector<std::shared_ptr<OndraUnified::Contact>>>();
    for (const auto& p : people) list->push_back(p);
    return list;
  };
  auto groupsOf = [](const std::shared_ptr<OndraUnified::ContactGroup>& g) {
    auto list = std::make_shared<std::vector<std::shared_ptr<OndraUnified::ContactGroup>>>();
    list->push_back(g);
    return list;
  };
  // These removals call the panel's own change handlers instead of the service, so the rows go at
  // once inside the host's handler rather than with a later event. The service keeps its groups
  // and members.
  auto bertLeaves = [&] { panel->OnContactsChanged(team, false, nullptr, contactsOf({bert})); };
  auto teamGoes = [&] { panel->OnContactGroupsChanged(false, nullptr, groupsOf(team)); };
  auto signOut = [&] { panel->Logout(); };
  struct Case {
    const char* what;
    bool header;   // the team's header, else Bert's row
    bool byClick;  // inside the button click, else inside the hover context's answer
    std::function<void()> removal;
  };
  const Case cases[] = {
      {"the hovered row leaves its group", false, false, bertLeaves},
      {"the hovered row's group goes", false, false, teamGoes},
      {"the hovered header's group goes", true, false, teamGoes},
      {"log-out on the hover", false, false, signOut},
      {"the clicked row leaves its group", false, true, bertLeaves},
      {"the clicked header's group goes", true, true, teamGoes},
      {"log-out on the click", false, true, signOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Signing out and in rebuilds the rows from the service, which brings back what the case
    // before took out of the list.
    panel->Logout();
    panel->Login();
    pump();
    QX::CViewItem* row = c.header ? header(L"team") : rowOf(bert, L"team");
    ASSERT_NE(row, nullptr);
    // No handler may be set yet, because the hover that prepares a click case would otherwise run
    // a removal too early.
    events.answer = nullptr;
    events.clickAnswer = nullptr;
    if (c.byClick) {
      hover(row, 5, 5);
      panel->UpdateToolbarButton(7, TRUE, panel->GetHoverContext());
      ASSERT_EQ(panel->GetToolbarButtonIds().size(), 1u);
      events.clickAnswer = c.removal;
      events.clicks.clear();
      panel->OnMouseEvent(kTreeMouseClick, 0, 0, 7, row);
      // The host hears the click exactly once, even though its handler takes the clicked row away.
      EXPECT_EQ(events.clicks.size(), 1u);
    } else {
      // The row must not count as hovered already, or the hover below would ask for no context and
      // the removal would never run.
      panel->ClearHoverState();
      events.answer = [&c](const RecordingToolbarEvents::Context&) { c.removal(); };
      hover(row, 5, 5);
    }
    EXPECT_EQ(panel->GetHoveredItem(), nullptr);
    EXPECT_TRUE(panel->GetToolbarButtonIds().empty());
    // The handler holds a reference to this iteration's case, so it is dropped before the loop
    // moves on.
    events.answer = nullptr;
    events.clickAnswer = nullptr;
  }
  // The list still answers the pointer afterwards.
  panel->Logout();
  // A fresh sign-in restores the rows, and the hover then shows that the panel still takes a new
  // hovered item.
  panel->Login();
  pump();
  hover(rowOf(anna, L"team"), 5, 5);
  EXPECT_EQ(panel->GetHoveredItem(), rowOf(anna, L"team"));
}

}  // namespace
