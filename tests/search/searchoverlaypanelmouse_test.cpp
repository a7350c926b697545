// The pointer on the result list: the hover card's rules, single-click picks by area, the hover
// toolbar's buttons and the host's "ActionNotHandled", the popup menu, the focus and hover flags
// the box shares, and the keyboard shortcut's button.
#include "contactcard/contactcardcontroller.h"
#include "contactlist/contacttreeeventhandler.h"
#include "core/popupmenupanelowner.h"
#include "plexa/popupmenuhost.h"
#include "search/searchpaneloverlayfocused.h"
#include "searchoverlaypanelfixture.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

// Adds the hover card controller and a recorder for the host's toolbar events to the list fixture.
// Tests that need neither call make() instead of makeWithCard().
class OverlayMouseTest : public SearchOverlayPanelTest {
 protected:
  void SetUp() override {
    SearchOverlayPanelTest::SetUp();
    if (HasFatalFailure()) return;
    config().seed(L"ContactCardonHover", L"true");
    // Queued menu choices are shared by the whole process, so they are cleared before and after
    // each test to keep one test's choice from answering another's menu.
    plexa::PopupMenuHost::clearChoices();
  }
  // The card goes first, while the panel still exists. The reference count is read after the base
  // TearDown, because the panel holds the toolbar events until it is destroyed there.
  void TearDown() override {
    card.reset();
    plexa::PopupMenuHost::clearChoices();
    SearchOverlayPanelTest::TearDown();
    EXPECT_EQ(events.refs, 0u);
  }
  // The list in `area` with the host's toolbar events (unless told otherwise) and the hover card.
  void makeWithCard(const std::wstring& area = L"HubSearchArea", bool toolbarEvents = true) {
    make(area);
    // Passing null takes the place of a host without toolbar events; the hover rules then expect
    // no card.
    ContactTreePanelTestApi::setToolbarEvents(*panel, toolbarEvents ? &events : nullptr);
    card = ContactCardController::createInstance(nullptr, nullptr, nullptr, context);
    ASSERT_NE(card, nullptr);
  }
  // A typed address's row: under the root, at the very top of the list.
  ContactViewItem* typedRow(const std::string& id) {
    // The empty group name puts the row directly under the root instead of under a header, and the
    // lookup below has to use the same empty name to find it.
    auto contact = sim->contactService()->addPerson(id);
    auto record = std::make_shared<tagBuddyItemInfo>();
    record->contact = contact;
    record->jid = quilloutils::toWideString(id);
    record->displayName = record->jid;
    record->sectionId = kFederatedGroupId;
    panel->AddContactItem(L"", record->jid, record, false, kFederatedGroupId, contact);
    return tree->FindContactItemInGroup(contact, L"");
  }
  QXRectF rectOf(QX::CViewItem* r) {
    QXRectF out{};
    r->GetRect(&out);
    return out;
  }
  // Offsets count from the row's top-left corner and are turned into list coordinates here, so the
  // cases do not depend on where the row lies.
  void hover(QX::CViewItem* r, float dx, float dy) {
    const QXRectF area = rectOf(r);
    panel->OnMouseEvent(kTreeMouseHover, static_cast<int>(area.left + dx), static_cast<int>(area.top + dy),
                        kSubItemName, r);
  }
  std::shared_ptr<SearchPanelOverlayFocused> focus() { return box->GetOverlayFocus(); }

  RecordingToolbarEvents events;
  std::shared_ptr<ContactCardController> card;
};

struct HoverCase {
  const char* name;
  bool pictures;
  const wchar_t* area;
  bool toolbarEvents;
  float dx, dy;  // from the row's top-left corner
  bool card;
};

TEST_F(OverlayMouseTest, HoverCardRules) {
  // With pictures on, the card starts only inside the avatar. The left and top edges belong to it
  // and the right and bottom edges do not: 16 <= dx < 52 and 9 <= dy < 45, a square of 36 by 36.
  // So (51, 44) opens the card, while (52, 20) and (20, 45) do not. With pictures off the whole
  // row counts.
  const std::vector<HoverCase> cases = {
      {"pictures off: anywhere on the row", false, L"HubSearchArea", true, 200, 40, true},
      {"pictures on: the avatar's top-left corner", true, L"HubSearchArea", true, 16, 9, true},
      {"pictures on: inside the avatar", true, L"HubSearchArea", true, 51, 44, true},
      {"pictures on: left of the avatar", true, L"HubSearchArea", true, 15, 20, false},
      {"pictures on: above the avatar", true, L"HubSearchArea", true, 20, 8, false},
      {"pictures on: the avatar's right edge", true, L"HubSearchArea", true, 52, 20, false},
      {"pictures on: the avatar's bottom edge", true, L"HubSearchArea", true, 20, 45, false},
      {"pictures on: beside the avatar", true, L"HubSearchArea", true, 200, 20, false},
      {"no card in the inline search", false, L"InlineContactSearch", true, 200, 40, false},
      {"no card in the inline search, any case", false, L"inlinecontactsearch", true, 200, 40, false},
      {"no toolbar events", false, L"HubSearchArea", false, 200, 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    config().seed(L"ShowContactPictures", c.pictures ? L"true" : L"false");
    makeWithCard(c.area, c.toolbarEvents);
    // The case's index makes the address unique, since the contact service lives on through the
    // loop. The pointer subtraction works because c is a reference into the vector, not a copy.
    ContactViewItem* ann = row("ann-" + std::to_string(&c - cases.data()) + "@quillo.example", "Ann Archer");
    ASSERT_NE(ann, nullptr);
    hover(ann, c.dx, c.dy);
    EXPECT_EQ(card->contact() == ann->GetContact(), c.card);
    // A hover only starts the show timer. The card itself appears once the full delay has passed,
    // which is checked below.
    EXPECT_EQ(card->showTimerId() != 0, c.card);
    if (c.card) {
      EXPECT_EQ(std::wstring(panel->GetHoverContext()->GetEntry(0)->jid), ann->GetJid());
      advance(ContactCardController::kShowDelayMs);
      EXPECT_TRUE(card->isShown());
    }
    panel.reset();
    card.reset();
    // The controller is also held by this static pointer, so resetting the fixture's own pointer
    // is not enough to start the next case with a new card.
    ContactCardController::s_instance.reset();
  }
  EXPECT_TRUE(events.clicks.empty()) << "a hover presses no button";
}

TEST_F(OverlayMouseTest, ARowAtTheTopOfTheScreenStartsNoCard) {
  makeWithCard();
  ContactViewItem* typed = typedRow("sip:front@quillo.example");
  ContactViewItem* ann = row("ann@quillo.example", "Ann Archer");
  // Both hovers use the same offset, so the only difference that matters is the row's position:
  // the typed row begins at exactly 0, and Ann's lies lower.
  ASSERT_EQ(rectOf(typed).top, 0.0f);
  hover(typed, 200, 20);
  EXPECT_EQ(card->contact(), nullptr);
  hover(ann, 200, 20);
  EXPECT_EQ(card->contact(), ann->GetContact());
}

TEST_F(OverlayMouseTest, HeadersAndDirectoryGroupsHideTheCardAndLeavingARowStartsItsHide) {
  makeWithCard();
  ContactViewItem* ann = row("ann@quillo.example", "Ann Archer");
  hover(ann, 200, 20);
  advance(ContactCardController::kShowDelayMs);
  ASSERT_TRUE(card->isShown());
  // The root's first child is the "Contacts" header that the row helper created.
  QX::CViewItem* header = root()->GetChild()->GetViewItem();
  panel->OnMouseEvent(kTreeMouseHover, 10, 5, 1, header);
  EXPECT_EQ(panel->GetHoveredItem(), nullptr) << "the row's hover toolbar goes";
  EXPECT_EQ(panel->GetHoverContext()->GetEntryCount(), 0u);
  EXPECT_FALSE(card->isShown());
  EXPECT_EQ(card->showTimerId(), 0u);
  // The card is hidden at once here: neither a pending show nor a delayed hide may remain.
  EXPECT_EQ(card->hideTimerId(), 0u);

  hover(ann, 200, 21);
  EXPECT_NE(card->showTimerId(), 0u);
  // The pointer leaves before the show delay has passed, so there is no visible card yet, only a
  // timer to cancel.
  panel->OnMouseEvent(kTreeMouseFocusLost, 0, 0, 0, ann);
  EXPECT_EQ(card->showTimerId(), 0u) << "the pending show is cancelled";
}

TEST_F(OverlayMouseTest, KeyboardCardOpensAtOnceForTheSelectedContactRow) {
  makeWithCard();
  ContactViewItem* ann = row("ann@quillo.example", "Ann Archer");
  panel->SelectFirstItem();
  win32::setKeyDown(VK_CONTROL, true);
  BOOL handled = FALSE;
  panel->OnListKeyDown(WM_KEYDOWN, 'I', 0, handled);
  win32::setKeyDown(VK_CONTROL, false);
  EXPECT_TRUE(handled);
  // No time is advanced in this test, so a card that waited for the hover delay would not be shown
  // yet.
  EXPECT_TRUE(card->isShown());
  EXPECT_TRUE(card->isKeyboardMode());
  EXPECT_EQ(card->contact(), ann->GetContact());

  // A plain I is any other key.
  handled = TRUE;
  panel->OnListKeyDown(WM_KEYDOWN, 'I', 0, handled);
  EXPECT_FALSE(handled);
}

TEST_F(OverlayMouseTest, RowsTheHostTakesAwayDuringAHoverAreNotTouchedAgain) {
  makeWithCard();
  ContactViewItem* ann = row("ann@quillo.example", "Ann Archer");
  // The host's answer to the new hover context clears the results (the rows go with it).
  events.answer = [&](const RecordingToolbarEvents::Context&) { panel->ResetContent(); };
  // The rows are destroyed during this call, so ann must not be read afterwards. The checks ask
  // only the panel and the card.
  hover(ann, 200, 20);
  EXPECT_EQ(panel->GetHoveredItem(), nullptr);
  EXPECT_EQ(card->contact(), nullptr) << "no card for a row that is gone";
  EXPECT_EQ(panel->GetItemCount(), 0);
}

TEST_F(OverlayMouseTest, MadeAgainTheListForgetsTheHoveredRowOfItsOldWindow) {
  makeWithCard();
  ContactViewItem* ann = row("ann@quillo.example", "Ann Archer");
  hover(ann, 200, 20);
  ASSERT_EQ(panel->GetHoveredItem(), ann);
  // The old window takes its rows with it.
  ASSERT_EQ(panel->Initialize(host), 0);
  // A remembered row would point into the old window's destroyed rows, and the next hover would
  // report it to the host as the previous one.
  EXPECT_EQ(panel->GetHoveredItem(), nullptr);
  ContactViewItem* bob = row("bob@quillo.example", "Bob Baker");
  hover(bob, 200, 20);
  EXPECT_EQ(panel->GetHoveredItem(), bob);
  ASSERT_FALSE(events.changes.empty());
  EXPECT_EQ(std::wstring(events.changes.back().current->GetEntry(0)->jid), L"bob@quillo.example");
  EXPECT_EQ(events.changes.back().previous->GetEntryCount(), 0u) << "nothing of the old window's row";
}

struct PickCase {
  const wchar_t* area;
  bool picks;
};

TEST_F(OverlayMouseTest, ASingleClickPicksInThePickingAreasOnly) {
  // Areas match without regard to case but only as a whole: "conferencewith" picks, while
  // "ConferenceWith2" and the empty name do not.
  const std::vector<PickCase> cases = {
      {L"SenderContactSearch", true},
      {L"InlineContactSearch", true},
      {L"CreateRoomContactSearch", true},
      {L"AddParticipantSearch", true},
      {L"ConferenceWith", true},
      {L"AddMembersContactSearch", true},
      {L"AddParticipantSearchEdit", true},
      {L"IMAddParticipant", true},
      {L"conferencewith", true},
      {L"IMADDPARTICIPANT", true},
      {L"HubSearchArea", false},
      {L"ConferenceWith2", false},
      {L"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(quilloutils::toString(c.area));
    EXPECT_EQ(SearchOverlayPanel::IsSingleClickPickingArea(c.area), c.picks);
  }
  // The indices are positions in the table above: 4 is "ConferenceWith", which picks, and 10 is
  // "HubSearchArea", which does not. An entry inserted before them would change which areas are
  // tried.
  for (const auto& c : {cases[4], cases[10]}) {
    SCOPED_TRACE(quilloutils::toString(c.area));
    make(c.area);
    ContactViewItem* ann = row("ann@" + quilloutils::toString(c.area), "Ann Archer");
    panel->SelectFirstItem();
    panel->OnMouseEvent(kTreeMouseClick, 100, 30, kSubItemName, ann);
    EXPECT_EQ(box->picks.size(), c.picks ? 1u : 0u);
    panel->OnMouseEvent(kTreeMouseDoubleClick, 100, 30, kSubItemName, ann);
    // The count runs on from the single click: 1 + 1 = 2 in a picking area, 0 + 1 = 1 elsewhere.
    EXPECT_EQ(box->picks.size(), c.picks ? 2u : 1u) << "a double click picks everywhere";
    ASSERT_FALSE(box->picks.empty());
    EXPECT_EQ(std::wstring(box->picks.back()->GetEntry(0)->jid), ann->GetJid());
    panel.reset();
  }
}

struct ButtonCase {
  const char* name;
  bool notHandled;
  bool overlayFocused;
  bool boxFocused;
  bool closes;
};

TEST_F(OverlayMouseTest, AHoverToolbarButtonClosesTheOverlayUnlessTheHostLeftItWhileTheUserIsThere) {
  makeWithCard();
  ContactViewItem* ann = row("ann@quillo.example", "Ann Archer");
  // The overlay stays open only when the host marks the click as not handled and the overlay or
  // the box has the focus. If either condition is missing, it closes.
  const std::vector<ButtonCase> cases = {
      {"handled", false, false, false, true},
      {"handled while the box has the focus", false, false, true, true},
      {"not handled, nothing focused", true, false, false, true},
      {"not handled, the overlay focused", true, true, false, false},
      {"not handled, the box focused", true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box->calls.clear();
    events.clicks.clear();
    overlay->hasFocus = c.overlayFocused;
    focus()->searchBoxFocused = c.boxFocused;
    focus()->overlayActionPending = false;
    // The host's answer runs inside the button click. It writes the mark into the context recorded
    // for that click, which the panel reads when the call returns.
    events.clickAnswer = [&] {
      if (c.notHandled) events.clicks.back().context->SetProperty(L"ActionNotHandled", L"true");
    };
    panel->OnToolbarButtonClicked(ann, 7);
    ASSERT_EQ(events.clicks.size(), 1u);
    EXPECT_EQ(events.clicks[0].buttonId, 7u);
    EXPECT_EQ(events.clicks[0].toolbarId, panel->GetToolbarId());
    EXPECT_EQ(events.clicks[0].window, box->GetHWND());
    EXPECT_EQ(propertyOf(events.clicks[0].context, L"SourcePlugin"), L"ContactSearch");
    EXPECT_EQ(std::wstring(events.clicks[0].context->GetEntry(0)->jid), L"ann@quillo.example");
    EXPECT_EQ(box->calls,
              c.closes ? (std::vector<std::string>{"ClearSearchBox", "HideOverlay"}) : std::vector<std::string>{});
    // The pending flag is the opposite of closing. It is set back to false before each case, so
    // true can only come from this click.
    EXPECT_EQ(focus()->overlayActionPending, !c.closes);
  }
  // Without the box nothing goes to the host.
  events.clicks.clear();
  // The click reports the box's window to the host, so without a box there is none to give and the
  // event is not sent.
  box.reset();
  panel->OnToolbarButtonClicked(ann, 7);
  EXPECT_TRUE(events.clicks.empty());
}

// Stands in for the plugin that owns the menu panel. It keeps the panel it is handed so the test
// can compare it.
class MenuOwner : public ZTContextGetter, public IPopupMenuPanelOwner {
 public:
  std::shared_ptr<ZTContext> getContext() override { return nullptr; }
  void SetPopupMenuPanel(std::shared_ptr<ContactTreePanel> panel) override { held = std::move(panel); }
  std::shared_ptr<ContactTreePanel> held;
};

TEST_F(OverlayMouseTest, ThePopupMenuTellsTheHostItsCommandAndClosesTheOverlayOnlyForOne) {
  make();
  MenuOwner owner;
  panel->SetPlugin(&runtime, &owner);
  constexpr LONG kMenuId = 41;
  panel->CreatePopupMenuHost(nullptr, kMenuId, L"SearchOverlayMenu");
  // What reaches the native window, with the number of menus shown so far.
  std::vector<std::pair<UINT, std::size_t>> announced;
  // The subclass only watches: it records the two menu messages and passes every message on.
  // Storing the number of menus shown so far proves the order, announced at 0 before the menu
  // opens and withdrawn at 1 after it has closed.
  const UINT_PTR subclass = win32::subclassWindow(
      tuviGetHWND(*panel), [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam, const win32::NextProc& next) {
        if (msg == SearchOverlayPanel::kMenuHandlerAnnounce || msg == SearchOverlayPanel::kMenuHandlerWithdraw) {
          EXPECT_EQ(wParam, 0u);
          EXPECT_EQ(lParam, reinterpret_cast<LPARAM>(static_cast<plexa::IOwnerDrawMenu*>(panel.get())));
          announced.emplace_back(msg, panel->GetPopupMenuHost()->showings().size());
        }
        return next(msg, wParam, lParam);
      });
  auto menuCalls = [&] {
    std::vector<std::wstring> out;
    for (const auto& call : runtime.shellMenuEvents().calls()) {
      if (call.rfind(L"onShellMenuCommandExecuted", 0) == 0) out.push_back(call);
    }
    return out;
  };
  auto context = std::make_shared<QuilloSelectionContextStruct>(false);
  box->calls.clear();
  // No choice is queued, so the menu ends with command 0. The host is still told of it, as the "0
  // 41" entry below shows, but the box is neither cleared nor hidden.
  panel->OnRightClick(context, 5, 6);
  EXPECT_TRUE(box->calls.empty()) << "no command: the box keeps its text";
  EXPECT_EQ(owner.held, panel);
  EXPECT_EQ(announced, (std::vector<std::pair<UINT, std::size_t>>{{0x844C, 0}, {0x844D, 1}}));

  panel->AddUpdateMenuItem(kMenuId, 7, L"Chat", L"Chat", false, true, std::wstring(L"ActionGroup"), 0);
  // The queued choice answers the next menu shown, so this right click ends with command 7, the
  // item just added.
  plexa::PopupMenuHost::queueChoice(LONG{7});
  panel->OnRightClick(context, 5, 6);
  EXPECT_EQ(box->calls, (std::vector<std::string>{"ClearSearchBox", "HideOverlay"}));
  // The runtime's records cover the whole test, so the first right click's command 0 comes before
  // the 7.
  EXPECT_EQ(menuCalls(),
            (std::vector<std::wstring>{L"onShellMenuCommandExecuted 0 41", L"onShellMenuCommandExecuted 7 41"}));
  std::vector<std::wstring> records;
  for (const auto& record : runtime.logRecords()) {
    if (record.message.find(L"[MENU]") != std::wstring::npos) records.push_back(record.message);
  }
  EXPECT_EQ(records, (std::vector<std::wstring>{L"[Quillo]-[UI_ACTION]-[MENU]-[0]-[Execute button menu 0]",
                                                L"[Quillo]-[UI_ACTION]-[MENU]-[7]-[Execute button menu 7]"}));
  // The subclass lambda holds references to locals of this test, while the panel's window outlives
  // the test body, so it has to be removed here.
  win32::removeSubclass(tuviGetHWND(*panel), subclass);
  // The owner is a local too, and the panel is destroyed only in TearDown, so the panel has to let
  // go of the pointer first.
  panel->SetPlugin(nullptr, nullptr);
}

TEST_F(OverlayMouseTest, FocusAndPointerKeepTheBoxsFlags) {
  make();
  box->SetFocusToBox(true);
  CTuviWindow(*panel).SetFocus();
  EXPECT_TRUE(focus()->overlayListFocused);
  // Focusing the box has to clear the list's flag again, or the list would still count as focused
  // after the user has gone back to typing.
  box->SetFocusToBox(true);
  EXPECT_FALSE(focus()->overlayListFocused);

  tuviSendMessage(*panel, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(focus()->overlayListHovered);
  tuviSendMessage(*panel, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(focus()->overlayListHovered);
}

TEST_F(OverlayMouseTest, TheListLosingTheFocusToNothingHidesTheOverlayAfterItsPause) {
  make();
  overlay->visible = true;
  CTuviWindow(*panel).SetFocus();
  ASSERT_TRUE(focus()->overlayListFocused);
  box->calls.clear();
  QX::CTuviApp::instance().SetFocus(nullptr);
  EXPECT_FALSE(focus()->overlayListFocused);
  // The pause is 200 ms: nothing may happen after 199, and one more millisecond hides the overlay.
  // The box's text is not cleared, as HideOverlay is the only call.
  advance(199);
  EXPECT_TRUE(box->calls.empty());
  advance(1);
  EXPECT_EQ(box->calls, std::vector<std::string>{"HideOverlay"});
}

TEST_F(OverlayMouseTest, TheShortcutFocusesAButtonOnTheFirstRowWithoutPressingIt) {
  makeWithCard();
  defineButton(*panel, 31, L"CallButton");
  EXPECT_EQ(panel->GetHoveredItem(), nullptr);
  // With an empty list there is no first row to take the button, so the call must change nothing.
  panel->FocusToolbarButton(L"CallButton");
  EXPECT_EQ(panel->GetHoveredItem(), nullptr) << "no rows";

  ContactViewItem* ann = row("ann@quillo.example", "Ann Archer");
  row("bob@quillo.example", "Bob Baker");
  panel->FocusToolbarButton(L"CallButton");
  // The first row is Ann, not the header above her. She becomes both selected and hovered, as the
  // toolbar belongs to the hovered row.
  EXPECT_EQ(panel->GetSelectedItem(), ann);
  EXPECT_EQ(panel->GetHoveredItem(), ann);
  EXPECT_EQ(panel->GetFocusedToolbarButtonName(), L"CallButton");
  ASSERT_FALSE(events.changes.empty());
  EXPECT_EQ(std::wstring(events.changes.back().current->GetEntry(0)->jid), L"ann@quillo.example");
  // Focusing the button tells the host of the new hovered row, but it counts neither as a click
  // nor as a pick.
  EXPECT_TRUE(events.clicks.empty());
  EXPECT_TRUE(box->picks.empty());
}

}  // namespace
