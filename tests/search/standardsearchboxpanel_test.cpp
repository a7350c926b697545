// The standard box: what depends on its area, Enter, Escape, the room-chat keys, the host's
// pushed text, the call button and the hub's six host commands.
#include "search/standardsearchboxpanel.h"

#include "searchboxfixture.h"
#include "tuvi/messages.h"

namespace {

using Events = std::vector<std::wstring>;

// Fixture for the standard box. Its helpers read the box from outside, through window states, host
// events and the command log, and send clicks and commands the way the host does.
class StandardBoxTest : public SearchBoxTest {
 protected:
  // The host events whose name starts with one of the prefixes.
  Events eventsNamed(std::initializer_list<const wchar_t*> prefixes) {
    Events out;
    for (const auto& e : hostEvents()) {
      for (const wchar_t* p : prefixes) {
        // A search limited to position 0 is a prefix test. The prefixes of one call should not
        // overlap, since an event matching two of them would be listed twice.
        if (e.rfind(p, 0) == 0) out.push_back(e);
      }
    }
    return out;
  }
  // Windows reports a child as visible only if its parents are visible too, so the parent window
  // needs WS_VISIBLE for this to tell anything about the control.
  bool shown(int id) const { return IsWindowVisible(control(id)) != FALSE; }
  bool enabled(int id) const { return IsWindowEnabled(control(id)) != FALSE; }
  int picture() const { return tuvi::pictureOf(tuviGetDlgItem(*box, StandardSearchBoxPanel::kCallButtonId)); }
  std::wstring hint() const {
    wchar_t text[64] = {};
    tuviGetHint(tuviGetDlgItem(*box, StandardSearchBoxPanel::kCallButtonId), text, 64);
    return text;
  }
  std::vector<std::string> hostCommands() const {
    std::vector<std::string> out;
    for (const auto& run : plexa::CommandManager::instance().runs()) {
      // Gives lines such as "CreateVoicemailCommand async flag=1". A run without a context reads
      // as flag=0, the same as a context whose flag is false.
      out.push_back(run.name + (run.async ? " async" : "") +
                    (run.context && run.context->constructionFlag ? " flag=1" : " flag=0"));
    }
    return out;
  }
  void runHost(const char* name, std::shared_ptr<QuilloSelectionContextStruct> context = nullptr) {
    plexa::CommandManager::instance().runCommandByName(name, std::move(context));
  }
  void clickCall() {
    // The log is cleared first, so hostCommands() afterwards shows this click alone. The loop then
    // runs until idle because one of the commands is asynchronous.
    plexa::CommandManager::instance().clearRuns();
    SendMessageW(GetHWNDOfBox(), WM_COMMAND, MAKEWPARAM(StandardSearchBoxPanel::kCallButtonId, 0), 0);
    runUntilIdle();
  }
  HWND GetHWNDOfBox() const { return box->GetHWND(); }
  // A null key gives a context that carries only the flag. The restore command treats that
  // differently from a context with a property.
  static std::shared_ptr<QuilloSelectionContextStruct> withProperty(const wchar_t* key, bool flag = false) {
    auto context = std::make_shared<QuilloSelectionContextStruct>(flag);
    if (key) context->SetProperty(key, L"1");
    return context;
  }
};

TEST_F(StandardBoxTest, TheAreaDecidesTheCallButtonTheSpaceButtonAndTheHubCommands) {
  // IM support matters for the hub area: with it the call button is hidden and the space button
  // shown, without it the reverse. The hub commands depend on the area alone.
  struct Case {
    const wchar_t* area;
    bool im;
    bool callShown;
    bool spaceShown;
    bool commands;
  } cases[] = {
      {L"HubSearchArea", true, false, true, true},
      {L"HubSearchArea", false, true, false, true},
      {L"DockWndSearchArea", false, true, false, false},
      {L"ConversationWindowSearch", true, false, true, false},
      {L"Transfer", true, true, true, false},
      {L"SomeOtherArea", false, false, true, false},
  };
  for (const auto& c : cases) {
    // The setting has to be in place before the box is built, since the box is set up anew for
    // each case.
    runtime.settings().imSupported = c.im;
    // The host's space button follows the area window the box sits in.
    win32::WindowCreateInfo area;
    area.parent = host;
    area.className = L"Area";
    area.style = WS_VISIBLE | WS_CHILD;
    HWND parent = win32::createWindow(area);
    // The copy includes the parent, so the space button is a sibling of the area window and not
    // its child. That is why it needs its own DestroyWindow at the end.
    win32::WindowCreateInfo space = area;
    space.className = L"SpaceButton";
    HWND spaceButton = win32::createWindow(space);
    box = std::make_shared<StandardSearchBoxPanel>(context, kArea, c.area, 0, L"Search", nullptr, false);
    ASSERT_EQ(box->Initialize(&runtime, parent), 0);
    EXPECT_EQ(shown(StandardSearchBoxPanel::kCallButtonId), c.callShown) << quilloutils::toString(c.area);
    EXPECT_EQ(IsWindowVisible(spaceButton) != FALSE, c.spaceShown) << quilloutils::toString(c.area);
    EXPECT_EQ(plexa::CommandManager::instance().hasCommand("SeachHubWindow"), c.commands);
    EXPECT_EQ(plexa::CommandManager::instance().hasCommand("StandardPanelRestoreDialpadIcon"), c.commands);
    // The box goes before its parent window. The commands must leave the manager with it, or the
    // next case would find those of a dead box.
    box.reset();
    EXPECT_FALSE(plexa::CommandManager::instance().hasCommand("SeachHubWindow")) << "gone with the window";
    DestroyWindow(parent);
    DestroyWindow(spaceButton);
  }
}

TEST_F(StandardBoxTest, TheTransferBoxAnnouncesItselfAsSuch) {
  make(L"Transfer");
  wchar_t text[256] = {};
  tuviGetAccText(tuviFromHwnd(edit()), text, 256);
  EXPECT_EQ(std::wstring(text).rfind(L"Transfer to Search contacts, after", 0), 0u) << text;
}

TEST_F(StandardBoxTest, EnterCallsOrOpensTheResultAsTheStateDecides) {
  // Enter becomes a call when calls are enabled and the events interface is there, whether or not
  // the overlay is visible. If either is lacking, the visible overlay gets the key instead.
  struct Case {
    const char* what;
    bool callsEnabled;
    bool events;
    bool overlayVisible;
    bool callWithEdit;
    Events hostSees;
    bool handedToOverlay;
    bool cleared;
  } cases[] = {
      {"calls on, no result",
       true,
       true,
       false,
       false,
       {L"onSearchItemActivated 101 1 entries PhoneNumber=<secure>"},
       false,
       true},
      {"calls on, overlay without a contact row",
       true,
       true,
       true,
       false,
       {L"onSearchItemActivated 101 1 entries PhoneNumber=<secure>"},
       false,
       true},
      {"calls off", false, true, true, false, {}, true, true},
      {"no events interface", true, false, true, false, {}, true, true},
      {"call with edit",
       true,
       true,
       true,
       true,
       {L"onSearchItemActivated 101 1 entries PhoneNumber=<secure>"},
       false,
       true},
  };
  for (const auto& c : cases) {
    // Set before make(), so that the box meets the interface, or its absence, from the start.
    runtime.setInterfaceAvailable(IID_IQuilloSearchAreaEvents, c.events);
    make();
    if (c.callsEnabled) box->EnableCalls();
    if (c.callWithEdit) {
      auto pushed = std::make_shared<QuilloSelectionContextStruct>();
      pushed->SetProperty(L"PopulateString", L"5550101");
      box->PopulateSearchBox(pushed);
    } else {
      type(L"5550101");
    }
    // The overlay state is set and the logs are cleared after the text is in, so what is recorded
    // from here on comes from Enter alone.
    overlay->visible = c.overlayVisible;
    overlay->calls.clear();
    runtime.searchAreaEvents().clearCalls();
    press(VK_RETURN);
    Events seen;
    for (const auto& e : hostEvents()) {
      if (e.rfind(L"onSearchItemActivated", 0) == 0) seen.push_back(e);
    }
    EXPECT_EQ(seen, c.hostSees) << c.what;
    EXPECT_EQ(overlay->called("HandleKeyDown 13"), c.handedToOverlay) << c.what;
    // The edit's own Enter command empties the box after either path.
    EXPECT_EQ(CTuviWindow(tuviFromHwnd(edit())).GetWindowText().empty(), c.cleared) << c.what;
    // Given back at the end of each case, because the runtime outlives the box and the change
    // would otherwise carry over.
    runtime.setInterfaceAvailable(IID_IQuilloSearchAreaEvents, true);
  }
}

TEST_F(StandardBoxTest, ACallByEnterCarriesTheTypedNumberEvenWhenEmpty) {
  // The host's record of the activation keeps the secure attribute.
  for (const std::wstring typed : {L"5550101", L""}) {
    make();
    box->EnableCalls();
    if (!typed.empty()) type(typed);
    SetFocus(edit());
    runtime.searchAreaEvents().clearCalls();
    BOOL handled = FALSE;
    // Called directly instead of through a message so that the handled flag can be seen. It stays
    // FALSE, which leaves the key to the edit's own processing.
    box->OnKeyDown(WM_KEYDOWN, VK_RETURN, 0, handled);
    EXPECT_FALSE(handled);
    ASSERT_EQ(eventsNamed({L"onSearchItemActivated"}),
              (Events{L"onSearchItemActivated 101 1 entries PhoneNumber=<secure>"}));
  }
}

TEST_F(StandardBoxTest, TheCallWithEditTextShowsNoOverlayUntilItStopsLookingLikeANumber) {
  make();
  auto pushed = std::make_shared<QuilloSelectionContextStruct>();
  pushed->SetProperty(L"PopulateString", L"5550101");
  box->PopulateSearchBox(pushed);
  advance(1000);
  EXPECT_TRUE(searches().empty());
  EXPECT_EQ(GetFocus(), edit());
  DWORD start = 0, end = 0;
  SendMessageW(edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The caret stands at 7, the length of "5550101", so the user can go on typing at the end of the
  // number.
  EXPECT_EQ(start, 7u);
  // With the caret at the front, the typed letter gives "x5550101", which no longer looks like a
  // number, and the search starts.
  SendMessageW(edit(), EM_SETSEL, 0, 0);
  tuvi::typeText(tuviFromHwnd(edit()), L"x");
  advance(200);
  EXPECT_EQ(searches(), (std::vector<std::string>{"contacts x5550101 21"}));
}

TEST_F(StandardBoxTest, TheSchemesFirstTextSearchesNothingWhateverItIs) {
  make();
  auto pushed = std::make_shared<QuilloSelectionContextStruct>();
  pushed->SetProperty(L"PopulateString", L"anna");
  // "anna" is not a number, so it is the scheme name that holds the search back. The hold covers
  // only the pushed text: the first edit makes it "annab" and searches.
  pushed->SetProperty(L"URISchemeName", L"clicktocallwithedit");
  box->PopulateSearchBox(pushed);
  advance(1000);
  EXPECT_TRUE(searches().empty());
  tuvi::typeText(tuviFromHwnd(edit()), L"b");
  advance(200);
  EXPECT_EQ(searches(), (std::vector<std::string>{"contacts annab 21"}));
}

TEST_F(StandardBoxTest, EscapeHidesAVisibleOverlayFirstAndClearsOtherwise) {
  make();
  type(L"anna");
  overlay->visible = true;
  runtime.searchAreaEvents().clearCalls();
  // The first Escape only closes the overlay: the state event ends in 0 and the text stays. The
  // second finds no overlay, clears the text and ends in 1.
  press(VK_ESCAPE);
  EXPECT_EQ(hostEvents(), (Events{L"onSearchBoxEscape 101", L"onSearchBoxStateChanged 101 0"}));
  EXPECT_FALSE(overlay->visible);
  EXPECT_EQ(CTuviWindow(tuviFromHwnd(edit())).GetWindowText(), L"anna");
  runtime.searchAreaEvents().clearCalls();
  press(VK_ESCAPE);
  Events seen = hostEvents();
  // Only the first and last events are compared, which leaves room for those that clearing the
  // text raises in between.
  EXPECT_EQ(seen.front(), L"onSearchBoxEscape 101");
  EXPECT_EQ(seen.back(), L"onSearchBoxStateChanged 101 1");
  EXPECT_EQ(CTuviWindow(tuviFromHwnd(edit())).GetWindowText(), L"");
}

TEST_F(StandardBoxTest, TheRoomChatTabTakesTheNavigationKeysAndSearchesNothing) {
  make();
  // The presence of the property decides: a context with it enters the tab, and the empty context
  // further down leaves it again.
  runHost("StandardSearchPanelSwitchToRoomChat", withProperty(L"RoomChatTabShow"));
  ASSERT_TRUE(box->IsInRoomChatTab());
  type(L"a");
  advance(1000);
  EXPECT_TRUE(searches().empty());
  runtime.searchAreaEvents().clearCalls();
  // In the tab each of these keys goes to the host as its virtual key code, in the order pressed:
  // 13, 38, 40, 33, 34, 93.
  for (int key : {VK_RETURN, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_APPS}) press(key);
  EXPECT_EQ(eventsNamed({L"onSearchBoxKeyDown"}),
            (Events{L"onSearchBoxKeyDown 101 13", L"onSearchBoxKeyDown 101 38", L"onSearchBoxKeyDown 101 40",
                    L"onSearchBoxKeyDown 101 33", L"onSearchBoxKeyDown 101 34", L"onSearchBoxKeyDown 101 93"}));
  runHost("StandardSearchPanelSwitchToRoomChat", std::make_shared<QuilloSelectionContextStruct>());
  EXPECT_FALSE(box->IsInRoomChatTab());
}

TEST_F(StandardBoxTest, AKeystrokeTellsTheHostOfTheTextTwice) {
  make();
  type(L"a");
  const Events seen = hostEvents();
  // Pins the count at exactly two, so a change that drops or adds a notification for a single
  // keystroke shows up here.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), L"onSearchTextChanged 101"), 2);
}

TEST_F(StandardBoxTest, AltF4IsSwallowedOnlyInTheDockedBox) {
  for (auto [area, swallowed] : {std::pair{L"DockWndSearchArea", true}, {L"HubSearchArea", false}}) {
    make(area);
    LRESULT result = 1;
    // The default handling of this key message closes the window. A TRUE return stops it from
    // getting that far, and only the docked area may do so.
    BOOL taken = box->ProcessWindowMessage(*box, WM_SYSKEYDOWN, VK_F4, 0, result, 0);
    EXPECT_EQ(taken != FALSE, swallowed);
  }
}

TEST_F(StandardBoxTest, TheHubButtonWithoutImRunsTheDialpadAndVoicemailCommands) {
  runtime.settings().imSupported = false;
  make();
  // The first click opens the dialpad: it asks for the tab, then runs the dialpad command with
  // flag 0. The picture and hint already offer to close it.
  clickCall();
  EXPECT_EQ(hostCommands(),
            (std::vector<std::string>{"SelectCallHisotryTab flag=0", "CallHistoryDialpadCommand async flag=0"}));
  EXPECT_EQ(picture(), StandardSearchBoxPanel::kDialpadClosePicture);
  EXPECT_EQ(hint(), L"Close dialpad");
  // Open, but the host has not made the dialpad tab active: only the tab is asked for.
  clickCall();
  EXPECT_EQ(hostCommands(), (std::vector<std::string>{"SelectCallHisotryTab flag=0"}));
  EXPECT_TRUE(box->IsDialpadOpen());
  // With the flag true and no property, the command tells the box that the dialpad tab is active.
  // Only then does the next click close the dialpad, with flag 1.
  runHost("StandardPanelRestoreDialpadIcon", withProperty(nullptr, true));
  clickCall();
  EXPECT_EQ(hostCommands(),
            (std::vector<std::string>{"SelectCallHisotryTab flag=0", "CallHistoryDialpadCommand async flag=1"}));
  EXPECT_EQ(picture(), StandardSearchBoxPanel::kDialpadPicture);
  EXPECT_EQ(hint(), L"Dialpad");
  // Voicemail mode with the dialpad closed records a voice message and changes nothing else.
  runHost("StandardSearchPanelCreateVoicemail");
  clickCall();
  EXPECT_EQ(hostCommands(), (std::vector<std::string>{"CreateVoicemailCommand async flag=0"}));
  EXPECT_FALSE(box->IsDialpadOpen());
}

TEST_F(StandardBoxTest, TheCallButtonElsewhereAsksTheHostToCallAndEmptiesTheBox) {
  for (bool im : {true, false}) {
    runtime.settings().imSupported = im;
    // Both pairs avoid the hub without IM, where the button runs the dialpad. In the hub with IM
    // the button is hidden, but the click is sent straight to the box and is handled all the same.
    make(im ? L"HubSearchArea" : L"DockWndSearchArea");
    type(L"5550101");
    // Cleared after the typing, so that the events and log lines checked below belong to the
    // click.
    runtime.searchAreaEvents().clearCalls();
    runtime.clearLog();
    clickCall();
    EXPECT_EQ(eventsNamed({L"onSearchCallButtonClicked"}), (Events{L"onSearchCallButtonClicked 101"}));
    EXPECT_TRUE(hostCommands().empty());
    EXPECT_EQ(CTuviWindow(tuviFromHwnd(edit())).GetWindowText(), L"");
    const auto log = wholeLog();
    EXPECT_NE(log.find(L"Call button on search panel clicked"), std::wstring::npos);
    EXPECT_NE(log.find(L"8045"), std::wstring::npos);
  }
}

TEST_F(StandardBoxTest, TheCallButtonIsEnabledAsTheAreaAndTheHostsRequestsSay) {
  // Transfer needs both permission and calls, in either order, and a later "disallow" takes the
  // button away. The hub ignores permission and follows calls alone, except that an open dialpad
  // keeps the button enabled so it can still be closed.
  struct Case {
    const wchar_t* area;
    std::vector<std::string> steps;
    bool enabled;
  } cases[] = {
      {L"Transfer", {"allow"}, false},
      {L"Transfer", {"allow", "calls"}, true},
      {L"Transfer", {"calls"}, false},
      {L"Transfer", {"calls", "allow", "disallow"}, false},
      {L"HubSearchArea", {"calls"}, true},
      {L"HubSearchArea", {"allow"}, false},
      {L"HubSearchArea", {"calls", "disallow"}, true},
      {L"HubSearchArea", {"calls", "nocalls"}, false},
      {L"HubSearchArea", {"calls", "open dialpad", "nocalls"}, true},
  };
  for (const auto& c : cases) {
    // Without IM support the hub button controls the dialpad, which the "open dialpad" step relies
    // on.
    runtime.settings().imSupported = false;
    make(c.area);
    for (const auto& step : c.steps) {
      // The steps are matched by name and an unknown one does nothing, so a misspelt step would
      // pass unnoticed.
      if (step == "allow") box->AllowCallButton();
      if (step == "disallow") box->DisallowCallButton();
      if (step == "calls") box->EnableCalls();
      if (step == "nocalls") box->DisableCalls();
      if (step == "open dialpad") clickCall();
    }
    EXPECT_EQ(enabled(StandardSearchBoxPanel::kCallButtonId), c.enabled) << quilloutils::toString(c.area);
  }
}

TEST_F(StandardBoxTest, TheVoicemailCommandsFlipTheLookAndGateTheButton) {
  runtime.settings().imSupported = false;
  make();
  // Outside voicemail mode the command leaves the button enabled; the gate counts only once the
  // mode is on.
  runHost("StandardSearchPanelDisableCreateVoicemail");
  EXPECT_TRUE(enabled(StandardSearchBoxPanel::kCallButtonId)) << "not in voicemail mode";
  runHost("StandardSearchPanelCreateVoicemail");
  EXPECT_EQ(picture(), StandardSearchBoxPanel::kVoicemailPicture);
  EXPECT_EQ(hint(), L"Record voice message");
  EXPECT_FALSE(enabled(StandardSearchBoxPanel::kCallButtonId));
  runHost("StandardSearchPanelEnableCreateVoicemail");
  EXPECT_TRUE(enabled(StandardSearchBoxPanel::kCallButtonId));
  // The same command switches the mode off again when it is on, bringing back the dialpad look and
  // an enabled button.
  runHost("StandardSearchPanelCreateVoicemail");
  EXPECT_EQ(picture(), StandardSearchBoxPanel::kDialpadPicture);
  EXPECT_EQ(hint(), L"Dialpad");
  EXPECT_TRUE(enabled(StandardSearchBoxPanel::kCallButtonId));
}

TEST_F(StandardBoxTest, TheRestoreCommandResetsOrFollowsTheDialpadTab) {
  runtime.settings().imSupported = false;
  make();
  clickCall();  // the dialpad opens
  // No property and a false flag: only the picture goes back. A click at this point would still
  // find the dialpad marked as open.
  runHost("StandardPanelRestoreDialpadIcon", withProperty(nullptr, false));
  EXPECT_EQ(picture(), StandardSearchBoxPanel::kDialpadPicture);
  EXPECT_TRUE(box->IsDialpadOpen()) << "the look changes, the state stays";
  runHost("StandardPanelRestoreDialpadIcon", withProperty(L"needResetDialpad"));
  EXPECT_FALSE(box->IsDialpadOpen());
  // Since the property reset the state, this click opens the dialpad again with flag 0 instead of
  // merely asking for the tab.
  clickCall();
  EXPECT_EQ(hostCommands(),
            (std::vector<std::string>{"SelectCallHisotryTab flag=0", "CallHistoryDialpadCommand async flag=0"}));
}

TEST_F(StandardBoxTest, TheFocusCommandNeedsTheOwnersVisibleControl) {
  make();
  // The focus starts outside the edit, so each check shows what the command itself did.
  SetFocus(host);
  runHost("SeachHubWindow");
  EXPECT_NE(GetFocus(), edit()) << "the owner has no control 22338";
  win32::WindowCreateInfo info;
  info.parent = host;
  info.className = L"HubControl";
  // Created without WS_VISIBLE, so the control exists but is hidden. The second run thus tests
  // visibility apart from existence.
  info.style = WS_CHILD;
  info.id = StandardSearchBoxPanel::kHubOwnerControlId;
  HWND control = win32::createWindow(info);
  runHost("SeachHubWindow");
  EXPECT_NE(GetFocus(), edit()) << "hidden";
  ShowWindow(control, SW_SHOW);
  runHost("SeachHubWindow");
  EXPECT_EQ(GetFocus(), edit());
}

TEST_F(StandardBoxTest, AnActivatedResultIsReportedAtOnceAndTheBoxResetsOnALaterTurn) {
  make();
  type(L"anna");
  runtime.searchAreaEvents().clearCalls();
  // The host event is raised inside this call, while the clearing is only posted, so the text is
  // still there right after it.
  box->ActivateSelection(std::make_shared<QuilloSelectionContextStruct>());
  EXPECT_EQ(hostEvents(), (Events{L"onSearchItemActivated 101 0 entries"}));
  EXPECT_EQ(CTuviWindow(tuviFromHwnd(edit())).GetWindowText(), L"anna");
  std::weak_ptr<StandardSearchBoxPanel> weak = box;
  // Drops the fixture's reference while the reset is pending. The posted work must own the box
  // until it has run, or it would act on a destroyed one; afterwards nothing may hold it.
  box.reset();
  ASSERT_FALSE(weak.expired()) << "the posted reset holds the box";
  runUntilIdle();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
