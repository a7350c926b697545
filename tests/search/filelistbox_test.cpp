// The Files list: icons by type, the row's texts with the search text in bold, colours, pages
// appended and the next page asked once, the row under the pointer, and opening a file's space
// (a path-like file name included).
#include "search/filelistbox.h"

#include "filelistfixture.h"
#include "search/resultlistsupport.h"
#include "stubsearchbox.h"
#include "tuvi/app.h"
#include "tuvi/gx.h"
#include "tuvi/skin.h"
#include "win32/gdi.h"

namespace {

using Searches = std::vector<std::string>;
using Strings = std::vector<std::string>;

// Builds a page of results in the given order, all from one room and one sender with time 0, so
// that tests differ only in the file names.
OndraUnified::SharedList<OndraUnified::FileSearchResult> results(const std::vector<std::string>& names,
                                                                 const std::string& room = "room-direct") {
  auto list = OndraUnified::makeList<OndraUnified::FileSearchResult>();
  for (const auto& name : names) {
    list->push_back(std::make_shared<OndraUnified::FileSearchResult>(room, name, "Ada", 0));
  }
  return list;
}

using Edges = std::array<float, 4>;
// An array can be compared and printed by the test macros as a whole, so one check covers all four
// sides.
Edges edges(const QXRectF& r) { return {r.left, r.top, r.right, r.bottom}; }

// The extension picks the icon whatever its case, so REPORT.XLSX gets 4337. An unlisted extension,
// none at all, an empty name and dots found only in the folder part end at 5053.
TEST(FileTypePicture, EachTypeHasItsIconAndAnythingElseTheGeneralOne) {
  struct Case {
    const wchar_t* name;
    int picture;
  } cases[] = {
      {L"cat.png", 4331},
      {L"song.mp3", 4332},
      {L"clip.mov", 4333},
      {L"Q3 report.pdf", 4334},
      {L"logs.7z", 4335},
      {L"notes.md", 4336},
      {L"REPORT.XLSX", 4337},
      {L"plan.PPTX", 4338},
      {L"report.exe", 5053},
      {L"report", 5053},
      {L"", 5053},
      {L"../../secrets/report", 5053},
      {L"C:\\Users\\Public\\report.exe", 5053},
  };
  for (const auto& c : cases) EXPECT_EQ(FileListBox::GetFileTypePicture(c.name), c.picture) << c.name;
}

TEST_F(FileListTest, TheIconsAreTheModulesPicturesAndFollowTheWindowDpi) {
  showFiles(L"report");
  for (std::size_t type = 0; type < FileListBox::kTypePictures.size(); ++type) {
    QX::ITuviPic* picture = list()->TypePicture(type);
    ASSERT_NE(picture, nullptr) << type;
    EXPECT_EQ(picture->GetId(), FileListBox::kTypePictures[type]);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(picture->GetFile().rfind(L"img_file_", 0), 0u) << picture->GetFile();
    EXPECT_EQ(picture->GetDPI(), 96u);
  }
  // The message carries the new DPI in both halves of wParam; 144 is 150 % of the 96 checked
  // above. Two types are read afterwards, to show that the change is not limited to one picture.
  SendMessageW(tuviGetHWND(*page()), WM_DPICHANGED, MAKEWPARAM(144, 144), 0);
  EXPECT_EQ(list()->TypePicture(4)->GetDPI(), 144u);
  EXPECT_EQ(list()->TypePicture(0)->GetDPI(), 144u);
}

TEST_F(FileListTest, ARowShowsItsIconSenderFileNameAndTime) {
  // This search finds nothing, so the page is shown with an empty list and the rows come from
  // SetResults alone.
  showFiles(L"zzz");
  auto files = OndraUnified::makeList<OndraUnified::FileSearchResult>();
  files->push_back(
      std::make_shared<OndraUnified::FileSearchResult>("room-1", "REPORT.XLSX", "Ada Lovelace", 90'061'000'000));
  list()->SetResults(files, true, false);
  const auto calls = drawRow(0);
  const auto pictures = ofKind(calls, tuvi::DrawCall::Kind::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->picture, 4337);
  // Positions are relative to the 236 by 56 row that drawRow uses. The file name below ends at
  // 220, which leaves a right margin of 16.
  EXPECT_EQ(edges(pictures[0]->rect), (Edges{16, 14, 44, 44}));
  const auto texts = ofKind(calls, tuvi::DrawCall::Kind::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->text, L"Ada Lovelace");
  EXPECT_EQ(edges(texts[0]->rect), (Edges{54, 11, 166, 31}));
  EXPECT_EQ(texts[0]->font.size, 14);
  EXPECT_EQ(texts[0]->format, 0x8824u);
  EXPECT_EQ(texts[1]->text, L"REPORT.XLSX");
  EXPECT_EQ(edges(texts[1]->rect), (Edges{54, 31, 220, 47}));
  EXPECT_EQ(texts[1]->font.size, list()->Fonts().regular12.size);
  // The time column is narrow: the text is cut as the toolkit cuts it.
  EXPECT_EQ(ResultTimeText(90'061'000'000), L"2 Jan 70");
  // 90'061'000'000 microseconds are 90'061 seconds, one day and 3'661 seconds after the epoch,
  // hence 2 Jan 1970. The width 54 is that of the time's rectangle, 204 - 150.
  EXPECT_EQ(texts[2]->text, tuvi::ellipsize(L"2 Jan 70", list()->Fonts().regular12, 54));
  EXPECT_EQ(edges(texts[2]->rect), (Edges{150, 12, 204, 28}));
  EXPECT_EQ(texts[2]->format, 0x8826u);
  // An index outside the rows must draw nothing at all, not even a background.
  EXPECT_TRUE(drawRow(1).empty()) << "no row there";
  EXPECT_TRUE(drawRow(-1).empty());
}

// The second line's parts: text and whether bold.
std::vector<std::pair<std::wstring, bool>> secondLine(const tuvi::DisplayList& calls) {
  std::vector<std::pair<std::wstring, bool>> parts;
  for (const auto& call : calls) {
    // The file name's line is recognised by its top edge, 31, so this works only for a row drawn
    // at y = 0. Parts come out in drawing order.
    if (call.kind == tuvi::DrawCall::Kind::Text && call.rect.top == 31) {
      parts.emplace_back(call.text, (call.font.style & GXFONT_BOLD) != 0);
    }
  }
  return parts;
}

// The file name is matched without regard to its case, but the keyword is used as given: "report"
// finds "REPORT" and draws it in its own capitals, while "Report" finds nothing. Without a match,
// or with an empty keyword, the name is one plain part; an empty name still gives one empty part.
TEST_F(FileListTest, TheSearchTextIsBoldAsWrittenInTheFileNameAndACapitalisedOneIsNotFound) {
  using Parts = std::vector<std::pair<std::wstring, bool>>;
  space("Release planning", {"report.pdf", "Q3 report.pdf", "Q3 REPORT", "Q3 summary.pdf"});
  showFiles(L"q3");
  struct Case {
    const wchar_t* keyword;
    const char* name;
    Parts parts;
  } cases[] = {
      {L"report", "report.pdf", {{L"report", true}, {L".pdf", false}}},
      {L"report", "Q3 report.pdf", {{L"Q3 ", false}, {L"report", true}, {L".pdf", false}}},
      {L"report", "Q3 REPORT", {{L"Q3 ", false}, {L"REPORT", true}}},
      {L"report", "Q3 summary.pdf", {{L"Q3 summary.pdf", false}}},
      {L"Report", "Q3 report.pdf", {{L"Q3 report.pdf", false}}},
      {L"", "Q3 report.pdf", {{L"Q3 report.pdf", false}}},
      {L"report", "", {{L"", false}}},
  };
  for (const auto& c : cases) {
    // SetResults appends, so without this row 0 would stay the first case's file.
    list()->Clear();
    list()->SetResults(results({c.name}), true, false);
    // Set after the results are in: the highlight is worked out from the keyword when the row is
    // drawn.
    page()->setSearchText(c.keyword);
    EXPECT_EQ(secondLine(drawRow(0)), c.parts) << c.name << " / " << quilloutils::toString(c.keyword);
  }
}

TEST_F(FileListTest, TheTextTypedInTheBoxReachesTheListAsItsKeyword) {
  space("Release planning", {"Q3 report.pdf"});
  // Typed with a capital, which as a raw keyword would match nothing; the bold part below shows
  // that the box lowers it before the list sees it.
  showFiles(L"Report");
  ASSERT_EQ(list()->RowCount(), 1);
  EXPECT_EQ(secondLine(drawRow(0)),
            (std::vector<std::pair<std::wstring, bool>>{{L"Q3 ", false}, {L"report", true}, {L".pdf", false}}))
      << "the box gives its text lower-cased";
}

TEST_F(FileListTest, ANarrowRowCutsTheHighlightedPartsAtItsRightMargin) {
  showFiles(L"zzz");
  list()->SetResults(results({"a very long file name with report in it.pdf"}), true, false);
  page()->setSearchText(L"report");
  tuvi::DisplayList calls;
  QX::CTuviDC dc(calls);
  // Built by hand because drawRow is fixed at 236 wide. Here the row is 120 wide, and the margin
  // of 16 leaves 104 as the last allowed right edge.
  TuviOwnerDraw record{TUVI_OWNERDRAW_KIND, 0, 0, {0, 0, 120, 56}, &dc};
  list()->DrawItem(record);
  for (const auto& call : calls) {
    if (call.kind == tuvi::DrawCall::Kind::Text && call.rect.top == 31) {
      EXPECT_LE(call.rect.right, 104.0f) << quilloutils::toString(call.text);
    }
  }
}

TEST_F(FileListTest, RowBackgroundsFollowTheThemeOrHighContrast) {
  showFiles(L"zzz");
  list()->SetResults(results({"a.pdf", "b.pdf"}), true, false);
  // Row 1 under the pointer.
  SendMessageW(listWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 60));
  // Rows are 56 high, so y = 60 falls in row 1. The cases below rely on this row staying hovered.
  ASSERT_EQ(list()->HoverIndex(), 1);
  struct Case {
    bool highContrast;
    int row;
    UINT state;
    bool focused;
    // High contrast takes this system colour, the theme takes the skin colour beside it. A
    // selected row gets the strong pair only while the list has the focus; selected without focus,
    // hot and hovered rows share the weaker pair.
    int systemColour;  // -1: none drawn
    int skinColour;
  } cases[] = {
      {false, 0, 0, false, -1, -1},
      {false, 1, 0, false, COLOR_BTNFACE, 11},
      {false, 0, TUVI_ODS_SELECTED, true, COLOR_HIGHLIGHT, 12},
      {false, 0, TUVI_ODS_SELECTED, false, COLOR_BTNFACE, 11},
      {false, 0, TUVI_ODS_HOT, false, COLOR_BTNFACE, 11},
      {true, 1, 0, false, COLOR_BTNFACE, 11},
      {true, 0, TUVI_ODS_SELECTED, true, COLOR_HIGHLIGHT, 12},
      {true, 0, TUVI_ODS_SELECTED, false, COLOR_BTNFACE, 11},
  };
  for (const auto& c : cases) {
    QX::CTuviApp::instance().SetProperty(QX::TUVI_APP_PROP_HIGHCONTRAST, c.highContrast ? 1 : 0);
    // The row state is passed to drawRow by hand, but focus is not part of it, so the real
    // keyboard focus has to be moved.
    SetFocus(c.focused ? listWindow() : edit());
    const auto calls = drawRow(c.row, c.state);
    const auto fills = ofKind(calls, tuvi::DrawCall::Kind::Fill);
    if (c.systemColour < 0) {
      EXPECT_TRUE(fills.empty()) << c.row;
      continue;
    }
    ASSERT_EQ(fills.size(), 1u) << c.row << " " << c.state;
    // A COLORREF keeps red in its lowest byte, so it is converted before it is compared with the
    // ARGB value of the fill.
    const DWORD expected = c.highContrast ? ArgbOfColorRef(GetSysColor(c.systemColour))
                                          : QX::SkinColorUtils::GetThemeSkinColor(c.skinColour);
    EXPECT_EQ(fills[0]->color, expected) << c.highContrast << " " << c.row << " " << c.state << " " << c.focused;
    const auto texts = ofKind(calls, tuvi::DrawCall::Kind::Text);
    const DWORD primary =
        c.highContrast ? ArgbOfColorRef(GetSysColor(COLOR_BTNTEXT)) : QX::SkinColorUtils::GetThemeSkinColor(4);
    EXPECT_EQ(texts[0]->color, primary);
  }
  // The property belongs to the application object, which outlives this test, so it is put back
  // for the tests that follow.
  QX::CTuviApp::instance().SetProperty(QX::TUVI_APP_PROP_HIGHCONTRAST, 0);
}

TEST_F(FileListTest, PagesAppendInOrderAndAnEmptyPageChangesOnlyTheFlags) {
  showFiles(L"zzz");
  list()->SetResults(results({"a.pdf", "b.pdf"}), false, false);
  auto withNull = results({"c.pdf"});
  withNull->insert(withNull->begin(), nullptr);
  list()->SetResults(withNull, true, true);
  EXPECT_EQ(list()->RowCount(), 3) << "a result that is null is left out";
  // The window keeps its own row count, which must agree with the list's.
  EXPECT_EQ(SendMessageW(listWindow(), LB_GETCOUNT, 0, 0), 3);
  // The null stood first in the second page, yet c.pdf directly follows a.pdf and b.pdf as row 2:
  // skipped results leave no gap.
  EXPECT_EQ(secondLine(drawRow(2)), (std::vector<std::pair<std::wstring, bool>>{{L"c.pdf", false}}));
  list()->SetResults(results({}), true, false);
  // A null list is accepted like an empty one. Neither adds or removes rows, but the false passed
  // last replaces the true that came with c.pdf.
  list()->SetResults(nullptr, true, false);
  EXPECT_EQ(list()->RowCount(), 3);
  EXPECT_FALSE(list()->Paging().HasMoreResults());
  list()->Clear();
  EXPECT_EQ(list()->RowCount(), 0);
  EXPECT_EQ(SendMessageW(listWindow(), LB_GETCOUNT, 0, 0), 0);
}

TEST_F(FileListTest, TheEndOfTheListAsksTheHubBoxForTheNextPageOncePerPage) {
  reports(30);
  showFiles(L"report");
  // The first page stops at 20 of the 30 files, which leaves 10 for the second.
  ASSERT_EQ(list()->RowCount(), 20);
  std::size_t before = sim->searchLog().size();
  scrollTo(0);
  EXPECT_TRUE(searchesFrom(before).empty()) << "not at the end";
  // The scroll notice arrives before the toolkit has moved: two notices, one page asked.
  const float end = 56.0f * 20;
  // The end is 20 rows of 56, or 1120.
  float offset = end;
  SendMessageW(listWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&offset));
  SendMessageW(listWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&offset));
  // The loop is not pumped between the two notices, so the first request is still unanswered and
  // its loading flag holds back the second.
  EXPECT_EQ(searchesFrom(before), (Searches{"more conversations 2 20"}));
  EXPECT_TRUE(list()->Paging().IsLoadingMore());
  // Delivers the answer: the remaining 10 rows are appended and the loading flag is dropped.
  pump();
  EXPECT_EQ(list()->RowCount(), 30);
  EXPECT_FALSE(list()->Paging().IsLoadingMore());
  // The search log only grows, so a new mark is taken before each check and just the entries after
  // it are compared.
  before = sim->searchLog().size();
  scrollTo(56.0f * 30);
  EXPECT_TRUE(searchesFrom(before).empty()) << "the search has no more results";
  // A negative position or a notice of another kind asks nothing.
  list()->SetResults(results({"x.pdf"}), true, true);
  // The results set just above say that more exist, so only the position or the kind of notice can
  // hold the request back.
  offset = -1;
  SendMessageW(listWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&offset));
  offset = 100000;
  SendMessageW(listWindow(), TUVIM_SETSCROLLPOS, 1, reinterpret_cast<LPARAM>(&offset));
  EXPECT_TRUE(searchesFrom(before).empty());
}

TEST_F(FileListTest, AnEmptiedListAsksForNoNextPageBeforeTheFirstPageArrives) {
  reports(30);
  showFiles(L"report");
  // Makes sure the paging flags would allow a request, so that below it is the lack of rows that
  // prevents one.
  ASSERT_TRUE(list()->Paging().MayAskNextPage());
  // Emptied for a new search, the list keeps the last search's flags until its first page comes.
  list()->Clear();
  pump();
  ASSERT_EQ(list()->RowCount(), 0);
  const std::size_t before = sim->searchLog().size();
  // Tries both triggers, a new size and a scroll; an empty list would otherwise count as being at
  // its end in either case.
  SendMessageW(listWindow(), WM_SIZE, 0, 0);
  scrollTo(0);
  EXPECT_TRUE(searchesFrom(before).empty());
}

TEST_F(FileListTest, AListThatDoesNotFillItsWindowAsksAtItsNextSize) {
  reports(3);
  showFiles(L"report");
  // Adds no row and only reports that more results exist. A list shorter than its window has
  // nothing to scroll, so the size message has to trigger the request.
  list()->SetResults(results({}), true, true);
  const std::size_t before = sim->searchLog().size();
  SendMessageW(listWindow(), WM_SIZE, 0, 0);
  EXPECT_EQ(searchesFrom(before), (Searches{"more conversations 2 20"}));
}

TEST_F(FileListTest, TheRowUnderThePointerCountsOnePastTheLastRow) {
  reports(3);
  showFiles(L"report");
  // The message's return value is checked too: 0 when the move was taken, 1 when it lies too far
  // below the rows.
  auto move = [&](int y) { return SendMessageW(listWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(10, y)); };
  EXPECT_EQ(move(60), 0);
  EXPECT_EQ(list()->HoverIndex(), 1);
  // Taken after the first move, so the count shows whether moving from y = 60 to 70, both in row
  // 1, redraws anything.
  const int invalidations = tuvi::invalidationCount(*list());
  EXPECT_EQ(move(70), 0);
  EXPECT_EQ(tuvi::invalidationCount(*list()), invalidations) << "the same row: no redraw";
  // y = 169 divided by 56 gives index 3, just past rows 0 to 2, and is still accepted. y = 225
  // gives index 4, which is refused and leaves the hover where it was.
  EXPECT_EQ(move(3 * 56 + 1), 0);
  EXPECT_EQ(list()->HoverIndex(), 3) << "one past the last row";
  EXPECT_EQ(move(4 * 56 + 1), 1) << "further below: answered 1";
  EXPECT_EQ(list()->HoverIndex(), 3);
  SendMessageW(listWindow(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(list()->HoverIndex(), -1);
}

TEST_F(FileListTest, FocusSelectsTheFirstRowWhenNoneIs) {
  reports(3);
  showFiles(L"report");
  SetFocus(listWindow());
  pump();
  EXPECT_EQ(selected(), 0);
  select(2);
  // Focus has to leave first: setting it on the window that already has it sends no focus message,
  // and the check would prove nothing.
  SetFocus(edit());
  SetFocus(listWindow());
  pump();
  EXPECT_EQ(selected(), 2) << "a selection is kept";
}

TEST_F(FileListTest, OpeningAFileRunsAddScrollMessageOpensItsSpaceAndEndsTheHubSearch) {
  // Path-like names are shown as received and play no part in what opening does.
  space("Release planning", {"Q3 report.pdf"});
  space("Design reviews", {"../../secrets/report"});
  space("Archive", {"C:\\Users\\Public\\report.exe"});
  struct Case {
    int row;
    const char* name;
    const char* room;
    bool byEnter;
  } cases[] = {
      {0, "Q3 report.pdf", "room-Release planning", false},
      {1, "../../secrets/report", "room-Design reviews", true},
      {2, "C:\\Users\\Public\\report.exe", "room-Archive", false},
  };
  for (const auto& c : cases) {
    plexa::CommandManager::instance().clearRuns();
    // Searched anew for each case, because opening a file ends the search and empties the list.
    // The row numbers rely on files being listed in the order their spaces were added.
    showFiles(L"report");
    ASSERT_EQ(list()->RowCount(), 3);
    std::wstring shownName;
    // The keyword's highlight splits the name, for example into "Q3 ", "report" and ".pdf", so the
    // parts are joined again.
    for (const auto& part : secondLine(drawRow(c.row))) shownName += part.first;
    EXPECT_EQ(shownName, quilloutils::toWideString(c.name));
    // Opened spaces pile up over the cases; this mark lets the check below look at the new ones
    // only.
    const std::size_t opened = openedSpaces().size();
    select(c.row);
    if (c.byEnter) {
      tuvi::keyPress(tuviFromHwnd(listWindow()), VK_RETURN);
    } else {
      // The click lands 10 below the row's top edge, so for row 2 at y = 122.
      SendMessageW(listWindow(), WM_LBUTTONUP, 0, MAKELPARAM(10, c.row * 56 + 10));
    }
    EXPECT_EQ(commandRuns(), (Strings{std::string("AddScrollMessage roomId=") + c.room})) << c.name;
    const auto& run = plexa::CommandManager::instance().runs().front();
    // Cast in two steps: back to the base result type first, then to the file type with a run-time
    // check that gives null for any other kind of result.
    auto object = std::static_pointer_cast<OndraUnified::ConversationSearchResult>(run.context->selectedObject);
    auto file = std::dynamic_pointer_cast<OndraUnified::FileSearchResult>(object);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getFileName(), c.name);
    EXPECT_EQ(std::vector<std::string>(openedSpaces().begin() + static_cast<long>(opened), openedSpaces().end()),
              (Strings{c.room}));
    EXPECT_FALSE(shown(tuviGetHWND(*view()))) << "the hub search ended";
    EXPECT_EQ(list()->RowCount(), 0);
  }
}

TEST_F(FileListTest, NothingOpensWithoutASelectedRow) {
  reports(2);
  showFiles(L"report");
  // Two rows end at y = 112, so this click hits none. The direct call after it takes the path
  // without a pointer, and nothing is selected there either.
  SendMessageW(listWindow(), WM_LBUTTONUP, 0, MAKELPARAM(10, 500));
  list()->OpenSelectedFile();
  EXPECT_TRUE(commandRuns().empty());
  EXPECT_TRUE(openedSpaces().empty());
  EXPECT_TRUE(shown(tuviGetHWND(*view())));
}

TEST_F(FileListTest, WithoutAHubBoxNoPageIsAskedButAFileStillOpens) {
  auto other = std::make_shared<StubSearchBox>(7, context);
  // The only owner is a temporary that dies at the end of this statement, so the weak pointer has
  // expired before the first case.
  std::weak_ptr<SearchBoxPanel> gone = std::make_shared<StubSearchBox>(8, context);
  struct Case {
    const char* what;
    std::weak_ptr<SearchBoxPanel> box;
  } cases[] = {{"none", {}}, {"gone", gone}, {"another kind", other}};
  // The box may be unset, destroyed, or alive but of another type; all three must behave alike.
  for (const auto& c : cases) {
    plexa::CommandManager::instance().clearRuns();
    auto page = std::make_shared<SearchFileView>(c.box, context);
    page->create(hostWnd());
    page->show();
    auto filesList = page->GetFileList();
    ASSERT_TRUE(filesList) << c.what;
    page->OnFileSearchResultsReturned(results({"one.pdf", "two.pdf"}, "room-own"), true, true);
    const std::size_t before = sim->searchLog().size();
    // More results are reported and two rows are few, so with a hub box this size message would
    // ask for the next page.
    SendMessageW(tuviGetHWND(*filesList), WM_SIZE, 0, 0);
    EXPECT_EQ(sim->searchLog().size(), before) << c.what;
    // Nothing was asked, so no loading may be noted either.
    EXPECT_FALSE(filesList->Paging().IsLoadingMore());
    filesList->SetCurSel(1);
    BOOL handled = TRUE;
    page->handleKeyDown(WM_KEYDOWN, VK_RETURN, 0, handled);
    EXPECT_EQ(commandRuns(), (Strings{"AddScrollMessage roomId=room-own"})) << c.what;
    EXPECT_EQ(openedSpaces().back(), "room-own");
    // With a hub box, opening a file ends the search and empties the list; here the rows stay.
    EXPECT_EQ(filesList->RowCount(), 2) << "no search was ended";
  }
}

}  // namespace
