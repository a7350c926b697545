// The hub's Spaces page: its sections and their views, people and bots batches, the "More" and
// "Back" views with the box's modes, keys across the sections, and a dead box.
#include "search/searchspaceview.h"

#include <array>

#include "contactlist/buddyiteminfo.h"
#include "contactlist/icontacttree.h"
#include "hubsearchfixture.h"
#include "ondra/sim/simsystemservice.h"
#include "search/searchoverlaypanel.h"
#include "tuvi/render.h"

namespace {

using Searches = std::vector<std::string>;

// Feeds the Spaces page with batches, clicks and keys and checks which rows, section views and
// scroll positions result. The page stacks three sections, people, spaces and bots, and its normal
// mode shows up to six rows of each. People and bots arrive through AddBuddies, while spaces come
// from the simulated search. "More" narrows the page to one section and changes the box's search
// mode, and "Back" undoes both. A search has to run before batches are added, and EndSearch closes
// a round where one test goes through several cases.
class SpacePageTest : public HubSearchTest {
 protected:
  void SetUp() override {
    HubSearchTest::SetUp();
    if (HasFatalFailure()) return;
    make();
  }
  // Records of people (or bots) as the box hands them over, under `group`.
  static BuddyItemRecords records(int count, const std::wstring& group = L"Directory", int first = 0,
                                  const std::wstring& name = L"Person") {
    BuddyItemRecords out;
    for (int i = first; i < first + count; ++i) {
      auto r = std::make_shared<tagBuddyItemInfo>();
      r->displayName = name + L" " + std::to_wstring(i);
      r->jid = L"p" + std::to_wstring(i) + L"@test.example";
      r->sectionId = group;
      out.push_back(r);
    }
    return out;
  }
  SearchSpaceView& page() const { return *spaces(); }
  std::shared_ptr<SearchOverlayPanel> panel(bool bots) const {
    // The page hands out its panels by a more general type; the cast is unchecked and relies on
    // both being SearchOverlayPanel objects.
    return std::static_pointer_cast<SearchOverlayPanel>(bots ? page().GetBotsOverlayPanel()
                                                             : page().GetSearchOverlayPanel());
  }
  HWND tree(bool bots) const { return tuviGetHWND(tuviGetDlgItem(*panel(bots), SearchOverlayPanel::kTreeControlId)); }
  // The selected row as "people NAME", "spaces N" (from 0), "bots NAME" or "none".
  std::string selection() const {
    for (bool bots : {false, true}) {
      for (const auto& row : tuvi::shownTreeRows(tree(bots))) {
        if (row.selected && !row.texts.empty())
          return (bots ? "bots " : "people ") + quilloutils::toString(row.texts[0]);
      }
    }
    const int space = page().GetSpaceList()->GetCurSel();
    return space >= 0 ? "spaces " + std::to_string(space) : "none";
  }
  void key(int code) {
    // Starts as TRUE so that the check proves the page itself set it to FALSE.
    BOOL handled = TRUE;
    page().HandleKeyDown(WM_KEYDOWN, static_cast<WPARAM>(code), 0, handled);
    EXPECT_FALSE(handled);
  }
  // The scroll box's visible extent, content height and position.
  std::array<float, 3> pageScroll() const {
    std::array<float, 3> state{};
    SendMessageW(pageControl(SearchSpaceView::kScrollBoxId), TUVIM_GETSCROLLSTATE, 0,
                 reinterpret_cast<LPARAM>(state.data()));
    return state;
  }
  // A section's list scrolled to its end: the first notice reaches the end, the next one there pages.
  void scrollToEnd(bool bots) {
    float end = 1e6f;
    // Both notices are needed, because the panel looks at the position before the list moves.
    for (int i = 0; i < 2; ++i) SendMessageW(tree(bots), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&end));
  }
  int sectionHeight(int id) const {
    RECT r{};
    GetWindowRect(pageControl(id), &r);
    return r.bottom - r.top;
  }
};

TEST_F(SpacePageTest, TheSpacesSectionShowsItsRowsUpToSixWithMoreOrNoResult) {
  struct Case {
    int spaces;
    bool rows;
    int height;
    // From no row to more than six: an empty section keeps 64 for its "no result" view, three
    // spaces take 3 * 56 = 168, and nine are cut to six, 6 * 56 = 336.
    int count;
  } cases[] = {{0, false, 64, 0}, {3, true, 3 * 56, 3}, {9, true, 6 * 56, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spaces);
    // Spaces of the round before would otherwise be found as well and change the counts.
    sim->instantMessageService()->clear();
    spacesNamed("quillo", c.spaces);
    search(L"quillo");
    EXPECT_EQ(page().SpacesListHeight(), c.height);
    // The section is its list plus a 33 high header, for example 336 + 33 = 369.
    EXPECT_EQ(sectionHeight(SearchSpaceView::kSpacesSectionId), c.height + 33);
    EXPECT_EQ(shown(pageControl(SearchSpaceView::kSpacesNoResultId)), !c.rows);
    EXPECT_EQ(shown(pageControl(SearchSpaceView::kSpacesListId)), c.rows);
    EXPECT_EQ(shown(pageControl(SearchSpaceView::kSpacesMoreId)), c.rows);
    EXPECT_EQ(page().GetSpaceList()->GetCount(), c.count);
    box->EndSearch();
  }
}

TEST_F(SpacePageTest, TenPeopleGiveSixRowsAndAllUnderTheirHeadersAfterMore) {
  search(L"quillo");
  BuddyItemRecords batch = records(8);
  // Starts at 8, so the federated people are persons 8 and 9 and none of them repeats a jid of the
  // first group.
  BuddyItemRecords federated = records(2, L"Federated", 8);
  batch.insert(batch.end(), federated.begin(), federated.end());
  // Section 0 is people, 1 is bots. The two flags say that this batch ends the page and that no
  // further page exists.
  page().AddBuddies(0, batch, true, false);
  EXPECT_EQ(page().PeopleRows(), 6);
  // The panel counts headers as items too, so six items for six rows means that normal mode adds
  // no header.
  EXPECT_EQ(std::static_pointer_cast<SearchOverlayPanel>(page().GetSearchOverlayPanel())->GetItemCount(), 6);
  // Row height depends on the panel's layout, so the expected height is 288 with large rows and
  // 192 with small ones.
  const int row = page().GetSearchOverlayPanel()->IsLargeRowLayout() ? 48 : 32;
  EXPECT_EQ(page().PeopleListHeight(), 6 * row);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kPeopleMoreId)));
  clickPage(SearchSpaceView::kPeopleMoreId);
  EXPECT_EQ(page().GetViewMode(), SearchSpaceView::PeopleMore);
  EXPECT_EQ(box->GetSearchMode(), KelvaraSearchMode::People);
  // The stored batch holds all ten, so "More" can list them without a new batch; "Back" cuts the
  // list to six again.
  EXPECT_EQ(page().PeopleRows(), 10);
  EXPECT_EQ(page().PeopleHeaders(), 1) << "no header for Federated";
  EXPECT_FALSE(shown(pageControl(SearchSpaceView::kSpacesSectionId)));
  EXPECT_FALSE(shown(pageControl(SearchSpaceView::kBotsSectionId)));
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kPeopleBackId)));
  // The focus returns to the edit, so typing goes on after the click.
  EXPECT_EQ(GetFocus(), edit());
  clickPage(SearchSpaceView::kPeopleBackId);
  EXPECT_EQ(page().GetViewMode(), SearchSpaceView::Normal);
  EXPECT_EQ(box->GetSearchMode(), KelvaraSearchMode::Overview);
  EXPECT_EQ(page().PeopleRows(), 6);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kSpacesSectionId)));
  EXPECT_FALSE(shown(pageControl(SearchSpaceView::kPeopleBackId)));
}

TEST_F(SpacePageTest, ANewSearchReplacesTheStoredPeopleAndANextPageIsAppended) {
  search(L"quillo");
  BuddyItemRecords first = records(3);
  page().AddBuddies(0, first, true, true);
  // This flag decides what the next batch does: while it is set, people are appended, 3 + 2 = 5;
  // once it is cleared, a batch replaces what was stored.
  page().setIsSearching(true);  // the next page
  BuddyItemRecords next = records(2, L"Directory", 3);
  page().AddBuddies(0, next, true, false);
  EXPECT_EQ(page().StoredPeople(), 5u);
  page().setIsSearching(false);  // a new search
  BuddyItemRecords fresh = records(1, L"Directory", 9);
  page().AddBuddies(0, fresh, true, false);
  EXPECT_EQ(page().StoredPeople(), 1u);
  EXPECT_EQ(page().PeopleRows(), 1);
}

TEST_F(SpacePageTest, AnEmptyFinalBatchShowsNoResultOnlyWhileNoPeopleAreListed) {
  search(L"quillo");
  BuddyItemRecords none;
  // An empty last batch with nothing listed is the case that brings up the "no result" view.
  page().AddBuddies(0, none, true, false);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kPeopleNoResultId)));
  BuddyItemRecords some = records(2);
  page().AddBuddies(0, some, false, true);
  // The same empty batch again, but two people are listed by now, so it only closes the page and
  // must not cover them.
  page().AddBuddies(0, none, true, false);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kPeopleListId)));
  EXPECT_EQ(page().PeopleRows(), 2);
  BuddyItemRecords bots;
  // Bots are judged on their own; the two listed people do not keep their "no result" view away.
  page().AddBuddies(1, bots, true, false);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kBotsNoResultId)));
}

TEST_F(SpacePageTest, DirectoryGroupItemsUpdateTheListedRowsAndStillCountAsRows) {
  search(L"quillo");
  BuddyItemRecords batch = records(3);
  page().AddBuddies(0, batch, true, false);
  // The same jids as the batch, so the panel finds its rows and updates them.
  page().AddDirectoryGroupItems(records(3));
  EXPECT_EQ(panel(false)->GetItemCount(), 3) << "updated in place, not added again";
  // A running count, 3 + 3, and not the number of listed items. Code that needs the real length
  // has to ask the panel.
  EXPECT_EQ(page().PeopleRows(), 6);
  EXPECT_EQ(page().StoredPeople(), 3u);
}

TEST_F(SpacePageTest, SearchingLeavesAViewMoreSectionThatHasRows) {
  search(L"quillo");
  BuddyItemRecords batch = records(8);
  page().AddBuddies(0, batch, true, true);
  clickPage(SearchSpaceView::kPeopleMoreId);
  // A next page is on its way while the user reads the list, so the rows must stay in view.
  page().setIsSearching(true);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kPeopleListId)));
  EXPECT_FALSE(shown(pageControl(SearchSpaceView::kPeopleSearchingId)));
}

TEST_F(SpacePageTest, SpacesMoreSearchesSpacesAndBackSearchesThemAgainInModeZero) {
  spacesNamed("quillo", 9);
  search(L"quillo");
  std::size_t before = sim->searchLog().size();
  clickPage(SearchSpaceView::kSpacesMoreId);
  // More asks for up to 20 spaces, and all nine that match are then listed.
  EXPECT_EQ(searchesFrom(before), (Searches{"conversations 0 quillo 20"}));
  EXPECT_EQ(box->GetSearchMode(), KelvaraSearchMode::Spaces);
  EXPECT_EQ(page().GetSpaceList()->GetCount(), 9);
  before = sim->searchLog().size();
  clickPage(SearchSpaceView::kSpacesBackId);
  EXPECT_EQ(searchesFrom(before), (Searches{"conversations 0 quillo 20"}));
  EXPECT_EQ(box->GetSearchMode(), KelvaraSearchMode::Overview);
  // Back asks for 20 as well; the limit of six rows comes from normal mode, not from the search.
  EXPECT_EQ(page().GetSpaceList()->GetCount(), 6);
}

TEST_F(SpacePageTest, UpAndDownMoveThroughTheSpacesWithinTheirSection) {
  spacesNamed("quillo", 3);
  search(L"quillo");
  auto list = page().GetSpaceList();
  struct Step {
    int key;
    // With nothing selected the first Down takes row 0. Further keys stop at either end, as people
    // and bots have no rows to move on to.
    int selected;
  } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_UP, 0}, {VK_UP, 0}};
  for (const auto& s : steps) {
    BOOL handled = TRUE;
    page().HandleKeyDown(WM_KEYDOWN, static_cast<WPARAM>(s.key), 0, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(list->GetCurSel(), s.selected);
  }
  BOOL handled = TRUE;
  // Return is handled by handleKeyDown, the arrows by HandleKeyDown: two methods whose names
  // differ only in the case of one letter.
  page().handleKeyDown(WM_KEYDOWN, VK_RETURN, 0, handled);
  // The last Up left row 0 selected, so the first space is the one opened.
  EXPECT_EQ(sim->instantMessageService()->openedSpaces(), (std::vector<std::string>{"room-quillo0"}));
  EXPECT_FALSE(view()->IsShown()) << "opening a space ends the hub search";
}

TEST_F(SpacePageTest, WithTheBoxGoneTheCountsStillResetAndNothingIsAskedOfIt) {
  search(L"quillo");
  BuddyItemRecords batch = records(3);
  page().AddBuddies(0, batch, true, false);
  // Holds the page itself, so it outlives the box that made it.
  auto kept = spaces();
  box.reset();
  kept->clearResutls();
  EXPECT_EQ(kept->PeopleRows(), 0);
  kept->OnSpacesViewMoreClick();
  // The page changes its mode on its own; only the search that goes with it needs the box.
  EXPECT_EQ(kept->GetViewMode(), SearchSpaceView::SpacesMore);
  kept->OnBackClick();
  EXPECT_EQ(kept->GetViewMode(), SearchSpaceView::Normal);
}

TEST_F(SpacePageTest, BatchesAfterTheWindowEndedAreDropped) {
  search(L"quillo");
  auto kept = spaces();
  // The object lives on through `kept`, so an answer can still arrive after the window's end; it
  // must neither be stored nor shown.
  tuviDestroyWindow(*kept);
  BuddyItemRecords batch = records(3);
  kept->AddBuddies(0, batch, true, false);
  EXPECT_EQ(kept->StoredPeople(), 0u);
  EXPECT_FALSE(kept->IsVisible());
  EXPECT_FALSE(kept->IsRegistered());
}

TEST_F(SpacePageTest, UpAndDownCrossTheSectionsInNormalModeAndStayInTheOneShownInViewMore) {
  struct Case {
    const char* name;
    int people, spaces, bots;
    int more;          // the "More" clicked first, or 0
    // One letter for each entry in `after`.
    const char* keys;  // D Down, U Up
    // The selection after each key. In normal mode Down and Up cross into the next section that
    // has rows, skip an empty one and stop at the outer ends. In a more view Down wraps from the
    // last row to the first, while Up stops at the first. Up with nothing selected picks nothing.
    std::vector<std::string> after;
  } cases[] = {
      {"down through all, then up",
       2,
       2,
       2,
       0,
       "DDDDDDDUUUUUU",
       {"people Person 0", "people Person 1", "spaces 0", "spaces 1", "bots Bot 0", "bots Bot 1", "bots Bot 1",
        "bots Bot 0", "spaces 1", "spaces 0", "people Person 1", "people Person 0", "people Person 0"}},
      {"no spaces: people and bots meet",
       2,
       0,
       2,
       0,
       "DDDUU",
       {"people Person 0", "people Person 1", "bots Bot 0", "people Person 1", "people Person 0"}},
      {"spaces alone", 0, 2, 0, 0, "DDDUUU", {"spaces 0", "spaces 1", "spaces 1", "spaces 0", "spaces 0", "spaces 0"}},
      {"bots alone", 0, 0, 2, 0, "DDDUU", {"bots Bot 0", "bots Bot 1", "bots Bot 1", "bots Bot 0", "bots Bot 0"}},
      {"nothing listed", 0, 0, 0, 0, "DU", {"none", "none"}},
      {"up with nothing selected", 2, 2, 2, 0, "U", {"none"}},
      {"people more wraps down and stops up",
       3,
       2,
       2,
       SearchSpaceView::kPeopleMoreId,
       "DDDDUU",
       {"people Person 0", "people Person 1", "people Person 2", "people Person 0", "people Person 0",
        "people Person 0"}},
      {"spaces more wraps",
       2,
       2,
       2,
       SearchSpaceView::kSpacesMoreId,
       "DDDU",
       {"spaces 0", "spaces 1", "spaces 0", "spaces 0"}},
      {"bots more stays in bots",
       2,
       2,
       2,
       SearchSpaceView::kBotsMoreId,
       "DDDUU",
       {"bots Bot 0", "bots Bot 1", "bots Bot 0", "bots Bot 0", "bots Bot 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the spaces of the case before, whose number differs.
    sim->instantMessageService()->clear();
    spacesNamed("quillo", c.spaces);
    search(L"quillo");
    BuddyItemRecords people = records(c.people);
    BuddyItemRecords bots = records(c.bots, L"Directory", 0, L"Bot");
    page().AddBuddies(0, people, true, false);
    page().AddBuddies(1, bots, true, false);
    if (c.more) clickPage(c.more);
    // Adding rows or clicking "More" may leave a selection, and each case has to start from none.
    panel(false)->ClearSelection();
    page().GetSpaceList()->ClearSelection();
    // Runs as long as `after` does, so both must have the same length: an extra key would never be
    // sent, and one missing key would read the string's terminator and count as Up.
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      key(c.keys[i] == 'D' ? VK_DOWN : VK_UP);
      EXPECT_EQ(selection(), c.after[i]) << "after key " << i + 1;
    }
    box->EndSearch();
  }
}

TEST_F(SpacePageTest, TheSelectedRowIsScrolledIntoTheBoxAndOnlyWhenItLiesOutside) {
  spacesNamed("quillo", 6);
  search(L"quillo");
  BuddyItemRecords people = records(6);
  BuddyItemRecords bots = records(6, L"Directory", 0, L"Bot");
  page().AddBuddies(0, people, true, false);
  page().AddBuddies(1, bots, true, false);
  panel(false)->ClearSelection();
  // Extent and content height are taken once and hold for the whole test, because no rows change
  // after this; the position is read afresh for each check.
  auto [extent, total, position] = pageScroll();
  ASSERT_GT(total, extent) << "three full sections are taller than the page";
  // Six keys pass the people and two more reach the second space. It already lies inside the box,
  // so the position has to stay 0.
  for (int i = 0; i < 8; ++i) key(VK_DOWN);  // the second space, still on screen
  EXPECT_EQ(selection(), "spaces 1");
  EXPECT_EQ(pageScroll()[2], 0.0f);
  // Four keys finish the spaces and the fifth enters the bots.
  for (int i = 0; i < 5; ++i) key(VK_DOWN);
  EXPECT_EQ(selection(), "bots Bot 0");
  // All three headers lie above the first bot row, its own section's included, together with the
  // people and spaces lists.
  const float botsTop =
      static_cast<float>(3 * SearchSpaceView::kSectionHeader + page().PeopleListHeight() + page().SpacesListHeight());
  // Scrolling down goes just far enough: the row's bottom, one sixth of the six-row list below its
  // top, meets the box's lower edge.
  EXPECT_EQ(pageScroll()[2], botsTop + static_cast<float>(page().BotsListHeight() / 6) - extent)
      << "the row, not its whole list, is brought on screen";
  for (int i = 0; i < 5; ++i) key(VK_DOWN);
  EXPECT_EQ(selection(), "bots Bot 5");
  EXPECT_EQ(pageScroll()[2], total - extent) << "the last row's bottom at the box's bottom";
  // Five keys climb to the first bot and the sixth crosses to the last space.
  for (int i = 0; i < 6; ++i) key(VK_UP);
  EXPECT_EQ(selection(), "spaces 5");
  // Two headers and the people list lie above the first space.
  const float spacesTop = static_cast<float>(2 * SearchSpaceView::kSectionHeader + page().PeopleListHeight());
  EXPECT_EQ(pageScroll()[2], total - extent) << "still on screen";
  for (int i = 0; i < 5; ++i) key(VK_UP);
  EXPECT_EQ(selection(), "spaces 0");
  EXPECT_EQ(pageScroll()[2], spacesTop) << "the row's top at the box's top";
  for (int i = 0; i < 6; ++i) key(VK_UP);
  EXPECT_EQ(selection(), "people Person 0");
  // The first person's row is brought to the top and no further, so the people header above it
  // stays scrolled out and the position does not return to 0.
  EXPECT_EQ(pageScroll()[2], static_cast<float>(SearchSpaceView::kSectionHeader));
}

TEST_F(SpacePageTest, PeopleAndBotsPageOncePerPageOnlyInTheirMoreView) {
  // SetUp has already built a box while the flag was not set; it is dropped so that make builds
  // lists that read the new value.
  box.reset();
  sim->systemService()->setModeFlag(true);  // read by the lists when made
  make();
  for (int i = 0; i < 30; ++i)
    person("p" + std::to_string(i) + "@quillo.example", "Quillo Person " + std::to_string(i));
  for (int i = 0; i < 25; ++i)
    person("b" + std::to_string(i) + "@quillo.example", "Quillo Bot " + std::to_string(i), true);
  search(L"quillo");
  // A page holds 20, so 10 of the 30 people and 5 of the 25 bots are left for a second page.
  ASSERT_EQ(page().StoredPeople(), 20u);
  std::size_t before = sim->searchLog().size();
  // Both lists have more results and the mode flag is set, so the missing more view is what blocks
  // the request.
  scrollToEnd(false);
  scrollToEnd(true);
  pump();
  EXPECT_TRUE(searchesFrom(before).empty()) << "normal mode never pages";

  struct Case {
    bool bots;
    int more;
    int mode, nextMode;
    // Size after the second page: 20 + 10 = 30 people, 20 + 5 = 25 bots.
    std::size_t stored;
  } cases[] = {{false, SearchSpaceView::kPeopleMoreId, KelvaraSearchMode::People, KelvaraSearchMode::PeopleNext, 30},
               {true, SearchSpaceView::kBotsMoreId, KelvaraSearchMode::Bots, KelvaraSearchMode::BotsNext, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bots ? "bots" : "people");
    clickPage(c.more);
    EXPECT_EQ(box->GetSearchMode(), c.mode);
    before = sim->searchLog().size();
    scrollToEnd(c.bots);
    // No messages are pumped between the two calls, so the first request is still open when the
    // end is reached again.
    scrollToEnd(c.bots);  // the answer is still on its way
    const std::string next = "more contacts " + std::to_string(c.bots ? 1 : 0) + " 20";
    EXPECT_EQ(searchesFrom(before), (Searches{next})) << "asked once while it is on its way";
    // The box keeps a mode of its own for a next page, different from the mode of the view's first
    // page.
    EXPECT_EQ(box->GetSearchMode(), c.nextMode);
    // Delivers the answer; until then the stored count is still that of the first page.
    pump();
    EXPECT_EQ(c.bots ? page().StoredBots() : page().StoredPeople(), c.stored) << "the next page is appended";
    EXPECT_EQ(c.bots ? page().BotsRows() : page().PeopleRows(), static_cast<int>(c.stored));
    before = sim->searchLog().size();
    // The second page was the last, so the end of the list asks nothing even though the earlier
    // request is done.
    scrollToEnd(c.bots);
    pump();
    EXPECT_TRUE(searchesFrom(before).empty()) << "no more results";
    clickPage(c.bots ? SearchSpaceView::kBotsBackId : SearchSpaceView::kPeopleBackId);
    EXPECT_EQ(box->GetSearchMode(), KelvaraSearchMode::Overview);
  }
}

TEST_F(SpacePageTest, SearchingShowsASectionsSearchingViewUnlessItsMoreViewHasRows) {
  struct Case {
    const char* name;
    int more;  // the "More" clicked, or 0
    int rows;
    int section;  // 0 people, 1 bots
    // False only for a more view with rows, where the list stays up; normal mode replaces its rows
    // with the searching view, and an empty more view shows it too.
    bool searchingShown;
  } cases[] = {
      {"people, normal, rows", 0, 3, 0, true},
      {"people, more, rows", SearchSpaceView::kPeopleMoreId, 3, 0, false},
      {"people, more, none", SearchSpaceView::kPeopleMoreId, 0, 0, true},
      {"bots, normal, rows", 0, 3, 1, true},
      {"bots, more, rows", SearchSpaceView::kBotsMoreId, 3, 1, false},
      {"bots, more, none", SearchSpaceView::kBotsMoreId, 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    search(L"quillo");
    BuddyItemRecords batch = records(c.rows);
    page().AddBuddies(c.section, batch, true, false);
    if (c.more) clickPage(c.more);
    // Measured after the "More" click, since the more view may give the list another height.
    const int before = c.section ? page().BotsListHeight() : page().PeopleListHeight();
    page().setIsSearching(true);
    const int searching = c.section ? SearchSpaceView::kBotsSearchingId : SearchSpaceView::kPeopleSearchingId;
    const int list = c.section ? SearchSpaceView::kBotsListId : SearchSpaceView::kPeopleListId;
    EXPECT_EQ(shown(pageControl(searching)), c.searchingShown);
    EXPECT_EQ(shown(pageControl(list)), !c.searchingShown);
    // The searching view has a fixed height of its own, while a list that stays keeps its height,
    // so the page does not jump under the reader.
    EXPECT_EQ(c.section ? page().BotsListHeight() : page().PeopleListHeight(),
              c.searchingShown ? SearchSpaceView::kStateHeight : before);
    box->EndSearch();
  }
}

}  // namespace
