// The list panel's answers to the tree's selection, an activation and a released row image: what
// the tab listeners and the host are told.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contactcard/icontactcardcontroller.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simcontactservice.h"
#include "teamfixture.h"

namespace {

// A tab listener that writes what it is told, under its own name, into a log shared by all.
class RecordingTabListener : public IContactCardController {
 public:
  RecordingTabListener(std::wstring name, std::vector<std::wstring>& log) : m_name(std::move(name)), m_log(log) {}
  void hideContactCardWindow() override { m_log.push_back(m_name + L" hide"); }
  void OnContactSelected(std::shared_ptr<OndraUnified::Contact> contact,
                         std::shared_ptr<QuilloSelectionContextStruct> context) override {
    m_log.push_back(m_name + L" contact " + (contact ? quilloutils::toWideString(contact->getDisplayName()) : L"none") +
                    L" of " + std::to_wstring(context ? context->GetEntryCount() : 0));
    lastContext = std::move(context);
  }
  void OnGroupSelected(std::wstring groupName) override { m_log.push_back(m_name + L" group " + groupName); }
  void OnTabShown() override {}
  void OnTabHidden() override {}
  void OnContactUnhovered() override {}
  void OnEscapePressed() override {}
  void OnViewProfileClicked() override {}
  void OnViewMarvistoProfileClicked() override {}
  void OnMireloMeetingClicked() override {}
  void OnEmailClicked() override {}
  void OnShareClicked() override {}
  void OnContactCardMouseLeave() override {}
  void OnContactCardMouseMove() override {}
  std::shared_ptr<ZTContext> getContext() const override { return nullptr; }
  void showContactCardWindow() override {}
  void OnCallClicked(RECT) override {}
  void OnChatClicked(RECT) override {}
  void OnSplitCallClicked(RECT) override {}
  BSTR getStaticToolbarName() override { return nullptr; }
  BSTR getToolbarName() override { return nullptr; }
  void closeSearchOverlay() override {}

  std::shared_ptr<QuilloSelectionContextStruct> lastContext;

 private:
  std::wstring m_name;
  std::vector<std::wstring>& m_log;
};

class ListSelectionTest : public ContactListTeamTest {
 protected:
  void SetUp() override {
    ContactListTeamTest::SetUp();
    friends = group("friends", "Friends");
    friends->insertMember(anna);
    first = std::make_shared<RecordingTabListener>(L"first", log);
    second = std::make_shared<RecordingTabListener>(L"second", log);
    panel->AddTabListener(first);
    panel->AddTabListener(second);
    signIn();
  }
  // A row by "group/address" (a contact's row) or "group" (its header, named by the group's id).
  QX::ITVItem* item(const std::wstring& path) {
    const auto slash = path.find(L'/');
    if (slash == std::wstring::npos) return header(path);
    const std::wstring groupId = path.substr(0, slash);
    auto contact = sim->contactService()->person(quilloutils::toString(path.substr(slash + 1)));
    ContactViewItem* row = contact ? rowOf(contact, groupId) : nullptr;
    return row ? row->GetTVItem() : nullptr;
  }
  void selectOnly(const std::vector<std::wstring>& paths) {
    tree->SelectItem(nullptr, QX::TVSEL_TUVI_CLEARONLY);
    for (const std::wstring& path : paths) {
      QX::ITVItem* it = item(path);
      ASSERT_NE(it, nullptr) << path;
      tree->SelectItem(it, QX::TVSEL_TUVI_SELECT);
    }
    pump();
  }

  std::vector<std::wstring> log;
  std::shared_ptr<RecordingTabListener> first, second;
  std::shared_ptr<ondrasim::SimContactGroup> friends;
};

// Contacts go to every listener in order with the whole selection; a lone group goes by name; two
// groups tell nothing; contacts win over a group selected with them.
TEST_F(ListSelectionTest, TheSelectionReachesTheTabListeners) {
  const struct {
    const char* name;
    std::vector<std::wstring> selected;
    std::vector<std::wstring> told;
    std::size_t hoverEntries;
  } cases[] = {
      {"one contact",
       {L"team/anna@quillo.example"},
       {L"first contact Anna Berg of 1", L"second contact Anna Berg of 1"},
       1},
      {"two contacts",
       {L"team/anna@quillo.example", L"team/bert@quillo.example"},
       {L"first contact Anna Berg of 2", L"second contact Anna Berg of 2"},
       2},
      {"one group", {L"team"}, {L"first group team", L"second group team"}, 0},
      {"two groups", {L"team", L"friends"}, {}, 0},
      {"a group and a contact",
       {L"team", L"friends/anna@quillo.example"},
       {L"first contact Anna Berg of 1", L"second contact Anna Berg of 1"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    selectOnly(c.selected);
    auto before = panel->GetHoverContext();
    log.clear();
    panel->OnSelectionChanged();
    EXPECT_EQ(log, c.told);
    if (c.hoverEntries > 0) {
      EXPECT_NE(panel->GetHoverContext(), before) << "a new hover context";
      EXPECT_EQ(panel->GetHoverContext()->GetEntryCount(), c.hoverEntries);
      EXPECT_EQ(first->lastContext, panel->GetHoverContext());
    } else {
      EXPECT_EQ(panel->GetHoverContext(), before) << "kept without a contact row";
    }
    EXPECT_EQ(panel->GetSelectedRows().size(), c.hoverEntries);
  }
}

// Signing out empties the list and with it the selection: the listeners hear that no contact is
// selected, once; a sign-out with nothing selected tells them nothing.
TEST_F(ListSelectionTest, SigningOutTellsTheListenersTheSelectionIsGone) {
  selectOnly({L"team/anna@quillo.example"});
  panel->OnSelectionChanged();
  log.clear();
  panel->Logout();
  EXPECT_EQ(log, (std::vector<std::wstring>{L"first contact none of 0", L"second contact none of 0"}));
  log.clear();
  panel->Logout();
  EXPECT_TRUE(log.empty());
}

TEST_F(ListSelectionTest, AFinishedActionTellsTheSelectionAgain) {
  selectOnly({L"team/bert@quillo.example"});
  log.clear();
  panel->OnActionDone();
  EXPECT_EQ(log, (std::vector<std::wstring>{L"first contact Bert Brandt of 1", L"second contact Bert Brandt of 1"}));
}

// The rows the panel removes itself leave the selected rows with them (the pointers would dangle).
TEST_F(ListSelectionTest, RowsThatGoLeaveTheSelectedRows) {
  selectOnly({L"team/anna@quillo.example"});
  ASSERT_EQ(panel->GetSelectedRows().size(), 1u);
  panel->ReDrawContactList();
  EXPECT_TRUE(panel->GetSelectedRows().empty());
  pump();
  selectOnly({L"team/bert@quillo.example"});
  team->removeContact(bert);
  pump();
  EXPECT_EQ(rowOf(bert, L"team"), nullptr);
  EXPECT_EQ(panel->GetSelectedRows(), tree->GetSelectedItems(false)) << "only rows the tree still has";
}

// An activation hands the host the selected contact rows (never groups), from a double click too.
TEST_F(ListSelectionTest, AnActivationHandsTheSelectedRowsToTheHost) {
  const struct {
    const char* name;
    std::vector<std::wstring> selected;
    bool doubleClick;
    std::vector<std::wstring> addresses;
  } cases[] = {
      {"two contacts",
       {L"team/anna@quillo.example", L"team/bert@quillo.example"},
       false,
       {L"anna@quillo.example", L"bert@quillo.example"}},
      {"a double click", {L"team/bert@quillo.example"}, true, {L"bert@quillo.example"}},
      {"a group", {L"team"}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    selectOnly(c.selected);
    const std::size_t before = runtime.activatedSelections().size();
    if (c.doubleClick) {
      panel->OnMouseEvent(kTreeMouseDoubleClick, 0, 0, kSubItemName, item(c.selected.front())->GetViewItem());
    } else {
      panel->OnItemActivated();
    }
    ASSERT_EQ(runtime.activatedSelections().size(), before + 1);
    const auto& context = runtime.activatedSelections().back();
    std::vector<std::wstring> addresses;
    for (std::size_t i = 0; i < context->GetEntryCount(); ++i) {
      BSTR address = context->GetEntry(i)->address;
      addresses.emplace_back(address, SysStringLen(address));
    }
    EXPECT_EQ(addresses, c.addresses);
    EXPECT_EQ(context->GetGroupCount(), 0u);
  }
}

TEST_F(ListSelectionTest, AReleasedImageIsFreed) {
  EXPECT_EQ(panel->OnReleaseItemImage(nullptr), 0);
  QX::CViewSubImageItem image;
  image.SetImage(4107);
  ASSERT_TRUE(image.HasImage());
  EXPECT_EQ(panel->OnReleaseItemImage(&image), 1);
  EXPECT_FALSE(image.HasImage());
}

}  // namespace
