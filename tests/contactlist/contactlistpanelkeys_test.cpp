// The keys the tree reports to the list panel: Delete by what is selected, Up and Down with the
// hover card, Enter and Space on the empty list's buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contactcard/contactcardcontroller.h"
#include "contactlist/addcontactwindowmanager.h"
#include "core/iviewprofilewindowmanager.h"
#include "dialogfixture.h"
#include "host/selectioncontext.h"
#include "modalruns.h"
#include "teamfixture.h"

namespace {

constexpr UINT kKeyMessage = 256;
constexpr WPARAM kEnter = 13, kSpace = 32, kUp = 38, kDown = 40, kDelete = 46, kLetterA = 65;

// The plug-in as the panel reaches it: the add-contact window manager and the profile windows.
class KeysPlugin : public StandaloneManager<AddContactWindowManager>, public IViewProfileWindowManager {
 public:
  using StandaloneManager::StandaloneManager;
  void OpenProfileWindow(std::shared_ptr<QuilloSelectionContextStruct> selection, bool, bool create) override {
    if (create && selection && selection->GetEntryCount() == 1) ++newContactProfiles;
  }
  std::shared_ptr<IContactListPanel> getContactListPanel() override { return nullptr; }
  int newContactProfiles = 0;
};

class ListKeysTest : public ContactListTeamTest {
 protected:
  void SetUp() override {
    ContactListTeamTest::SetUp();
    friends = group("friends", "Friends");
    friends->insertMember(anna);
  }
  void TearDown() override {
    panel->SetPlugin(&runtime, nullptr);
    ContactListTeamTest::TearDown();
  }
  std::vector<std::wstring> keyRecords() const { return uiActionRecords(L"[KEYBOARD]"); }
  static std::wstring text(BSTR b) { return b ? std::wstring(b, SysStringLen(b)) : L"(null)"; }

  std::shared_ptr<ondrasim::SimContactGroup> friends;
};

// Contacts take precedence over groups; groups alone ask about the groups; nothing selected asks
// nothing. Every Delete writes its record, with the key message's number for an id.
TEST_F(ListKeysTest, DeleteActsOnTheSelectedContactsElseTheSelectedGroups) {
  signIn();
  const struct {
    const char* name;
    bool anna, teamHeader, friendsHeader;
    std::wstring question;
  } cases[] = {
      {"nothing", false, false, false, L""},
      {"a contact and a group", true, true, false, L"Do you want to remove Anna Berg?"},
      {"one group", false, true, false, L"Do you want to remove the group team ?"},
      {"two groups", false, true, true, L"Do you want to remove 2 groups from your contact list?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tree->SelectItem(nullptr, QX::TVSEL_TUVI_CLEARONLY);
    if (c.teamHeader) tree->SelectItem(header(L"team"), QX::TVSEL_TUVI_SELECT);
    if (c.friendsHeader) tree->SelectItem(header(L"friends"), QX::TVSEL_TUVI_SELECT);
    if (c.anna) tree->SelectItem(rowOf(anna, L"friends")->GetTVItem(), QX::TVSEL_TUVI_SELECT);
    runtime.prompts().clear();
    runtime.clearLog();
    runtime.prompts().scriptAnswer(2);  // kept: the next case finds the same list
    panel->OnKeyDown(kKeyMessage, kDelete, 0);
    pump();
    const auto& shown = runtime.prompts().shown();
    if (c.question.empty()) {
      EXPECT_TRUE(shown.empty());
      runtime.prompts().clear();
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(text(shown[0].info.text), c.question);
      const PromptInfo& info = shown[0].info;  // a confirmation, not a notice
      EXPECT_EQ(std::vector<int>({info.option1, info.option2, info.option3}), std::vector<int>({1, 3, 1}));
    }
    EXPECT_EQ(keyRecords(), (std::vector<std::wstring>{L"[Quillo]-[UI_ACTION]-[KEYBOARD]-[256]-[Delete key pressed]"}));
    EXPECT_NE(sim->contactService()->findContactGroup("team"), nullptr);
  }
}

// Up and Down hide a shown hover card and leave a hidden one alone; other keys do nothing.
TEST_F(ListKeysTest, UpAndDownHideAShownCard) {
  signIn();
  placeHubOnMonitor();
  config().setConfigValue(L"ContactCardonHover", L"true");
  auto card = ContactCardController::createInstance(nullptr, nullptr, nullptr, context);
  ASSERT_NE(card, nullptr);
  const struct {
    WPARAM key;
    bool shownBefore, shownAfter;
    std::size_t records;
  } cases[] = {
      {kUp, true, false, 1},
      {kDown, true, false, 1},
      {kDown, false, false, 1},
      {kLetterA, true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.shownBefore) {
      RECT rect{0, 0, 10, 10};
      card->OnAccessibilityKeyPressed(anna, rect, rect, std::make_shared<QuilloSelectionContextStruct>(), rect);
    } else if (card->isVisible()) {
      card->hideContactCardWindow();
    }
    ASSERT_EQ(card->isVisible(), c.shownBefore);
    runtime.clearLog();
    panel->OnKeyDown(kKeyMessage, c.key, 0);
    EXPECT_EQ(card->isVisible(), c.shownAfter);
    const auto records = keyRecords();
    ASSERT_EQ(records.size(), c.records);
    if (c.records) {
      EXPECT_EQ(records[0], L"[Quillo]-[UI_ACTION]-[KEYBOARD]-[256]-[Up/Down key pressed]");
    }
  }
  card->hideContactCardWindow();
}

// Enter and Space press whichever of the empty list's buttons has the focus.
TEST_F(ListKeysTest, EnterAndSpaceOnTheEmptyListsButtons) {
  KeysPlugin plugin(context);
  panel->SetPlugin(&runtime, &plugin);
  createWindow();
  // The empty list's view, as an empty roster shows it.
  CTuviWindow(ContactListPanelTestApi::emptyView(*panel)).ShowWindow(TRUE);
  const struct {
    const char* name;
    int focused;  // a button's id, or 0 for the tree
    WPARAM key;
    int dialogs, profiles;
  } cases[] = {
      {"Enter on Add Contact", ContactListPanel::kAddContactButtonId, kEnter, 1, 0},
      {"Space on Add Contact", ContactListPanel::kAddContactButtonId, kSpace, 1, 0},
      {"Enter on New Custom Contact", ContactListPanel::kNewCustomContactButtonId, kEnter, 0, 1},
      {"Space on New Custom Contact", ContactListPanel::kNewCustomContactButtonId, kSpace, 0, 1},
      {"Enter elsewhere", 0, kEnter, 0, 0},
      {"another key on Add Contact", ContactListPanel::kAddContactButtonId, kLetterA, 0, 0},
  };
  ModalRuns shown;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTuviWindow(c.focused ? tuviGetDlgItem(panel->m_hWnd, c.focused) : ContactListPanelTestApi::treeWindow(*panel))
        .SetFocus();
    const int shownBefore = shown.runs;
    const int profilesBefore = plugin.newContactProfiles;
    panel->OnKeyPressed(kKeyMessage, c.key, 0);
    runUntilIdle();  // the posted dialog runs with no user and ends at once
    EXPECT_EQ(shown.runs - shownBefore, c.dialogs);
    EXPECT_EQ(plugin.newContactProfiles - profilesBefore, c.profiles);
  }
}

}  // namespace
