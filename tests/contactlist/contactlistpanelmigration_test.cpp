// The list panel's migration prompt and progress, the contact service's error prompts by code,
// and the keys the tree reports.

#include <gtest/gtest.h>

#include <tuple>

#include "contactlistpanelfixture.h"
#include "core/prompthelper.h"
#include "core/ztcontext.h"
#include "ondra/callbacks.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/systemservice.h"
#include "tuvi/messages.h"
#include "tuvi/render.h"

namespace {

// Drives the list panel through the contact service's migration check, its progress reports and
// its error events, and judges the result by the prompts shown, the hub's calls, the visible child
// windows and the log. Migration availability and the prompt's answer are set before signIn(),
// because the check and its prompt run during sign-in. Changes made through the sim reach the
// panel only after pump(), while errors passed straight to OnErrorsChanged are handled at once.
// Shown prompts add up over a test, so counts hold from its start or from the last clear().
class ListMigrationTest : public ContactListPanelTest {
 protected:
  const std::vector<hostsim::ShownPrompt>& prompts() { return runtime.prompts().shown(); }
  // A null BSTR becomes "(null)", so a prompt field that was never set can be told from an empty
  // or blank one.
  static std::wstring text(BSTR b) { return b ? std::wstring(b, SysStringLen(b)) : L"(null)"; }
  std::wstring message(UINT id) { return context->loadWString(id); }
  std::wstring title(UINT id) { return context->loadWString(id, {getProductName(context)}); }
  std::size_t hubUpdates() {
    std::size_t n = 0;
    // Adds the comparison's result, 0 or 1, so only calls with exactly these arguments are
    // counted.
    for (const auto& call : runtime.hub().calls()) n += call == L"updateHubTab 1 2 1";
    return n;
  }
  bool logged(const std::wstring& message) {
    for (const auto& r : runtime.logRecords()) {
      if (r.message == message) return true;
    }
    return false;
  }
  HTUVIWND child(int id) { return tuviGetDlgItem(panel->m_hWnd, id); }
  static ContactListPanel::ServiceEvents events(std::initializer_list<std::tuple<int, int, std::wstring>> list) {
    auto out = std::make_shared<std::vector<std::shared_ptr<OndraUnified::ServiceEvent>>>();
    for (const auto& [code, service, text] : list) {
      out->push_back(std::make_shared<OndraUnified::ServiceEvent>(code, service, text));
    }
    return out;
  }
  // Puts one event in the added list under service 1100, the one whose events the panel handles.
  void raise(int code, const std::wstring& text) {
    panel->OnErrorsChanged(false, events({{code, 1100, text}}), nullptr);
  }
};

TEST_F(ListMigrationTest, AnAcceptedPromptStartsTheMigrationAndItsReportsReachTheViewAndHub) {
  sim->contactService()->setMigrationAvailable(true);
  // Answer 1 accepts the migration; the tests that decline it use 2.
  runtime.prompts().scriptAnswer(1);
  signIn();
  ASSERT_EQ(prompts().size(), 1u);
  const PromptInfo& info = prompts()[0].info;
  EXPECT_EQ(text(info.title), title(297));
  EXPECT_EQ(text(info.text), L"Do you want to get your Quillo contacts?");
  EXPECT_EQ(text(info.detail), message(299));
  EXPECT_EQ(text(info.note), L"(null)");
  EXPECT_EQ(std::make_tuple(info.flags, info.option1, info.option2, info.option3), std::make_tuple(0, 0, 1, 1));
  EXPECT_EQ(sim->contactService()->migrationStarts(), 1);
  // The offer is withdrawn as soon as the migration starts, before its reports have been pumped.
  EXPECT_FALSE(panel->IsMigrationAvailable());
  EXPECT_TRUE(logged(L"Start Migration"));
  // The sim reports 0 (50 %) and then 1: the progress state, then the tree; both reach the hub.
  pump();
  EXPECT_EQ(hubUpdates(), 2u);
  EXPECT_TRUE(visible(ContactListPanelTestApi::treeWindow(*panel)));
  EXPECT_TRUE(logged(L"OnMigrationStatus - status: 1"));
}

TEST_F(ListMigrationTest, ProgressShowsTheBarAtItsValueAndTheEndShowsTheTree) {
  signIn();
  ASSERT_TRUE(sim->contactService()->reportMigrationStatus(0, 40));
  pump();
  EXPECT_TRUE(visible(child(ContactListPanel::kMigratingTextId)));
  EXPECT_TRUE(visible(child(ContactListPanel::kMigrationProgressId)));
  // The title and the button belong to the offer, so they must be gone while the bar shows.
  EXPECT_FALSE(visible(child(ContactListPanel::kMigrationTitleId)));
  EXPECT_FALSE(visible(child(ContactListPanel::kGetMyContactsButtonId)));
  EXPECT_EQ(tuviSendMessage(child(ContactListPanel::kMigrationProgressId), PBM_GETPOS, 0, 0), 40);
  EXPECT_EQ(hubUpdates(), 1u);
  ASSERT_TRUE(sim->contactService()->reportMigrationStatus(1, 100));
  pump();
  EXPECT_TRUE(visible(ContactListPanelTestApi::treeWindow(*panel)));
  EXPECT_EQ(hubUpdates(), 2u);
}

TEST_F(ListMigrationTest, DecliningLeavesTheButtonWhichStartsItTheSameWay) {
  sim->contactService()->setMigrationAvailable(true);
  runtime.prompts().scriptAnswer(2);
  signIn();
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(sim->contactService()->migrationStarts(), 0);
  EXPECT_TRUE(panel->IsMigrationAvailable());
  // A command message with the button's id in the low word and 0 in the high word reads as a
  // click, so the handler runs without the button being visible.
  tuviSendMessage(panel->m_hWnd, WM_COMMAND, ContactListPanel::kGetMyContactsButtonId, 0);
  EXPECT_EQ(sim->contactService()->migrationStarts(), 1);
  EXPECT_FALSE(panel->IsMigrationAvailable());
}

// As a user does it: the view comes with the next groups change, and its button is clicked.
TEST_F(ListMigrationTest, ClickingGetMyContactsInTheMigrationViewStartsIt) {
  sim->contactService()->setMigrationAvailable(true);
  runtime.prompts().scriptAnswer(2);
  signIn();
  sim->contactService()->createContactGroup("Later");
  pump();
  HTUVIWND button = child(ContactListPanel::kGetMyContactsButtonId);
  ASSERT_TRUE(visible(child(ContactListPanel::kMigrationViewId)));
  ASSERT_TRUE(CTuviWindow(button).IsWindowEnabled());
  // Goes through the button itself, which is why it must first be visible and enabled.
  tuvi::click(button);
  pump();
  EXPECT_EQ(sim->contactService()->migrationStarts(), 1);
  EXPECT_FALSE(panel->IsMigrationAvailable());
}

TEST_F(ListMigrationTest, ACheckAnsweringFalseShowsNothing) {
  signIn();
  EXPECT_TRUE(prompts().empty());
  EXPECT_FALSE(panel->IsMigrationAvailable());
  EXPECT_TRUE(logged(L"OnMigrationChecked - migrationAvailable: 0"));
}

TEST_F(ListMigrationTest, AReportAfterThePanelEndedDoesNothing) {
  sim->contactService()->setMigrationAvailable(true);
  runtime.prompts().scriptAnswer(2);
  signIn();
  // Held by the test so that it outlives the panel, as a service still holding it would.
  auto callback = ContactListPanelTestApi::migrationCallback(*panel);
  ASSERT_TRUE(callback);
  // Drops the declined offer, so the empty check below sees only what the late calls might show.
  runtime.prompts().clear();
  panel->Logout();
  panel->DestroyWindows();
  panel.reset();
  // Called after the panel ended, it does nothing.
  callback->OnMigrationChecked(true);
  callback->OnMigrationStatus(1, 0, 100);
  EXPECT_TRUE(prompts().empty());
  EXPECT_EQ(hubUpdates(), 0u);
}

// Every code to the prompt it shows (second text, third text, first integer), or none.
TEST_F(ListMigrationTest, ErrorCodesMapToTheirPrompts) {
  // The second limit is the one shown: with 250 and 200, codes 7 and 9 turn each %s into 200 and
  // leave %d as it stands. Code 8 keeps its text unfilled.
  sim->contactService()->setLimits(250, 200);
  const std::wstring limitText = L"Only %s contacts; %s at most, %d stays";
  const std::wstring limited = L"Only 200 contacts; 200 at most, %d stays";
  // The last three fields are read only when shown is true. The order of the cases matters, as
  // they share one panel: the first 514 uses up the credentials prompt, so the second expects
  // none.
  const struct {
    int code;
    std::wstring text;
    bool shown;
    std::wstring second;
    UINT third;
    LONG first;
  } cases[] = {
      {7, limitText, true, limited, 213, 3}, {8, limitText, true, limitText, 212, 1},
      {9, limitText, true, limited, 215, 3}, {9, L"No placeholder", true, L"No placeholder", 215, 3},
      {10, L"x", false, {}, 0, 0},           {27, L"x", false, {}, 0, 0},
      {28, L"x", false, {}, 0, 0},           {29, L"x", false, {}, 0, 0},
      {31, L"x", false, {}, 0, 0},           {-1, L"x", false, {}, 0, 0},
      {-2, L"Odd", true, L"Odd", 172, 3},    {514, L"x", true, L"Update Credentials", 172, 3},
      {514, L"x", false, {}, 0, 0},
  };
  signIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    runtime.prompts().clear();
    raise(c.code, c.text);
    ASSERT_EQ(prompts().size(), c.shown ? 1u : 0u);
    if (!c.shown) continue;
    const PromptInfo& info = prompts()[0].info;
    EXPECT_EQ(text(info.title), title(170));
    EXPECT_EQ(text(info.text), c.second);
    EXPECT_EQ(text(info.detail), message(c.third));
    EXPECT_EQ(text(info.note), L" ");
    EXPECT_EQ(std::make_tuple(info.flags, info.option1, info.option2, info.option3), std::make_tuple(0, c.first, 0, 1));
  }
  // Code -1 shows no prompt but is still logged, printed as unsigned 32-bit: 2^32 - 1 =
  // 4294967295.
  EXPECT_TRUE(logged(L"Contact Service Error 4294967295 received - x"));
}

TEST_F(ListMigrationTest, TheCredentialsPromptComesOncePerLifetime) {
  signIn();
  // Two events in one call already give a single prompt.
  panel->OnErrorsChanged(false, events({{514, 1100, L"a"}, {514, 1100, L"b"}}), nullptr);
  EXPECT_EQ(prompts().size(), 1u);
  // Logging out and in again keeps the panel object, and with it the memory that the prompt was
  // shown; the third event is logged only.
  panel->Logout();
  panel->Login();
  pump();
  sim->raiseServiceEvent(514, 1100, L"c");
  pump();
  EXPECT_EQ(prompts().size(), 1u);
  EXPECT_TRUE(logged(L"Contact Service Error 514 received - c"));
}

TEST_F(ListMigrationTest, OtherServicesAreSkippedAndTheNextEventIsHandled) {
  signIn();
  // An event in the removed list raises no prompt, even with a code that would show one when
  // added.
  panel->OnErrorsChanged(false, nullptr, events({{-2, 1100, L"removed"}}));
  // The event of service 1101 comes first, to prove that it is passed over without ending the
  // loop.
  panel->OnErrorsChanged(false, events({{-2, 1101, L"other"}, {-2, 1100, L"ours"}}), nullptr);
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(text(prompts()[0].info.text), L"ours");
  EXPECT_TRUE(CTuviWindow(ContactListPanelTestApi::treeWindow(*panel)).HasFocus());
}

// A code 8 arriving while one is open does not stack a second; other codes are not held back.
TEST_F(ListMigrationTest, ACodeEightWhileOneIsOpenShowsNoSecond) {
  signIn();
  int shownCount = 0;
  // The observer runs while a prompt is open and before it is recorded, so "generic" is listed
  // ahead of "first". The counter lets only the outermost prompt raise more; without it the nested
  // one would raise again without end.
  runtime.prompts().setObserver([&](const hostsim::ShownPrompt&) {
    if (shownCount++ == 0) {
      raise(8, L"again");
      raise(-2, L"generic");
    }
  });
  raise(8, L"first");
  // The observer refers to the local shownCount and must not stay installed past this test.
  runtime.prompts().setObserver(nullptr);
  ASSERT_EQ(prompts().size(), 2u);
  EXPECT_EQ(text(prompts()[0].info.text), L"generic");
  EXPECT_EQ(text(prompts()[1].info.text), L"first");
  // The hold ends when the open prompt closes, so a later code 8 shows again.
  raise(8, L"later");
  EXPECT_EQ(prompts().size(), 3u);
}

TEST_F(ListMigrationTest, DeleteRemovesTheSelectedContactAndNothingWithoutASelection) {
  auto anna = person("anna@quillo.example", "Anna Berg");
  auto team = group("team", "Team");
  team->insertMember(anna);
  signIn();
  pump();
  panel->OnKeyDown(256, 46, 0);
  EXPECT_TRUE(prompts().empty());
  ContactViewItem* row = rowOf(anna, L"team");
  ASSERT_NE(row, nullptr);
  tree->SelectItem(row->GetTVItem(), QX::TVSEL_TUVI_SINGLE);
  // For this prompt 3 is the answer that removes the contact.
  runtime.prompts().scriptAnswer(3);
  panel->OnKeyDown(256, 46, 0);
  pump();
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_TRUE(team->getContacts()->empty());
}

}  // namespace
