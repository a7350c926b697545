// The Messages page: its registration with the conversation service, its three views as results
// arrive, the end of its window, and the keys the box forwards.
#include "search/searchmessageview.h"

#include "messagelistfixture.h"

namespace {

// googletest does not leave the derived SetUp when the base one fails fatally, so the early return
// keeps makeHub() from running on a half-built fixture. The page these tests use is then already
// made when a test body starts.
class MessagePageTest : public MessageListTest {
 protected:
  void SetUp() override {
    MessageListTest::SetUp();
    if (HasFatalFailure()) return;
    makeHub();
  }
  // Which of the searching view, "No Result" and the list shows.
  std::string shownView() const {
    // Visible views are joined with "+", so two views shown together would read "searching+list"
    // and fail the comparison with a single name.
    std::string out;
    for (auto [id, name] : {std::pair{8027, "searching"}, {8014, "no result"}, {5046, "list"}}) {
      HWND child = tuviGetHWND(tuviGetDlgItem(page(), id));
      // The page's own flags: the page itself may be hidden.
      if (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) out += out.empty() ? name : std::string("+") + name;
    }
    return out;
  }
  // A count of 0 gives an empty list, not a null one. The results are alike and all belong to
  // "room-release", so only their number matters to the views.
  static OndraUnified::SharedList<OndraUnified::MessageSearchResult> results(int count) {
    auto out = std::make_shared<std::vector<std::shared_ptr<OndraUnified::MessageSearchResult>>>();
    for (int i = 0; i < count; ++i)
      out->push_back(std::make_shared<OndraUnified::MessageSearchResult>("room-release", "release", "", "n", 0));
    return out;
  }
};

TEST_F(MessagePageTest, ItRegistersOnceAndOnlyWithTheServiceThere) {
  messages(3, {});
  searchMessages();
  ASSERT_TRUE(page().IsRegistered());
  auto calls = [this] {
    return sim->instantMessageService()->registrationCalls(OndraUnified::ConversationSearchKindEnum::Messages);
  };
  // The page is already registered here, so the counts are compared with this snapshot and not
  // with fixed numbers.
  const auto before = calls();
  page().registerCallback();
  EXPECT_EQ(calls().adds, before.adds) << "registered once";
  search(L" note");
  EXPECT_EQ(list().RowCount(), 3) << "one registration, one delivery";
  // The first cleanup takes the registration away. The second finds none, so the remove count
  // rises by one in total.
  page().cleanup();
  page().cleanup();
  EXPECT_EQ(calls().removes, before.removes + 1) << "a cleanup without registration removes nothing";
  EXPECT_FALSE(page().IsRegistered());
  EXPECT_EQ(list().RowCount(), 0);
  EXPECT_EQ(shownView(), "no result") << "a cleanup without registration still empties the page";
  sim->setServiceMissing<OndraUnified::InstantMessageConversationService>(true);
  page().registerCallback();
  EXPECT_FALSE(page().IsRegistered()) << "the page without the service stays unregistered";
  sim->setServiceMissing<OndraUnified::InstantMessageConversationService>(false);
  page().registerCallback();
  EXPECT_TRUE(page().IsRegistered());
}

TEST_F(MessagePageTest, TheViewsFollowTheRowsListed) {
  page().setIsSearching(false);
  EXPECT_EQ(shownView(), "searching");
  page().OnMessageSearchResultsReturned(results(0), true, false);
  EXPECT_EQ(shownView(), "no result");
  page().OnMessageSearchResultsReturned(results(2), true, true);
  EXPECT_EQ(shownView(), "list");
  page().setIsSearching(true);
  EXPECT_EQ(shownView(), "list") << "searching with rows listed keeps them shown";
  // The view goes by the rows listed, not by the size of the latest delivery: two rows plus an
  // empty page is still two rows.
  page().OnMessageSearchResultsReturned(results(0), true, false);
  EXPECT_EQ(shownView(), "list") << "an empty later page keeps the rows";
  EXPECT_EQ(list().RowCount(), 2);
  page().clearResutls();
  EXPECT_EQ(shownView(), "no result");
  EXPECT_EQ(list().RowCount(), 0);
}

TEST_F(MessagePageTest, ResultsAfterTheWindowEndsAreDropped) {
  page().OnMessageSearchResultsReturned(results(2), true, false);
  // Taken before the window is destroyed, so the row count can still be read from the list
  // afterwards.
  auto keep = page().GetMessageList();
  DestroyWindow(tuviGetHWND(page()));
  EXPECT_TRUE(page().IsClosed());
  EXPECT_EQ(keep->RowCount(), 0) << "emptied as the window went";
  page().OnMessageSearchResultsReturned(results(2), true, false);
  EXPECT_EQ(keep->RowCount(), 0);
}

TEST_F(MessagePageTest, UpAndDownMoveTheSelectionAndEnterOpensIt) {
  // A selection of -1 means none. Down wraps from row 2 of 3 to row 0 and enters the list from -1,
  // while Up stops at row 0 and does nothing from -1. With no rows Down leaves -1.
  struct Case {
    int rows;
    int selected;
    WPARAM key;
    int after;
  } cases[] = {
      {3, 2, VK_DOWN, 0}, {3, 0, VK_DOWN, 1}, {3, -1, VK_DOWN, 0}, {0, -1, VK_DOWN, -1},
      {3, 0, VK_UP, 0},   {3, 2, VK_UP, 1},   {3, -1, VK_UP, -1},  {3, 1, VK_LEFT, 1},
  };
  for (const auto& c : cases) {
    // An empty delivery keeps the old rows, so without this the case with 0 rows would run on the
    // 3 rows of the case before it.
    page().clearResutls();
    page().OnMessageSearchResultsReturned(results(c.rows), true, false);
    list().SetCurSel(c.selected);
    // Starts as TRUE, so the FALSE expected below must have been written by the handler.
    BOOL handled = TRUE;
    page().handleKeyDown(WM_KEYDOWN, c.key, 0, handled);
    EXPECT_EQ(list().GetCurSel(), c.after) << c.rows << " " << c.selected << " " << c.key;
    EXPECT_FALSE(handled);
  }
  // The last case left three rows, so row 1 exists. The exact list of opened spaces also shows
  // that none of the keys in the table opened one.
  list().SetCurSel(1);
  BOOL handled = TRUE;
  page().handleKeyDown(WM_KEYDOWN, VK_RETURN, 0, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(sim->instantMessageService()->openedSpaces(), (std::vector<std::string>{"room-release"}));
}

TEST_F(MessagePageTest, TheSearchTextIsHighlightedInTheRows) {
  page().setSearchText(L"release");
  page().OnMessageSearchResultsReturned(results(1), true, false);
  tuvi::DisplayList drawn;
  QX::CTuviDC dc(drawn);
  TuviOwnerDraw record{TUVI_OWNERDRAW_KIND, 0, 0, {0, 0, 236, 56}, &dc};
  list().DrawItem(record);
  bool bold = false;
  // One drawn piece has to be both the search text and bold; a bold piece with other text does not
  // count.
  for (const auto& call : drawn) bold |= call.text == L"release" && (call.font.style & GXFONT_BOLD) != 0;
  EXPECT_TRUE(bold);
}

}  // namespace
