// The add-directory-group dialog: groups picked in its box or typed, added one call per group,
// the box following the groups as the contact service reports them, errors in the hint line.

#include "contactlist/adddirectorygroupwindow.h"

#include <gtest/gtest.h>

#include "core/serviceaccessors.h"
#include "dialogfixture.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simpresenceservice.h"
#include "ondra/sim/simsystemservice.h"

namespace {

// Drives the dialog against simulated services. A step picks or types groups and clicks Add, and
// the answers come back as group reports and service events through the listeners that
// RegisterListeners connects. The tests then compare the selection still awaited, the content of
// the host's box in area 4 and the hint line, which have to change together. run returns 0 both
// when the last awaited group has arrived and when the dialog is cancelled, so the tests also look
// at the groups or listeners.
constexpr int kAdd = AddDirectoryGroupWindow::kAddButtonId;
constexpr int kHint = 3577;
constexpr int kNameEdit = 3859;

// Each address is "dg-" plus the name, so "Sales" gets "dg-Sales", the id under which the tests
// look the group up in the contact service.
std::shared_ptr<QuilloSelectionContextStruct> groupsNamed(std::initializer_list<const wchar_t*> names) {
  auto selection = std::make_shared<QuilloSelectionContextStruct>();
  for (const wchar_t* name : names) {
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    selectioncontext_detail::replace(entry->name, name);
    entry->SetAddress((std::wstring(L"dg-") + name).c_str());
    selection->AddEntry(std::move(entry));
  }
  return selection;
}

// Sets up the state in which Add can work: directory groups supported and server 10 up. A test
// that needs something else changes it before it calls openDialog.
class AddDirectoryGroupWindowTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    contacts().setDirectoryGroupSupport(true, true);
    // The simulated service may already have server 10, so it is added only if absent; the status
    // is set either way.
    if (!sim->systemService()->server(10)) sim->systemService()->addServer(10, 1);
    sim->systemService()->setServerStatus(10, 1);
  }
  void openDialog() {
    dialog = ApiWrappers::getOrCreateAddDirectoryGroupWindow(context);
    // Without this call the dialog would hear neither of new groups nor of errors, and a run that
    // waits for them would not close by itself.
    dialog->RegisterListeners();
  }
  HTUVIWND d() const { return dialog->m_tuviWnd; }
  // The groups not yet reported. A missing selection counts as 0, so this can be called before a
  // selection and after the dialog has ended.
  std::size_t awaited() const { return dialog->GetSelection() ? dialog->GetSelection()->GetEntryCount() : 0; }
  // What the dialog last put into the host's box; it can be null, so tests check it before reading
  // entries.
  std::shared_ptr<QuilloSelectionContextStruct> box() { return runtime.searchArea().populated(4); }

  std::shared_ptr<AddDirectoryGroupWindow> dialog;
};

TEST_F(AddDirectoryGroupWindowTest, TwoPickedGroupsLeaveTheBoxOneByOneAndThenTheDialogCloses) {
  openDialog();
  EXPECT_EQ(run(*dialog, {[&] {
              // Item 3569 and the name edit replace each other: with the second support flag true
              // this one shows, with false the edit does.
              EXPECT_TRUE(visible(d(), 3569));
              EXPECT_FALSE(visible(d(), kNameEdit));
              EXPECT_EQ(text(d(), kHint), L"Every contact in the directory group will be added to your contacts.");
              EXPECT_FALSE(enabled(d(), kAdd));
              dialog->OnSearchSelectionChanged(groupsNamed({L"Sales", L"Support"}));
              EXPECT_TRUE(enabled(d(), kAdd));
              tuvi::click(item(d(), kAdd));
              // Disabled as soon as the groups are asked for, so a second click can't ask for them
              // again while the reports are awaited.
              EXPECT_FALSE(enabled(d(), kAdd));
              // The sim reports the groups one per turn.
              loop().runOnce();
              EXPECT_EQ(awaited(), 1u);
              ASSERT_NE(box(), nullptr);
              EXPECT_EQ(box()->GetEntryCount(), 1u);
            }}),
            0);
  EXPECT_EQ(awaited(), 0u);
  ASSERT_NE(contacts().group("dg-Sales"), nullptr);
  EXPECT_NE(contacts().group("dg-Support"), nullptr);
  auto calls = runtime.searchArea().calls();
  EXPECT_EQ(calls.front(), L"InsertSearchBox 4 AddDirectoryGroupSearch 4");
  EXPECT_EQ(calls.back(), L"RemoveSearchBox 4");
}

TEST_F(AddDirectoryGroupWindowTest, ATypedNameClosesOnAGroupOfThatNameInAnyCase) {
  // Turns the picker off and the typed name on; it must come before openDialog.
  contacts().setDirectoryGroupSupport(true, false);
  // The typed "sales" differs from the service's "SALES" in case. The dialog has only the typed
  // name to recognise the reported group by, so an exact comparison would leave it waiting.
  contacts().addDirectoryGroupSeed({"SALES", "dg-sales", {}, {}});
  openDialog();
  EXPECT_EQ(run(*dialog, {[&] {
              EXPECT_FALSE(visible(d(), 3569));
              EXPECT_TRUE(visible(d(), kNameEdit));
              typeInto(d(), kNameEdit, L"sales");
              EXPECT_TRUE(enabled(d(), kAdd));
              tuvi::click(item(d(), kAdd));
            }}),
            0);
  // With the name edit in use the host's search area must not be touched at all.
  EXPECT_TRUE(runtime.searchArea().calls().empty());
}

TEST_F(AddDirectoryGroupWindowTest, ErrorsShowInTheHintLineByCode) {
  contacts().setLimits(150, 400);
  const struct {
    // Code 10 comes with no text and gets the dialog's own wording, while code 29 shows the text
    // that the service sent.
    int code;
    std::wstring text;
    std::wstring shown;
  } cases[] = {
      {10, L"", L"This directory group does not exist"},
      {29, L"The service says no", L"The service says no"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    openDialog();
    run(*dialog, {[&] {
      dialog->OnSearchSelectionChanged(groupsNamed({L"Sales"}));
      sim->systemService()->publishServiceEvent(std::make_shared<OndraUnified::ServiceEvent>(c.code, 1100, c.text));
      EXPECT_EQ(text(d(), kHint), c.shown);
      // The hint's colour carries the error state: this value while an error shows, 0xFF999999
      // otherwise.
      EXPECT_EQ(tuvi::textColorOf(item(d(), kHint), 0), 0xFFC90050u);
      // An event of another service changes nothing.
      sim->systemService()->publishServiceEvent(std::make_shared<OndraUnified::ServiceEvent>(10, 7, L""));
      EXPECT_EQ(dialog->GetLastError(), c.shown);
      // The next selection turns the hint back.
      dialog->OnSearchSelectionChanged(groupsNamed({L"Sales"}));
      EXPECT_EQ(tuvi::textColorOf(item(d(), kHint), 0), 0xFF999999u);
    }});
    // Lets go of this pass's dialog, so that the next openDialog gets a new one without the old
    // error.
    dialog.reset();
  }
}

TEST_F(AddDirectoryGroupWindowTest, TooManyContactsNamesTheServicesTwoNumbersInOrder) {
  openDialog();
  run(*dialog, {[&] {
    auto service = ApiWrappers::getContactService(context);
    sim->systemService()->publishServiceEvent(std::make_shared<OndraUnified::ServiceEvent>(27, 1100, L""));
    // Built from the service's own getters, the maximum first and the excess second. If the dialog
    // swapped them, the text would differ as long as the two numbers do.
    std::wstring expected = L"You cannot add this group. It exceeds the maximum number of contacts (" +
                            std::to_wstring(service->getMaxContactCount()) + L") that you can add by " +
                            std::to_wstring(service->getExcessContactCount()) + L".";
    EXPECT_EQ(text(d(), kHint), expected);
  }});
}

TEST_F(AddDirectoryGroupWindowTest, AlreadyAddedGroupsAreDroppedOnCode28) {
  // Sales is in the contact list before the dialog opens, so no report of it will come. Code 28
  // has to take it off the awaited groups, which leaves 2 - 1 = 1, Support.
  contacts().seedGroup("dg-Sales", "Sales", ondrasim::GroupKind::Directory);
  openDialog();
  EXPECT_EQ(
      run(*dialog,
          {[&] {
             dialog->OnSearchSelectionChanged(groupsNamed({L"Sales", L"Support"}));
             sim->systemService()->publishServiceEvent(std::make_shared<OndraUnified::ServiceEvent>(28, 1100, L""));
             EXPECT_EQ(awaited(), 1u);
             ASSERT_NE(box(), nullptr);
             ASSERT_EQ(box()->GetEntryCount(), 1u);
             EXPECT_EQ(std::wstring(box()->GetEntry(0)->name), L"Support");
           },
           [&] {
             // Now Support exists as well, so the same code leaves nothing to wait for and the
             // dialog ends with 0.
             contacts().seedGroup("dg-Support", "Support", ondrasim::GroupKind::Directory);
             sim->systemService()->publishServiceEvent(std::make_shared<OndraUnified::ServiceEvent>(28, 1100, L""));
           }}),
      0);
}

TEST_F(AddDirectoryGroupWindowTest, AnErrorIsShownAgainAfterTheBoxIsRepopulated) {
  openDialog();
  run(*dialog,
      {[&] {
         dialog->OnSearchSelectionChanged(groupsNamed({L"Sales", L"Support"}));
         sim->systemService()->publishServiceEvent(std::make_shared<OndraUnified::ServiceEvent>(10, 1100, L""));
         // Adds the group behind the dialog's back after the error is shown. Its report empties
         // one place in the box, and filling the box again must not wipe the error as a new choice
         // by the user would.
         contacts().addDirectoryGroup("Sales", "dg-Sales");
       },
       [&] {
         // Checked in a second step, because the report arrives on a later turn.
         EXPECT_EQ(awaited(), 1u);
         EXPECT_EQ(text(d(), kHint), L"This directory group does not exist");
         EXPECT_EQ(tuvi::textColorOf(item(d(), kHint), 0), 0xFFC90050u);
       }});
}

TEST_F(AddDirectoryGroupWindowTest, AddWaitsForTheWatchedServer) {
  // The dialog listens to the presence of the user's own contact, so there has to be one before it
  // opens.
  auto self = contacts().addPerson("me@quillo.example");
  contacts().setSelf(self);
  sim->systemService()->setServerStatus(10, 0);
  openDialog();
  run(*dialog, {[&] {
                  dialog->OnSearchSelectionChanged(groupsNamed({L"Sales"}));
                  EXPECT_FALSE(enabled(d(), kAdd));
                  // The status alone is not among the three things the dialog listens to. The
                  // presence change on the next line is what makes it look at the server again.
                  sim->systemService()->setServerStatus(10, 1);
                  sim->presenceService()->setPresence(self, OndraUnified::PresenceStateEnum::Away);
                },
                [&] { EXPECT_TRUE(enabled(d(), kAdd)); }});
}

TEST_F(AddDirectoryGroupWindowTest, CancelDisconnectsTheListenersAndEndsWithZero) {
  openDialog();
  auto notifiers = ApiWrappers::getContactService(context)->getNotifiers();
  // Taken with the dialog open, so it includes the dialog's own connection and the count after
  // Cancel must be one lower.
  std::size_t before = notifiers->contactGroups.connectionCount();
  EXPECT_EQ(run(*dialog, {[&] { tuvi::click(item(d(), AddDirectoryGroupWindow::kCancelButtonId)); }}), 0);
  EXPECT_EQ(notifiers->contactGroups.connectionCount(), before - 1);
  EXPECT_EQ(runtime.searchArea().refCount(), 0u);
}

// Each of the dialog's three listeners goes once, whether the dialog closes first or not.
TEST_F(AddDirectoryGroupWindowTest, EveryListenerGoesWithTheDialog) {
  // The first case closes the dialog and then releases it, the second releases it while its
  // listeners are still connected.
  struct Case {
    const char* name;
    bool cancelFirst;
  } cases[] = {{"cancelled, then dropped", true}, {"dropped open", false}};
  // Without a contact for the user there would be no presence to listen to and the third count
  // could not be taken.
  contacts().setSelf(contacts().addPerson("me@quillo.example"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto self = ApiWrappers::getContactService(context)->getSelfContact();
    ASSERT_TRUE(self && self->getPresence());
    // These are plain pointers into the services and the contact's presence; self stays in scope
    // for the pass, which keeps the contact alive while they are used.
    std::vector<const OndraUnified::NotifierBase*> notifiers = {
        &ApiWrappers::getContactService(context)->getNotifiers()->contactGroups,
        &ApiWrappers::getSystemService(context)->getNotifiers()->serviceEvents,
        &self->getPresence()->getNotifiers()->presence};
    auto counts = [&] {
      std::vector<std::size_t> out;
      for (const auto* notifier : notifiers) out.push_back(notifier->connectionCount());
      return out;
    };
    // Taken before the dialog opens, unlike in the Cancel test, so the counts must come back to
    // exactly these numbers.
    const std::vector<std::size_t> before = counts();
    openDialog();
    std::vector<std::size_t> open = counts();
    for (std::size_t i = 0; i < open.size(); ++i) EXPECT_EQ(open[i], before[i] + 1) << i;
    if (c.cancelFirst) {
      EXPECT_EQ(run(*dialog, {[&] { tuvi::click(item(d(), AddDirectoryGroupWindow::kCancelButtonId)); }}), 0);
      // Closing alone must disconnect all three, while the test still holds the dialog.
      EXPECT_EQ(counts(), before);
    }
    dialog.reset();
    // Lets work still queued finish, since it may hold the last reference to the dialog.
    runUntilIdle();
    // After Cancel this checks that releasing the dialog changes nothing more; in the other case
    // it checks that the release itself disconnected the listeners.
    EXPECT_EQ(counts(), before);
  }
}

}  // namespace
