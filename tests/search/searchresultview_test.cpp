// The hub search result view: tabs and pages, showing and hiding, the overview and the action bar
// with its three buttons.
#include "search/searchresultview.h"

#include "host/selectioncontext.h"
#include "hubsearchfixture.h"
#include "ondra/conversation.h"
#include "search/searchfileview.h"
#include "search/searchmessageview.h"

namespace {

using Searches = std::vector<std::string>;

// Runs the hub search from typed text to tab pages, action bar and commands, and reads the outcome
// from window states and the simulator's logs. A search shows the view on its Spaces page; a tab
// click swaps the page and asks the matching search; EndSearch or a finished action hides the view
// again. Calls and added contacts end up in the command manager's list of runs, while started
// chats are recorded by the simulated message service. Each test calls make first, since the view
// belongs to the box built there.
class ResultViewTest : public HubSearchTest {
 protected:
  SearchViewPage* current() const { return view()->GetCurrentPage().get(); }
  bool checked(int tab) const { return SendMessageW(viewControl(tab), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // Flattens each recorded command into one line, as in "makeCall PhoneNumber=+4685550199", so
  // that a whole sequence is compared at once. Attributes and address are added only for a context
  // with exactly one entry; otherwise the bare name remains.
  std::vector<std::string> commandRuns() const {
    std::vector<std::string> out;
    for (const auto& run : plexa::CommandManager::instance().runs()) {
      std::string line = run.name;
      if (run.context && run.context->GetEntryCount() == 1) {
        const auto* entry = run.context->GetEntry(0);
        for (const wchar_t* key : {L"PhoneNumber", L"ContactType"}) {
          if (BSTR value = entry->GetAttribute(key)) {
            // Built with the BSTR's own length, so the text does not depend on a terminator.
            line += " " + quilloutils::toString(key) + "=" +
                    quilloutils::toString(std::wstring(value, SysStringLen(value)));
          }
        }
        if (entry->address) line += " address=" + quilloutils::toString(std::wstring(entry->address));
      }
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(ResultViewTest, TheViewAlwaysReopensOnSpacesAndATabAsksItsModeOnce) {
  make();
  search(L"quillo");
  EXPECT_EQ(current(), static_cast<SearchViewPage*>(spaces().get()));
  EXPECT_TRUE(checked(SearchResultView::kSpacesTabId));
  // The log grows over the whole test, so its size is kept here and only the entries added after
  // it are compared.
  std::size_t before = sim->searchLog().size();
  clickView(SearchResultView::kMessagesTabId);
  clickView(SearchResultView::kMessagesTabId);
  EXPECT_EQ(current(), view()->GetMessagesPage().get());
  EXPECT_TRUE(checked(SearchResultView::kMessagesTabId));
  EXPECT_FALSE(checked(SearchResultView::kSpacesTabId));
  EXPECT_FALSE(shown(tuviGetHWND(*spaces())));
  // One entry for two clicks: a click on the tab already selected does not search again.
  EXPECT_EQ(searchesFrom(before), (Searches{"conversations 1 quillo 20"}));
  box->EndSearch();
  // Ending the search drops the current page, which is why the next search opens on Spaces and not
  // on Messages.
  EXPECT_FALSE(view()->GetCurrentPage());
  search(L"quillo");
  EXPECT_EQ(current(), static_cast<SearchViewPage*>(spaces().get()));
  EXPECT_TRUE(checked(SearchResultView::kSpacesTabId));
  before = sim->searchLog().size();
  clickView(SearchResultView::kFilesTabId);
  clickView(SearchResultView::kSpacesTabId);
  advance(400);
  // The first entry comes from the Files tab, the other three from the return to Spaces, which
  // asks people, bots and spaces anew.
  EXPECT_EQ(searchesFrom(before), (Searches{"conversations 2 quillo 20", "contacts 0 quillo 20", "contacts 1 quillo 20",
                                            "conversations 0 quillo 8"}));
}

TEST_F(ResultViewTest, TheSelectedTabIsBoldAndTheTabsShareTheWidth) {
  make();
  search(L"quillo");
  clickView(SearchResultView::kFilesTabId);
  auto style = [&](int tab) {
    GXFont font{};
    SendMessageW(viewControl(tab), TUVIM_GETFONT, 0, reinterpret_cast<LPARAM>(&font));
    // Gives the masked bit and not a bool; nonzero means bold.
    return font.style & GXFONT_BOLD;
  };
  EXPECT_TRUE(style(SearchResultView::kFilesTabId));
  EXPECT_FALSE(style(SearchResultView::kSpacesTabId));
  tuviSetLayOut(*view(), TUVI_LAYOUT_NONE);
  // The two flags make Windows ignore the zero position and the null order handle, so only the
  // size changes.
  tuviSetWindowPos(*view(), nullptr, 0, 0, 306, 578, SWP_NOMOVE | SWP_NOZORDER);
  for (int tab : {SearchResultView::kSpacesTabId, SearchResultView::kMessagesTabId, SearchResultView::kFilesTabId}) {
    RECT r{};
    GetWindowRect(viewControl(tab), &r);
    // Three tabs of 94 take 282 of the 306, which leaves 24 outside them.
    EXPECT_EQ(r.right - r.left, 94) << tab;
  }
}

TEST_F(ResultViewTest, SwitchingTabsGivesTheFocusBackToTheBoxBeforeThePageHides) {
  make();
  spacesNamed("quillo", 2);
  search(L"quillo");
  SetFocus(tuviGetHWND(*spaces()->GetSpaceList()));
  // Makes sure the focus has really left the box; without this the check after the click would
  // hold even if nothing gave it back.
  ASSERT_NE(GetFocus(), edit());
  clickView(SearchResultView::kMessagesTabId);
  EXPECT_EQ(GetFocus(), edit());
  EXPECT_EQ(spaces()->GetSpaceList()->RowCount(), 0) << "the page left behind is emptied";
}

TEST_F(ResultViewTest, ShowingTwiceRegistersEachPageOnce) {
  make();
  spacesNamed("quillo", 3);
  view()->Show(true);
  view()->Show(true);
  EXPECT_TRUE(spaces()->IsRegistered());
  search(L"quillo");
  // A page registered twice could receive the answer twice and list more than the three spaces.
  EXPECT_EQ(spaces()->GetSpaceList()->RowCount(), 3) << "one answer, delivered once";
  box->EndSearch();
  // One EndSearch undoes both Show calls, so registration is a state and not a count.
  EXPECT_FALSE(spaces()->IsRegistered());
  EXPECT_FALSE(static_cast<SearchMessageView*>(view()->GetMessagesPage().get())->IsRegistered());
}

TEST_F(ResultViewTest, TheActionBarOffersWhatTheTypedTextAllows) {
  // The only address the directory knows, and thus the only case below that offers Add to contact.
  person("dir@test.example", "Directory Person");
  struct Case {
    const wchar_t* text;
    bool bar;
    const wchar_t* label;
    bool chat;
    // Whether the add button shows. It needs an address found in the directory; an unknown address
    // still gets the bar with Start chat alone.
    bool add;
  } cases[] = {
      {L"+4685550199", true, L"Call", false, false},
      {L"dir@test.example", true, L"Contact", true, true},
      {L"nobody@example.com", true, L"Contact", true, false},
      {L"quillo", false, L"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(quilloutils::toString(c.text));
    make();
    search(c.text);
    EXPECT_TRUE(shown(viewControl(SearchResultView::kResultsId)));
    EXPECT_FALSE(shown(viewControl(SearchResultView::kOverviewId)));
    EXPECT_EQ(shown(viewControl(SearchResultView::kActionBarId)), c.bar);
    if (c.bar) {
      EXPECT_EQ(windowText(viewControl(SearchResultView::kActionLabelId)), c.label);
      EXPECT_EQ(windowText(viewControl(SearchResultView::kActionTextId)), c.text);
      EXPECT_EQ(shown(viewControl(SearchResultView::kStartChatButtonId)), c.chat);
      EXPECT_EQ(shown(viewControl(SearchResultView::kAddContactButtonId)), c.add);
    }
    // Each round starts from a new box, so no text or button state carries over to the next case.
    box.reset();
  }
  make();
  search(L"quillo");
  SetWindowTextW(edit(), L"");
  EXPECT_TRUE(view()->IsShown()) << "clearing the text keeps the view";
  EXPECT_TRUE(shown(viewControl(SearchResultView::kOverviewId)));
  EXPECT_FALSE(shown(viewControl(SearchResultView::kActionBarId)));
}

TEST_F(ResultViewTest, TheActionButtonsRunTheirCommandsAndEndTheSearch) {
  make();
  // Place call is usable only once calls are enabled on the box.
  box->EnableCalls();
  EXPECT_TRUE(IsWindowEnabled(viewControl(SearchResultView::kPlaceCallButtonId)));
  search(L"+4685550199");
  clickView(SearchResultView::kPlaceCallButtonId);
  pump();
  EXPECT_FALSE(view()->IsShown());
  // Each action ends the search, so the text has to be searched again before the next button.
  search(L"stranger@example.com");
  // No person was added under this address, so by the table above the button is not offered; the
  // command runs all the same when its click arrives.
  clickView(SearchResultView::kAddContactButtonId);
  pump();
  search(L"stranger@example.com");
  clickView(SearchResultView::kStartChatButtonId);
  pump();
  EXPECT_FALSE(view()->IsShown());
  EXPECT_EQ(commandRuns(), (std::vector<std::string>{"makeCall PhoneNumber=+4685550199",
                                                     "AddContact ContactType=Default address=stranger@example.com"}));
  // Start chat goes straight to the message service, which is why the command list above holds two
  // entries for three buttons.
  EXPECT_EQ(sim->instantMessageService()->startedChats().size(), 1u);
}

TEST_F(ResultViewTest, TheButtonsStillRunWithTheBoxGoneAndSkipWhatAMissingServiceNeeds) {
  make();
  search(L"stranger@example.com");
  // An own reference keeps the view alive after the box is dropped further down.
  auto kept = view();
  // The command manager is one shared instance, so its list is emptied to count only the runs from
  // here on.
  plexa::CommandManager::instance().clearRuns();
  sim->setServiceMissing<OndraUnified::InstantMessageConversationService>();
  // The click is sent to the view's window itself, a way that still works once the box is gone.
  SendMessageW(tuviGetHWND(*kept), WM_COMMAND, MAKEWPARAM(SearchResultView::kStartChatButtonId, BN_CLICKED), 0);
  EXPECT_TRUE(sim->instantMessageService()->startedChats().empty());
  EXPECT_FALSE(kept->IsShown()) << "Start chat still ends the search";
  search(L"stranger@example.com");
  sim->setServiceMissing<OndraUnified::ContactService>();
  SendMessageW(tuviGetHWND(*kept), WM_COMMAND, MAKEWPARAM(SearchResultView::kAddContactButtonId, BN_CLICKED), 0);
  pump();
  EXPECT_TRUE(commandRuns().empty()) << "Add to contact does nothing without the contact service";
  // Unlike Start chat, an Add to contact that could not run leaves the search open.
  EXPECT_TRUE(kept->IsShown());
  sim->setServiceMissing<OndraUnified::ContactService>(false);
  std::weak_ptr<KelvaraSearchBoxPanel> weak = box;
  box.reset();
  // Proves that the view does not own its box. Were the box still alive, the steps below would not
  // test a view without one.
  ASSERT_TRUE(weak.expired());
  // With no box to pass on typed text, the bar gets it directly; the call command then takes its
  // number from there.
  kept->UpdateActionBar(L"+4685550199");
  SendMessageW(tuviGetHWND(*kept), WM_COMMAND, MAKEWPARAM(SearchResultView::kPlaceCallButtonId, BN_CLICKED), 0);
  SendMessageW(tuviGetHWND(*kept), WM_COMMAND, MAKEWPARAM(SearchResultView::kMessagesTabId, BN_CLICKED), 0);
  pump();
  EXPECT_EQ(commandRuns(), (std::vector<std::string>{"makeCall PhoneNumber=+4685550199"}));
  EXPECT_EQ(kept->GetCurrentPage(), kept->GetMessagesPage()) << "the tabs still switch";
}

}  // namespace
