// The list panel's add and removal of contacts: the group's answer, the confirmation prompt and
// what reaches the contact service.

#include <gtest/gtest.h>

#include "contactlist/addcontactwindow.h"
#include "contactlist/addcontactwindowmanager.h"
#include "core/serviceaccessors.h"
#include "dialogfixture.h"
#include "host/selectioncontext.h"
#include "modalruns.h"
#include "teamfixture.h"

namespace {

// Builds selections by hand for the panel's add and remove calls, then reads the outcome from the
// team group's members and from the prompts the runtime recorded.
class ListActionsTest : public ContactListTeamTest {
 protected:
  // One entry per contact, as the tree fills a selection: name, group id, address, contact.
  std::shared_ptr<QuilloSelectionContextStruct> selectionOf(
      std::initializer_list<std::shared_ptr<ondrasim::SimContact>> contacts, const wchar_t* groupId = L"team") {
    auto selection = std::make_shared<QuilloSelectionContextStruct>();
    for (const auto& contact : contacts) {
      auto entry = std::make_unique<QuilloSelectionContextEntry>();
      selectioncontext_detail::replace(entry->name, quilloutils::toWideString(contact->getDisplayName()).c_str());
      selectioncontext_detail::replace(entry->groupId, groupId);
      entry->SetAddress(quilloutils::toWideString(contact->getId()).c_str());
      entry->SetContact(contact);
      // The selection takes over the entry here, so its fields are filled in before this point.
      selection->AddEntry(std::move(entry));
    }
    return selection;
  }
  std::size_t members() { return team->getContacts()->size(); }
  const std::vector<hostsim::ShownPrompt>& prompts() { return runtime.prompts().shown(); }
  // A null string becomes "(null)", so a text that was never set cannot pass for an empty one. The
  // length comes from the BSTR itself, not from a search for the terminator.
  static std::wstring text(BSTR b) { return b ? std::wstring(b, SysStringLen(b)) : L"(null)"; }
};

// Answer 3 confirms; any other answer removes nothing.
TEST_F(ListActionsTest, DeleteAsksFirstAndRemovesOnlyOnThree) {
  // Only the length of picked is used: one element selects anna, two select anna and bert. The
  // null pointers in it are never read. With answer 3, left is 2 minus the number picked; with any
  // other answer it stays 2.
  const struct {
    std::vector<std::shared_ptr<ondrasim::SimContact>> picked;
    int answer;
    std::size_t left;
    std::wstring question;
  } cases[] = {
      {{nullptr}, 3, 1, L"Do you want to remove Anna Berg?"},
      {{nullptr}, 2, 2, L"Do you want to remove Anna Berg?"},
      {{nullptr, nullptr}, 3, 0, L"Do you want to remove 2 contacts from your contact list?"},
      {{nullptr, nullptr}, 0, 2, L"Do you want to remove 2 contacts from your contact list?"},
  };
  signIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question + L" / " + std::to_wstring(c.answer));
    runtime.prompts().clear();
    if (!team->getContacts()->empty()) {
      for (const auto& m : *team->getContacts()) team->removeContact(m);
    }
    pump();
    // Confirmed removals leave fewer members behind, so each case puts both back before it starts.
    team->insertMember(anna);
    team->insertMember(bert);
    // The answer has to be in place before the call, because the prompt is shown and answered
    // while the removal is under way.
    runtime.prompts().scriptAnswer(c.answer);
    auto selection = c.picked.size() == 1 ? selectionOf({anna}) : selectionOf({anna, bert});
    panel->DeleteContact(selection);
    pump();
    ASSERT_EQ(prompts().size(), 1u);
    const PromptInfo& info = prompts()[0].info;
    EXPECT_EQ(text(info.text), c.question);
    EXPECT_EQ(info.option1, 1);
    EXPECT_EQ(info.option2, 3);
    EXPECT_EQ(info.option3, 1);
    // The detail text names one contact and its group, so it is checked for single selections
    // only.
    if (c.picked.size() == 1) {
      EXPECT_EQ(text(info.detail), L"This action removes Anna Berg from the team group in your contact list.");
    }
    EXPECT_EQ(members(), c.left);
    // Focus goes back to the tree whatever the answer was.
    EXPECT_TRUE(CTuviWindow(ContactListPanelTestApi::treeWindow(*panel)).HasFocus());
  }
}

TEST_F(ListActionsTest, DirectoryEntriesAreLeftOutAndNothingLeftAsksNothing) {
  auto selection = selectionOf({anna});
  // The attribute marks the only entry as a directory contact. Once it is left out nothing remains
  // to remove, so no question is asked.
  selection->GetEntry(0)->SetAttribute(L"ContactType", L"Enterprise");
  panel->DeleteContact(selection);
  EXPECT_TRUE(prompts().empty());
  EXPECT_EQ(members(), 2u);
}

TEST_F(ListActionsTest, RemoveFromAGroupThatIsGoneLogs) {
  panel->RemoveContact(anna, L"nowhere");
  EXPECT_EQ(runtime.logMessages(2).back(), L"ContactListPanel::RemoveContact Failed - Group does not exist");
  EXPECT_EQ(members(), 2u);
}

TEST_F(ListActionsTest, AContactInAnotherGroupIsFound) {
  auto friends = group("friends", "Friends");
  // Anna is already in the team group, but that is the group passed in, and it does not count as
  // another one.
  EXPECT_FALSE(panel->IsContactInOtherGroup(anna, team));
  friends->insertMember(anna);
  EXPECT_TRUE(panel->IsContactInOtherGroup(anna, team));
}

TEST_F(ListActionsTest, AddTakesContactsAndValidAddressesInOneCall) {
  auto friends = group("friends", "Friends");
  // Three kinds of entry go into one call: a contact, a bare valid address, and text that is no
  // address. The first two are added, which gives the count of 2, and the third is dropped without
  // a prompt.
  auto selection = selectionOf({anna}, L"");
  auto typed = std::make_unique<QuilloSelectionContextEntry>();
  typed->SetAddress(L"bert@quillo.example");
  selection->AddEntry(std::move(typed));
  auto invalid = std::make_unique<QuilloSelectionContextEntry>();
  invalid->SetAddress(L"not an address");
  selection->AddEntry(std::move(invalid));
  EXPECT_TRUE(panel->AddContacts(selection, L"friends"));
  pump();
  EXPECT_EQ(friends->getContacts()->size(), 2u);
  EXPECT_TRUE(prompts().empty());
  EXPECT_FALSE(panel->AddContacts(selection, L"nowhere"));
  EXPECT_EQ(runtime.logMessages(2).back(), L"AddContacts Failed: Group nowhere does not exist");
}

TEST_F(ListActionsTest, AnEntryWithoutAnAddressIsReportedAndTheRestAdded) {
  signIn();
  auto friends = group("friends", "Friends");
  auto selection = selectionOf({anna});
  // This entry has neither contact nor address. Unlike malformed text, which is skipped silently,
  // it brings up the error prompt, yet anna is still added and the call returns true.
  selection->AddEntry(std::make_unique<QuilloSelectionContextEntry>());
  ::SetFocus(host);
  EXPECT_TRUE(panel->AddContacts(selection, L"friends"));
  ASSERT_EQ(prompts().size(), 1u);
  // The service-error prompt: its kind and texts, the tree focused after it.
  const PromptInfo& info = prompts()[0].info;
  EXPECT_EQ(text(info.title), L"Quillo");
  EXPECT_EQ(text(info.text), L"The system cannot currently add the contacts.");
  EXPECT_EQ(text(info.detail),
            L"Your Directory Service credentials are invalid. Please Update your account information.");
  EXPECT_EQ(text(info.note), L" ");
  EXPECT_EQ(std::vector<int>({info.option1, info.option2, info.option3}), std::vector<int>({3, 0, 1}));
  // The focus was put on the host window before the call, so finding it on the tree shows that it
  // was moved.
  EXPECT_TRUE(CTuviWindow(ContactListPanelTestApi::treeWindow(*panel)).HasFocus());
  // With nothing but a blank entry there is no contact to add, so the result turns to false and
  // the reason is logged.
  auto nobody = std::make_shared<QuilloSelectionContextStruct>();
  nobody->AddEntry(std::make_unique<QuilloSelectionContextEntry>());
  EXPECT_FALSE(panel->AddContacts(nobody, L"friends"));
  EXPECT_EQ(runtime.logMessages(2).back(), L"AddContacts Failed: Contact does not exist.");
}

}  // namespace

namespace {

TEST_F(ListActionsTest, TheEmptyListsAddContactButtonShowsTheDialogThroughTheManager) {
  ModalRuns shown;
  StandaloneManager<AddContactWindowManager> manager(context);
  panel->SetPlugin(&runtime, &manager);
  createWindow();
  // The send returns after the button has been handled: by then the dialog exists, but its modal
  // run is merely posted, which is why the run count is still 0 below.
  SendMessageW(tuviGetHWND(panel->m_hWnd), WM_COMMAND, ContactListPanel::kAddContactButtonId, 0);
  std::shared_ptr<AddContactWindow> dialog = ApiWrappers::getAddContactWindow(context);
  ASSERT_NE(dialog, nullptr) << "the posted show holds it";
  ASSERT_NE(dialog->GetSelection(), nullptr);
  EXPECT_EQ(dialog->GetSelection()->GetEntryCount(), 0u);
  EXPECT_EQ(shown.runs, 0);
  // Gives up the test's own reference, so the posted show alone keeps the dialog alive when it
  // runs.
  dialog.reset();
  runUntilIdle();  // no user here: the run ends at once
  EXPECT_EQ(shown.runs, 1);
  // The manager is a local of this test while the panel belongs to the fixture, so the panel must
  // let go of the pointer before the manager is destroyed.
  panel->SetPlugin(&runtime, nullptr);
}

}  // namespace
