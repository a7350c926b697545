// The hub's people list asks its box for the next page once scrolled to its end, only while the
// paging flags allow it and once per page.
#include "ondra/sim/simsystemservice.h"
#include "searchoverlaypanelfixture.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"

namespace {

// Drives the result panel's paging by hand and counts the page requests that reach its box.
// makePeople sets the mode flag, builds box, tree and panel in that order and then adds the rows.
// A test next sets the more view and the paging state, and moves the list with scroll or size
// messages. The box here adds the page source interface to the recording box, and its counter
// tells whether a request came through; the panel's own IsMoreRequested is checked beside it.
class PagingSearchBox : public RecordingSearchBox, public INextContactPageSource {
 public:
  using RecordingSearchBox::RecordingSearchBox;
  void SearchNextContactPage() override { ++pagesAsked; }
  int pagesAsked = 0;
};

class OverlayPagingTest : public SearchOverlayPanelTest {
 protected:
  // The people list of a paging box (or of a plain box), with `rows` rows.
  void makePeople(bool modeFlag, int rows, bool pagingBox = true) {
    // Set before the panel is built, because the lists read the mode flag when they are made.
    sim->systemService()->setModeFlag(modeFlag);
    // In the paging case pager and box are one object; for a plain box pager stays null, so a test
    // may then use box alone.
    pager =
        pagingBox ? std::make_shared<PagingSearchBox>(context, 102, L"HubSearchArea", 7, L"", nullptr, false) : nullptr;
    box = pager ? pager : std::make_shared<RecordingSearchBox>(context, 102, L"HubSearchArea", 7, L"", nullptr, false);
    ASSERT_EQ(box->Initialize(&runtime, host), 0);
    tree = std::make_shared<ContactTree>(context);
    panel = std::make_shared<SearchOverlayPanel>(tree, box, L"HubSearchArea", context);
    ASSERT_EQ(panel->Initialize(host), 0);
    for (int i = 0; i < rows; ++i) row("p" + std::to_string(i) + "@quillo.example", "P " + std::to_string(i));
  }
  void scrollTo(float position) {
    tuviSendMessage(treeWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
  }
  std::shared_ptr<PagingSearchBox> pager;
};

struct PagingCase {
  const char* name;
  bool viewMore, modeFlag, finished, hasMore;
  // True in the one row where all four flags are true. The other rows turn off exactly one flag
  // each, so a failing row names the flag that was ignored.
  bool asks;
};

TEST_F(OverlayPagingTest, TheNextPageIsAskedOnlyWhenEveryFlagAllowsIt) {
  const std::vector<PagingCase> cases = {
      {"all allow", true, true, true, true, true},         {"not the more view", false, true, true, true, false},
      {"not in the mode", true, false, true, true, false}, {"the page is still coming", true, true, false, true, false},
      {"no more results", true, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makePeople(c.modeFlag, 2);
    panel->SetViewMoreMode(c.viewMore);
    panel->SetPagingState(c.finished, c.hasMore);
    // Two rows leave the list at its end without any scrolling, so the flags alone decide here.
    panel->LoadMoreIfScrolledToEnd();
    EXPECT_EQ(pager->pagesAsked, c.asks ? 1 : 0);
    EXPECT_EQ(panel->IsMoreRequested(), c.asks);
    // The panel goes before the next round replaces the box and the tree it was built on.
    panel.reset();
  }
}

TEST_F(OverlayPagingTest, ScrollingToTheEndAsksOncePerPage) {
  makePeople(true, 30);
  panel->SetViewMoreMode(true);
  panel->SetPagingState(true, true);
  scrollTo(400);
  EXPECT_EQ(pager->pagesAsked, 0) << "not at the end";
  // The panel checks the position while the list still stands at 400, so this jump asks nothing.
  // The following notice finds the list at its end.
  scrollTo(100000);
  EXPECT_EQ(pager->pagesAsked, 0) << "the scroll notice comes before the list moves";
  scrollTo(100001);
  EXPECT_EQ(pager->pagesAsked, 1);
  scrollTo(100002);
  tuviSendMessage(*panel, WM_SIZE, 0, 0);
  EXPECT_EQ(pager->pagesAsked, 1) << "asked and not yet back";

  panel->SetPagingState(false, true);
  scrollTo(100003);
  EXPECT_EQ(pager->pagesAsked, 1) << "a page under way is no finished page";
  // Reporting a finished page clears the open request, which is what lets the end of the list ask
  // again.
  panel->SetPagingState(true, true);
  EXPECT_FALSE(panel->IsMoreRequested());
  tuviSendMessage(*panel, WM_SIZE, 0, 0);
  EXPECT_EQ(pager->pagesAsked, 2) << "a resize at the end asks too";
}

TEST_F(OverlayPagingTest, ABoxThatDoesNotPageAndAMissingTreeWindow) {
  makePeople(true, 2, false);
  panel->SetViewMoreMode(true);
  panel->SetPagingState(true, true);
  // The plain box does not implement INextContactPageSource, so the panel records no request
  // although the flags allow one; it would otherwise wait for a page that nobody delivers.
  panel->LoadMoreIfScrolledToEnd();
  EXPECT_FALSE(panel->IsMoreRequested());

  // Without a window the scroll state reads as zeros: the end.
  auto paging = std::make_shared<PagingSearchBox>(context, 103, L"HubSearchArea", 7, L"", nullptr, false);
  // Initialize is not called on this panel, so it has no tree window to read a position from.
  auto lone =
      std::make_shared<SearchOverlayPanel>(std::make_shared<ContactTree>(context), paging, L"HubSearchArea", context);
  lone->SetViewMoreMode(true);
  lone->SetPagingState(true, true);
  lone->LoadMoreIfScrolledToEnd();
  EXPECT_EQ(paging->pagesAsked, 1);
}

}  // namespace
