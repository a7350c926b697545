// The search box base: trimming and the query cut, the debounce on the manual clock, the
// completions turned into rows, the subscriptions of shown contacts, the overlay placement and
// the focus flags.
#include "search/searchboxpanel.h"

#include "core/securestring.h"
#include "ondra/sim/simconfigservice.h"
#include "searchboxfixture.h"
#include "win32/uiloop.h"

namespace {

using Names = std::vector<std::wstring>;

// Drives the search box from its static text and placement helpers up to a live box in a host
// window. The box tests follow one path: make() builds the box with a recording overlay, type()
// sends keys, advance() moves the manual clock past the pause, and the sim then answers. What went
// out is read from the sim's search log, and what came back from the rows and calls the overlay
// kept. That log grows across the boxes of one test, so looped cases look at its last record or at
// the growth in its size.
TEST(SearchTextTrim, CutsWhiteSpaceAtBothEndsOnly) {
  struct Case {
    std::wstring typed;
    // The typed text is UTF-16 and the searched text UTF-8, so U+00E5 comes out as the two bytes
    // C3 A5. The no-break space U+00A0 and the ideographic space U+3000 count as white space here,
    // while blanks between words are kept.
    std::string searched;
  } cases[] = {
      {L"", ""},
      {L"   ", ""},
      {L"\t\u00A0\u3000", ""},
      {L"  anna berg  ", "anna berg"},
      {L"anna  berg", "anna  berg"},
      {L"\u3000\u00E5sa\t", "\xC3\xA5sa"},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchBoxPanel::TrimSearchText(c.typed), c.searched);
}

// The cut drops the digit and everything behind it but does not trim again: "berg, anna 0101"
// keeps the blank after "anna". Digits count only once a comma has been passed, which is why the
// 12 in "room 12, anna" survives.
TEST(SearchQueryCut, StopsAtTheFirstDigitAfterTheFirstComma) {
  struct Case {
    std::string text;
    std::string query;
  } cases[] = {
      {"anna 0101", "anna 0101"},          // no comma: digits stay
      {"berg, anna 0101", "berg, anna "},  // digits after the comma go
      {"room 12, anna", "room 12, anna"},  // digits before the comma stay
      {"berg,1anna", "berg,"},
      {"berg, \xC3\xA5sa 7", "berg, \xC3\xA5sa "},  // multi-byte bytes are no digits
      {"a, b, 3c", "a, b, "},                       // only the first comma counts
      {",", ","},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchBoxPanel::CutQueryAtDigitAfterComma(c.text), c.query) << c.text;
}

// Worked at 120 DPI: the 260 wide edit scales to 325, less s(4) = 5, plus s(80) = 100, giving 420.
// The inset is 4 scaled once, not s(2) twice, which would be 4 there. In the narrow row, 150 - 6 =
// 144 is below s(213) = 319, so 319 replaces it before the 120 is added.
TEST(OverlayPlacement, ScalesAnchorsAndOffsets) {
  const LONG none[4] = {0, 0, 0, 0};
  const LONG offsets[4] = {5, 7, 9, 0};
  struct Case {
    UINT dpi;
    bool rightToLeft;
    // Entry 0 moves the overlay sideways, entry 1 moves it down and entry 2 widens it. Sideways is
    // mirrored: 5 is added to x from left to right and subtracted from right to left.
    const LONG* offsets;
    RECT edit;
    LONG x, y, width;
  } cases[] = {
      {96, false, none, {0, 0, 260, 34}, 100 + 2 - 60, 200 + 14, 260 - 4 + 80},
      // s(2) and s(14) at 120 DPI are 2 and 17: the rounding constant is 47/96, not a half.
      {120, false, none, {0, 0, 260, 34}, 100 + 2 - 75, 200 + 17, 325 - 5 + 100},
      {144, false, none, {0, 0, 260, 34}, 100 + 3 - 90, 200 + 21, 390 - 6 + 120},
      // Narrow edits still get the minimum width (s(213) at 144 DPI is 319).
      {144, false, none, {0, 0, 100, 34}, 100 + 3 - 90, 200 + 21, 319 + 120},
      {96, true, none, {0, 0, 260, 34}, 100 - 4 - 60, 200 + 14, 256 + 80},
      {96, false, offsets, {0, 0, 260, 34}, 100 + 2 - 60 + 5, 200 + 14 + 7, 256 + 80 + 9},
      {96, true, offsets, {0, 0, 260, 34}, 100 - 4 - 60 - 5, 200 + 14 + 7, 256 + 80 + 9},
  };
  for (const auto& c : cases) {
    auto placed = SearchBoxPanel::PlaceOverlay(c.edit, POINT{100, 200}, c.dpi, c.rightToLeft, c.offsets);
    EXPECT_EQ(placed.x, c.x) << c.dpi << " " << c.rightToLeft;
    EXPECT_EQ(placed.y, c.y) << c.dpi;
    EXPECT_EQ(placed.width, c.width) << c.dpi << " " << c.rightToLeft;
  }
}

// Each key restarts the pause. "an" at 0 ms would be searched at 200, but the "n" at 150 moves
// that to 350, so nothing may have gone out at 349.
TEST_F(SearchBoxTest, ABurstOfKeysGivesOneSearchAfterThePause) {
  make();
  type(L"an");
  advance(150);
  type(L"n");
  advance(199);
  EXPECT_TRUE(searches().empty());
  advance(1);
  EXPECT_EQ(searches(), (std::vector<std::string>{"contacts ann 21"}));
  // A long further wait shows that the timer fires once and does not repeat.
  advance(1000);
  EXPECT_EQ(searches().size(), 1u);
}

TEST_F(SearchBoxTest, ThePauseIs350MsUnlessThePresenceServerIsTypeZeroOutsideTheSystemMode) {
  struct Case {
    const wchar_t* serverType;
    bool modeFlag;
    std::int64_t delay;
  } cases[] = {{L"0", false, 200}, {L"1", false, 350}, {L"0", true, 350}};
  // The settings are in place before make(), so each new box meets them from its start. The two
  // advances pin the delay to the millisecond: no search at delay - 1, exactly one more at delay.
  for (const auto& c : cases) {
    config().setConfigValue(L"PresenceServerType", c.serverType);
    sim->systemService()->setModeFlag(c.modeFlag);
    make();
    const std::size_t before = sim->searchLog().size();
    type(L"a");
    advance(c.delay - 1);
    EXPECT_EQ(sim->searchLog().size(), before) << c.delay;
    advance(1);
    EXPECT_EQ(sim->searchLog().size(), before + 1) << c.delay;
  }
}

TEST_F(SearchBoxTest, DeletingTheLastCharacterCancelsTheSearchAndHidesTheOverlay) {
  make();
  type(L"a");
  // No search has run yet, so the overlay is shown by hand; otherwise the check that it is hidden
  // would hold without the box doing anything.
  overlay->visible = true;
  press(VK_BACK);
  advance(1000);
  EXPECT_TRUE(searches().empty());
  EXPECT_FALSE(overlay->visible);
  EXPECT_EQ(GetFocus(), edit());
  EXPECT_FALSE(IsWindowVisible(control(StandardSearchBoxPanel::kClearButtonId)));
}

// Two different texts decide here: the clear button follows the raw text, which has three
// characters, and the search follows the trimmed one, which is empty.
TEST_F(SearchBoxTest, SpacesShowTheClearButtonButSearchNothing) {
  make();
  type(L"   ");
  advance(1000);
  EXPECT_TRUE(searches().empty());
  EXPECT_TRUE(IsWindowVisible(control(StandardSearchBoxPanel::kClearButtonId)));
}

TEST_F(SearchBoxTest, ABoxEndedWithItsTimerPendingNeverSearchesAndIsReleased) {
  make();
  type(L"anna");
  // The weak pointer tells whether the pending timer keeps the box alive. The fixture's own
  // references to the box and the overlay have to go first, or the pointer could not expire.
  std::weak_ptr<StandardSearchBoxPanel> weak = box;
  box->Destroy();
  box.reset();
  overlay.reset();
  advance(1000);
  EXPECT_TRUE(searches().empty());
  EXPECT_TRUE(weak.expired());
}

TEST_F(SearchBoxTest, The128CharactersTheEditHoldsAreSearchedWhole) {
  make();
  // The z is the 128th character, so a cut even one character short would lose it. The "more"
  // typed behind it exceeds what the edit holds and must not reach the query.
  const std::wstring text = std::wstring(127, L'a') + L"z";
  type(text + L"more");
  advance(200);
  ASSERT_EQ(sim->searchLog().size(), 1u);
  EXPECT_EQ(sim->searchLog()[0].query, quilloutils::toString(text));
}

// Each person has one trait that decides the section: group member, recent, address book entry, or
// none of these for the directory. The bot matches "lena" as well but gets no row, which leaves
// four rows and four photo listeners.
TEST_F(SearchBoxTest, ResultsBecomeRowsUnderTheHeaderOfTheirKind) {
  auto member = person("list@x.example", "Lena List");
  sim->contactService()->seedGroup("g", "Friends", ondrasim::GroupKind::User)->seedMember(member);
  person("recent@x.example", "Lena Recent")->setRecent(true);
  person("book@x.example", "Lena Book")->setAddressBook(true);
  person("dir@x.example", "Lena Directory");
  person("bot@x.example", "Lena Bot")->setBot(true);
  make();
  type(L"lena");
  advance(200);
  runUntilIdle();
  std::vector<std::pair<std::wstring, std::wstring>> rows;
  for (const auto& row : overlay->kept) rows.emplace_back(row->displayName, row->sectionId);
  using Row = std::pair<std::wstring, std::wstring>;
  EXPECT_EQ(rows, (std::vector<Row>{{L"Lena List", L"Contacts and recents"},
                                    {L"Lena Recent", L"Contacts and recents"},
                                    {L"Lena Book", L"Address book"},
                                    {L"Lena Directory", L"Directory"}}))
      << "bots are searched by their own kind";
  EXPECT_TRUE(overlay->called("show"));
  // A new row has all sixteen low mask bits set, unlike the single bits that later changes to a
  // contact report.
  for (const auto& row : overlay->kept) EXPECT_EQ(row->updateMask, 0xFFFFu);
  EXPECT_EQ(box->PhotoListenerCount(), 4u);
}

TEST_F(SearchBoxTest, TheFilterLeavesOutWhatItRefusesAndAnEndedFilterRefusesNothing) {
  person("anna@x.example", "Anna One");
  person("anne@x.example", "Anna Two");
  auto filter = std::make_shared<RefusingFilter>(std::set<std::wstring>{L"anna@x.example"});
  make(L"HubSearchArea", filter);
  type(L"anna");
  advance(200);
  runUntilIdle();
  EXPECT_EQ(overlay->keptNames(), (Names{L"Anna Two"}));
  // The box must not keep the filter alive. This drops the test's reference, and if the box held a
  // strong one, Anna One would still be refused below.
  filter.reset();
  // The added blank leaves the trimmed query at "anna", yet the changed text is enough to start a
  // new search.
  type(L" ");
  advance(200);
  runUntilIdle();
  EXPECT_EQ(overlay->keptNames(), (Names{L"Anna One", L"Anna Two"}));
}

TEST_F(SearchBoxTest, AnswersAreDroppedWhenTheyNoLongerConcernTheBox) {
  person("anna@x.example", "Anna");
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
  } cases[] = {
      {"focus left", [this] { SetFocus(host); }},
      {"logged out", [this] { context->setLoggedIn(false); }},
      {"text deleted", [this] { SetWindowTextW(edit(), L""); }},
      {"result activated", [this] { box->ActivateSelection(std::make_shared<QuilloSelectionContextStruct>()); }},
  };
  // The delay opens a gap between asking and answering: the search leaves at 200 ms, the case's
  // event happens, and the answer arrives at 300 ms.
  sim->setAnswerDelay(100);
  for (const auto& c : cases) {
    // The "logged out" case leaves the context logged out, so each round logs in again before it
    // builds its box.
    context->setLoggedIn(true);
    make();
    type(L"anna");
    advance(200);  // asked; the answer comes 100 ms later
    c.meanwhile();
    overlay->calls.clear();
    advance(100);
    // Proves that the answer did arrive. Without this the checks below would also pass if the
    // search had simply never been answered.
    ASSERT_EQ(sim->searchLog().back().state, ondrasim::SimFramework::SearchRecord::State::Delivered) << c.what;
    EXPECT_FALSE(overlay->called("AddBuddies 1")) << c.what;
    EXPECT_TRUE(overlay->kept.empty()) << c.what;
  }
}

TEST_F(SearchBoxTest, ATypedAddressWithoutResultsGetsItsOwnRowOutsideTheSystemMode) {
  struct Case {
    const wchar_t* typed;
    bool modeFlag;
    std::size_t rows;
  } cases[] = {
      {L"sip:nobody@far.example", false, 1},
      {L"nobody@far.example", false, 1},
      {L"sip:nobody@far.example", true, 0},
      {L"nobody at all", false, 0},
  };
  for (const auto& c : cases) {
    sim->systemService()->setModeFlag(c.modeFlag);
    make();
    type(c.typed);
    // 350 ms covers both pauses, since the case with the mode flag waits longer than the 200 ms of
    // the others.
    advance(350);
    runUntilIdle();
    ASSERT_EQ(overlay->kept.size(), c.rows) << quilloutils::toString(c.typed);
    EXPECT_TRUE(overlay->called("AddBuddies " + std::to_string(c.rows)));
    // With no row there is no front() to read. The typed text goes unchanged into name, email, jid
    // and number, including a "sip:" prefix, and the row has no contact behind it.
    if (c.rows == 0) continue;
    const auto& row = *overlay->kept.front();
    EXPECT_EQ(row.displayName, c.typed);
    EXPECT_EQ(row.email, c.typed);
    EXPECT_EQ(row.jid, c.typed);
    EXPECT_EQ(row.sectionId, L"Federated");
    ASSERT_EQ(row.phoneNumbers->size(), 1u);
    EXPECT_EQ(row.phoneNumbers->front().number, quilloutils::toString(c.typed));
    EXPECT_EQ(row.contact, nullptr);
  }
}

// Kind 3 needs both conditions, so the table runs all four combinations; either one alone still
// asks for kind 0.
TEST_F(SearchBoxTest, TheAlternateKindIsAskedOnlyWithTheModeFlagAndTheAreasPermission) {
  struct Case {
    bool modeFlag;
    bool alternate;
    int kind;
  } cases[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 3}};
  for (const auto& c : cases) {
    sim->systemService()->setModeFlag(c.modeFlag);
    make(L"HubSearchArea", nullptr, true, c.alternate);
    type(L"x");
    advance(350);
    ASSERT_FALSE(sim->searchLog().empty());
    EXPECT_EQ(sim->searchLog().back().kind, c.kind);
  }
}

// On one clock: "an" is asked at 200 and answered at 500; "nik" is typed at 400, so "annik" is
// asked at 600 and answered at 900. The first answer still shows both names during the second
// pause, and the second must replace those rows, not add to them.
TEST_F(SearchBoxTest, AnAnswerForThePreviousTextDoesNotMergeWithTheNextOne) {
  person("anna@x.example", "Anna");
  person("annika@x.example", "Annika");
  sim->setAnswerDelay(300);
  make();
  type(L"an");
  advance(200);  // the first search goes out; its answer lands in the next pause
  advance(200);
  type(L"nik");
  advance(100);  // the answer for "an" lands now
  EXPECT_EQ(overlay->keptNames(), (Names{L"Anna", L"Annika"}));
  advance(100);  // the search for "annik" goes out
  advance(300);
  EXPECT_EQ(overlay->keptNames(), (Names{L"Annika"}));
}

TEST_F(SearchBoxTest, ShownContactsUpdateTheirRowByMaskUntilTheSubscriptionsEnd) {
  auto anna = person("anna@x.example", "Anna");
  make();
  type(L"anna");
  advance(200);
  runUntilIdle();
  // Drops the calls made while the results were first shown, so each case compares only what its
  // own change caused. The comparison is exact in order and number, and a new email also refreshes
  // the list.
  overlay->calls.clear();
  struct Case {
    std::function<void()> change;
    std::vector<std::string> calls;
  } cases[] = {
      {[&] { anna->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Anna B"); }, {"UpdateBuddy 1"}},
      {[&] { anna->simPresence()->setStatusText("Lunch"); }, {"UpdateBuddy 2"}},
      {[&] { anna->simPresence()->setCustomText("Back soon"); }, {"UpdateBuddy 2", "UpdateBuddy 2"}},
      {[&] { anna->simPresence()->setState(2); }, {"UpdateBuddy 8", "UpdateBuddy 8"}},
      {[&] { anna->update(OndraUnified::ContactPropertyTypeEnum::EmailAddress, "a@b.example"); },
       {"UpdateBuddy 4096", "RefreshList"}},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(overlay->calls, c.calls);
    overlay->calls.clear();
  }
  box->ClearContactSubscriptions();
  // Checks the contact's side too: the box's connection is really gone, not just ignored when it
  // fires.
  EXPECT_EQ(anna->getNotifiers()->displayName.connectionCount(), 0u);
  for (const auto& c : cases) c.change();
  EXPECT_TRUE(overlay->calls.empty());
}

TEST_F(SearchBoxTest, NoHandlerRunsAfterTheBoxEnded) {
  auto anna = person("anna@x.example", "Anna");
  make();
  type(L"anna");
  advance(200);
  runUntilIdle();
  auto kept = overlay;
  box->Destroy();
  box.reset();
  // Cleared after the box has ended, so calls made during its shutdown do not count; only a
  // handler still connected to the contact could add one now.
  kept->calls.clear();
  anna->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Anna B");
  anna->simPresence()->setState(2);
  EXPECT_TRUE(kept->calls.empty());
}

TEST_F(SearchBoxTest, TheOverlayStaysWhileAnyFocusFlagIsSet) {
  make();
  overlay->visible = true;
  auto focus = box->GetOverlayFocus();
  struct Case {
    // A pointer to member lets one loop set a different flag in each case; null stands for no flag
    // and is the one case that hides the overlay.
    bool SearchPanelOverlayFocused::*flag;
    bool hides;
  } cases[] = {
      {nullptr, true},
      {&SearchPanelOverlayFocused::overlayListFocused, false},
      {&SearchPanelOverlayFocused::overlayListHovered, false},
      {&SearchPanelOverlayFocused::overlayActionPending, false},
  };
  for (const auto& c : cases) {
    overlay->visible = true;
    SetFocus(edit());
    SetFocus(host);  // the edit loses the focus to a window outside the box's parent
    // Set after the focus has left but before the 200 ms are over, so the box has to read the
    // flags when the timer fires, not when the focus goes.
    if (c.flag) (*focus).*c.flag = true;
    advance(199);
    EXPECT_TRUE(overlay->visible);
    advance(1);
    EXPECT_EQ(!overlay->visible, c.hides);
    // All cases share one box and one focus object, so a flag left set would keep the overlay up
    // in the next round.
    if (c.flag) (*focus).*c.flag = false;
  }
}

TEST_F(SearchBoxTest, AKoreanEnterDoesNotClearTheBox) {
  make();
  type(L"anna");
  // The low word 0x0412 is the Windows language id for Korean. The same key is pressed again after
  // the layout is reset, so only the layout can explain the different outcome.
  win32::setKeyboardLayout(reinterpret_cast<HKL>(static_cast<std::uintptr_t>(0x04120412)));
  press(VK_RETURN);
  EXPECT_EQ(CTuviWindow(tuviFromHwnd(edit())).GetWindowText(), L"anna");
  win32::setKeyboardLayout(nullptr);
  press(VK_RETURN);
  EXPECT_EQ(CTuviWindow(tuviFromHwnd(edit())).GetWindowText(), L"");
}

TEST_F(SearchBoxTest, ATypedTextIsInNoLogRecord) {
  runtime.settings().maxLogLevel = 5;
  person("zq@x.example", "Zq");
  make();
  const std::wstring secret = L"Xylophone7Qq";
  type(secret);
  advance(350);
  runUntilIdle();
  box->EnableCalls();
  press(VK_RETURN);
  type(secret);
  press(VK_ESCAPE);
  press(VK_ESCAPE);
  // An empty log would make the next check meaningless. That check looks for the leading letters
  // only, so a record holding a shortened form of the text is caught as well.
  ASSERT_FALSE(runtime.logMessages().empty());
  EXPECT_EQ(wholeLog().find(L"Xylophone"), std::wstring::npos);
}

}  // namespace
