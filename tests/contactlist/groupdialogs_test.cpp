// The create-group and rename-group dialogs over template 3374: the judgement of a name, the
// keys and commands of each dialog, and what reaches the contact service.

#include <gtest/gtest.h>

#include "contactlist/createnewgroupwindow.h"
#include "contactlist/renamegroupwindow.h"
#include "dialogfixture.h"
#include "ondra/contactgroup.h"
#include "quilloutils/stringutils.h"

namespace {

using ondrasim::GroupKind;

// Adds one user group and one directory group to the dialog fixture. Their ids differ from their
// names, so a test can tell whether a dialog looked a group up by id or by name.
class GroupDialogsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    seedGroup("g-friends", "Friends");
    seedGroup("g-directory", "Directory", GroupKind::Directory);
  }
  // Returns "(gone)" for an id that no group has, so a lost or re-identified group shows up as a
  // readable mismatch instead of a null dereference.
  std::string nameOf(const std::string& id) {
    auto group = contacts().group(id);
    return group ? group->getName() : std::string("(gone)");
  }
};

TEST_F(GroupDialogsTest, NamesAreJudgedAsTheDialogShowsThem) {
  // The groupless name must contain an upper-case letter: the table expects the exact name to be
  // refused and its lower-case form to be accepted, which can't both hold if the two are equal.
  const std::string groupless = context->getGrouplessGroupName();
  const struct {
    std::wstring typed;
    bool error;
    bool createEnabled;
  } cases[] = {
      {L"", false, false},
      {L"   ", false, false},                               // only blanks: empty
      {L"Friends", true, false},                            // an existing group
      {L"fRIENDS", true, false},                            // in other letter case
      {L"  Friends ", true, false},                         // trimmed first
      {L"directory", false, true},                          // a read-only group does not count
      {quilloutils::toWideString(groupless), true, false},  // exactly the groupless group
      {quilloutils::toLowercase(quilloutils::toWideString(groupless)), false, true},
      {L"Family", false, true},
  };
  // All the cases share this one dialog, so they also check that the error label and the Create
  // button recover from the case before.
  auto dialog = std::make_shared<CreateNewGroupWindow>(context);
  std::vector<Step> steps;
  for (const auto& c : cases) {
    steps.push_back([&, c] {
      // The handle is read inside the step because the steps are built before run() opens the
      // window.
      HTUVIWND d = dialog->m_tuviWnd;
      typeInto(d, kGroupNameEditId, c.typed);
      EXPECT_EQ(visible(d, kGroupNameErrorId), c.error) << c.typed;
      EXPECT_EQ(enabled(d, kGroupNameOkButtonId), c.createEnabled) << c.typed;
      if (c.error) {
        EXPECT_EQ(text(d, kGroupNameErrorId), L"This group already exists.");
      }
    });
  }
  // No step ends the dialog, so run() gives -1 once the steps are used up.
  EXPECT_EQ(run(*dialog, steps), -1);
}

TEST_F(GroupDialogsTest, CreateDialogOpensWithItsTitleIconsAndCreateDisabled) {
  auto dialog = std::make_shared<CreateNewGroupWindow>(context);
  EXPECT_EQ(run(*dialog, {[&] {
              HWND window = dialog->GetHWND();
              EXPECT_EQ(CTuviWindow(dialog->m_tuviWnd).GetWindowText(), L"Create a New Group");
              EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
              EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
              EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & static_cast<LONG>(WS_MINIMIZEBOX), 0);
              EXPECT_FALSE(enabled(dialog->m_tuviWnd, kGroupNameOkButtonId));
              EXPECT_FALSE(visible(dialog->m_tuviWnd, kGroupNameErrorId));
              // Focus counts if either the framework's focus state or the Win32 focus is on the
              // name field.
              EXPECT_EQ(tuvi::focusStateOf(item(dialog->m_tuviWnd, kGroupNameEditId)) != 0 ||
                            GetFocus() == tuviGetHWND(item(dialog->m_tuviWnd, kGroupNameEditId)),
                        true);
            }}),
            -1);
}

TEST_F(GroupDialogsTest, IconsAreSetOnlyWhenBothLoad) {
  // One of the two loads fails. Both icons must then stay unset, while the two recorded loads show
  // that the dialog tried both. The fixture clears that record in SetUp, so the count belongs to
  // this dialog.
  rasmo::failNextIconLoads(1);
  auto dialog = std::make_shared<CreateNewGroupWindow>(context);
  run(*dialog, {[&] {
    EXPECT_EQ(SendMessageW(dialog->GetHWND(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(SendMessageW(dialog->GetHWND(), WM_GETICON, ICON_SMALL, 0), 0);
  }});
  EXPECT_EQ(rasmo::iconLoads().size(), 2u);
}

// What ends the create-group dialog, and how; "" leaves the name field empty.
TEST_F(GroupDialogsTest, CreateDialogEndsByItsKeysAndCommands) {
  // A result of 0 means the group was created, 2 is IDCANCEL, and -1 means the action did not end
  // the dialog before the steps ran out. A click on Cancel gives 3362, while Space on the same
  // button gives 2, so the two take different paths.
  const struct {
    const char* what;
    std::wstring typed;
    std::function<void(HTUVIWND)> act;
    int result;
    bool created;
  } cases[] = {
      {"Create", L"Family", [](HTUVIWND d) { tuvi::click(item(d, kGroupNameOkButtonId)); }, 0, true},
      {"Enter", L"Family", [](HTUVIWND d) { press(d, VK_RETURN); }, 0, true},
      {"Enter, Create disabled", L"Friends", [](HTUVIWND d) { press(d, VK_RETURN); }, -1, false},
      {"Enter, empty", L"", [](HTUVIWND d) { press(d, VK_RETURN); }, -1, false},
      {"Space on Create", L"Family",
       [](HTUVIWND d) {
         // The key goes to the dialog, not to the button, so the focus set here is what makes
         // Space mean Create in this case and Cancel in the next.
         CTuviWindow(item(d, kGroupNameOkButtonId)).SetFocus();
         press(d, VK_SPACE);
       },
       0, true},
      {"Space on Cancel", L"Family",
       [](HTUVIWND d) {
         CTuviWindow(item(d, kGroupNameCancelButtonId)).SetFocus();
         press(d, VK_SPACE);
       },
       2, false},
      {"Escape", L"Family", [](HTUVIWND d) { press(d, VK_ESCAPE); }, 2, false},
      {"Cancel", L"Family", [](HTUVIWND d) { tuvi::click(item(d, kGroupNameCancelButtonId)); }, 3362, false},
      {"IDCANCEL", L"Family", [](HTUVIWND d) { command(d, IDCANCEL); }, 2, false},
      {"IDOK is not the create dialog's", L"Family", [](HTUVIWND d) { command(d, IDOK); }, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dialog = std::make_shared<CreateNewGroupWindow>(context);
    int result = run(*dialog, {[&] {
      typeInto(dialog->m_tuviWnd, kGroupNameEditId, c.typed);
      c.act(dialog->m_tuviWnd);
    }});
    EXPECT_EQ(result, c.result);
    // Lets queued work finish before the service is asked whether the group exists.
    runUntilIdle();
    EXPECT_EQ(contacts().getContactGroupByName("Family") != nullptr, c.created);
    // The cases share one contact service. A "Family" left behind would be a duplicate in the next
    // case, so Create would be disabled and Enter would give -1 instead of 0.
    if (auto made = contacts().getContactGroupByName("Family")) contacts().removeContactGroup(made->getId());
    runUntilIdle();
  }
}

TEST_F(GroupDialogsTest, TabIsLeftToTheDefaultHandling) {
  auto dialog = std::make_shared<CreateNewGroupWindow>(context);
  // The flag starts with the opposite of the expected value both times: Tab must turn TRUE into
  // FALSE, and the second key must turn that FALSE back into TRUE. Swapping the calls would weaken
  // both checks. No window is needed, as the handler is called directly.
  BOOL handled = TRUE;
  EXPECT_EQ(dialog->OnKeyDown(VK_TAB, handled), 0);
  EXPECT_FALSE(handled);
  EXPECT_EQ(dialog->OnKeyDown(0x70, handled), 0);
  EXPECT_TRUE(handled);
}

TEST_F(GroupDialogsTest, WithoutAContactServiceCreateLogsAndTheDialogStaysOpen) {
  auto dialog = std::make_shared<CreateNewGroupWindow>(context);
  EXPECT_EQ(run(*dialog, {[&] {
              typeInto(dialog->m_tuviWnd, kGroupNameEditId, L"Family");
              // The service goes away after the typing, so the name has already been judged and
              // Create is enabled when the click arrives.
              sim->setServiceMissing<OndraUnified::ContactService>();
              tuvi::click(item(dialog->m_tuviWnd, kGroupNameOkButtonId));
              EXPECT_TRUE(IsWindow(dialog->GetHWND()));
            }}),
            -1);
  EXPECT_EQ(runtime.logMessages(2).back(), L"No contact service: group not created");
}

TEST_F(GroupDialogsTest, CloseWindowEndsOnlyARunningDialog) {
  auto idle = std::make_shared<CreateNewGroupWindow>(context);
  idle->CloseWindow();
  EXPECT_FALSE(idle->hasEnded());
  auto dialog = std::make_shared<CreateNewGroupWindow>(context);
  // The result -1 would also come from steps that ran out, so hasEnded() and endResult() are what
  // show that CloseWindow ended the dialog.
  EXPECT_EQ(run(*dialog, {[&] { dialog->CloseWindow(); }}), -1);
  EXPECT_TRUE(dialog->hasEnded());
  EXPECT_EQ(dialog->endResult(), -1);
}

TEST_F(GroupDialogsTest, RenameOpensWithTheOldNameAndSaveDisabled) {
  auto dialog = std::make_shared<RenameGroupWindow>(context);
  dialog->SetGroupName(L"Friends");
  run(*dialog, {[&] {
    HTUVIWND d = dialog->m_tuviWnd;
    EXPECT_EQ(CTuviWindow(d).GetWindowText(), L"Rename the group");
    EXPECT_EQ(text(d, kGroupNameEditId), L"Friends");
    EXPECT_EQ(text(d, kGroupNameOkButtonId), L"Save");
    // The unchanged name disables Save without showing the duplicate error, although a group of
    // that name exists.
    EXPECT_FALSE(enabled(d, kGroupNameOkButtonId));
    EXPECT_FALSE(visible(d, kGroupNameErrorId));
    // Changing only the letter case is a duplicate.
    typeInto(d, kGroupNameEditId, L"FRIENDS");
    EXPECT_TRUE(visible(d, kGroupNameErrorId));
    EXPECT_FALSE(enabled(d, kGroupNameOkButtonId));
    // IDOK and Enter do nothing while Save is disabled.
    command(d, IDOK);
    EXPECT_TRUE(IsWindow(dialog->GetHWND()));
  }});
  runUntilIdle();
  EXPECT_EQ(nameOf("g-friends"), "Friends");
}

TEST_F(GroupDialogsTest, RenameByNameRenamesEveryUserGroupOfExactlyThatName) {
  seedGroup("g-twin", "Friends");
  seedGroup("g-other-case", "friends");
  seedGroup("g-dir-twin", "Friends", GroupKind::Directory);
  // The groups are held by pointer because a rename changes their ids: looking up "g-friends"
  // afterwards would give "(gone)". The two groups that must stay untouched keep their ids, so
  // nameOf() serves for them.
  auto friends = contacts().group("g-friends");
  auto twin = contacts().group("g-twin");
  auto dialog = std::make_shared<RenameGroupWindow>(context);
  dialog->SetGroupName(L"Friends");
  EXPECT_EQ(run(*dialog, {[&] {
              typeInto(dialog->m_tuviWnd, kGroupNameEditId, L"Pals");
              // IDOK saves here with result 0, whereas the create dialog ignores the same command.
              command(dialog->m_tuviWnd, IDOK);
            }}),
            0);
  runUntilIdle();
  // Renamed user groups take the new name as their id.
  EXPECT_EQ(friends->getName(), "Pals");
  EXPECT_EQ(twin->getName(), "Pals");
  EXPECT_EQ(nameOf("g-other-case"), "friends");
  EXPECT_EQ(nameOf("g-dir-twin"), "Friends");
}

// The shell menu passes the group's id (a renamed user group's new name): a group renamed once
// can be renamed again.
TEST_F(GroupDialogsTest, RenameFindsTheGroupByItsIdFirst) {
  auto friends = contacts().group("g-friends");
  for (std::wstring newName : {L"Pals", L"Mates"}) {
    // Taken afresh in each round, since the rename changes it. The first round uses "g-friends"
    // and the field shows "Friends"; the second uses "Pals", by then both id and name, and ends
    // with "Mates".
    const std::string id = friends->getId();
    auto dialog = std::make_shared<RenameGroupWindow>(context);
    dialog->SetGroupName(quilloutils::toWideString(id));
    EXPECT_EQ(run(*dialog, {[&] {
                EXPECT_EQ(text(dialog->m_tuviWnd, kGroupNameEditId), quilloutils::toWideString(nameOf(id)));
                typeInto(dialog->m_tuviWnd, kGroupNameEditId, newName);
                tuvi::click(item(dialog->m_tuviWnd, kGroupNameOkButtonId));
              }}),
              0);
    runUntilIdle();
    EXPECT_EQ(friends->getName(), quilloutils::toString(newName));
    EXPECT_EQ(friends->getId(), quilloutils::toString(newName));
  }
}

TEST_F(GroupDialogsTest, RenameOfAGroupThatHasGoneTellsTheUserAndStaysOpen) {
  auto dialog = std::make_shared<RenameGroupWindow>(context);
  // Neither an id nor a name matches "Nobody". "Pals" is a free name, so Save can be clicked and
  // the missing group is noticed at that point, with the message shown in the label otherwise used
  // for duplicates.
  dialog->SetGroupName(L"Nobody");
  EXPECT_EQ(run(*dialog, {[&] {
              HTUVIWND d = dialog->m_tuviWnd;
              typeInto(d, kGroupNameEditId, L"Pals");
              tuvi::click(item(d, kGroupNameOkButtonId));
              EXPECT_TRUE(IsWindow(dialog->GetHWND()));
              EXPECT_TRUE(visible(d, kGroupNameErrorId));
              EXPECT_EQ(text(d, kGroupNameErrorId), L"This group no longer exists.");
            }}),
            -1);
  EXPECT_EQ(runtime.logMessages(2).back(), L"No group to rename");
}

TEST_F(GroupDialogsTest, BothDialogsEndOnCancelWithTheCommandId) {
  for (WORD id : {WORD(kGroupNameCancelButtonId), WORD(IDCANCEL)}) {
    auto created = std::make_shared<CreateNewGroupWindow>(context);
    // The result must equal the command that was sent, so a caller can tell the Cancel button's id
    // from IDCANCEL.
    EXPECT_EQ(run(*created, {[&] { command(created->m_tuviWnd, id); }}), id);
    auto renamed = std::make_shared<RenameGroupWindow>(context);
    renamed->SetGroupName(L"Friends");
    EXPECT_EQ(run(*renamed, {[&] { command(renamed->m_tuviWnd, id); }}), id);
  }
}

}  // namespace
