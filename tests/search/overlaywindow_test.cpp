// The overlay window: the heights its rows, headers, footer and buttons give it at two DPIs,
// the lines it shows, showing and hiding with what goes with them, and its end.
#include "overlaywindowfixture.h"
#include "win32/messages.h"

namespace {

// One row of the height table. `content` stays in 96-DPI pixels at either DPI, while `window` is
// in real pixels, scaled and rounded, so the two are not comparable at 120.
struct HeightCase {
  const char* name;
  UINT dpi;
  int contacts;       // records under one header
  int secondHeader;   // further records under a second header
  int federated;      // typed-address records (no header)
  int voicemail;      // voicemail records instead of contacts
  bool customButton;  // custom button 1 set
  LONG content;       // content height (96-DPI pixels)
  LONG window;        // window height
  bool refine;        // "Refine your search." shown
};

TEST_F(OverlayWindowTest, HeightsFollowRowsHeadersFooterAndButtonsAtEachDpi) {
  // The window takes the multiple of 4 strictly above the scaled content: 560 becomes 564, and 80
  // x 1.25 = 100 becomes 104. Two headers give 5 x 48 + 2 x 24 + 56 - 30 = 314, the footer adds 33
  // (530 to 563), and an empty list counts 24 in place of rows (24 + 56 - 30 = 50).
  const HeightCase cases[] = {
      // The list's rows are 48 high: 3 x 48 + 24 = 168, + 56 = 224, - 30 (no custom button) = 194;
      // the window 196, the next multiple of 4 above.
      {"3 records", 96, 3, 0, 0, 0, false, 194, 196, false},
      // 10 rows counted at most: 10 x 48 + 24 + 56 - 30 = 530 -> 532.
      {"15 records", 96, 15, 0, 0, 0, false, 530, 532, false},
      {"20 records, no footer yet", 96, 20, 0, 0, 0, false, 530, 532, false},
      {"25 records add the footer", 96, 25, 0, 0, 0, false, 563, 564, true},
      {"a custom button keeps its bar", 96, 15, 0, 0, 0, true, 560, 564, false},
      {"two headers", 96, 3, 2, 0, 0, false, 314, 316, false},
      {"Federated records get no header", 96, 0, 0, 3, 0, false, 170, 172, false},
      {"no results", 96, 0, 0, 0, 0, false, 50, 52, false},
      {"no results with a custom button", 96, 0, 0, 0, 0, true, 80, 84, false},
      {"30 voicemail records: 20 rows, the footer", 96, 0, 0, 0, 30, false, 563, 564, true},
      // 194 x 1.25 = 242.5 rounds to 243, then the next multiple of 4.
      {"3 records at 120", 120, 3, 0, 0, 0, false, 194, 244, false},
      {"15 records at 120", 120, 15, 0, 0, 0, false, 530, 664, false},
      {"no results at 120", 120, 0, 0, 0, 0, false, 50, 64, false},
      {"no results with a custom button at 120", 120, 0, 0, 0, 0, true, 80, 104, false},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeOverlay();
    // The DPI goes in both halves of wParam, as Windows sends it. It comes before the button and
    // the rows, so they are laid out at the new scale.
    if (c.dpi != 96) SendMessageW(ow->m_hWnd, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), 0);
    if (c.customButton) ow->AddCustomButtonTexts(7, L"Search the directory", L"", false, L"Directory");
    BuddyItemRecords rows = records(c.contacts);
    // The groups are joined into one list and passed in a single call. The prefixes "d" and "f"
    // keep their addresses apart from those of the first group.
    for (const auto& r : records(c.secondHeader, L"Directory", "d")) rows.push_back(r);
    for (const auto& r : records(c.federated, L"Federated", "f")) rows.push_back(r);
    if (c.voicemail > 0) {
      // Voicemail records enter by a method of their own but must end in the same height rules,
      // the row limit and the footer.
      ow->AddVoicemailBuddiesToList(records(c.voicemail, L"Voicemail", "v"));
    } else {
      ow->AddBuddiesToList(rows, false);
    }
    // The expected heights rest on rows 48 high; in another layout the failures below would say
    // nothing about the sums.
    ASSERT_TRUE(ow->GetPanel()->IsLargeRowLayout());
    EXPECT_EQ(ow->GetContentHeight(), c.content);
    EXPECT_EQ(windowHeight(), c.window);
    EXPECT_EQ(shown(OverlayWindow::kRefineId), c.refine);
    EXPECT_EQ(shown(OverlayWindow::kFooterId), c.refine);
    EXPECT_EQ(shown(OverlayWindow::kNoResultsId), c.contacts + c.secondHeader + c.federated + c.voicemail == 0);
    EXPECT_EQ(shown(OverlayWindow::kCustomBarId), c.customButton);
    RECT rect{};
    ow->GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 90) << "x - 10, not scaled";
    EXPECT_EQ(rect.top, 74) << "y - 26, not scaled";
    // Unlike the height, the width does not follow the DPI factor: 320 x 1.25 would be 400.
    EXPECT_EQ(rect.right - rect.left, c.dpi == 96 ? 320 : 325);
  }
}

TEST_F(OverlayWindowTest, TheActionRowsAddTheirHeight) {
  makeOverlay();
  ow->AddBuddiesToList(records(3), false);
  // Measured with the rows already in, so the difference at the end is due to the typed number
  // alone. The 52 added is itself a multiple of 4 and survives the rounding: 194 + 52 = 246 gives
  // 248, which is 196 + 52.
  const LONG without = windowHeight();
  typeText(L"+4685550199");
  ASSERT_TRUE(shown(OverlayWindow::kActionContainerId));
  RECT rows{};
  control(OverlayWindow::kActionContainerId).GetClientRect(&rows);
  EXPECT_EQ(rows.bottom - rows.top, 52) << "no meeting row: the container ends at 62";
  EXPECT_EQ(windowHeight(), without + 52);
}

TEST_F(OverlayWindowTest, CloseOnlyHides) {
  makeOverlay();
  ow->DisplayWindow(TRUE);
  ASSERT_TRUE(ow->IsVisible());
  // By default Windows destroys a window on WM_CLOSE. The overlay has to handle the message
  // itself, or its handle would be gone for the next show.
  SendMessageW(ow->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(ow->IsVisible());
  EXPECT_TRUE(IsWindow(ow->m_hWnd));
  EXPECT_NE(wholeLog().find(L"OverlayWindow - onClose()"), std::wstring::npos);
}

TEST_F(OverlayWindowTest, ShowingListensAndHidingUndoesItAll) {
  makeOverlay();
  // Drops what creating the overlay reported, so the events read at the end belong to showing and
  // hiding.
  runtime.searchAreaEvents().clearCalls();
  ow->DisplayWindow(TRUE);
  EXPECT_TRUE(ow->IsVisible());
  EXPECT_TRUE(ow->IsListening());
  EXPECT_EQ(plexa::MouseEventListener::listenerCount(), 1u);
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 1u);
  EXPECT_EQ(GetForegroundWindow() == ow->m_hWnd, false) << "shown without taking the activation";
  // Showing twice is allowed and must not stack anything: a second listener or hook would outlive
  // the single hide below.
  ow->DisplayWindow(TRUE);
  EXPECT_EQ(plexa::MouseEventListener::listenerCount(), 1u) << "a second show keeps one listener";
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 1u) << "and replaces the hook";

  // Puts the focus on an action row first, so that hiding has a focus to take away.
  typeText(L"+4685550199");
  ASSERT_TRUE(ow->FocusNextActionRow());
  ow->DisplayWindow(FALSE);
  EXPECT_FALSE(ow->IsVisible());
  EXPECT_FALSE(ow->IsListening());
  EXPECT_EQ(plexa::MouseEventListener::listenerCount(), 0u);
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 0u);
  EXPECT_FALSE(ow->IsActionRowFocused());
  const auto events = hostEvents();
  // The show may stand anywhere in the list, but the hide must be the last thing the host hears.
  EXPECT_NE(std::find(events.begin(), events.end(), L"onSearchOverlayVisibilityChanged 101 1"), events.end());
  EXPECT_EQ(events.back(), L"onSearchOverlayVisibilityChanged 101 0");
}

TEST_F(OverlayWindowTest, HidingClearsTheBoxsSubscriptions) {
  makeOverlay();
  // The box's rows of a search: subscriptions for their changes.
  sim->contactService()
      ->addPerson("anna@quillo.example")
      ->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Anna");
  type(L"anna");
  // Lets the pause between typing and searching pass; the pump then delivers the answers that
  // create the subscriptions.
  advance(400);
  pump();
  // Without a subscription to begin with, the zero after hiding would prove nothing.
  ASSERT_GT(box->ContactSubscriptionCount(), 0u);
  ow->DisplayWindow(FALSE);
  EXPECT_EQ(box->ContactSubscriptionCount(), 0u);
}

TEST_F(OverlayWindowTest, TheEndLeavesNoListenerHookOrWindow) {
  makeOverlay();
  ow->DisplayWindow(TRUE);
  // The handle is copied because it is still needed once the overlay object is gone.
  HWND window = ow->m_hWnd;
  // Gone while shown: the box lets it go without hiding it.
  box->SetOverlayWindow(nullptr);
  // DisplayWindow(FALSE) was not called, so the destruction itself has to remove the listener, the
  // hook and the window.
  ow.reset();
  EXPECT_EQ(plexa::MouseEventListener::listenerCount(), 0u);
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 0u);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(OverlayWindowTest, BatchesOfOneSearchAccumulateUntilCleared) {
  makeOverlay();
  BuddyItemRecords first = records(2);
  ow->AddBuddies(0, first, false, true);
  EXPECT_TRUE(first.empty()) << "the first batch is taken over";
  // The same header as the first batch, so the height below counts 24 once: 5 x 48 + 24 + 56 - 30
  // = 290. A header per batch would make it 314.
  BuddyItemRecords second = records(3, L"Contacts and recents", "q");
  ow->AddBuddies(0, second, true, false);
  EXPECT_EQ(second.size(), 3u) << "later batches are copied";
  EXPECT_EQ(ow->KeptRecordCount(), 5u);
  EXPECT_EQ(ow->GetContentHeight(), 5 * 48 + 24 + 56 - 30);
  ow->ClearSearchResults();
  EXPECT_EQ(ow->KeptRecordCount(), 0u);
}

TEST_F(OverlayWindowTest, TheUsersRowIsKeptAcrossBatchesAndANewSearchSelectsTheFirst) {
  makeOverlay();
  auto panel = ow->GetPanel();
  // A missing selection becomes the text "none", so it can be compared like an address without a
  // null check at each use.
  auto selectedAddress = [&] {
    ContactViewItem* row = panel->GetSelectedItem();
    return row ? row->GetJid() : std::wstring(L"none");
  };
  BuddyItemRecords first = records(3);
  // AddBuddies empties the first batch it is given, so a copy is kept to reach the third record's
  // contact later.
  const BuddyItemRecords shown = first;
  ow->ResetSearchState();
  ow->AddBuddies(0, first, false, true);
  EXPECT_EQ(selectedAddress(), L"p0@quillo.example") << "a new search selects its first row";
  // Stands for the user's own choice. It is not the first row, so a later batch that selected the
  // first again would be noticed.
  panel->SelectContactItem(L"Contacts and recents", shown[2]->contact);
  ASSERT_EQ(selectedAddress(), L"p2@quillo.example");
  BuddyItemRecords second = records(2, L"Contacts and recents", "q");
  ow->AddBuddies(0, second, true, false);
  EXPECT_EQ(selectedAddress(), L"p2@quillo.example") << "a later batch keeps the user's row";

  // Clearing removes the kept records, while resetting makes the next batch count as a new search;
  // the test does both before new rows arrive.
  ow->ResetSearchState();
  ow->ClearSearchResults();
  BuddyItemRecords next = records(2, L"Contacts and recents", "r");
  ow->AddBuddies(0, next, true, false);
  EXPECT_EQ(selectedAddress(), L"r0@quillo.example") << "after ResetSearchState the first row again";

  // While the box may place calls no row is preselected: Enter calls the typed number.
  box->AllowCallButton();
  ow->ResetSearchState();
  ow->ClearSearchResults();
  BuddyItemRecords calling = records(2, L"Contacts and recents", "s");
  ow->AddBuddies(0, calling, true, false);
  EXPECT_EQ(selectedAddress(), L"none");
}

}  // namespace
