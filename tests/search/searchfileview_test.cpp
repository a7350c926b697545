// The Files page: its list on the markup control, registration with the conversation service,
// its three views, results after its window has gone, and the keys the box forwards.
#include "search/searchfileview.h"

#include "filelistfixture.h"
#include "plexa/fontutils.h"

namespace {

using Strings = std::vector<std::string>;

// Exercises the Files page on its markup list control, from registering with the conversation
// service to opening a result. Results reach the page either from the sim's service or by a direct
// call with a list made here, where row i belongs to "room-i", so a test can tell which row was
// opened. After each step the tests compare the row count and the visible view. Most use the
// fixture's page; those that take away the service or the window build their own, so the shared
// page stays intact.
OndraUnified::SharedList<OndraUnified::FileSearchResult> files(int count) {
  auto list = OndraUnified::makeList<OndraUnified::FileSearchResult>();
  for (int i = 0; i < count; ++i) {
    list->push_back(std::make_shared<OndraUnified::FileSearchResult>("room-" + std::to_string(i),
                                                                     "f" + std::to_string(i) + ".pdf", "Ada", 0));
  }
  return list;
}

class FilePageTest : public FileListTest {
 protected:
  // Which of the searching view, "No Result" and the list show.
  std::string views() const {
    // Each visible view adds its word, so comparing with "list " alone also proves that the other
    // two are hidden.
    std::string out;
    if (shown(fileControl(8024))) out += "searching ";
    if (shown(fileControl(8015))) out += "none ";
    if (shown(fileControl(5049))) out += "list ";
    return out;
  }
  // The counts keep growing during a test, so callers take a snapshot first and compare against
  // it.
  ondrasim::SimInstantMessageService::RegistrationCalls fileRegistrations() const {
    return sim->instantMessageService()->registrationCalls(OndraUnified::ConversationSearchKindEnum::Files);
  }
  // A page of its own over the host window (not the hub view's).
  std::shared_ptr<SearchFileView> ownPage() {
    auto own = std::make_shared<SearchFileView>(box, context);
    own->create(hostWnd());
    return own;
  }
};

TEST_F(FilePageTest, TheMarkupListBecomesTheFileList) {
  ASSERT_TRUE(list());
  // The list takes over the existing control, so both must be the same window handle.
  EXPECT_EQ(listWindow(), fileControl(5049));
  EXPECT_EQ(SendMessageW(listWindow(), LB_GETITEMHEIGHT, 0, 0), 56);
  EXPECT_NE(list()->TypePicture(0), nullptr) << "its creation steps ran on the existing control";
  EXPECT_EQ(list()->Fonts().regular12.size, 12);
  // A theme change takes the 12-point fonts to the text scale of the time.
  struct ScaleBack {
    // The text scale is static and outlives the test; the destructor puts it back to 100 however
    // the test body is left.
    ~ScaleBack() { plexa::FontUtils::setTextScalePercent(100); }
  } scaleBack;
  // Setting the scale comes first because the fonts are rebuilt only on the theme change that
  // follows. At 150 percent 12 becomes 18, while the name font stays at 14.
  plexa::FontUtils::setTextScalePercent(150);
  config().setConfigValue(L"ThemeSchema", L"dark");
  EXPECT_EQ(list()->Fonts().regular12.size, 18);
  EXPECT_EQ(list()->Fonts().bold12.size, 18);
  EXPECT_EQ(list()->Fonts().name.size, 14);
  SearchFileView unparented(box, context);
  unparented.create(nullptr);
  EXPECT_FALSE(unparented.GetFileList()) << "no window, no list";
}

TEST_F(FilePageTest, ResultsFillTheListAndAnEmptyLaterPageKeepsIt) {
  reports(25);
  showFiles(L"report");
  // Of the 25 reports only the first 20 arrive, and the logged hasMoreResults of 1 stands for the
  // rest.
  EXPECT_EQ(list()->RowCount(), 20);
  EXPECT_EQ(views(), "list ");
  EXPECT_NE(wholeLog().find(L"SearchFileView::OnFileSearchResultsReturned KelvaraSearch - results.size(): 20, "
                            L"isSearchFinished: 1, hasMoreResults: 1"),
            std::wstring::npos);
  page()->OnFileSearchResultsReturned(files(0), true, false);
  EXPECT_EQ(list()->RowCount(), 20);
  EXPECT_EQ(views(), "list ");
  page()->setIsSearching(true);
  page()->setIsSearching(false);
  EXPECT_EQ(views(), "list ") << "rows listed: the searching view stays away";
  page()->clearResutls();
  EXPECT_EQ(list()->RowCount(), 0);
  EXPECT_EQ(SendMessageW(listWindow(), LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(views(), "none ");
  page()->setIsSearching(false);
  EXPECT_EQ(views(), "searching ");
  // A null list is accepted and ends the search like an empty one.
  page()->OnFileSearchResultsReturned(nullptr, true, false);
  EXPECT_EQ(views(), "none ");
}

TEST_F(FilePageTest, RegisteringTwiceRegistersOnceAndCleanupWithoutItStillEmpties) {
  reports(3);
  showFiles(L"report");
  ASSERT_TRUE(page()->IsRegistered());
  const auto registered = fileRegistrations();
  ASSERT_GE(registered.adds, 1);
  page()->registerCallback();
  // The sim keeps a callback once however often it is added: its calls tell a repeat.
  EXPECT_EQ(fileRegistrations().adds, registered.adds);
  // Emptied first, so the three rows counted below can come only from the search that follows.
  list()->Clear();
  sim->instantMessageService()->searchConversations(OndraUnified::ConversationSearchKindEnum::Files, "report", 20);
  pump();
  EXPECT_EQ(list()->RowCount(), 3) << "one answer, delivered once";
  page()->cleanup();
  EXPECT_FALSE(page()->IsRegistered());
  EXPECT_EQ(fileRegistrations().removes, registered.removes + 1);
  // Puts rows back after the first cleanup, so the second one has something to empty although the
  // page is no longer registered.
  list()->SetResults(files(2), true, false);
  page()->cleanup();
  EXPECT_FALSE(page()->IsRegistered());
  EXPECT_EQ(fileRegistrations().removes, registered.removes + 1) << "nothing to remove";
  EXPECT_EQ(list()->RowCount(), 0);
  EXPECT_EQ(views(), "none ");
}

TEST_F(FilePageTest, WithoutTheServiceThePageStaysUnregisteredUntilItIsThere) {
  auto own = ownPage();
  sim->setServiceMissing<OndraUnified::InstantMessageConversationService>();
  const auto before = fileRegistrations();
  // A failed attempt must leave the page unregistered. If it were marked as registered, the later
  // call would be taken for a repeat and add nothing.
  own->registerCallback();
  EXPECT_FALSE(own->IsRegistered());
  own->cleanup();
  EXPECT_FALSE(own->IsRegistered());
  sim->setServiceMissing<OndraUnified::InstantMessageConversationService>(false);
  own->registerCallback();
  EXPECT_TRUE(own->IsRegistered());
  EXPECT_EQ(fileRegistrations().adds, before.adds + 1) << "added once the service is there";
  own->cleanup();
  EXPECT_FALSE(own->IsRegistered());
  EXPECT_EQ(fileRegistrations().removes, before.removes + 1);
}

TEST_F(FilePageTest, ResultsAfterTheWindowHasGoneAreDroppedAndTheListIsKept) {
  auto own = ownPage();
  own->OnFileSearchResultsReturned(files(2), true, false);
  // This reference keeps the list object reachable after its window is destroyed, so its rows can
  // still be counted.
  auto ownList = own->GetFileList();
  ASSERT_EQ(ownList->RowCount(), 2);
  DestroyWindow(tuviGetHWND(*own));
  pump();
  EXPECT_TRUE(own->IsClosed());
  EXPECT_EQ(ownList->RowCount(), 2) << "the window's end does not empty the list";
  // Three results against the two rows present: a count still at 2 shows they were neither added
  // nor put in place of the old ones.
  own->OnFileSearchResultsReturned(files(3), true, false);
  EXPECT_EQ(ownList->RowCount(), 2);
  // Nothing of the page or its list needs the window any more.
  own->setIsSearching(false);
  own->clearResutls();
  EXPECT_EQ(ownList->RowCount(), 0);
  BOOL handled = TRUE;
  own->handleKeyDown(WM_KEYDOWN, VK_DOWN, 0, handled);
  own->handleKeyDown(WM_KEYDOWN, VK_RETURN, 0, handled);
  EXPECT_TRUE(commandRuns().empty());
}

// Down wraps from the last row to the first and starts at row 0 when nothing is selected, whereas
// Up stops at row 0 and does nothing without a selection. Other keys leave the selection alone.
TEST_F(FilePageTest, KeysMoveTheSelectionAroundTheListAndEnterOpens) {
  struct Case {
    int rows;
    int selected;
    WPARAM key;
    int after;
  } cases[] = {
      {3, 2, VK_DOWN, 0}, {3, 0, VK_DOWN, 1}, {3, -1, VK_DOWN, 0}, {0, -1, VK_DOWN, -1}, {3, 0, VK_UP, 0},
      {3, 2, VK_UP, 1},   {3, -1, VK_UP, -1}, {3, 1, VK_LEFT, 1},  {3, 1, VK_PRIOR, 1},
  };
  showFiles(L"zzz");
  for (const auto& c : cases) {
    list()->Clear();
    list()->SetResults(files(c.rows), true, false);
    select(c.selected);
    // Starts as TRUE so that the check for FALSE proves the page wrote it, leaving the key to be
    // processed further.
    BOOL handled = TRUE;
    page()->handleKeyDown(WM_KEYDOWN, c.key, 0, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(selected(), c.after) << c.rows << " rows, " << c.selected << " selected, key " << c.key;
  }
  EXPECT_TRUE(commandRuns().empty());
  // The list still holds the three rows of the last case, so row 1 is "room-1", the room expected
  // in both checks below.
  select(1);
  BOOL handled = TRUE;
  page()->handleKeyDown(WM_KEYDOWN, VK_RETURN, 0, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(commandRuns(), (Strings{"AddScrollMessage roomId=room-1"}));
  EXPECT_EQ(openedSpaces(), (Strings{"room-1"}));
}

}  // namespace
