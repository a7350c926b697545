// The overlay's rim: action rows by the typed text, their focus moves and buttons, the custom
// buttons, dismissal by deactivation and by a click elsewhere, and the sounds.
#include "contactcard/contactcardcontroller.h"
#include "ondra/sim/siminstantmessageservice.h"
#include "ondra/sim/simtelephonyservice.h"
#include "overlaywindowfixture.h"
#include "plexa/commandmanager.h"
#include "win32/activation.h"
#include "win32/messages.h"

namespace {

// The runs of host commands so far, as "NAME KEY=VALUE" of the first entry's attribute.
std::vector<std::string> commandRuns() {
  std::vector<std::string> out;
  for (const auto& run : plexa::CommandManager::instance().runs()) {
    std::string line = run.name;
    // Attributes are added when the context holds exactly one entry; other runs appear by name
    // alone.
    if (run.context && run.context->GetEntryCount() == 1) {
      const auto& entry = run.context->entries.front();
      // The fixed order of the keys makes the line predictable. An attribute the entry does not
      // have comes back null and is left out.
      for (const wchar_t* key : {L"PhoneNumber", L"webJoinVmskMeeting", L"ContactType"}) {
        if (BSTR value = entry->GetAttribute(key)) {
          line += " " + quilloutils::toString(std::wstring(key)) + "=" +
                  quilloutils::toString(std::wstring(value, SysStringLen(value)));
        }
      }
    }
    out.push_back(line);
  }
  // Reading also empties the record, so each call returns what ran since the one before. Tests use
  // this by calling it once without looking at the result, just before the action they check.
  plexa::CommandManager::instance().clearRuns();
  return out;
}

class OverlayActionsTest : public OverlayWindowTest {
 protected:
  // The hub box's overlay with the box holding `text` as typed.
  void typedIntoHub(const std::wstring& text) {
    // An overlay already there is kept, so a test can type again into the same one; freshWith
    // drops it first to get a new one.
    if (!ow) makeOverlay();
    // The text goes into the edit, the box then takes it up, and last the overlay is told of it.
    // Tests that check whether a button cleared the box rely on the box really holding the text.
    CTuviWindow(tuviFromHwnd(edit())).SetWindowText(text.c_str());
    box->UpdateSearchText();
    typeText(text);
  }
  // A new overlay with `text` typed, the telephony service knowing it as a meeting address or not.
  void freshWith(const std::wstring& text, bool meeting) {
    // Meeting addresses of an earlier case are forgotten first. The new one is registered before
    // the typing, since the rows are chosen when the text arrives.
    sim->telephonyService()->clear();
    if (meeting) sim->telephonyService()->addMeetingAddress(quilloutils::toString(text));
    ow.reset();
    typedIntoHub(text);
  }
  std::wstring rowLabel() { return control(OverlayWindow::kRowLabelId).GetWindowText(); }
};

// ---- the rows by the text --------------------------------------------------------------------

TEST_F(OverlayActionsTest, TheRowsFollowTheTypedText) {
  // Each row of the table changes one condition. The e-mail address shows it best: with IM support
  // in full mode it gets Add and Chat, without IM support it loses Chat, and in phone mode it
  // loses both while the call button stays.
  struct Case {
    const char* name;
    const wchar_t* text;
    const wchar_t* mode;
    bool im;
    bool meeting;  // the telephony service knows the text as a meeting address
    bool rows;
    const wchar_t* label;
    bool add;
    bool chat;
  } cases[] = {
      {"a phone number", L"+4685550199", L"full_mode", true, false, true, L"Call", false, false},
      {"an e-mail that is a SIP address", L"anna@quillo.example", L"full_mode", true, false, true, L"Contact", true,
       true},
      {"without IM support", L"anna@quillo.example", L"full_mode", false, false, true, L"Contact", true, false},
      {"in phone mode", L"anna@quillo.example", L"phone_mode", true, false, true, L"Contact", false, false},
      {"a meeting number", L"+4685550100", L"full_mode", true, true, true, L"Call", false, false},
      {"letters", L"anna", L"full_mode", true, false, false, L"", false, false},
      {"nothing", L"", L"full_mode", true, false, false, L"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are in place before the overlay is made anew, so creation and typing both see
    // them.
    runtime.settings().productMode = c.mode;
    runtime.settings().imSupported = c.im;
    freshWith(c.text, c.meeting);
    EXPECT_EQ(shown(OverlayWindow::kActionContainerId), c.rows);
    if (!c.rows) {
      // Without action rows the address field is empty, and the remaining checks have nothing to
      // look at.
      EXPECT_EQ(control(OverlayWindow::kTypedAddressId).GetWindowText(), L"");
      continue;
    }
    EXPECT_EQ(rowLabel(), c.label);
    EXPECT_EQ(control(OverlayWindow::kTypedAddressId).GetWindowText(), c.text);
    EXPECT_EQ(shown(OverlayWindow::kAddButtonId), c.add);
    EXPECT_EQ(shown(OverlayWindow::kChatButtonId), c.chat);
    EXPECT_TRUE(shown(OverlayWindow::kCallButtonId));
    EXPECT_EQ(shown(OverlayWindow::kMeetingRowId), c.meeting);
    RECT rows{};
    control(OverlayWindow::kActionContainerId).GetClientRect(&rows);
    // The call row takes 52 and the meeting row a further 51, which gives 103.
    EXPECT_EQ(rows.bottom, c.meeting ? 103 : 52);
    if (c.meeting) {
      EXPECT_EQ(control(OverlayWindow::kMeetingAddressId).GetWindowText(), c.text);
    }
  }
}

TEST_F(OverlayActionsTest, AddingIsOfferedForContactsThatCanBeAddedOrAddedAsCustom) {
  // Add appears with server type 0, with an addable contact, or with contact type 0, which can be
  // added as custom. The last row meets none of these: server type 1, not addable, type 1.
  struct Case {
    const char* name;
    const wchar_t* serverType;
    bool addable;
    int type;
    bool add;
  } cases[] = {
      {"can add (server type 0)", L"0", false, 0, true},
      {"can add (addable)", L"1", true, 0, true},
      {"as custom", L"1", false, 0, true},
      {"neither", L"1", false, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    config().setConfigValue(L"PresenceServerType", c.serverType);
    // The contact is prepared before its address is typed, because whether Add is offered is
    // decided from the contact found for that text.
    auto contact = sim->contactService()->addPerson("ben@quillo.example");
    contact->setAddable(c.addable, false);
    contact->setType(c.type);
    ow.reset();
    typedIntoHub(L"ben@quillo.example");
    EXPECT_EQ(shown(OverlayWindow::kAddButtonId), c.add);
  }
}

TEST_F(OverlayActionsTest, RowsStayAsTheyAreOutsideTheActionAreas) {
  // The same number brings up a call row in the hub's overlay. In this area it must not, and there
  // is then no row for the focus to enter either.
  makeOverlay(L"Transfer");
  typeText(L"+4685550199");
  EXPECT_FALSE(shown(OverlayWindow::kActionContainerId));
  EXPECT_FALSE(ow->FocusNextActionRow());
}

// ---- focus -----------------------------------------------------------------------------------

enum class Move { Next, Previous, Last, Button };

// One move and the state expected after it. Row 0 means no focus, 1 the call row and 2 the meeting
// row; button -1 means the row itself is focused, and from 0 on the index counts the buttons that
// are visible.
struct Step {
  Move move;
  bool acted;
  int row;
  int button;
};

// Plays the moves on one overlay without resetting it between them, so the state after a step is
// the start of the next. The trace names the step, because after one wrong move the later ones are
// likely to fail too.
void runSteps(OverlayWindow& overlay, const std::vector<Step>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    bool acted = false;
    switch (s.move) {
      case Move::Next:
        acted = overlay.FocusNextActionRow();
        break;
      case Move::Previous:
        acted = overlay.FocusPreviousActionRow();
        break;
      case Move::Last:
        acted = overlay.FocusLastActionRow();
        break;
      case Move::Button:
        acted = overlay.FocusNextActionButton();
        break;
    }
    EXPECT_EQ(acted, s.acted);
    EXPECT_EQ(overlay.GetFocusedActionRow(), s.row);
    EXPECT_EQ(overlay.GetFocusedButtonIndex(), s.button);
    // The yes-or-no answer must agree with the row number at each step, also while a button in the
    // row has the focus.
    EXPECT_EQ(overlay.IsActionRowFocused(), s.row != 0);
  }
}

TEST_F(OverlayActionsTest, FocusMovesThroughRowsAndButtons) {
  // Moving past either end returns false and drops the focus instead of wrapping: with one row,
  // Next gives row 1 and a second Next gives row 0. Button moves do wrap, through the row itself.
  // Hidden buttons are skipped and not counted, so the call button is index 0 for a phone number
  // but 2 after Add and Chat.
  struct Case {
    const char* name;
    const wchar_t* text;
    bool meeting;
    std::vector<Step> steps;
  } cases[] = {
      {"call row only",
       L"+4685550199",
       false,
       {{Move::Previous, false, 0, -1},
        {Move::Button, false, 0, -1},
        {Move::Next, true, 1, -1},
        {Move::Next, false, 0, -1},
        {Move::Last, true, 1, -1},
        {Move::Previous, false, 0, -1}}},
      {"with the meeting row",
       L"+4685550100",
       true,
       {{Move::Next, true, 1, -1},
        {Move::Next, true, 2, -1},
        {Move::Previous, true, 1, -1},
        {Move::Last, true, 2, -1},
        {Move::Next, false, 0, -1},
        {Move::Last, true, 2, -1},
        {Move::Button, true, 2, 0},
        {Move::Button, true, 2, -1}}},
      // Add and chat hidden: the call button and the row take turns.
      {"call button cycling",
       L"+4685550199",
       false,
       {{Move::Next, true, 1, -1},
        {Move::Button, true, 1, 0},
        {Move::Button, true, 1, -1},
        {Move::Button, true, 1, 0}}},
      {"add, chat and call",
       L"anna@quillo.example",
       false,
       {{Move::Next, true, 1, -1},
        {Move::Button, true, 1, 0},
        {Move::Button, true, 1, 1},
        {Move::Button, true, 1, 2},
        {Move::Button, true, 1, -1}}},
      {"no rows", L"anna", false, {{Move::Next, false, 0, -1}, {Move::Last, false, 0, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new overlay for each case, so the steps begin with no row focused.
    freshWith(c.text, c.meeting);
    runSteps(*ow, c.steps);
  }
}

TEST_F(OverlayActionsTest, FocusLooksAndReadings) {
  typedIntoHub(L"+4685550199");
  ASSERT_TRUE(ow->FocusNextActionRow());
  CTuviWindow row = control(OverlayWindow::kCallRowId);
  EXPECT_EQ(row.GetFocusState(), 4);
  EXPECT_EQ(tuvi::announcements().back(), L"Call +4685550199");
  ASSERT_TRUE(ow->FocusNextActionButton());
  // The focus look is in one place at a time: when the button gets it, the row has to give it up,
  // although the row still counts as focused.
  EXPECT_EQ(row.GetFocusState(), 0);
  EXPECT_EQ(control(OverlayWindow::kCallButtonId).GetFocusState(), 4);
  // The text is the same as before; typing it again resets the focus all the same, so the reset
  // does not depend on a change.
  typeText(L"+4685550199");
  EXPECT_FALSE(ow->IsActionRowFocused()) << "a new text resets the focus";
  EXPECT_EQ(control(OverlayWindow::kCallButtonId).GetFocusState(), 0);
}

// ---- the buttons -----------------------------------------------------------------------------

TEST_F(OverlayActionsTest, ExecutingTheFocusedActionRunsItsCommand) {
  // The call row and its call button run the same command. For the e-mail address one press
  // reaches Add, the first visible button, and not the call button.
  struct Case {
    const char* name;
    const wchar_t* text;
    bool meeting;
    int buttonPresses;
    std::string run;
  } cases[] = {
      {"the call row itself", L"+4685550199", false, 0, "makeCall PhoneNumber=+4685550199"},
      {"the call button", L"+4685550199", false, 1, "makeCall PhoneNumber=+4685550199"},
      {"the add button", L"anna@quillo.example", false, 1, "AddContact ContactType=Default"},
      {"the meeting row", L"+4685550100", true, 0, "webJoinVmskMeeting webJoinVmskMeeting=+4685550100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshWith(c.text, c.meeting);
    // Shown first, so that the check for a hidden overlay after the action means something.
    ow->DisplayWindow(TRUE);
    // The meeting row is the last one when it exists, so a single move reaches it.
    c.meeting ? ow->FocusLastActionRow() : ow->FocusNextActionRow();
    for (int i = 0; i < c.buttonPresses; ++i) ow->FocusNextActionButton();
    // Discards commands left from the set-up and from the case before.
    commandRuns();
    EXPECT_TRUE(ow->ExecuteFocusedAction());
    // Lets work queued by the action run before the command, the box and the overlay are looked
    // at.
    pump();
    EXPECT_EQ(commandRuns(), std::vector<std::string>{c.run});
    EXPECT_FALSE(ow->IsActionRowFocused());
    EXPECT_TRUE(box->IsSearchTextEmpty()) << "the box is cleared";
    EXPECT_FALSE(ow->IsVisible());
  }
  // The last case has just run its action, which dropped the focus, so a second execution finds
  // nothing to do and says so.
  EXPECT_FALSE(ow->ExecuteFocusedAction()) << "nothing focused";
}

TEST_F(OverlayActionsTest, ButtonsWithoutTheirServicesOrBox) {
  // Sends the notification a real click would send, straight to the overlay. No row needs the
  // focus, and the button need not be visible.
  auto click = [this](int id) {
    SendMessageW(ow->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    pump();
  };
  // Add without the contact service: nothing at all.
  sim->setServiceMissing<OndraUnified::ContactService>();
  typedIntoHub(L"anna@quillo.example");
  commandRuns();
  click(OverlayWindow::kAddButtonId);
  EXPECT_TRUE(commandRuns().empty());
  // The missing service stops the Add action before it clears the box, so the user's text is not
  // lost. Chat differs in this below.
  EXPECT_FALSE(box->IsSearchTextEmpty());
  // Chat without the chat service: no chat, but the box is cleared.
  sim->setServiceMissing<OndraUnified::ContactService>(false);
  sim->setServiceMissing<OndraUnified::InstantMessageConversationService>();
  click(OverlayWindow::kChatButtonId);
  EXPECT_TRUE(sim->instantMessageService()->startedChats().empty());
  EXPECT_TRUE(box->IsSearchTextEmpty());
  // With it, the chat starts with the typed address.
  sim->setServiceMissing<OndraUnified::InstantMessageConversationService>(false);
  // The chat attempt before has cleared the box, so the address is typed again.
  typedIntoHub(L"anna@quillo.example");
  click(OverlayWindow::kChatButtonId);
  EXPECT_EQ(sim->instantMessageService()->startedChats(), std::vector<std::string>{"anna@quillo.example"});
  // Call and join need no service; with the box gone only the command runs.
  typedIntoHub(L"+4685550199");
  commandRuns();
  box.reset();
  click(OverlayWindow::kCallButtonId);
  // The number was not registered as a meeting address, so the join button's row is not shown; the
  // click still runs the command with the typed text.
  click(OverlayWindow::kJoinButtonId);
  EXPECT_EQ(commandRuns(), (std::vector<std::string>{"makeCall PhoneNumber=+4685550199",
                                                     "webJoinVmskMeeting webJoinVmskMeeting=+4685550199"}));
}

TEST_F(OverlayActionsTest, CallButtonIsEnabledAndDisabledByTheBox) {
  typedIntoHub(L"+4685550199");
  ow->DisableCallButton();
  EXPECT_FALSE(control(OverlayWindow::kCallButtonId).IsWindowEnabled());
  ow->EnableCallButton();
  EXPECT_TRUE(control(OverlayWindow::kCallButtonId).IsWindowEnabled());
}

// ---- custom buttons --------------------------------------------------------------------------

TEST_F(OverlayActionsTest, CustomButtonsByFlagsAndName) {
  // The name picks the button: the chat-room name goes to button 2 whatever its case, other names
  // to button 1. Either flag keeps the button from being set, and its id then stays 0.
  struct Case {
    const char* name;
    bool skip;
    bool modeFlag;
    const wchar_t* buttonName;
    int which;  // 0 none
  } cases[] = {
      {"any name: button 1", false, false, L"Directory", 1},
      {"the chat-room name in another case: button 2", false, false, L"advancedSEARCHchatroom", 2},
      {"skip flag", true, false, L"Directory", 0},
      {"system mode flag", false, true, L"Directory", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the overlay is created, so the flag holds from creation to the adding of the
    // button.
    sim->systemService()->setModeFlag(c.modeFlag);
    ow.reset();
    makeOverlay();
    ow->AddCustomButtonTexts(7, L"More results", L"Search further", c.skip, c.buttonName);
    EXPECT_EQ(ow->GetCustomButtonId(1), c.which == 1 ? 7 : 0);
    EXPECT_EQ(ow->GetCustomButtonId(2), c.which == 2 ? 7 : 0);
    if (c.which) {
      CTuviWindow button = control(c.which == 1 ? OverlayWindow::kCustomButton1Id : OverlayWindow::kCustomButton2Id);
      EXPECT_EQ(button.GetWindowText(), L"More results");
    }
    // A result list brings the layout up to date, after which the visibility of the custom bar can
    // be read.
    ow->AddBuddiesToList(records(1), false);
    EXPECT_EQ(shown(OverlayWindow::kCustomBarId), c.which == 1) << "button 2 alone stays out of sight";
  }
}

TEST_F(OverlayActionsTest, RemovingClearsEveryButtonOfTheId) {
  makeOverlay();
  ow->AddCustomButtonTexts(7, L"One", L"", false, L"Directory");
  ow->AddCustomButtonTexts(7, L"Two", L"", false, L"AdvancedSearchChatRoom");
  // An id that belongs to no button changes nothing. It is tried first, while there is still
  // something it could wrongly remove.
  ow->RemoveCustomButton(8);
  EXPECT_EQ(ow->GetCustomButtonId(1), 7);
  // Both buttons carry the id 7, so a removal that stopped at the first match would leave button 2
  // behind.
  ow->RemoveCustomButton(7);
  for (int which : {1, 2}) {
    EXPECT_EQ(ow->GetCustomButtonId(which), 0);
    CTuviWindow button = control(which == 1 ? OverlayWindow::kCustomButton1Id : OverlayWindow::kCustomButton2Id);
    EXPECT_FALSE(button.IsWindowVisible());
    EXPECT_EQ(button.GetWindowText(), L"");
  }
}

TEST_F(OverlayActionsTest, ACustomButtonClickTellsTheHostAndHides) {
  typedIntoHub(L"anna");
  ow->AddCustomButtonTexts(7, L"More", L"", false, L"Directory");
  ow->DisplayWindow(TRUE);
  // Showing the overlay has told the host already; those calls are dropped so that the click's own
  // are what is searched.
  runtime.searchAreaEvents().clearCalls();
  SendMessageW(ow->m_hWnd, WM_COMMAND, MAKEWPARAM(OverlayWindow::kCustomButton1Id, BN_CLICKED), 0);
  const auto events = hostEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), L"onSearchCustomButtonClicked 101 7"), events.end());
  EXPECT_TRUE(box->IsSearchTextEmpty());
  EXPECT_FALSE(ow->IsVisible());
  // With the box gone the click only hides.
  ow->DisplayWindow(TRUE);
  box.reset();
  // Cleared after the show and after the box has gone, so the empty list at the end speaks for the
  // click alone: the overlay hides, but without the box the host is not told.
  runtime.searchAreaEvents().clearCalls();
  SendMessageW(ow->m_hWnd, WM_COMMAND, MAKEWPARAM(OverlayWindow::kCustomButton1Id, BN_CLICKED), 0);
  EXPECT_FALSE(ow->IsVisible());
  EXPECT_TRUE(hostEvents().empty());
}

// ---- dismissal -------------------------------------------------------------------------------

TEST_F(OverlayActionsTest, DeactivationHidesAtOnceAndTellsTheHostOnTheNextTurn) {
  makeOverlay();
  ow->DisplayWindow(TRUE);
  runtime.searchAreaEvents().clearCalls();
  // Other messages and an activation change nothing.
  SendMessageW(host, WM_ACTIVATEAPP, TRUE, 0);
  // The hook sees messages sent to the host window, so messages other than a deactivation have to
  // pass without effect.
  SendMessageW(host, WM_SIZE, 0, 0);
  EXPECT_TRUE(ow->IsVisible());
  // Hiding is split in two. Within the hook the window disappears at once; telling the host and
  // removing the hook and the listener wait for the message loop, which the pump below runs.
  win32::deactivateApplication();
  EXPECT_FALSE(ow->IsVisible()) << "hidden at once";
  EXPECT_TRUE(hostEvents().empty()) << "the host hears of it later";
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 1u) << "the hook is not removed within itself";
  pump();
  EXPECT_EQ(hostEvents(), std::vector<std::wstring>{L"onSearchOverlayVisibilityChanged 101 0"});
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 0u);
  EXPECT_EQ(plexa::MouseEventListener::listenerCount(), 0u);
}

TEST_F(OverlayActionsTest, ClicksElsewhereClose) {
  makeOverlay();
  // The edit's real position is needed for the corner cases. Its rectangle includes the left and
  // top edges but not the right and bottom ones, so a click at `right` or `bottom` already lies
  // outside and closes.
  RECT editRect{};
  box->GetEditScreenRect(&editRect);
  HWND desktop = host;
  // A child window of the overlay; a click on it must count as inside although its handle is not
  // the overlay's own.
  HWND inside = tuviGetHWND(control(OverlayWindow::kListContainerId));
  struct Case {
    const char* name;
    UINT message;
    POINT point;
    HWND window;
    bool card;
    bool closes;
  } cases[] = {
      {"a click on the desktop", WM_LBUTTONUP, {900, 700}, desktop, true, true},
      {"a right click", WM_RBUTTONUP, {900, 700}, desktop, true, true},
      {"a non-client press", WM_NCLBUTTONDOWN, {900, 700}, desktop, true, true},
      {"a press is not a click", WM_LBUTTONDOWN, {900, 700}, desktop, true, false},
      {"no card controller", WM_LBUTTONUP, {900, 700}, desktop, false, false},
      {"no window under the point", WM_LBUTTONUP, {900, 700}, nullptr, true, false},
      {"the overlay's own controls", WM_LBUTTONUP, {900, 700}, inside, true, false},
      {"the overlay itself", WM_LBUTTONUP, {900, 700}, nullptr, true, false},
      {"the edit's top left corner", WM_LBUTTONUP, {editRect.left, editRect.top}, desktop, true, false},
      {"just past the edit's right edge", WM_LBUTTONUP, {editRect.right, editRect.top}, desktop, true, true},
      {"just below the edit", WM_LBUTTONUP, {editRect.left, editRect.bottom}, desktop, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a card controller a click elsewhere leaves the overlay open, so cases that expect it
    // to close have to provide one.
    ContactCardController::s_instance = c.card ? std::make_shared<ContactCardController>(nullptr, context) : nullptr;
    // Closing cases hide the overlay, so it is shown again for each one; otherwise the next would
    // start hidden.
    ow->DisplayWindow(TRUE);
    // The table holds null for this case, and the overlay's own handle is put in here.
    HWND window = std::string(c.name) == "the overlay itself" ? ow->m_hWnd : c.window;
    plexa::MouseEventListener::raiseButtonEvent(c.message, c.point, window);
    EXPECT_EQ(ow->IsVisible(), !c.closes);
  }
  // With the box gone nothing closes the overlay.
  ContactCardController::s_instance = std::make_shared<ContactCardController>(nullptr, context);
  // Shown while the box still exists; the click after that has the point, window and card
  // controller that closed the overlay in the first case, so the missing box is what makes the
  // difference.
  ow->DisplayWindow(TRUE);
  box.reset();
  plexa::MouseEventListener::raiseButtonEvent(WM_LBUTTONUP, {900, 700}, desktop);
  EXPECT_TRUE(ow->IsVisible());
}

// ---- sounds ----------------------------------------------------------------------------------

TEST_F(OverlayActionsTest, SoundsAndReadingsFollowTheResults) {
  // DeviceConnect needs results, a running screen reader and JawsSounds together. SystemHand
  // follows from letters without results and depends on neither setting, and a number without
  // results stays silent, with contacts as with voicemail.
  struct Case {
    const char* name;
    const wchar_t* text;
    int results;
    bool voicemail;
    bool screenReader;
    bool jawsSounds;
    std::vector<std::wstring> sounds;
  } cases[] = {
      {"results without a screen reader", L"anna", 2, false, false, true, {}},
      {"results, screen reader and sounds", L"anna", 2, false, true, true, {L"DeviceConnect"}},
      {"results, screen reader without sounds", L"anna", 2, false, true, false, {}},
      {"no results for letters", L"zzz", 0, false, false, false, {L"SystemHand"}},
      {"no results for a number the box will call", L"5550199", 0, false, false, false, {}},
      {"no voicemail results for letters", L"zzz", 0, true, true, false, {L"SystemHand"}},
      {"no voicemail results for a number", L"5550199", 0, true, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The screen reader and the sound setting are fixed before the overlay is made, so the whole
    // case runs under them.
    plexa::setScreenReaderRunning(c.screenReader);
    config().setConfigValue(L"JawsSounds", c.jawsSounds ? L"true" : L"false");
    ow.reset();
    typedIntoHub(c.text);
    // Takes away the sounds made by creating the overlay and typing, so that the next reading
    // holds those of the results.
    sounds();
    const auto rows = records(c.results, L"Contacts and recents", quilloutils::toString(std::wstring(c.text)));
    c.voicemail ? ow->AddVoicemailBuddiesToList(rows) : ow->AddBuddiesToList(rows, false);
    EXPECT_EQ(sounds(), c.sounds);
    // The reading depends on the results alone: it is announced also where no sound is played and
    // no screen reader runs.
    EXPECT_EQ(tuvi::announcements().back(), c.results ? L"Searching result is populated" : L"No results found.");
  }
}

}  // namespace
