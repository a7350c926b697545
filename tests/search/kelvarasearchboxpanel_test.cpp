// The team-messaging hub box: its modes and their requests, typing, Enter, Escape, the host's
// pushed text, activation, opening and closing the hub search, and its two host commands.
#include "search/kelvarasearchboxpanel.h"

#include <algorithm>

#include "contactlist/buddyiteminfo.h"
#include "host/selectioncontext.h"
#include "hubsearchfixture.h"
#include "ondra/conversation.h"
#include "plexa/log.h"

namespace {

using Searches = std::vector<std::string>;

// Acts on the search box by typing, keys, commands and direct calls, then compares the logged
// searches, the recorded host events and the windows on show. Tests that check searches note the
// log size before acting and read only what follows; where earlier events would disturb a count,
// the event record is cleared instead. Requests held back by the debounce appear only after time
// is advanced, so the place of an expectation before or after advance matters. Tests that build a
// box per case reset it at the end of each pass.
class HubBoxTest : public HubSearchTest {
 protected:
  std::vector<std::wstring> eventsNamed(const wchar_t* prefix) {
    std::vector<std::wstring> out;
    for (const auto& e : hostEvents()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // that leaves the event's arguments free.
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
  }
  bool hubSearchOpen() const { return shown(resultArea) && view()->IsShown(); }
};

TEST_F(HubBoxTest, EachModeSendsItsRequestsInOrder) {
  // Each even mode above 0 asks for the next page of the mode before it, and its log entry carries
  // no query. Mode 0 asked for directly sends contacts before conversations, while typing sends
  // conversations at once and contacts after the debounce. The overview asks for 8 conversations,
  // a single-kind mode for 20.
  struct Case {
    int mode;
    bool conversations;  // the framework has a conversation service
    Searches expected;
    bool next;  // the pages are told a further page of the same search comes
  } cases[] = {
      {0, true, {"contacts 0 quillo 20", "contacts 1 quillo 20", "conversations 0 quillo 8"}, false},
      {1, true, {"contacts 0 quillo 20", "contacts 1 quillo 20"}, false},
      {2, true, {"more contacts 0 20"}, true},
      {3, true, {"contacts 0 quillo 20", "contacts 1 quillo 20"}, false},
      {4, true, {"more contacts 1 20"}, true},
      {5, true, {"conversations 0 quillo 20"}, false},
      {6, true, {"more conversations 0 20"}, true},
      {7, true, {"conversations 1 quillo 20"}, false},
      {8, true, {"more conversations 1 20"}, true},
      {9, true, {"conversations 2 quillo 20"}, false},
      {10, true, {"more conversations 2 20"}, true},
      {0, false, {"contacts 0 quillo 20", "contacts 1 quillo 20"}, false},
      {7, false, {}, false},
  };
  // Gives a batch of one record, so after two batches a stored count of 2 means joined and 1 means
  // replaced.
  auto person = [](const wchar_t* jid) {
    auto record = std::make_shared<tagBuddyItemInfo>();
    record->jid = jid;
    return BuddyItemRecords{record};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Set before the box is made, and set either way on every pass, so no case inherits the
    // previous one's service state.
    sim->setServiceMissing<OndraUnified::InstantMessageConversationService>(!c.conversations);
    make();
    search(L"quillo");
    BuddyItemRecords first = person(L"first@test.example");
    spaces()->AddBuddies(0, first, true, false);
    // Taken after the typed search, so that only the requests of SearchByMode are compared.
    const std::size_t before = sim->searchLog().size();
    box->SearchByMode(c.mode);
    // A batch after a further page's request joins the stored people; after a new search's, it
    // replaces them.
    BuddyItemRecords second = person(L"second@test.example");
    spaces()->AddBuddies(0, second, true, false);
    EXPECT_EQ(spaces()->StoredPeople(), c.next ? 2u : 1u);
    // Lets debounced requests go out before the log is read.
    advance(400);
    pump();
    EXPECT_EQ(searchesFrom(before), c.expected);
    EXPECT_EQ(box->GetSearchMode(), c.mode);
    box.reset();
  }
}

TEST_F(HubBoxTest, TypingOpensSpacesInTheOverviewModeAndDebouncesOnlyTheContacts) {
  make();
  EXPECT_FALSE(shown(resultArea));
  const std::size_t before = sim->searchLog().size();
  type(L"q");
  EXPECT_TRUE(hubSearchOpen());
  // The cast turns the spaces page into the base type that GetCurrentPage returns, so both
  // pointers refer to the object in the same way.
  EXPECT_EQ(view()->GetCurrentPage().get(), static_cast<SearchViewPage*>(spaces().get()));
  EXPECT_FALSE(shown(hubContent));
  EXPECT_FALSE(shown(spaceButton));
  EXPECT_TRUE(shown(control(KelvaraSearchBoxPanel::kCancelButtonId)));
  EXPECT_EQ(eventsNamed(L"onSearchTextChanged").size(), 1u);
  // Checked before any time passes: the conversation request does not wait for the debounce, the
  // two contact requests below do.
  EXPECT_EQ(searchesFrom(before), (Searches{"conversations 0 q 8"}));
  advance(400);
  EXPECT_EQ(searchesFrom(before), (Searches{"conversations 0 q 8", "contacts 0 q 20", "contacts 1 q 20"}));
}

TEST_F(HubBoxTest, TypingAfterANextPageSearchesTheFirstPageAgain) {
  make();
  search(L"qu");
  box->SearchByMode(KelvaraSearchMode::MessagesNext);
  const std::size_t before = sim->searchLog().size();
  // The text becomes "qui" and the mode falls back from MessagesNext to Messages. A further page
  // of the old text would not fit the new one. The request is logged without advancing the clock.
  type(L"i");
  EXPECT_EQ(box->GetSearchMode(), KelvaraSearchMode::Messages);
  EXPECT_EQ(searchesFrom(before), (Searches{"conversations 1 qui 20"}));
}

TEST_F(HubBoxTest, AnUnknownModeIsRecordedAsAnErrorAndSearchesNothing) {
  make();
  search(L"quillo");
  const std::size_t before = sim->searchLog().size();
  runtime.clearLog();
  // 11 is one past the highest mode in the table of requests above, which ends at 10.
  box->SearchByMode(11);
  // A request that was merely debounced would show up here, so the empty log means none was
  // scheduled either.
  advance(400);
  EXPECT_TRUE(searchesFrom(before).empty());
  EXPECT_EQ(runtime.logMessages(plexa::kLogError),
            (std::vector<std::wstring>{L"KelvaraSearch - unknown search mode: 11"}));
}

TEST_F(HubBoxTest, EnterCallsANumberOrAddressWithCallsOnAndElseOpensTheSelectedResult) {
  // A call needs four things at once: a number or address as text, calls switched on, a layout
  // that is not Korean, and a host that offers its events. The rows that place no call each lack
  // one of them.
  struct Case {
    const wchar_t* text;
    bool calls;
    bool korean;
    bool placesCall;
    // The default lets the rows leave this out; only the last one turns it off.
    bool hostEvents = true;  // the host offers its search-area events
  } cases[] = {
      {L"+4685550199", true, false, true},
      {L"sip:alice@example.com", true, false, true},
      {L"quillo", true, false, false},
      {L"+4685550199", false, false, false},
      {L"+4685550199", true, true, false},
      {L"sip:alice@example.com", false, false, false},
      {L"+4685550199", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << quilloutils::toString(c.text) << " calls " << c.calls << " korean " << c.korean
                                    << " host events " << c.hostEvents);
    runtime.setInterfaceAvailable(IID_IQuilloSearchAreaEvents, c.hostEvents);
    make();
    if (c.calls) box->EnableCalls();
    search(c.text);
    runtime.searchAreaEvents().clearCalls();
    // The low word of a layout handle is the language identifier, and 0x0412 is Korean.
    if (c.korean) win32::setKeyboardLayout(reinterpret_cast<HKL>(static_cast<std::uintptr_t>(0x04120412)));
    press(VK_RETURN);
    // Put back right after the key press, so the Korean layout does not reach the next case.
    win32::setKeyboardLayout(nullptr);
    const auto activated = eventsNamed(L"onSearchItemActivated");
    // The event shows the value as <secure>, so one string matches both a number and an address.
    const std::wstring call = L"onSearchItemActivated 101 1 entries PhoneNumber=<secure>";
    if (c.placesCall) {
      EXPECT_EQ(activated, (std::vector<std::wstring>{call}));
    } else {
      // The selected result may be activated (a typed address's row), never a call.
      EXPECT_EQ(std::count(activated.begin(), activated.end(), call), 0);
    }
    // Enter ends the hub search unless an input method owns it.
    EXPECT_EQ(hubSearchOpen(), c.korean);
    box.reset();
  }
}

TEST_F(HubBoxTest, EscapeClosesClearsKeepsTheFocusAndTellsTheHost) {
  make();
  search(L"quillo");
  runtime.searchAreaEvents().clearCalls();
  // Starts as FALSE, so the TRUE expected below must have been written by OnKeyDown.
  BOOL handled = FALSE;
  box->OnKeyDown(WM_KEYDOWN, VK_ESCAPE, 0, handled);
  EXPECT_TRUE(handled);
  EXPECT_FALSE(hubSearchOpen());
  EXPECT_TRUE(shown(hubContent));
  EXPECT_TRUE(shown(spaceButton));
  EXPECT_FALSE(shown(control(KelvaraSearchBoxPanel::kCancelButtonId)));
  EXPECT_TRUE(box->IsSearchTextEmpty());
  // Closing hides the result area and the cancel button, yet the user can go on typing in the same
  // edit.
  EXPECT_EQ(GetFocus(), edit());
  EXPECT_EQ(eventsNamed(L"onSearchBoxEscape"), (std::vector<std::wstring>{L"onSearchBoxEscape 101"}));
  EXPECT_EQ(eventsNamed(L"onSearchBoxStateChanged"), (std::vector<std::wstring>{L"onSearchBoxStateChanged 101 1"}));
  EXPECT_EQ(box->GetSearchMode(), KelvaraSearchMode::Overview);
}

TEST_F(HubBoxTest, OtherKeysAreNotHandledAndLeftAndRightNeverReachThePage) {
  make();
  spacesNamed("quillo", 3);
  search(L"quillo");
  auto list = spaces()->GetSpaceList();
  // Without rows the selection could not move at all, and the checks for Left and Right would
  // prove nothing.
  ASSERT_EQ(list->GetCount(), 3);
  for (int key : {VK_LEFT, VK_RIGHT, VK_DOWN, VK_UP}) {
    // Starts as TRUE, so that a handler which leaves the flag untouched fails the test.
    BOOL handled = TRUE;
    const int before = list->GetCurSel();
    box->OnKeyDown(WM_KEYDOWN, static_cast<WPARAM>(key), 0, handled);
    EXPECT_FALSE(handled) << key;
    if (key == VK_LEFT || key == VK_RIGHT) {
      EXPECT_EQ(list->GetCurSel(), before) << key;
    }
  }
}

TEST_F(HubBoxTest, APopulatedNumberStaysUnsearchedAndEnterCallsIt) {
  make();
  box->EnableCalls();
  auto populate = std::make_shared<QuilloSelectionContextStruct>();
  populate->SetProperty(L"PopulateString", L"5550199");
  const std::size_t before = sim->searchLog().size();
  box->PopulateSearchBox(populate);
  // Runs past the debounce, so neither an immediate nor a delayed search can have followed the
  // populated number.
  advance(400);
  EXPECT_FALSE(hubSearchOpen());
  EXPECT_TRUE(searchesFrom(before).empty());
  press(VK_RETURN);
  EXPECT_EQ(eventsNamed(L"onSearchItemActivated").size(), 1u);
  EXPECT_FALSE(hubSearchOpen());
}

TEST_F(HubBoxTest, AfterAClickToCallWithEditPopulateEvenAWordStaysUnsearchedOnce) {
  make();
  auto populate = std::make_shared<QuilloSelectionContextStruct>();
  populate->SetProperty(L"PopulateString", L"alice");
  populate->SetProperty(L"URISchemeName", L"clicktocallwithedit");
  box->PopulateSearchBox(populate);
  EXPECT_FALSE(hubSearchOpen());
  // The suppression lasts for one change of text. The populated "alice" was let through
  // unsearched, and the next change, to "alic", opens the search as usual.
  SetWindowTextW(edit(), L"alic");
  EXPECT_TRUE(hubSearchOpen());
}

TEST_F(HubBoxTest, AltF4IsSwallowedOnlyInTheDockedWindowsArea) {
  for (const wchar_t* area : {L"DockWndSearchArea", L"HubSearchArea"}) {
    make(area);
    LRESULT result = 1;
    // Called directly because the return value tells whether the box claimed the message, which
    // SendMessage would not pass on.
    const BOOL handled = box->ProcessWindowMessage(*box, WM_SYSKEYDOWN, VK_F4, 0, result, 0);
    EXPECT_EQ(handled != FALSE, std::wstring(area) == L"DockWndSearchArea") << quilloutils::toString(area);
    box.reset();
  }
}

TEST_F(HubBoxTest, TheHubCommandsLiveExactlyWithTheBoxWindowOfTheHubArea) {
  auto& commands = plexa::CommandManager::instance();
  make(L"ConversationWindowSearch");
  EXPECT_FALSE(commands.hasCommand("SeachHubWindow"));
  box.reset();
  make();
  EXPECT_TRUE(commands.hasCommand("SeachHubWindow"));
  EXPECT_TRUE(commands.hasCommand("EndHubSearchBox"));
  // Destroys only the window while the box object lives on, which shows that the commands are tied
  // to the window and not to the object.
  tuviDestroyWindow(*box);
  EXPECT_FALSE(commands.hasCommand("SeachHubWindow"));
  EXPECT_FALSE(commands.hasCommand("EndHubSearchBox"));
}

TEST_F(HubBoxTest, SeachHubWindowOpensTheSearchOnlyWhileTheOwnersControlShows) {
  make();
  auto& commands = plexa::CommandManager::instance();
  commands.runCommandByName("SeachHubWindow", nullptr);
  EXPECT_FALSE(hubSearchOpen()) << "the owner has no control 22338";
  // Created hidden on purpose: first the control is missing, then it exists but is hidden, and
  // only the third run, after ShowWindow, may open the search.
  HWND control = child(L"HubControl", {0, 0, 10, 10}, false, KelvaraSearchBoxPanel::kHubOwnerControlId);
  commands.runCommandByName("SeachHubWindow", nullptr);
  EXPECT_FALSE(hubSearchOpen()) << "hidden";
  ShowWindow(control, SW_SHOW);
  const std::size_t before = sim->searchLog().size();
  commands.runCommandByName("SeachHubWindow", nullptr);
  EXPECT_TRUE(hubSearchOpen());
  EXPECT_EQ(GetFocus(), edit());
  // The search opens with an empty edit, so there is nothing to ask for yet.
  EXPECT_TRUE(searchesFrom(before).empty());
  commands.runCommandByName("EndHubSearchBox", nullptr);
  EXPECT_FALSE(hubSearchOpen());
}

TEST_F(HubBoxTest, AnActivationWithoutAddressInTheChatRoomScopeLeavesTheSearchOpen) {
  // Only the chat-room scope together with a missing address keeps the search open; changing
  // either one closes it. The host hears of the activation once in each case.
  struct Case {
    const wchar_t* scope;
    const wchar_t* address;
    bool staysOpen;
  } cases[] = {{L"SearchChatRooms", L"", true},
               {L"SearchChatRooms", L"ada@test.example", false},
               {L"", L"", false},
               {L"OtherScope", L"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(quilloutils::toString(c.scope));
    make();
    box->SetScopeText(c.scope);
    search(L"quillo");
    auto selection = std::make_shared<QuilloSelectionContextStruct>();
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    entry->SetAddress(c.address);
    selection->AddEntry(std::move(entry));
    runtime.searchAreaEvents().clearCalls();
    box->ActivateSelection(selection);
    EXPECT_EQ(eventsNamed(L"onSearchItemActivated").size(), 1u);
    EXPECT_EQ(hubSearchOpen(), c.staysOpen);
    box.reset();
  }
}

TEST_F(HubBoxTest, CancelEndsTheSearchAndAButtonUpInTheFocusedEditOpensIt) {
  make();
  search(L"quillo");
  SendMessageW(box->GetHWND(), WM_COMMAND, MAKEWPARAM(KelvaraSearchBoxPanel::kCancelButtonId, BN_CLICKED), 0);
  EXPECT_FALSE(hubSearchOpen());
  EXPECT_TRUE(box->IsSearchTextEmpty());
  SetFocus(edit());
  // The child message carries pointers, wParam to the sender's handled flag and lParam to the MSG.
  // Both are locals, which is enough because the call returns before they go out of scope.
  MSG up{edit(), WM_LBUTTONUP, 0, 0};
  BOOL senderHandled = FALSE;
  LRESULT result = 0;
  box->ProcessWindowMessage(*box, TUVIM_CHILDMESSAGE, reinterpret_cast<WPARAM>(&senderHandled),
                            reinterpret_cast<LPARAM>(&up), result, 0);
  EXPECT_TRUE(hubSearchOpen());
}

TEST_F(HubBoxTest, WithoutAResultAreaTheBoxHasNoViewWindowAndNoOverlay) {
  make(L"HubSearchArea", false);
  EXPECT_FALSE(box->GetOverlay());
  const std::size_t before = sim->searchLog().size();
  search(L"qu");
  // Each letter sends its own conversation request, while the contact requests go out once, for
  // the last text: "q" was overtaken by "qu" before its debounce ran out.
  EXPECT_EQ(searchesFrom(before),
            (Searches{"conversations 0 q 8", "conversations 0 qu 8", "contacts 0 qu 20", "contacts 1 qu 20"}));
}

TEST_F(HubBoxTest, NoRecordHoldsTheTypedText) {
  make();
  box->EnableCalls();
  search(L"secretword");
  box->SearchByMode(KelvaraSearchMode::Messages);
  // Nothing empties the edit between these searches, so each text is added to the one before. The
  // checks below therefore look for fragments and not for whole entries.
  search(L"+4685550199");
  search(L"alice.secret@example.com");
  press(VK_RETURN);
  const std::wstring log = wholeLog();
  EXPECT_EQ(log.find(L"secretword"), std::wstring::npos);
  EXPECT_EQ(log.find(L"4685550199"), std::wstring::npos);
  EXPECT_EQ(log.find(L"alice.secret"), std::wstring::npos);
  // Proves that search strings were recorded in their masked form; without it the checks above
  // would also pass on an empty log.
  EXPECT_NE(log.find(L"KelvaraSearch - searchString: <"), std::wstring::npos);
}

}  // namespace
