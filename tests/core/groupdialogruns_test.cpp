// The shell menu's group dialogs: "New/Group", "New/Directory group" and "Rename" each open their
// dialog on a later turn, modally over the hub window, and the dialog does its job there.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "contactlist/adddirectorygroupwindow.h"
#include "contactlist/createnewgroupwindow.h"
#include "contactlist/groupnamewindow.h"
#include "contactlist/renamegroupwindow.h"
#include "core/serviceaccessors.h"
#include "core/tuviwindow.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simsystemservice.h"
#include "shellmenufixture.h"
#include "tuvi/render.h"

namespace {

class GroupDialogRunsTest : public ShellMenuTest {
 protected:
  // Runs what the menu posted; `inside` acts in the dialog while it runs (once), then the run ends.
  // Answers how many modal runs asked for input.
  int runPosted(const std::function<void()>& inside) {
    int asked = 0;
    loop().setIdleSource([&] {
      if (asked++ > 0) return false;
      inside();
      return true;
    });
    runUntilIdle();
    loop().setIdleSource(nullptr);
    return asked;
  }
  static HTUVIWND item(HTUVIWND dialog, int id) { return tuviGetDlgItem(dialog, id); }
  static void type(HTUVIWND dialog, int id, const std::wstring& text) {
    CTuviWindow(item(dialog, id)).SetWindowText(L"");
    tuvi::typeText(item(dialog, id), text);
  }
  static void ok(HTUVIWND dialog) { tuvi::click(item(dialog, kGroupNameOkButtonId)); }
  // The names of the user's groups as the contact service answers them.
  std::vector<std::string> groupNames() {
    std::vector<std::string> names;
    if (auto groups = sim().contactService()->getContactGroups()) {
      for (const auto& group : *groups) names.push_back(group->getName());
    }
    return names;
  }
  bool hasGroupNamed(const std::string& name) {
    auto names = groupNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // The dialog runs, opened over the hub window (a dialog opens centred over its owner).
  template <class Dialog>
  void expectRunOverTheHub(const std::shared_ptr<Dialog>& dialog) {
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetDialogHandle() != nullptr) << "running";
    RECT shown{}, hub{};
    ASSERT_TRUE(GetWindowRect(dialog->GetHWND(), &shown));
    ASSERT_TRUE(GetWindowRect(plugin->getContext()->getHubWindow(), &hub));
    EXPECT_NEAR((shown.left + shown.right) / 2, (hub.left + hub.right) / 2, 1);
    EXPECT_NEAR((shown.top + shown.bottom) / 2, (hub.top + hub.bottom) / 2, 1);
  }
};

TEST_F(GroupDialogRunsTest, NewGroupOpensTheCreateDialogWhichCreatesTheGroup) {
  start();
  std::weak_ptr<CreateNewGroupWindow> shown;
  execute(MenuCommand::NewGroup, kHubMenu);
  EXPECT_EQ(runPosted([&] {
              auto dialog = ApiWrappers::getOrCreateCreateNewGroupWindow(plugin->getContext());
              shown = dialog;
              expectRunOverTheHub(dialog);
              type(dialog->m_tuviWnd, kGroupNameEditId, L"Family");
              ok(dialog->m_tuviWnd);
            }),
            1);
  runUntilIdle();
  EXPECT_TRUE(hasGroupNamed("Family"));
  EXPECT_TRUE(shown.expired()) << "the launcher lets the dialog go after its run";
}

TEST_F(GroupDialogRunsTest, RenameOpensTheRenameDialogOnTheSelectedGroup) {
  start();
  sim().contactService()->seedGroup("Work", "Work", ondrasim::GroupKind::User);
  sim().contactService()->seedGroup("Home", "Home", ondrasim::GroupKind::User);
  execute(MenuCommand::Rename, kHubMenu, groups({{L"Work", L"GROUP"}, {L"Home", L"GROUP"}}));
  EXPECT_EQ(runPosted([&] {
              auto dialog = ApiWrappers::getOrCreateRenameGroupWindow(plugin->getContext());
              expectRunOverTheHub(dialog);
              EXPECT_EQ(dialog->GetGroupName(), L"Home") << "the first selected group (in key order)";
              type(dialog->m_tuviWnd, kGroupNameEditId, L"Office");
              ok(dialog->m_tuviWnd);
            }),
            1);
  runUntilIdle();
  EXPECT_TRUE(hasGroupNamed("Office"));
  EXPECT_FALSE(hasGroupNamed("Home"));
  EXPECT_TRUE(hasGroupNamed("Work"));
}

TEST_F(GroupDialogRunsTest, NewDirectoryGroupOpensTheDialogWithItsListenersWhichAddsThePickedGroup) {
  sim().contactService()->setDirectoryGroupSupport(true, true);
  if (!sim().systemService()->server(10)) sim().systemService()->addServer(10, 1);
  sim().systemService()->setServerStatus(10, 1);
  start();
  execute(MenuCommand::NewDirectoryGroup, kHubMenu);
  EXPECT_EQ(runPosted([&] {
              auto dialog = ApiWrappers::getOrCreateAddDirectoryGroupWindow(plugin->getContext());
              expectRunOverTheHub(dialog);
              auto picked = std::make_shared<QuilloSelectionContextStruct>();
              auto entry = std::make_unique<QuilloSelectionContextEntry>();
              selectioncontext_detail::replace(entry->name, L"Sales");
              entry->SetAddress(L"dg-Sales");
              picked->AddEntry(std::move(entry));
              dialog->OnSearchSelectionChanged(picked);
              tuvi::click(item(dialog->m_tuviWnd, AddDirectoryGroupWindow::kAddButtonId));
            }),
            1);
  runUntilIdle();
  EXPECT_NE(sim().contactService()->group("dg-Sales"), nullptr);
}

TEST_F(GroupDialogRunsTest, AMenuChoiceWhileTheDialogRunsRaisesItInsteadOfRunningItAgain) {
  start();
  execute(MenuCommand::NewGroup, kHubMenu);
  // The second choice's post runs inside the first dialog's loop. Run again, the dialog would
  // open a second loop, which would ask for input too.
  int asked = runPosted([&] {
    execute(MenuCommand::NewGroup, kHubMenu);
    runUntilIdle();
  });
  EXPECT_EQ(asked, 2) << "the one loop asked twice (the choice, then its end)";
}

}  // namespace
