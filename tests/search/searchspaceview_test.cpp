// The hub's Spaces page: its sections and their views, people and bots batches, the "More" and
// "Back" views with the box's modes, keys across the sections, and a dead box.
#include "search/searchspaceview.h"

#include "contactlist/buddyiteminfo.h"
#include "contactlist/icontacttree.h"
#include "hubsearchfixture.h"
#include "search/searchoverlaypanel.h"

namespace {

using Searches = std::vector<std::string>;

class SpacePageTest : public HubSearchTest {
 protected:
  void SetUp() override {
    HubSearchTest::SetUp();
    if (HasFatalFailure()) return;
    make();
  }
  // Records of people (or bots) as the box hands them over, under `group`.
  static BuddyItemRecords records(int count, const std::wstring& group = L"Directory", int first = 0) {
    BuddyItemRecords out;
    for (int i = first; i < first + count; ++i) {
      auto r = std::make_shared<tagBuddyItemInfo>();
      r->displayName = L"Person " + std::to_wstring(i);
      r->jid = L"p" + std::to_wstring(i) + L"@test.example";
      r->sectionId = group;
      out.push_back(r);
    }
    return out;
  }
  SearchSpaceView& page() const { return *spaces(); }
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
    int count;
  } cases[] = {{0, false, 64, 0}, {3, true, 3 * 56, 3}, {9, true, 6 * 56, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spaces);
    sim->instantMessageService()->clear();
    spacesNamed("quillo", c.spaces);
    search(L"quillo");
    EXPECT_EQ(page().SpacesListHeight(), c.height);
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
  BuddyItemRecords federated = records(2, L"Federated", 8);
  batch.insert(batch.end(), federated.begin(), federated.end());
  page().AddBuddies(0, batch, true, false);
  EXPECT_EQ(page().PeopleRows(), 6);
  EXPECT_EQ(std::static_pointer_cast<SearchOverlayPanel>(page().GetSearchOverlayPanel())->GetItemCount(), 6);
  const int row = page().GetSearchOverlayPanel()->IsLargeRowLayout() ? 48 : 32;
  EXPECT_EQ(page().PeopleListHeight(), 6 * row);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kPeopleMoreId)));
  clickPage(SearchSpaceView::kPeopleMoreId);
  EXPECT_EQ(page().GetViewMode(), SearchSpaceView::PeopleMore);
  EXPECT_EQ(box->GetSearchMode(), KelvaraSearchMode::People);
  EXPECT_EQ(page().PeopleRows(), 10);
  EXPECT_EQ(page().PeopleHeaders(), 1) << "no header for Federated";
  EXPECT_FALSE(shown(pageControl(SearchSpaceView::kSpacesSectionId)));
  EXPECT_FALSE(shown(pageControl(SearchSpaceView::kBotsSectionId)));
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kPeopleBackId)));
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
  page().AddBuddies(0, none, true, false);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kPeopleNoResultId)));
  BuddyItemRecords some = records(2);
  page().AddBuddies(0, some, false, true);
  page().AddBuddies(0, none, true, false);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kPeopleListId)));
  EXPECT_EQ(page().PeopleRows(), 2);
  BuddyItemRecords bots;
  page().AddBuddies(1, bots, true, false);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kBotsNoResultId)));
}

TEST_F(SpacePageTest, SearchingLeavesAViewMoreSectionThatHasRows) {
  search(L"quillo");
  BuddyItemRecords batch = records(8);
  page().AddBuddies(0, batch, true, true);
  clickPage(SearchSpaceView::kPeopleMoreId);
  page().setIsSearching(true);
  EXPECT_TRUE(shown(pageControl(SearchSpaceView::kPeopleListId)));
  EXPECT_FALSE(shown(pageControl(SearchSpaceView::kPeopleSearchingId)));
}

TEST_F(SpacePageTest, SpacesMoreSearchesSpacesAndBackSearchesThemAgainInModeZero) {
  spacesNamed("quillo", 9);
  search(L"quillo");
  std::size_t before = sim->searchLog().size();
  clickPage(SearchSpaceView::kSpacesMoreId);
  EXPECT_EQ(searchesFrom(before), (Searches{"conversations 0 quillo 20"}));
  EXPECT_EQ(box->GetSearchMode(), KelvaraSearchMode::Spaces);
  EXPECT_EQ(page().GetSpaceList()->GetCount(), 9);
  before = sim->searchLog().size();
  clickPage(SearchSpaceView::kSpacesBackId);
  EXPECT_EQ(searchesFrom(before), (Searches{"conversations 0 quillo 20"}));
  EXPECT_EQ(box->GetSearchMode(), KelvaraSearchMode::Overview);
  EXPECT_EQ(page().GetSpaceList()->GetCount(), 6);
}

TEST_F(SpacePageTest, UpAndDownMoveThroughTheSpacesWithinTheirSection) {
  spacesNamed("quillo", 3);
  search(L"quillo");
  auto list = page().GetSpaceList();
  struct Step {
    int key;
    int selected;
  } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_UP, 0}, {VK_UP, 0}};
  for (const auto& s : steps) {
    BOOL handled = TRUE;
    page().HandleKeyDown(WM_KEYDOWN, static_cast<WPARAM>(s.key), 0, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(list->GetCurSel(), s.selected);
  }
  BOOL handled = TRUE;
  page().handleKeyDown(WM_KEYDOWN, VK_RETURN, 0, handled);
  EXPECT_EQ(sim->instantMessageService()->openedSpaces(), (std::vector<std::string>{"room-quillo0"}));
  EXPECT_FALSE(view()->IsShown()) << "opening a space ends the hub search";
}

TEST_F(SpacePageTest, WithTheBoxGoneTheCountsStillResetAndNothingIsAskedOfIt) {
  search(L"quillo");
  BuddyItemRecords batch = records(3);
  page().AddBuddies(0, batch, true, false);
  auto kept = spaces();
  box.reset();
  kept->clearResutls();
  EXPECT_EQ(kept->PeopleRows(), 0);
  kept->OnSpacesViewMoreClick();
  EXPECT_EQ(kept->GetViewMode(), SearchSpaceView::SpacesMore);
  kept->OnBackClick();
  EXPECT_EQ(kept->GetViewMode(), SearchSpaceView::Normal);
}

TEST_F(SpacePageTest, BatchesAfterTheWindowEndedAreDropped) {
  search(L"quillo");
  auto kept = spaces();
  tuviDestroyWindow(*kept);
  BuddyItemRecords batch = records(3);
  kept->AddBuddies(0, batch, true, false);
  EXPECT_EQ(kept->StoredPeople(), 0u);
  EXPECT_FALSE(kept->IsVisible());
  EXPECT_FALSE(kept->IsRegistered());
}

}  // namespace
