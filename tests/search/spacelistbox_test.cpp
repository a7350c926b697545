// The Spaces list: the highlight of the search text, the row count by mode, paging, the binding
// pass over the rows on screen, bookmark changes, and the space pictures.
#include "search/spacelistbox.h"

#include "hubsearchfixture.h"
#include "ondra/sim/simframework.h"
#include "tuvi/draw.h"
#include "win32/textmetrics.h"

namespace {

using Searches = std::vector<std::string>;

// The parts drawn: text, left and right edge, bold.
struct Part {
  std::wstring text;
  float left;
  float right;
  bool bold;
  // The edges are compared as exact floats. That works because the expected values are sums of the
  // same measured widths that the drawing uses.
  bool operator==(const Part&) const = default;
};

// Draws into a display list instead of a window and turns each call into a Part. The rectangle
// starts at 10, so with the default width its right edge is 410.
std::vector<Part> highlight(const std::wstring& text, const std::wstring& keyword, float width = 400) {
  tuvi::DisplayList list;
  QX::CTuviDC dc(list);
  drawHighlightedText(dc, {10, 0, 10 + width, 20}, text, keyword, GXFont{14, 0, L"Segoe UI"}, 0xFF000000);
  std::vector<Part> parts;
  for (const auto& call : list) {
    parts.push_back({call.text, call.rect.left, call.rect.right, (call.font.style & GXFONT_BOLD) != 0});
  }
  return parts;
}

// The size 14 has to match the font passed in highlight(), or the expected edges would no longer
// meet the drawn ones.
float width(const std::wstring& text, bool bold) { return static_cast<float>(win32::measureTextWidth(text, 14, bold)); }

TEST(SpaceHighlight, TheFirstMatchIsBoldAsWrittenInTheText) {
  const float q = width(L"Quillo", true);
  const float team = width(L"Team ", false);
  const float qBold = width(L"quillo", true);
  // The keyword is lower case, yet "Quillo" matches and keeps its capital. A matched part ends at
  // its measured width, while plain text after it, or without a match, runs to the box's edge at
  // 410.
  struct Case {
    const wchar_t* text;
    std::vector<Part> parts;
  } cases[] = {
      {L"Quillo team", {{L"Quillo", 10, 10 + q, true}, {L" team", 10 + q, 410, false}}},
      {L"Team Quillo", {{L"Team ", 10, 10 + team, false}, {L"Quillo", 10 + team, 10 + team + q, true}}},
      {L"Team Quillo rocks",
       {{L"Team ", 10, 10 + team, false},
        {L"Quillo", 10 + team, 10 + team + q, true},
        {L" rocks", 10 + team + q, 410, false}}},
      {L"quillo", {{L"quillo", 10, 10 + qBold, true}}},
      {L"Nothing here", {{L"Nothing here", 10, 410, false}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(highlight(c.text, L"quillo"), c.parts) << quilloutils::toString(c.text);
  }
  // A narrow box: the parts stop at its right edge and nothing is drawn past it.
  const auto clipped = highlight(L"Team Quillo rocks", L"quillo", team + 4);
  ASSERT_EQ(clipped.size(), 2u);
  EXPECT_EQ(clipped[1].right, 10 + team + 4);
  // A character whose lower case is longer would shift the parts; each stays one for one.
  const auto dotted = highlight(L"\u0130stanbul quillo", L"quillo");
  ASSERT_EQ(dotted.size(), 2u);
  EXPECT_EQ(dotted[1].text, L"quillo");
}

class SpaceListTest : public HubSearchTest {
 protected:
  void SetUp() override {
    HubSearchTest::SetUp();
    // A fatal assertion in the base only returns from the base's own SetUp, so this check keeps
    // make() from running on a half-built fixture.
    if (HasFatalFailure()) return;
    make();
  }
  std::shared_ptr<SpaceListBox> list() const { return spaces()->GetSpaceList(); }
  void scrollTo(float offset) {
    // The message carries the address of the local offset. SendMessageW returns only after the
    // message is handled, so the pointer stays valid for as long as it is needed.
    SendMessageW(tuviGetHWND(*list()), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&offset));
  }
};

TEST_F(SpaceListTest, ViewMoreShowsEveryRowAndPagesOncePerPageAtTheEnd) {
  spacesNamed("quillo", 30);
  search(L"quillo");
  EXPECT_EQ(list()->GetCount(), 6) << "the overview asks for 8, six are shown";
  scrollTo(10000);
  std::size_t before = sim->searchLog().size();
  advance(600);
  EXPECT_TRUE(searchesFrom(before).empty()) << "no paging outside view-more";
  SendMessageW(tuviGetHWND(*spaces()), WM_COMMAND, MAKEWPARAM(SearchSpaceView::kSpacesMoreId, BN_CLICKED), 0);
  pump();
  EXPECT_EQ(list()->GetCount(), 20);
  before = sim->searchLog().size();
  // The two offsets differ, so the second scroll is a real change of position, yet it must not ask
  // again while the first request is pending. The page then adds the last 10 rows to the 20 shown.
  scrollTo(10000);
  scrollTo(10001);
  EXPECT_EQ(searchesFrom(before), (Searches{"more conversations 0 20"})) << "once until the page arrives";
  pump();
  EXPECT_EQ(list()->GetCount(), 30);
  before = sim->searchLog().size();
  scrollTo(20000);
  EXPECT_TRUE(searchesFrom(before).empty()) << "the search has no more results";
}

TEST_F(SpaceListTest, AnEmptiedListAsksForNoNextPageBeforeTheFirstPageArrives) {
  spacesNamed("quillo", 30);
  search(L"quillo");
  SendMessageW(tuviGetHWND(*spaces()), WM_COMMAND, MAKEWPARAM(SearchSpaceView::kSpacesMoreId, BN_CLICKED), 0);
  pump();
  // Makes sure that the flags do allow paging; otherwise the empty result at the end would say
  // nothing about the cleared list.
  ASSERT_TRUE(list()->Paging().MayAskNextPage());
  // Emptied for a new search, the list keeps the last search's flags until its first page comes.
  list()->Clear();
  pump();
  ASSERT_EQ(list()->RowCount(), 0);
  const std::size_t before = sim->searchLog().size();
  // With no rows, the top is also the end of the list. Neither a scroll nor a resize may take that
  // as a reason to ask for a page.
  scrollTo(0);
  SendMessageW(tuviGetHWND(*list()), WM_SIZE, 0, 0);
  EXPECT_TRUE(searchesFrom(before).empty());
}

TEST_F(SpaceListTest, TheBindingPassBindsTheRowsOnScreenOnceAndAChangeOfAnUnlistedSpaceRedrawsNothing) {
  spacesNamed("quillo", 30);
  spacesNamed("other", 1);
  search(L"quillo");
  SendMessageW(tuviGetHWND(*spaces()), WM_COMMAND, MAKEWPARAM(SearchSpaceView::kSpacesMoreId, BN_CLICKED), 0);
  pump();
  RECT client{};
  GetClientRect(tuviGetHWND(*list()), &client);
  // Counts partly visible rows too, with one to spare: a client area 3.5 rows high gives 4.5, cut
  // to 4, plus 1, so 5. The expectation caps this at the 20 rows listed.
  const int onScreen = static_cast<int>(static_cast<float>(client.bottom) / SpaceListBox::kRowHeight + 1.0f) + 1;
  list()->BindVisibleRows(0);
  EXPECT_EQ(list()->BindingCount(), static_cast<std::size_t>(std::min(onScreen, 20)));
  // A second pass over the same rows must not bind them again, or one bookmark change would be
  // handled several times.
  list()->BindVisibleRows(0);
  EXPECT_EQ(list()->BindingCount(), static_cast<std::size_t>(std::min(onScreen, 20)));
  pump();
  auto other = std::static_pointer_cast<ondrasim::SimBookmark>(
      sim->instantMessageService()->getPersistentChatBookmark("room-other0"));
  auto listed = std::static_pointer_cast<ondrasim::SimBookmark>(
      sim->instantMessageService()->getPersistentChatBookmark("room-quillo0"));
  // Taken after the pump, so that redraws still pending from the search are not mistaken for an
  // effect of the title changes.
  int invalidations = tuvi::invalidationCount(*list());
  other->setTitle("renamed");
  EXPECT_EQ(tuvi::invalidationCount(*list()), invalidations);
  listed->setTitle("quillo renamed");
  EXPECT_GT(tuvi::invalidationCount(*list()), invalidations);
  list()->Clear();
  EXPECT_EQ(list()->BindingCount(), 0u);
}

TEST_F(SpaceListTest, PicturesAreDecodedOnceAndAPictureThatFailsGivesInitials) {
  spacesNamed("quillo pic", 1, ondrasim::SimFramework::defaultPhotoBytes());
  spacesNamed("quillo bad", 1, {0x01, 0x02, 0x03});
  search(L"quillo");
  // Paints the list and keeps the picture calls, each as its text or, when it has none, as its
  // picture number.
  auto drawn = [&] {
    std::vector<std::wstring> out;
    for (const auto& call : tuvi::paintWindow(*list())) {
      if (call.kind == tuvi::DrawCall::Kind::Picture)
        out.push_back(call.text.empty() ? std::to_wstring(call.picture) : call.text);
    }
    return out;
  };
  EXPECT_EQ(drawn(), (std::vector<std::wstring>{L"photo", L"4324"}));
  // The failed picture counts as decoded as well, so the second paint below does not try its bytes
  // again.
  EXPECT_EQ(list()->DecodedPictureCount(), 2u);
  drawn();
  EXPECT_EQ(list()->DecodedPictureCount(), 2u);
}

TEST_F(SpaceListTest, SelectionMovesStopAtTheEnds) {
  spacesNamed("quillo", 2);
  search(L"quillo");
  EXPECT_FALSE(list()->SelectPrevious()) << "nothing selected";
  // The moves return whether the selection changed and do not wrap: with two rows, going back from
  // 0 and going on from 1 both return false and leave the row as it was.
  list()->SelectFirst();
  EXPECT_FALSE(list()->SelectPrevious());
  EXPECT_EQ(list()->GetCurSel(), 0);
  EXPECT_TRUE(list()->SelectNext());
  EXPECT_FALSE(list()->SelectNext());
  EXPECT_EQ(list()->GetCurSel(), 1);
  list()->ClearSelection();
  EXPECT_EQ(list()->GetCurSel(), -1);
}

}  // namespace
