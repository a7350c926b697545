// The hovered row's toolbar on a tree panel: the host's buttons as sub-items at the row's right
// end (geometry, reserve, pictures, accessible texts, focus), the hover cycle that takes them
// away, and the DPI of the pointer test.
#include "contactlist/buddyiteminfo.h"
#include "contactlist/contacttreepanel.h"
#include "contacttreefixture.h"
#include "core/selectioncontextbuilders.h"
#include "hoverfixture.h"
#include "tuvi/render.h"
#include "win32/window.h"

namespace {

// A panel on the tree whose toolbar events go to a recording host. Hovering a row raises a change
// event, the host's answer calls back into the panel, and the tests then read the buttons off the
// row. Rows start in the large layout with a height of 60.
class ToolbarPanelTest : public ContactTreeTest {
 protected:
  void SetUp() override {
    ContactTreeTest::SetUp();
    // A fatal failure in the base set-up only leaves that function, so without this return the
    // code below would go on with a tree that may not exist.
    if (HasFatalFailure()) return;
    config().seed(L"Presence_Enabled", L"true");
    panel = std::make_shared<ContactTreePanel>(tree, context);
    panel->SetPlugin(&runtime, nullptr);
    ContactTreePanelTestApi::setToolbarEvents(*panel, &events);
    tree->AddGroupItem(L"G", L"G", 0, true);
    tree->SetRowLayout(true, 60);
  }
  void TearDown() override {
    // The panel is released before the count is read, because it holds references to the events
    // for as long as it lives.
    panel.reset();
    EXPECT_EQ(events.refs, 0u) << "the panel let the host's events go";
    ContactTreeTest::TearDown();
  }

  ContactViewItem* add(const std::string& id, const std::string& name) {
    auto contact = person(id, name);
    auto r = std::make_shared<tagBuddyItemInfo>();
    r->contact = contact;
    r->displayName = wide(contact->getDisplayName());
    r->unifiedContactId = wide(contact->getUnifiedId());
    r->statusText = L"Available";
    r->presenceState = 1;
    r->updateMask = kBuddyUpdateAll;
    return panel->AddContactItem(L"G", wide(contact->getId()), r, false, L"G", contact);
  }
  // Looked up on each call and not stored, since a reset of the content removes the group and a
  // test then adds a new one.
  QX::CViewItem* header() { return tree->GetGroupItemByGroupID(root(), L"G")->GetViewItem(); }
  // The host answers the hovered row's context with these buttons, in this order.
  void hostAnswers(std::vector<ULONG> ids) {
    // The ids are captured by value because the parameter is gone by the time the host is called.
    // The answer runs within SetHoveredItem, so the buttons are on the row when that call returns,
    // and it passes on the very context it was given.
    events.answer = [this, ids](const RecordingToolbarEvents::Context& current) {
      for (ULONG id : ids) panel->UpdateToolbarButton(id, TRUE, current);
    };
  }
  // Defining a button does not show it. It appears on a row only once UpdateToolbarButton is
  // called with that row's context.
  void defineThree() {
    defineButton(*panel, 1, L"AddContactButton");
    defineButton(*panel, 2, L"ChatButton");
    defineButton(*panel, 3, L"CallButton");
  }
  static QX::CViewSubItemToolbarButton* button(QX::CViewItem* row, int id) {
    // The result is null both when the row has no sub-item of this id and when the sub-item is not
    // a toolbar button.
    return dynamic_cast<QX::CViewSubItemToolbarButton*>(row->GetItemByCtrlID(id));
  }
  // Puts the pointer at a point of the tree's client area, in the window's device pixels.
  void cursorAt(POINT client) {
    ClientToScreen(tuviGetHWND(treeWindow), &client);
    SetCursorPos(client.x, client.y);
  }

  // Declared before the panel and therefore destroyed after it, so the panel never holds a pointer
  // to events that are gone.
  RecordingToolbarEvents events;
  std::shared_ptr<ContactTreePanel> panel;
};

TEST_F(ToolbarPanelTest, ButtonsSitNewestRightmostAndReserveTheirRoom) {
  struct Case {
    const char* what;
    bool groupRow;
    bool largeRows;
    int size;
    // Distances from the row's right end. In a large row the newest button sits at 16, and each
    // older one is a width of 32 and a gap of 3 further in: 16, 51, 86. Group rows start at 15
    // with a gap of 4: 15, 45, 75.
    std::vector<int> offsets;  // of buttons 1, 2, 3 (3 is the newest)
    // The room kept free is a fixed part plus the buttons and the gaps between them. A large row
    // needs 23 + 3 * 32 + 2 * 3 = 125, a compact one 23 + 3 * 24 + 2 * 3 = 101, and a group row 30
    // + 3 * 26 + 2 * 4 = 116.
    int reserve;
  };
  const Case cases[] = {
      {"large contact row", false, true, 32, {86, 51, 16}, 125},
      {"compact contact row", false, false, 24, {70, 43, 16}, 101},
      {"group row", true, true, 26, {75, 45, 15}, 116},
  };
  defineThree();
  hostAnswers({1, 2, 3});
  ContactViewItem* anna = add("anna@example.com", "Anna");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree->SetRowLayout(c.largeRows, c.largeRows ? 60 : 32);
    QX::CViewItem* row = c.groupRow ? header() : anna;
    panel->SetHoveredItem(row);
    ASSERT_EQ(panel->GetToolbarButtonIds(), (std::vector<int>{1, 2, 3}));
    for (int id = 1; id <= 3; ++id) {
      auto* b = button(row, id);
      ASSERT_NE(b, nullptr) << id;
      EXPECT_EQ(b->m_offsetX, c.offsets[static_cast<std::size_t>(id - 1)]) << id;
      EXPECT_EQ(b->m_width, c.size);
      EXPECT_EQ(b->m_height, c.size);
      EXPECT_EQ(b->m_alignH, QX::SUBITEM_ALIGN_RIGHT);
      EXPECT_TRUE(b->m_visible);
    }
    EXPECT_EQ(contactViewItemOf(row)->m_reservedRightWidth, c.reserve);
    EXPECT_EQ(panel->GetToolbarWidth(row), c.reserve);
    if (!c.groupRow) {
      QX::CViewSubItem* name = row->GetItemByCtrlID(kSubItemName);
      // The row is 300 wide. What the toolbar reserves and the name's own offset are taken off, so
      // the name ends where the reserved room begins.
      EXPECT_EQ(name->m_width, 300 - c.reserve - name->m_offsetX) << "the name gives the toolbar room";
    }
    // Another row takes the toolbar away: hidden, no room kept.
    panel->SetHoveredItem(c.groupRow ? static_cast<QX::CViewItem*>(anna) : header());
    // The button stays on the row as a sub-item and is only hidden, which is why it can still be
    // looked up here.
    EXPECT_FALSE(button(row, 1)->m_visible);
    EXPECT_EQ(contactViewItemOf(row)->m_reservedRightWidth, 0);
    // Ends the hover on the other row, so that the next case starts without a hovered row or a
    // toolbar.
    panel->ClearHoverState();
  }
}

TEST_F(ToolbarPanelTest, AccessibleTextsAndTooltipsByButtonName) {
  struct Case {
    ULONG id;
    const wchar_t* name;
    const wchar_t* accText;
  };
  // Three button names have a text of their own, completed with the row's display name. Another
  // name, or none at all, leaves the accessible text empty, while the tooltip is set in all five
  // cases.
  const Case cases[] = {
      {1, L"AddContactButton", L"press enter to add Anna Berg to contact list"},
      {2, L"ChatButton", L"press enter to chat with Anna Berg"},
      {3, L"CallButton", L"press enter to call with Anna Berg"},
      {4, L"ShareButton", L""},
      {5, nullptr, L""},
  };
  for (const Case& c : cases) defineButton(*panel, c.id, c.name, 0, nullptr, L"tip");
  ContactViewItem* anna = add("anna@example.com", "Anna Berg");
  panel->SetHoveredItem(anna);
  for (const Case& c : cases) {
    // No host answer is set in this test, so the buttons are put on the row by hand with the
    // context of the current hover.
    panel->UpdateToolbarButton(c.id, TRUE, panel->GetHoverContext());
    ASSERT_NE(button(anna, static_cast<int>(c.id)), nullptr) << c.id;
    EXPECT_EQ(button(anna, static_cast<int>(c.id))->m_accText, c.accText) << c.id;
    EXPECT_EQ(button(anna, static_cast<int>(c.id))->m_hint, L"tip");
  }
  // An update of a shown button keeps one sub-item and takes the new state.
  panel->UpdateToolbarButton(3, FALSE, panel->GetHoverContext());
  EXPECT_FALSE(button(anna, 3)->IsButtonEnabled());
  EXPECT_EQ(panel->GetToolbarButtonIds().size(), 5u);
  auto views = tuvi::shownTreeRows(tuviGetHWND(treeWindow));
  bool shown = false;
  // It is enough that one shown row has five buttons; the loop does not depend on where Anna's row
  // stands among them.
  for (const auto& view : views) shown |= view.toolbarButtons.size() == 5;
  EXPECT_TRUE(shown) << "the toolkit shows the row's five buttons";
}

TEST_F(ToolbarPanelTest, UpdatesForAnotherRowOrNoRowChangeNothing) {
  defineThree();
  ContactViewItem* anna = add("anna@example.com", "Anna");
  ContactViewItem* ben = add("ben@example.com", "Ben");
  auto forBen = std::make_shared<QuilloSelectionContextStruct>(false);
  forBen->SetProperty(L"CurrentHoveredItemJid", L"ben@example.com");
  auto withoutJid = std::make_shared<QuilloSelectionContextStruct>(false);

  // The refused calls differ in one thing each: no hovered row, a context for Ben while Anna is
  // hovered, a context without an address, no context, and the id 0 with the right context. None
  // may leave an id, a sub-item or reserved room behind.
  panel->UpdateToolbarButton(1, TRUE, forBen);  // no row hovered
  panel->SetHoveredItem(anna);
  panel->UpdateToolbarButton(1, TRUE, forBen);
  panel->UpdateToolbarButton(1, TRUE, withoutJid);
  panel->UpdateToolbarButton(1, TRUE, nullptr);
  panel->UpdateToolbarButton(0, TRUE, panel->GetHoverContext());
  EXPECT_TRUE(panel->GetToolbarButtonIds().empty());
  EXPECT_EQ(button(anna, 1), nullptr);
  EXPECT_EQ(button(ben, 1), nullptr);
  EXPECT_EQ(anna->m_reservedRightWidth, 0);
  EXPECT_FALSE(panel->IsHoveredItemInContext(forBen));
  EXPECT_TRUE(panel->IsHoveredItemInContext(panel->GetHoverContext()));

  // A group header is named by its group id.
  panel->SetHoveredItem(header());
  auto forGroup = std::make_shared<QuilloSelectionContextStruct>(false);
  forGroup->SetProperty(L"CurrentHoveredItemGroupName", L"G");
  EXPECT_TRUE(panel->IsHoveredItemInContext(forGroup));
  forGroup->SetProperty(L"CurrentHoveredItemGroupName", L"H");
  EXPECT_FALSE(panel->IsHoveredItemInContext(forGroup));
}

// A group header's context names no contact row, not even one without an address (whose address
// is as empty as the one the header's context carries).
TEST_F(ToolbarPanelTest, AGroupHeadersContextNamesNoContactRow) {
  defineThree();
  ContactViewItem* nobody = add("", "Nobody");
  ASSERT_NE(nobody, nullptr);
  ASSERT_TRUE(getItemJid(nobody).empty());
  panel->SetHoveredItem(header());
  // A copy of the pointer is kept, because the next hover gives the panel another context while
  // this one is still needed for the late answer.
  const auto forHeader = panel->GetHoverContext();
  panel->SetHoveredItem(nobody);
  EXPECT_FALSE(panel->IsHoveredItemInContext(forHeader));
  panel->UpdateToolbarButton(1, TRUE, forHeader);
  EXPECT_EQ(button(nobody, 1), nullptr);
  EXPECT_TRUE(panel->GetToolbarButtonIds().empty());
  // Its own context still names it.
  panel->UpdateToolbarButton(1, TRUE, panel->GetHoverContext());
  EXPECT_EQ(panel->GetToolbarButtonIds(), (std::vector<int>{1}));
}

TEST_F(ToolbarPanelTest, RemovingButtonsLeavesRoomForTheAlertIconOnlyWhereItIsSet) {
  struct Case {
    bool alert;
    // With the toolbar gone, a row with an alert goes back to 21 for the icon, and a row without
    // one goes back to 0.
    int reserveAfterLast;
  };
  ContactTreePanelTestApi::showAlertIcons(*panel);
  defineThree();
  for (const Case c : {Case{true, 21}, Case{false, 0}}) {
    SCOPED_TRACE(c.alert ? "alert set" : "no alert");
    const std::string id = c.alert ? "alert@example.com" : "plain@example.com";
    ContactViewItem* row = add(id, "Row");
    if (c.alert) {
      // The icon needs both parts: the contact must allow the alert and the service must have one
      // for its address. The refresh then brings the row up to date, and the assertion makes sure
      // that the icon was there to be hidden.
      static_cast<ondrasim::SimContact*>(row->GetContact().get())->simPresence()->setAllowsAlertOnAvailable(true);
      sim->presenceService()->addAlertOnAvailable(id);
      tree->RefreshAlertIcon(row->GetContact());
      ASSERT_TRUE(row->GetItemByCtrlID(kSubItemAlertIcon)->m_visible);
    }
    hostAnswers({1, 2});
    panel->SetHoveredItem(row);
    EXPECT_FALSE(row->GetItemByCtrlID(kSubItemAlertIcon)->m_visible) << "the icon gives way to the toolbar";
    // Two large buttons take 23 + 2 * 32 + 3 = 90. The icon's 21 is not added, as the icon is
    // hidden meanwhile.
    EXPECT_EQ(row->m_reservedRightWidth, 23 + 64 + 3) << "the toolbar keeps its room";
    panel->RemoveToolbarButton(row, 2);
    EXPECT_EQ(panel->GetToolbarButtonIds(), (std::vector<int>{1}));
    // Button 1 was the older one and stood further in. With button 2 gone it takes the rightmost
    // place at 16, and the room shrinks to 23 + 32 = 55.
    EXPECT_EQ(button(row, 1)->m_offsetX, 16) << "the button left closes up";
    EXPECT_EQ(row->m_reservedRightWidth, 23 + 32);
    panel->RemoveToolbarButton(row, 1);
    EXPECT_TRUE(panel->GetToolbarButtonIds().empty());
    EXPECT_EQ(row->m_reservedRightWidth, c.reserveAfterLast);
    EXPECT_TRUE(row->GetItemByCtrlID(kSubItemStatus)->m_visible);
    // A row without the button, and no row, only drop the id.
    defineThree();
    panel->RemoveToolbarButton(nullptr, 3);
    panel->ClearHoverState();
  }
}

// The host removes a button through another row (the selected one, or none): the hovered row's
// button goes too, so that no button stays on a row once the toolbar no longer lists it.
TEST_F(ToolbarPanelTest, ARemovalThroughAnotherRowTakesTheButtonOffTheHoveredRow) {
  ContactViewItem* anna = add("anna@example.com", "Anna");
  ContactViewItem* ben = add("ben@example.com", "Ben");
  struct Case {
    const char* what;
    QX::CViewItem* through;
  };
  const Case cases[] = {{"another row", ben}, {"no row", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    defineThree();
    hostAnswers({1, 2});
    panel->SetHoveredItem(anna);
    ASSERT_EQ(panel->GetToolbarButtonIds(), (std::vector<int>{1, 2}));
    // The row passed in is not the one that carries the toolbar. The panel must still take the
    // button off Anna's row and lay out what remains there.
    panel->RemoveToolbarButton(c.through, 2);
    EXPECT_EQ(panel->GetToolbarButtonIds(), (std::vector<int>{1}));
    EXPECT_FALSE(button(anna, 2)->m_visible);
    EXPECT_EQ(button(anna, 1)->m_offsetX, 16) << "the button left closes up";
    EXPECT_EQ(anna->m_reservedRightWidth, 23 + 32);
    // The pointer moves on: nothing of the toolbar stays on the row it left.
    events.answer = nullptr;
    panel->SetHoveredItem(ben);
    for (int id : {1, 2}) EXPECT_FALSE(button(anna, id)->m_visible) << id;
    EXPECT_EQ(anna->m_reservedRightWidth, 0);
    panel->ClearHoverState();
  }
}

TEST_F(ToolbarPanelTest, TheAlertIconComesBackWhenTheToolbarGoes) {
  ContactTreePanelTestApi::showAlertIcons(*panel);
  defineThree();
  hostAnswers({1});
  ContactViewItem* anna = add("anna@example.com", "Anna");
  ContactViewItem* ben = add("ben@example.com", "Ben");
  static_cast<ondrasim::SimContact*>(anna->GetContact().get())->simPresence()->setAllowsAlertOnAvailable(true);
  sim->presenceService()->addAlertOnAvailable("anna@example.com");
  tree->RefreshAlertIcon(anna->GetContact());
  panel->SetHoveredItem(anna);
  ASSERT_FALSE(anna->GetItemByCtrlID(kSubItemAlertIcon)->m_visible);
  panel->SetHoveredItem(ben);
  // The icon returns because another row took over the hover, without a call to remove the button.
  // Button 1 is now listed for Ben, while Anna's copy of it is only hidden.
  EXPECT_TRUE(anna->GetItemByCtrlID(kSubItemAlertIcon)->m_visible);
  EXPECT_EQ(anna->m_reservedRightWidth, 21);
  EXPECT_FALSE(button(anna, 1)->m_visible);
  EXPECT_TRUE(button(ben, 1)->m_visible);
  EXPECT_EQ(panel->GetToolbarButtonIds(), (std::vector<int>{1}));
}

TEST_F(ToolbarPanelTest, TheSelectedRowKeepsItsToolbarUntilAnotherRowIsHovered) {
  defineThree();
  hostAnswers({1, 2});
  ContactViewItem* anna = add("anna@example.com", "Anna");
  ContactViewItem* ben = add("ben@example.com", "Ben");
  tree->SelectItem(itemOf(anna), QX::TVSEL_TUVI_SINGLE);
  panel->SetHoveredItem(anna);
  // The point lies outside the tree's client area, so the check would normally end the hover. Anna
  // keeps it because she is selected; Ben, who is not, loses it further down with the cursor still
  // at the same place.
  cursorAt({-50, -50});
  panel->CheckHoveredItem();
  EXPECT_EQ(panel->GetHoveredItem(), anna);
  EXPECT_TRUE(button(anna, 2)->m_visible);

  panel->SetHoveredItem(ben);
  EXPECT_FALSE(button(anna, 1)->m_visible);
  EXPECT_FALSE(button(anna, 2)->m_visible);
  // Two hovers give two changes. The check in between kept Anna and must not have told the host
  // anything.
  ASSERT_EQ(events.changes.size(), 2u);
  EXPECT_EQ(events.changes[1].previous, events.changes[0].current) << "the host hears which context ended";
  // No toolbar name was set in this test, so the host gets an empty one.
  EXPECT_EQ(events.changes[1].name, L"");

  // Ben is not selected: a pointer outside lets him go, his context moves to the last one.
  auto bensContext = panel->GetHoverContext();
  panel->CheckHoveredItem();
  EXPECT_EQ(panel->GetHoveredItem(), nullptr);
  EXPECT_EQ(panel->GetLastHoverContext(), bensContext);
  EXPECT_FALSE(button(ben, 1)->m_visible);
  EXPECT_TRUE(panel->GetToolbarButtonIds().empty());
}

TEST_F(ToolbarPanelTest, ThePointerTestIsMadeAt96Dpi) {
  struct Case {
    UINT dpi;
    bool stillHovered;
  };
  ContactViewItem* anna = add("anna@example.com", "Anna");
  for (const Case c : {Case{96, false}, Case{144, true}}) {
    SCOPED_TRACE(c.dpi);
    RECT suggested{0, 0, 300, 2000};
    tuviSendMessage(treeWindow, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_EQ(tuviGetDPI(treeWindow), c.dpi);
    panel->SetHoveredItem(anna);
    QXRectF rect{};
    ASSERT_TRUE(anna->GetRect(&rect));
    // Client x 300 is the row's right end at 96 DPI, 200 at 144.
    const LONG y = static_cast<LONG>((rect.top + rect.bottom) / 2 * static_cast<float>(c.dpi) / 96.0f);
    cursorAt({300, y});
    panel->CheckHoveredItem();
    EXPECT_EQ(panel->GetHoveredItem() != nullptr, c.stillHovered);
    panel->ClearHoverState();
  }
}

TEST_F(ToolbarPanelTest, TheStatusLabelGivesWayToAButtonOverIt) {
  struct Case {
    int statusLeft;
    bool pointerOnRow;
    bool statusShown;
  };
  // The compact row's one button spans 260 to 284.
  const Case cases[] = {
      {250, true, true}, {254, true, false}, {286, true, false}, {287, true, true}, {254, false, true},
  };
  tree->SetRowLayout(false, 32);
  defineThree();
  ContactViewItem* anna = add("anna@example.com", "Anna");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statusLeft);
    QX::CViewSubItem* status = anna->GetItemByCtrlID(kSubItemStatus);
    ASSERT_NE(status, nullptr);
    // Visibility and position are set by hand in each case, so that neither depends on the
    // previous case or on the row's layout.
    status->m_visible = true;
    status->m_offsetX = c.statusLeft;
    POINT centre = centreOf(anna);
    // The move comes before the button is added, because where the pointer stands at that moment
    // decides whether the label is hidden. The alternative point is far below the rows but still
    // within the tree.
    send(WM_MOUSEMOVE, 0, c.pointerOnRow ? MAKELPARAM(centre.x, centre.y) : MAKELPARAM(5, 1900));
    panel->SetHoveredItem(anna);
    panel->UpdateToolbarButton(1, TRUE, panel->GetHoverContext());
    EXPECT_EQ(status->m_visible, c.statusShown);
    panel->RemoveToolbarButton(anna, 1);
    EXPECT_TRUE(status->m_visible) << "back with the button gone";
    panel->ClearHoverState();
  }
}

TEST_F(ToolbarPanelTest, PicturesStateAndRectangleOfTheHoveredRowsButtons) {
  const HINSTANCE pictures = module();
  defineButton(*panel, 1, L"CallButton", 4324, pictures);
  defineButton(*panel, 2, L"ChatButton", 5005, pictures);
  ContactViewItem* anna = add("anna@example.com", "Anna");
  panel->SetHoveredItem(anna);
  panel->UpdateToolbarButton(1, TRUE, panel->GetHoverContext());
  EXPECT_EQ(button(anna, 1)->m_bkPic, 4324);

  panel->SetToolbarButtonImage(1, 3963, pictures);
  EXPECT_EQ(button(anna, 1)->m_bkPic, 3963);
  panel->SetToolbarButtonImage(2, 3963, pictures);    // not on the toolbar
  // A picture that cannot be found clears the button's picture to 0; the previous one is not kept.
  panel->SetToolbarButtonImage(1, 777777, pictures);  // no such picture
  EXPECT_EQ(button(anna, 1)->m_bkPic, 0);
  panel->EnableToolbarButton(1, FALSE);
  EXPECT_FALSE(button(anna, 1)->IsButtonEnabled());
  // Button 2 is defined but not on the toolbar. Changing its state must not put it on the row.
  panel->EnableToolbarButton(2, FALSE);
  EXPECT_EQ(button(anna, 2), nullptr);

  QXRectF laidOut{};
  ASSERT_TRUE(button(anna, 1)->GetButtonRect(&laidOut));
  // The button ends 16 before the row's end, at 284, and is 32 wide, so it starts at 252.
  EXPECT_EQ(laidOut.right, 300 - 16);
  EXPECT_EQ(laidOut.left, 300 - 16 - 32);
  POINT topLeft{static_cast<LONG>(laidOut.left), static_cast<LONG>(laidOut.top)};
  // GetButtonRect answers in the tree's client coordinates and GetToolbarButtonRect in screen
  // coordinates, so the corner is converted before the two are compared.
  tuviClientToScreenI(treeWindow, &topLeft);
  RECT rect = panel->GetToolbarButtonRect(anna, 1);
  EXPECT_EQ(rect.left, topLeft.x);
  EXPECT_EQ(rect.top, topLeft.y);
  EXPECT_EQ(rect.right - rect.left, 32);

  RECT none = panel->GetToolbarButtonRect(anna, 9);
  // The four values combined with "or" are 0 only if each of them is 0.
  EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);
  bool warned = false;
  for (const auto& r : runtime.logRecords())
    warned |=
        r.level == 3 && r.tag == L"ContactTreePanel::GetToolbarButtonRect" && r.message == L"Failed to get subItem 9";
  EXPECT_TRUE(warned);
}

TEST_F(ToolbarPanelTest, AShortcutsButtonTakesTheKeyboardFocus) {
  defineThree();
  ContactViewItem* anna = add("anna@example.com", "Anna");
  panel->SetHoveredItem(anna);
  panel->UpdateToolbarButton(2, TRUE, panel->GetHoverContext());
  EXPECT_FALSE(button(anna, 2)->m_tabStop) << "no keyboard navigation asked";

  // The focus is asked for before the button is on the row. The panel remembers the name and gives
  // the focus when the button of that name is updated; button 2, updated first, becomes a tab stop
  // but does not take the focus.
  panel->FocusToolbarButton(L"CallButton");
  panel->UpdateToolbarButton(2, TRUE, panel->GetHoverContext());
  panel->UpdateToolbarButton(3, TRUE, panel->GetHoverContext());
  EXPECT_TRUE(button(anna, 2)->m_tabStop);
  EXPECT_TRUE(button(anna, 3)->m_tabStop);
  EXPECT_EQ(anna->GetFocusedSubItem(), button(anna, 3));
  EXPECT_EQ(GetFocus(), tuviGetHWND(treeWindow));

  // A new hover starts without a focused sub-item.
  panel->SetHoveredItem(header());
  panel->SetHoveredItem(anna);
  EXPECT_EQ(anna->GetFocusedSubItem(), nullptr);
}

TEST_F(ToolbarPanelTest, TheToolbarNameNeedsTheRuntime) {
  BSTR name = SysAllocString(L"ContactListToolbar");
  // This panel never gets SetPlugin, so setting a name on it has no effect. The host's list
  // further down holds a single load, the one from the bound panel.
  auto unbound = std::make_shared<ContactTreePanel>(tree, context);
  unbound->SetToolbarName(name);
  EXPECT_EQ(unbound->GetToolbarName(), L"");
  panel->SetToolbarName(name);
  EXPECT_EQ(panel->GetToolbarName(), L"ContactListToolbar");
  EXPECT_EQ(events.loaded, (std::vector<std::wstring>{L"ContactListToolbar"}));
  // The test allocated the string and frees it itself, after the last call that was given it.
  SysFreeString(name);
}

// Rows that go with a toolbar on them leave nothing behind that a later call would touch.
TEST_F(ToolbarPanelTest, ResetContentWithAToolbarLeavesNoStaleButton) {
  defineThree();
  hostAnswers({1, 2});
  panel->SetHoveredItem(add("anna@example.com", "Anna"));
  ASSERT_EQ(panel->GetToolbarButtonIds().size(), 2u);
  panel->ResetContent();
  EXPECT_TRUE(panel->GetToolbarButtonIds().empty());
  // The ids are still defined, but the row that showed them is gone. The three calls must find
  // nothing to act on and must not reach the old sub-items.
  for (ULONG id : {1u, 2u}) {
    panel->EnableToolbarButton(id, FALSE);
    panel->SetToolbarButtonImage(id, 4324, module());
    panel->RemoveToolbarButton(nullptr, id);
  }
  panel->CheckHoveredItem();
  // The reset removed the group along with its rows, so it is made again before a contact can be
  // added to it.
  tree->AddGroupItem(L"G", L"G", 0, true);
  ContactViewItem* ben = add("ben@example.com", "Ben");
  panel->SetHoveredItem(ben);
  EXPECT_EQ(panel->GetToolbarButtonIds(), (std::vector<int>{1, 2}));
  // 23 + 2 * 32 + 3 = 90, the same room as on any large row with two buttons, so nothing is
  // carried over from the toolbar that was reset.
  EXPECT_EQ(ben->m_reservedRightWidth, 23 + 64 + 3);
}

}  // namespace
