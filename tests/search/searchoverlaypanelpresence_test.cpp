// Presence watching of the result list: only the rows in the visible band, 500 ms after a show,
// a resize or a scroll, and changed by difference; counted on the framework sim.
#include "ondra/sim/simpresenceservice.h"
#include "searchoverlaypanelfixture.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

// Checks which contacts the result panel watches, and when, by moving a simulated clock and
// reading the counters of the simulated presence service. SetUp builds the panel with 30 rows and
// clears the counters. A test then triggers a recomputation by a show, a scroll or a resize, and
// advances the clock by the 500 ms pause. The watched ids give the band, while the pair of watch
// and unwatch calls shows that only the difference was sent. Those counters add up over a whole
// test.
class OverlayPresenceTest : public SearchOverlayPanelTest {
 protected:
  void SetUp() override {
    SearchOverlayPanelTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this one has to stop
    // by itself before it uses a half-built fixture.
    if (HasFatalFailure()) return;
    make();
    // A header of 24 and rows of 48 in a list 482 high: rows 0 to 9 reach into the band.
    for (int i = 0; i < 30; ++i) row(id(i), "Person " + std::to_string(100 + i));
    // Cleared after the rows are in, so that the call counts of a test start at zero.
    presence().clear();
  }
  // Adding 100 gives each index three digits, so text order equals row order: p109 comes before
  // p110, whereas p9 would sort after p10.
  static std::string id(int i) { return "p" + std::to_string(100 + i) + "@quillo.example"; }
  static std::vector<std::string> ids(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(id(i));
    return out;
  }
  ondrasim::SimPresenceService& presence() { return *sim->presenceService(); }
  void scrollTo(float position) {
    tuviSendMessage(treeWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
  }
  // Totals of watch and unwatch calls since the last clear, in that order.
  std::pair<int, int> calls() { return {presence().watchCallCount(), presence().unwatchCallCount()}; }
};

TEST_F(OverlayPresenceTest, TheVisibleBandIsWatchedHalfASecondAfterTheShow) {
  panel->startWatchContact();
  EXPECT_TRUE(panel->IsPresenceRecomputationPending());
  advance(499);
  EXPECT_EQ(presence().watchedContactCount(), 0u);
  advance(1);
  EXPECT_EQ(presence().watchedContactIds(), ids(0, 9));
  EXPECT_EQ(calls(), std::make_pair(10, 0));
  EXPECT_EQ(panel->WatchedContactCount(), 10u);

  // Shown again without a change: nothing is asked twice.
  panel->startWatchContact();
  advance(500);
  EXPECT_EQ(calls(), std::make_pair(10, 0));
}

TEST_F(OverlayPresenceTest, TheBandIsTheListsOwnWhereverItSitsOnTheScreen) {
  // Moves the host down to 300, so a band worked out in screen coordinates instead of the list's
  // own would pick other rows.
  ASSERT_TRUE(::MoveWindow(host, 100, 300, 600, 700, TRUE));
  RECT placed{};
  CTuviWindow(*panel).GetWindowRect(&placed);
  ASSERT_EQ(placed.top, 300) << "the list lies away from the screen's top";
  panel->startWatchContact();
  advance(500);
  EXPECT_EQ(presence().watchedContactIds(), ids(0, 9));
}

TEST_F(OverlayPresenceTest, ScrollingWatchesTheNewcomersAndUnwatchesOnlyThoseThatLeft) {
  panel->startWatchContact();
  advance(500);
  // Row i begins at 24 + 48 * i, so row 2 ends at 168 and position 169 has just passed it. The
  // lower edge is 169 + 482 = 651 and row 13 begins at 648, which leaves rows 3 to 13.
  scrollTo(3 * 48 + 24 + 1);
  advance(499);
  EXPECT_EQ(calls(), std::make_pair(10, 0)) << "still within the pause";
  advance(1);
  EXPECT_EQ(presence().watchedContactIds(), ids(3, 13));
  // Rows 10 to 13 are new, 10 + 4 = 14 watch calls; rows 0 to 2 left, 3 unwatch calls. Rows 3 to 9
  // stay watched without a call.
  EXPECT_EQ(calls(), std::make_pair(14, 3));

  scrollTo(0);
  advance(500);
  EXPECT_EQ(presence().watchedContactIds(), ids(0, 9));
  // Going back watches rows 0 to 2 again, 14 + 3 = 17, and drops rows 10 to 13, 3 + 4 = 7.
  EXPECT_EQ(calls(), std::make_pair(17, 7));

  // Several scrolls in the pause make one recomputation.
  for (float position : {100.0f, 300.0f, 601.0f}) {
    scrollTo(position);
    advance(200);
  }
  // With the 200 ms already run since the last scroll this completes its pause of 500 ms.
  advance(300);
  // At 601 row 11 has just ended, at 600, and the lower edge 1083 still reaches row 22, which
  // begins at 1080: rows 12 to 22, eleven in all.
  EXPECT_EQ(presence().watchedContactCount(), 11u);
  // Counts watches still held, not calls made: row 12 was watched and released earlier in this
  // test and yet counts 1.
  EXPECT_EQ(presence().watchCount(id(12)), 1);
  EXPECT_EQ(presence().watchCount(id(11)), 0);
}

TEST_F(OverlayPresenceTest, ANegativeOrSecondaryScrollNoticeStartsNothing) {
  float negative = -1;
  panel->OnScroll(TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&negative));
  float position = 10;
  // The wParam of 1 marks the secondary notice; its position is valid, so wParam alone keeps it
  // from starting the timer.
  panel->OnScroll(TUVIM_SETSCROLLPOS, 1, reinterpret_cast<LPARAM>(&position));
  EXPECT_FALSE(panel->IsPresenceRecomputationPending());
  panel->OnScroll(TUVIM_SETSCROLLPOS, 0, 0);
  EXPECT_TRUE(panel->IsPresenceRecomputationPending()) << "no position reads as the top";
}

TEST_F(OverlayPresenceTest, ResizingRecomputes) {
  // The message alone is enough; the window keeps its size.
  tuviSendMessage(*panel, WM_SIZE, 0, 0);
  EXPECT_TRUE(panel->IsPresenceRecomputationPending());
  advance(500);
  EXPECT_EQ(presence().watchedContactCount(), 10u);
}

TEST_F(OverlayPresenceTest, RowsWithoutAnAddressAreNeverWatched) {
  panel->ResetContent();
  auto custom = sim->contactService()->createCustomContact();
  auto record = std::make_shared<tagBuddyItemInfo>();
  record->contact = custom;
  record->displayName = L"Unsaved";
  panel->AddGroupHeader(L"Contacts");
  panel->AddContactItem(L"Contacts", L"", record, false, L"Contacts", custom);
  auto group = std::make_shared<tagBuddyItemInfo>();
  // This record has a jid but no contact is set on it, while the custom contact's record has a
  // contact and no jid. Neither kind may reach the presence service.
  group->jid = L"group-1";
  group->displayName = L"Sales";
  group->sectionId = L"Groups";
  panel->AddGroupHeader(L"Groups");
  panel->AddDirectoryGroupItem(group);
  // Two headers and two rows, which proves that the rows are listed and merely left unwatched.
  ASSERT_EQ(panel->GetItemCount(), 4);
  panel->startWatchContact();
  advance(500);
  EXPECT_EQ(calls(), std::make_pair(0, 0));
  EXPECT_EQ(panel->WatchedContactCount(), 0u);
}

TEST_F(OverlayPresenceTest, StoppingUnwatchesEachOnceAndAPendingRecomputationStillRuns) {
  panel->startWatchContact();
  advance(500);
  panel->startWatchContact();
  // Stopping releases the watches held but leaves the timer running, so a caller cannot take it as
  // final while a recomputation is pending.
  panel->stopWatchAllContacts();
  EXPECT_EQ(presence().watchedContactCount(), 0u);
  EXPECT_EQ(calls(), std::make_pair(10, 10));
  EXPECT_TRUE(panel->IsPresenceRecomputationPending());
  advance(500);
  EXPECT_EQ(presence().watchedContactIds(), ids(0, 9)) << "the pending one watches the band again";
}

TEST_F(OverlayPresenceTest, TheWindowsEndCancelsTheRecomputationAndEndsTheWatching) {
  panel->startWatchContact();
  advance(500);
  panel->startWatchContact();
  tuviDestroyWindow(*panel);
  EXPECT_FALSE(panel->IsPresenceRecomputationPending());
  EXPECT_EQ(presence().watchedContactCount(), 0u);
  advance(500);
  // The ten unwatch calls came from the window's end; the cancelled timer adds none to either
  // total.
  EXPECT_EQ(calls(), std::make_pair(10, 10));

  // The panel going with its window pending leaves no watch and no timer.
  ASSERT_EQ(panel->Initialize(host), 0);
  // The same panel object is used again with a new window. Three watched contacts later on show
  // that the 30 earlier rows went with the old one.
  for (int i = 0; i < 3; ++i) row("q" + std::to_string(i) + "@quillo.example", "Q " + std::to_string(i));
  panel->startWatchContact();
  advance(500);
  EXPECT_EQ(presence().watchedContactCount(), 3u);
  panel->startWatchContact();
  panel.reset();
  EXPECT_EQ(presence().watchedContactCount(), 0u);
  advance(500);
  EXPECT_EQ(presence().watchedContactCount(), 0u);
}

}  // namespace
