// The add-contact dialog: its search box in area 3, the group picker, the add through the
// contact list panel, the ways it ends, and the create-group dialog it opens.

#include "contactlist/addcontactwindow.h"

#include <gtest/gtest.h>

#include "contactlist/contactlistpanel.h"
#include "core/serviceaccessors.h"
#include "dialogfixture.h"
#include "host/searcharea.h"
#include "host/selectioncontext.h"
#include "quilloutils/stringutils.h"

namespace {

using ondrasim::GroupKind;

// The panel's side of an add: records what it was asked and answers as told.
class RecordingListPanel : public IContactListPanel {
 public:
  // The request is recorded before the answer is given, so a refused add is counted too. A null
  // selection is recorded as 0 entries, the same as an empty one.
  bool AddContacts(std::shared_ptr<QuilloSelectionContextStruct> selection, const std::wstring& group) override {
    adds.push_back({selection ? selection->GetEntryCount() : 0, group});
    return answer;
  }
  void RefreshOfflineContacts() override {}
  int SetFocus() override { return 0; }

  struct Add {
    std::size_t entries;
    std::wstring group;
  };
  std::vector<Add> adds;
  // What AddContacts returns. With false the dialog stays open after Add, as the refused case in
  // the table of endings shows.
  bool answer = true;
};

// With no addresses the result is an empty selection and not a null pointer; the tests use that to
// report that the box was cleared.
std::shared_ptr<QuilloSelectionContextStruct> selectionOf(std::initializer_list<const wchar_t*> addresses) {
  auto selection = std::make_shared<QuilloSelectionContextStruct>();
  for (const wchar_t* address : addresses) {
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    entry->SetAddress(address);
    selection->AddEntry(std::move(entry));
  }
  return selection;
}

// Each test calls open to hand the dialog its panel and selection, then run with a list of steps
// that act while the dialog is up. run returns the dialog's result, or -1 when the steps finish
// and the dialog has not ended by itself.
class AddContactWindowTest : public DialogTest {
 protected:
  void SetUp() override {
    // Has to come first: the seeding and the context used below belong to the base fixture.
    DialogTest::SetUp();
    seedGroup("work", "Work");
    // The lower-case name is seeded after "Work" on purpose for the sort check: compared by
    // character code, "Work" would come before "family", and only a comparison that ignores case
    // puts "family" first.
    seedGroup("family", "family");
    seedGroup("directory", "Directory", GroupKind::Directory);
    seedGroup("bots", "_BotGroup");
    dialog = ApiWrappers::getOrCreateAddContactWindow(context);
  }
  // Without an argument the dialog starts with a null selection, and the tests then report one
  // through OnSearchSelectionChanged.
  void open(std::shared_ptr<QuilloSelectionContextStruct> selection = nullptr) {
    dialog->SetSelectionContext(panel, std::move(selection));
  }
  HTUVIWND d() const { return dialog->m_tuviWnd; }
  std::vector<std::wstring> hostCalls() { return runtime.searchArea().calls(); }
  bool hostCall(const std::wstring& line) {
    auto calls = hostCalls();
    return std::find(calls.begin(), calls.end(), line) != calls.end();
  }

  // The test holds the panel that the dialog calls, so resetting this pointer is how a test makes
  // the panel go away.
  std::shared_ptr<RecordingListPanel> panel = std::make_shared<RecordingListPanel>();
  std::shared_ptr<AddContactWindow> dialog;
};

TEST_F(AddContactWindowTest, OpensWithItsBoxAndTheGroupsTheUserMayAddTo) {
  open(selectionOf({L"anna@quillo.example"}));
  EXPECT_EQ(run(*dialog, {[&] {
              EXPECT_EQ(CTuviWindow(d()).GetWindowText(), L"Add Contacts");
              // The selection passed to open doesn't enable Add at this point, although a group is
              // already picked.
              EXPECT_FALSE(enabled(d(), AddContactWindow::kAddButtonId));
              // Sorted by name ignoring case; read-only and bot groups left out.
              EXPECT_EQ(dialog->GetGroupIds(), (std::vector<std::wstring>{L"family", L"work"}));
              EXPECT_EQ(text(d(), AddContactWindow::kGroupComboId), L"family");
            }}),
            -1);
  auto calls = hostCalls();
  // The selection goes to the box as it is given, and again once the box is placed.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], L"populateSearchBox 3 1");
  EXPECT_EQ(calls[1], L"InsertSearchBox 3 AddContactSearch 1");
  EXPECT_EQ(calls[2], L"SetSearchBoxPromptText 3 Search the directory or enter an IM address");
  EXPECT_EQ(calls[3], L"populateSearchBox 3 1");
  EXPECT_TRUE(hostCall(L"RemoveSearchBox 3")) << "the box goes with the window";
  // The dialog must give back each reference it took on the host's search area, not only remove
  // its box.
  EXPECT_EQ(runtime.searchArea().refCount(), 0u);
}

TEST_F(AddContactWindowTest, ALongGroupIdIsShortenedButAddedWhole) {
  // Long enough to be cut in the picker. The picker sorts by name but shows ids, so this group,
  // named "aaa", comes before "family" and its 80 letters are what the combo displays.
  const std::string longId(80, 'x');
  seedGroup(longId, "aaa");  // sorts first
  open();
  run(*dialog, {[&] {
    std::wstring shown = text(d(), AddContactWindow::kGroupComboId);
    // Guards the next line: with fewer than three characters size() - 3 would wrap round to a huge
    // position and substr would throw.
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
    EXPECT_LT(shown.size(), longId.size());
    // The shortening is for display only. The list of ids keeps the full text, and the add takes
    // its group from there and not from the combo's text.
    EXPECT_EQ(dialog->GetGroupIds().front(), quilloutils::toWideString(longId));
    dialog->OnSearchSelectionChanged(selectionOf({L"anna@quillo.example"}));
    tuvi::click(item(d(), AddContactWindow::kAddButtonId));
  }});
  // Stops the test here if no add arrived, since the next line reads the first one.
  ASSERT_EQ(panel->adds.size(), 1u);
  EXPECT_EQ(panel->adds[0].group, quilloutils::toWideString(longId));
}

TEST_F(AddContactWindowTest, SelectionEventsEnableAndDisableAdd) {
  open();
  run(*dialog, {[&] {
    dialog->OnSearchSelectionChanged(selectionOf({L"anna@quillo.example"}));
    EXPECT_TRUE(enabled(d(), AddContactWindow::kAddButtonId));
    // An empty selection, as when the user clears the box, has to take back what the previous
    // selection enabled.
    dialog->OnSearchSelectionChanged(selectionOf({}));
    EXPECT_FALSE(enabled(d(), AddContactWindow::kAddButtonId));
    // Enter with Add disabled does nothing.
    command(d(), IDOK);
    // The command is sent straight to the dialog and not through the disabled button, so the
    // dialog itself has to refuse it.
    EXPECT_TRUE(panel->adds.empty());
    EXPECT_TRUE(IsWindow(dialog->GetHWND()));
  }});
}

// How the dialog ends: the result, whether the panel was asked, whether the box was removed.
TEST_F(AddContactWindowTest, EndsByAddCancelAndEscape) {
  const struct {
    const char* what;
    bool panelAnswer;
    // The actions capture the fixture and not a dialog, so each one reads the dialog member when
    // it runs and reaches the one made for its own case.
    std::function<void()> act;
    // What run returns: 3360 after an accepted add, 0 after Cancel or the box's Escape, 2 after
    // the Escape key, and -1 while the dialog is still open.
    int result;
    // The refused add also expects 1, because the panel was asked even though it said no.
    std::size_t adds;
  } cases[] = {
      {"Add", true, [this] { tuvi::click(item(d(), AddContactWindow::kAddButtonId)); }, 3360, 1},
      {"the box's activation", true, [this] { dialog->AddSelectedContacts(); }, 3360, 1},
      {"a refused add stays open", false, [this] { tuvi::click(item(d(), AddContactWindow::kAddButtonId)); }, -1, 1},
      {"Cancel", true, [this] { tuvi::click(item(d(), AddContactWindow::kCancelButtonId)); }, 0, 0},
      {"IDCANCEL", true, [this] { command(d(), IDCANCEL); }, 0, 0},
      {"the box's Escape", true, [this] { dialog->OnSearchEscape(); }, 0, 0},
      {"the Escape key", true, [this] { press(d(), VK_ESCAPE); }, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the RemoveSearchBox line of an earlier case would satisfy the check at the end
    // of this one.
    runtime.searchArea().clearCalls();
    // A new panel starts with no adds, so c.adds counts this case alone.
    panel = std::make_shared<RecordingListPanel>();
    panel->answer = c.panelAnswer;
    // Made directly and not through the context, so every case starts from a dialog that has never
    // run.
    dialog = std::make_shared<AddContactWindow>(context);
    open();
    int result = run(*dialog, {[&] {
      dialog->OnSearchSelectionChanged(selectionOf({L"anna@quillo.example"}));
      c.act();
    }});
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(panel->adds.size(), c.adds);
    if (c.adds) {
      // No group was picked in these cases, so the add goes to the first in the sorted list.
      EXPECT_EQ(panel->adds[0].group, L"family");
    }
    // Expected of the refused add as well: the box goes when the run is over, even though no
    // action closed the dialog.
    EXPECT_TRUE(hostCall(L"RemoveSearchBox 3"));
    EXPECT_EQ(runtime.searchArea().refCount(), 0u);
  }
}

TEST_F(AddContactWindowTest, AddIsRecordedAsAUserAction) {
  open();
  run(*dialog, {[&] {
    dialog->OnSearchSelectionChanged(selectionOf({L"anna@quillo.example"}));
    tuvi::click(item(d(), AddContactWindow::kAddButtonId));
  }});
  // Other records may be logged around the action, so the test looks for one match among them all
  // and doesn't rely on its position.
  bool recorded = false;
  for (const auto& r : runtime.logRecords()) {
    if (r.kind == hostsim::LogRecord::Kind::UiAction && r.message.find(L"add new contact. ") != std::wstring::npos) {
      recorded = true;
    }
  }
  EXPECT_TRUE(recorded);
}

TEST_F(AddContactWindowTest, EscapeClosesAnOpenDropDownFirst) {
  open();
  EXPECT_EQ(run(*dialog, {[&] {
                            CTuviComboButtonExt combo(item(d(), AddContactWindow::kGroupComboId));
                            // The first Escape must only close the list. The second, in a step of
                            // its own, finds no list open and ends the dialog with 2.
                            combo.ShowDropDown(true);
                            press(d(), VK_ESCAPE);
                            EXPECT_FALSE(combo.IsDroppedDown());
                            EXPECT_TRUE(IsWindow(dialog->GetHWND()));
                          },
                          [&] { press(d(), VK_ESCAPE); }}),
            2);
}

TEST_F(AddContactWindowTest, AnAcceptedEntryShowsOnThePicker) {
  open();
  run(*dialog, {[&] {
    CTuviListBoxT<> list(CTuviComboButtonExt(item(d(), AddContactWindow::kGroupComboId)).GetComboListWindow());
    // Index 1 is "work", since the sorted list is family, work. The command on the next line then
    // tells the dialog that the choice was accepted.
    list.SetCurSel(1);
    command(d(), AddContactWindow::kGroupComboId, CBN_SELENDOK);
    EXPECT_EQ(text(d(), AddContactWindow::kGroupComboId), L"work");
  }});
}

TEST_F(AddContactWindowTest, ANewGroupMadeFromTheDialogIsSelectedOnceReported) {
  open(selectionOf({L"anna@quillo.example"}));
  // Declared outside the steps because the second step finds the child and the third relies on the
  // same test state.
  std::shared_ptr<CreateNewGroupWindow> child;
  EXPECT_EQ(run(*dialog, {[&] { tuvi::click(item(d(), AddContactWindow::kNewGroupButtonId)); },
                          [&] {
                            // Looked up one step after the click, when the child dialog has been
                            // opened.
                            child = context->getFactory()->getCreateNewGroupWindow();
                            ASSERT_NE(child, nullptr);
                            ASSERT_TRUE(IsWindow(child->GetHWND()));
                            typeInto(child->m_tuviWnd, kGroupNameEditId, L"Climbing");
                            tuvi::click(item(child->m_tuviWnd, kGroupNameOkButtonId));
                          },
                          [&] {
                            // What the list panel does when the service reports the group.
                            runUntilIdle();
                            // The new group must become the picked one although "family" was
                            // picked before, and focus goes back to the search box so the user can
                            // carry on.
                            dialog->RefreshGroups("Climbing");
                            EXPECT_EQ(text(d(), AddContactWindow::kGroupComboId), L"Climbing");
                            EXPECT_TRUE(enabled(d(), AddContactWindow::kAddButtonId));
                            EXPECT_TRUE(hostCall(L"SetSearchBoxFocus 3 1"));
                          }}),
            -1);
}

TEST_F(AddContactWindowTest, CloseWindowEndsItsCreateGroupDialogFirst) {
  open();
  // Keeps the child alive after it has closed, so its ending can still be examined once run has
  // returned.
  std::shared_ptr<CreateNewGroupWindow> child;
  EXPECT_EQ(run(*dialog, {[&] { tuvi::click(item(d(), AddContactWindow::kNewGroupButtonId)); },
                          [&] {
                            child = context->getFactory()->getCreateNewGroupWindow();
                            ASSERT_NE(child, nullptr);
                            context->closeAllWindows();
                          }}),
            -1);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->hasEnded());
  // Closed from outside, the child ends with -1, which differs from the dialog's own Cancel and
  // Escape results.
  EXPECT_EQ(child->endResult(), -1);
  EXPECT_TRUE(dialog->hasEnded());
}

TEST_F(AddContactWindowTest, WithoutTheHostsSearchAreaTheDialogOpensWithoutABox) {
  // Set before open, because the dialog already turns to the search area when it is given a
  // selection.
  runtime.setInterfaceAvailable(IID_IQuilloSearchArea, false);
  open(selectionOf({L"anna@quillo.example"}));
  EXPECT_EQ(run(*dialog, {[&] {
                            // Moving the focus has to work with no box to move it into.
                            press(d(), VK_TAB);
                            EXPECT_FALSE(enabled(d(), AddContactWindow::kAddButtonId));
                          },
                          [&] { tuvi::click(item(d(), AddContactWindow::kCancelButtonId)); }}),
            0);
  EXPECT_TRUE(hostCalls().empty());
}

TEST_F(AddContactWindowTest, WithoutGroupsAddStaysDisabled) {
  // Removes the groups that SetUp seeded. The dialog object exists by now, so this relies on it
  // reading the groups when it opens or later.
  contacts().clear();
  open();
  run(*dialog, {[&] {
    // A valid selection, which leaves the missing group as the only reason for Add to stay
    // disabled.
    dialog->OnSearchSelectionChanged(selectionOf({L"anna@quillo.example"}));
    EXPECT_FALSE(enabled(d(), AddContactWindow::kAddButtonId));
    // The result is 1 here and 0 when the panel has gone, so a caller can tell the two apart;
    // neither asks a panel for an add.
    EXPECT_EQ(dialog->AddSelectedContacts(), 1);
  }});
  EXPECT_TRUE(panel->adds.empty());
}

TEST_F(AddContactWindowTest, AGonePanelLeavesTheDialogOpen) {
  open();
  run(*dialog, {[&] {
    // Works only while the dialog doesn't own its panel. If it did, the panel would still accept
    // the add and the dialog would close with 3360.
    panel.reset();
    dialog->OnSearchSelectionChanged(selectionOf({L"anna@quillo.example"}));
    EXPECT_EQ(dialog->AddSelectedContacts(), 0);
    EXPECT_TRUE(IsWindow(dialog->GetHWND()));
  }});
}

}  // namespace
