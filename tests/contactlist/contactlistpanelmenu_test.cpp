// The panel's popup menu: the host's edits reach only the panel's own menu, with the arguments in
// the menu host's order, and a right click shows it and hands the choice to the host.

#include <gtest/gtest.h>

#include <algorithm>

#include "contactlistpanelfixture.h"
#include "host/selectioncontext.h"
#include "plexa/popupmenuhost.h"
#include "quilloutils/automationutils.h"

namespace {

// A text as a plain pointer, so that the typed menu edits are the ones called (a literal would also
// reach the host's BSTR forms).
const wchar_t* T(const wchar_t* text) { return text; }

// The second number in the recorded "onShellMenuCommandExecuted 7 41" calls. Edits sent to kMenuId
// + 1 play the part of another menu's.
constexpr LONG kMenuId = 41;

// Gives the panel a popup menu host with the id kMenuId and reads three results back: the edits
// that reached it, the commands handed to the shell's menu events and the [MENU] action records.
class PanelMenuTest : public ContactListPanelTest {
 protected:
  void SetUp() override {
    ContactListPanelTest::SetUp();
    panel->CreatePopupMenuHost(nullptr, kMenuId, L"ContactListMenu");
    // Queued choices are static, not tied to one host, so they are cleared before and after each
    // test; a choice left over would otherwise answer the next test's menu.
    plexa::PopupMenuHost::clearChoices();
  }
  void TearDown() override {
    plexa::PopupMenuHost::clearChoices();
    ContactListPanelTest::TearDown();
  }
  const std::vector<plexa::MenuHost::Edit>& edits() { return panel->GetPopupMenuHost()->edits(); }
  std::vector<std::wstring> menuCalls() {
    std::vector<std::wstring> out;
    for (const auto& call : runtime.shellMenuEvents().calls()) {
      // rfind with position 0 can match only at the start, so this is a prefix test that drops
      // other shell menu calls.
      if (call.rfind(L"onShellMenuCommandExecuted", 0) == 0) out.push_back(call);
    }
    return out;
  }
  std::vector<std::wstring> menuRecords() const { return uiActionRecords(L"[MENU]"); }
};

TEST_F(PanelMenuTest, EditsForTheMenuIdReachItInTheMenuHostsOrder) {
  // The two flags are checked, then enabled: true, false here gives a checked, disabled item. The
  // group name follows, and the value comes last.
  panel->AddUpdateMenuItem(kMenuId, 7, T(L"RemoveContact"), T(L"Remove"), true, false, T(L"RemoveGroup"), 9);
  panel->AddUpdateMenuItem(kMenuId, 8, T(L"Chat"), T(L"Chat"), false, true, T(L"NoSuchGroup"), 0);
  panel->AddUpdateMenuItem(kMenuId + 1, 9, T(L"Other"), T(L"Other"), false, true, T(L"ActionGroup"), 0);
  plexa::MenuItem sub(11, L"Team", 0, false, true);
  panel->AddUpdateMenuItems(kMenuId, T(L"MoveTo"), T(L"Move to"), false, true, {&sub}, T(L"EditGroup"), 3);
  panel->RefreshMenuItem(kMenuId, 8, T(L"Chat now"), true, false);
  panel->RefreshMenuItemState(kMenuId, 7, false, true);
  // One of the two calls for the other menu. Eight calls are made in all, so six edits remain.
  panel->RemoveMenuItem(kMenuId + 1, 8);
  panel->RemoveMenuItem(kMenuId, 11);
  // An assert, because the checks below index up to edits()[5] and must not run on a shorter list.
  ASSERT_EQ(edits().size(), 6u) << "the edits of menu " << kMenuId + 1 << " are ignored";
  using Edit = plexa::MenuHost::Edit;
  const Edit& remove = edits()[0];
  EXPECT_EQ(remove.kind, Edit::AddUpdateItem);
  EXPECT_EQ(remove.text, L"Remove");
  EXPECT_EQ(remove.commandName, L"RemoveContact");
  // Group names arrive as numbers: "RemoveGroup" gives 3 here, and "EditGroup" gives 2 below.
  EXPECT_EQ(remove.group, 3);
  EXPECT_EQ(remove.value, 9);
  EXPECT_TRUE(remove.checked);
  EXPECT_FALSE(remove.enabled);
  EXPECT_EQ(edits()[1].group, 0) << "an unknown group name is the default group";
  EXPECT_EQ(edits()[2].kind, Edit::AddUpdateItems);
  EXPECT_EQ(edits()[2].text, L"Move to");
  EXPECT_EQ(edits()[2].group, 2);
  EXPECT_EQ(edits()[2].subItemCount, 1u);
  EXPECT_EQ(edits()[3].kind, Edit::Refresh);
  EXPECT_EQ(edits()[3].text, L"Chat now");
  EXPECT_TRUE(edits()[3].checked);
  EXPECT_FALSE(edits()[3].enabled);
  EXPECT_EQ(edits()[4].kind, Edit::Refresh);
  // A state refresh carries no text, which is recorded apart from the text itself so that it
  // differs from a refresh to an empty one.
  EXPECT_FALSE(edits()[4].hasText);
  EXPECT_TRUE(edits()[4].enabled);
  EXPECT_EQ(edits()[5].kind, Edit::Remove);
  EXPECT_EQ(edits()[5].itemId, 11);
}

TEST_F(PanelMenuTest, ARightClickHandsTheChoiceOrADismissalToTheHost) {
  auto context = std::make_shared<QuilloSelectionContextStruct>();
  // The logged-out click shows no menu and so leaves this choice in the queue; the first click
  // after signIn() takes it, which is where the 7 in menuCalls() comes from.
  plexa::PopupMenuHost::queueChoice(LONG{7});
  panel->OnRightClick(context, 5, 6);
  EXPECT_TRUE(panel->GetPopupMenuHost()->showings().empty()) << "logged out: no menu";
  EXPECT_TRUE(menuCalls().empty());

  signIn();
  panel->AddUpdateMenuItem(kMenuId, 7, T(L"RemoveContact"), T(L"Remove"), false, true, T(L"RemoveGroup"), 0);
  panel->OnRightClick(context, 5, 6);
  // A choice the menu does not hold ends as a dismissal, and the host is still told, with command
  // 0.
  plexa::PopupMenuHost::queueChoice(std::wstring(L"not offered"));
  panel->OnRightClick(context, 5, 6);
  ASSERT_EQ(panel->GetPopupMenuHost()->showings().size(), 2u);
  EXPECT_EQ(panel->GetPopupMenuHost()->showings()[0].x, 5);
  EXPECT_EQ(panel->GetPopupMenuHost()->showings()[0].context, context);
  EXPECT_EQ(menuCalls(),
            (std::vector<std::wstring>{L"onShellMenuCommandExecuted 7 41", L"onShellMenuCommandExecuted 0 41"}));
  // The click also writes the panel's window into the selection context, so the host can parent
  // its own windows to it.
  EXPECT_EQ(context->windowHandle(L"ParentWindowHandle"), tuviGetHWND(panel->m_hWnd));
  const auto records = menuRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], L"[Quillo]-[UI_ACTION]-[MENU]-[7]-[Execute contact menu 7]");
  EXPECT_EQ(records[1], L"[Quillo]-[UI_ACTION]-[MENU]-[0]-[Execute contact menu 0]");
}

// With UI automation on, a dismissed menu takes the command the automation script chose; the
// record goes to the automation client too, without its tag.
TEST_F(PanelMenuTest, UnderAutomationADismissalTakesTheScriptsMenuId) {
  // Both instances are reached through static accessors and outlive the test, so they are cleared
  // at the start and again at the end.
  auto& test = quilloutils::AutomationUtils::GetTestInstance();
  auto& client = quilloutils::AutomationUtils::GetClientInstance();
  test.clear();
  client.clear();
  runtime.settings().uiAutomation = true;
  test.setGlobalMenuId(19);
  signIn();
  // No choice is queued, so the showing ends as a dismissal. Without automation that would report
  // 0; here the script's 19 takes its place in the call and in the record.
  panel->OnRightClick(std::make_shared<QuilloSelectionContextStruct>(), 5, 6);
  EXPECT_EQ(menuCalls(), (std::vector<std::wstring>{L"onShellMenuCommandExecuted 19 41"}));
  EXPECT_EQ(menuRecords(), (std::vector<std::wstring>{L"[Quillo]-[UI_ACTION]-[MENU]-[19]-[Execute contact menu 19]"}));
  EXPECT_EQ(client.messages(), (std::vector<std::string>{"[MENU]-[19]-[Execute contact menu 19]"}));
  test.clear();
  client.clear();
}

}  // namespace
