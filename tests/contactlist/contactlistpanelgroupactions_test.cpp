// The list panel's moving and copying of contacts and its removal of groups: the confirmation,
// what reaches the contact service, the stored expanded state, and a hovered row among the rows
// that go.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/encoding.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simconfigservice.h"
#include "teamfixture.h"

namespace {

// Calls the panel's move, copy and group removal with hand-built selections and checks the
// simulated service, the log and the stored expanded state afterwards. A contact selection holds
// entries, each with a contact and its source group id; a group selection holds properties, with
// the group id as the name and the kind as the value. Removal asks through a scripted prompt, so a
// test has to queue the answer before it opens the dialog. The last tests also keep a row or
// header hovered while its group goes.
class GroupActionsTest : public ContactListTeamTest {
 protected:
  void SetUp() override {
    ContactListTeamTest::SetUp();
    // The group starts without members, so a contact found in it later was put there by the call
    // under test.
    friends = group("friends", "Friends");
  }
  // Contact entries as the tree gives them, under `groupId`.
  std::shared_ptr<QuilloSelectionContextStruct> contactsOf(
      std::initializer_list<std::shared_ptr<OndraUnified::Contact>> contacts, const std::wstring& groupId) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>();
    for (const auto& contact : contacts) {
      auto entry = std::make_unique<QuilloSelectionContextEntry>();
      // Every entry gets the same source; a test that needs mixed sources overwrites the id
      // through GetEntry afterwards.
      selectioncontext_detail::replace(entry->groupId, groupId.c_str());
      entry->SetContact(contact);
      // The selection takes the entry over, and the local pointer is null after the move.
      selection->AddEntry(std::move(entry));
    }
    return selection;
  }
  // A group selection: the group ids with their kinds.
  static std::shared_ptr<QuilloSelectionContextStruct> groupsOf(
      std::initializer_list<std::pair<std::wstring, std::wstring>> groups) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>();
    for (const auto& [id, kind] : groups) selection->SetProperty(id.c_str(), kind.c_str());
    return selection;
  }
  void selectHeader(const std::wstring& groupId) {
    // A group without a header leaves the selection as it was.
    if (QX::ITVItem* g = header(groupId)) tree->SelectItem(g, QX::TVSEL_TUVI_SINGLE);
  }
  bool contains(const std::shared_ptr<ondrasim::SimContactGroup>& g, const std::shared_ptr<OndraUnified::Contact>& c) {
    auto members = g->getContacts();
    // A null member list counts as not containing the contact.
    return members && std::find(members->begin(), members->end(), c) != members->end();
  }
  std::wstring stateKey(const std::string& id) {
    // The id's bytes are Base64-encoded behind the prefix: "dir" gives "Group_Header-ZGly".
    return L"Group_Header-" + quilloutils::toWideString(ondra::encodeBase64(id.data(), id.size(), false));
  }
  std::wstring groupless() { return quilloutils::toWideString(context->getGrouplessGroupName()); }
  // A null BSTR reads as "(null)", so that a failed comparison tells it from an empty string.
  static std::wstring text(BSTR b) { return b ? std::wstring(b, SysStringLen(b)) : L"(null)"; }

  std::shared_ptr<ondrasim::SimContactGroup> friends;
};

TEST_F(GroupActionsTest, MoveGoesOnPastAMissingSourceAndRewritesTheGrouplessEntry) {
  // Bert needs a real membership here, or his entry would have no source to be moved from.
  sim->contactService()->groupless()->seedMember(bert);
  // Anna stands in the selection twice: entry 0 moves her out of team, and entry 2 gets a source
  // that does not exist.
  auto selection = contactsOf({anna, bert, anna}, L"team");
  selectioncontext_detail::replace(selection->GetEntry(1)->groupId, groupless().c_str());
  selectioncontext_detail::replace(selection->GetEntry(2)->groupId, L"gone");
  panel->MoveContactsToGroup(selection, L"friends");
  pump();
  EXPECT_TRUE(contains(friends, anna));
  EXPECT_TRUE(contains(friends, bert));
  EXPECT_FALSE(contains(team, anna));
  // The move writes into the caller's own selection: entry 1 no longer holds the groupless group's
  // name.
  EXPECT_EQ(text(selection->GetEntry(1)->groupId), L"");
  // The bad entry is the last one, so its failure is the latest message although both entries
  // before it were moved.
  EXPECT_EQ(runtime.logMessages(2).back(), L"Move Contacts Failed: Source group does not exist");

  panel->MoveContactsToGroup(contactsOf({anna}, L"friends"), L"nowhere");
  EXPECT_EQ(runtime.logMessages(2).back(), L"Move Contacts Failed: Destination group nowhere does not exist");
}

TEST_F(GroupActionsTest, CopyLeavesTheUsersOwnContactOut) {
  auto self = person("me@quillo.example", "Me");
  sim->contactService()->setSelf(self);
  // With only the user's own contact selected nothing is left to copy, and the call reports
  // failure; the mixed selection below succeeds and just drops that contact.
  EXPECT_FALSE(panel->CopyContactsToGroup(contactsOf({self}, L"team"), L"friends"));
  EXPECT_EQ(runtime.logMessages(2).back(), L"Copy Contacts Failed: Contact does not exist.");
  EXPECT_TRUE(panel->CopyContactsToGroup(contactsOf({self, anna}, L"team"), L"friends"));
  pump();
  EXPECT_TRUE(contains(friends, anna));
  EXPECT_TRUE(contains(team, anna)) << "a copy stays in its group";
  EXPECT_FALSE(contains(friends, self));
  EXPECT_FALSE(panel->CopyContactsToGroup(contactsOf({anna}, L"team"), L"nowhere"));
  EXPECT_EQ(runtime.logMessages(2).back(), L"Copy Contacts Failed: Group nowhere does not exist");
}

// Answer 3 removes each selected group by its kind; every answer gives the tree the focus back. A
// user group's header is named by its id.
TEST_F(GroupActionsTest, GroupRemovalAsksAndRemovesOnlyOnThree) {
  auto family = group("family", "Family");
  family->insertMember(bert);
  auto directory = group("dir", "Directory", ondrasim::GroupKind::Directory);
  signIn();
  auto config = sim->configService();
  // Every group gets a stored state, so the checks can show both that a removed group loses its
  // own and that the others keep theirs.
  for (const char* id : {"team", "family", "friends", "dir"}) config->setConfigValue(stateKey(id), L"COLLAPSED");
  // The steps run one after another on the same service, so gone adds up: family goes in the
  // second step and is listed again in the third. The detail text counts members for a single
  // group and leaves the count out for several.
  const struct {
    std::wstring selectedRow;
    std::vector<std::pair<std::wstring, std::wstring>> groups;
    int answer;
    std::wstring question, detail;
    std::vector<std::string> gone;
  } steps[] = {
      {L"team",
       {{L"team", L"GROUP"}},
       2,
       L"Do you want to remove the group team ?",
       L"This action removes the group and all 2 of its contacts from your contact list.",
       {}},
      {L"family",
       {{L"family", L"GROUP"}},
       3,
       L"Do you want to remove the group family ?",
       L"This action removes the group and all 1 of its contacts from your contact list.",
       {"family"}},
      {L"team",
       {{L"team", L"GROUP"}, {L"friends", L"GROUP"}, {L"dir", L"ENTERPRISEGROUP"}},
       3,
       L"Do you want to remove 3 groups from your contact list?",
       L"This action removes the groups from your contact list.",
       {"family", "team", "friends", "dir"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.question + L" / " + std::to_wstring(step.answer));
    selectHeader(step.selectedRow);
    auto selection = std::make_shared<QuilloSelectionContextStruct>();
    for (const auto& [id, kind] : step.groups) selection->SetProperty(id.c_str(), kind.c_str());
    // Dropping the earlier prompts lets the check below expect exactly one for this step.
    runtime.prompts().clear();
    runtime.prompts().scriptAnswer(step.answer);
    panel->ShowRemoveGroupDialog(selection);
    pump();
    ASSERT_EQ(runtime.prompts().shown().size(), 1u);
    const PromptInfo& info = runtime.prompts().shown()[0].info;
    EXPECT_EQ(text(info.text), step.question);
    EXPECT_EQ(text(info.detail), step.detail);
    // The second option has to return 3, because that is the answer on which the groups are
    // removed.
    EXPECT_EQ(info.option2, 3);
    for (const char* id : {"team", "family", "friends", "dir"}) {
      const bool gone = std::find(step.gone.begin(), step.gone.end(), id) != step.gone.end();
      // Comparing with gone checks both directions: a listed group must be missing and any other
      // must still exist.
      EXPECT_EQ(sim->contactService()->findContactGroup(id) == nullptr, gone) << id;
      EXPECT_EQ(config->getConfigValue(stateKey(id))->isSet(), !gone) << id;
    }
    EXPECT_TRUE(CTuviWindow(ContactListPanelTestApi::treeWindow(*panel)).HasFocus());
  }
}

TEST_F(GroupActionsTest, AGroupTheServiceNoLongerKnowsStillLosesItsStoredState) {
  signIn();
  // The selected header is team while the dialog is given "gone", so the check on team shows that
  // the passed selection decides what is removed.
  selectHeader(L"team");
  auto config = sim->configService();
  config->setConfigValue(stateKey("gone"), L"EXPANDED");
  runtime.prompts().scriptAnswer(3);
  panel->ShowRemoveGroupDialog(groupsOf({{L"gone", L"GROUP"}}));
  EXPECT_FALSE(config->getConfigValue(stateKey("gone"))->isSet());
  EXPECT_NE(sim->contactService()->findContactGroup("team"), nullptr);
}

// The groupless group goes contact by contact, then its header; a hovered row among its rows is
// let go first, so a later pointer event touches nothing freed (run under ASan).
TEST_F(GroupActionsTest, RemovingTheGrouplessGroupForgetsItsHoveredRow) {
  sim->contactService()->groupless()->seedMember(bert);
  signIn();
  ContactViewItem* row = rowOf(bert, groupless());
  ASSERT_NE(row, nullptr);
  panel->SetHoveredItem(row);
  ASSERT_EQ(panel->GetHoveredItem(), row);
  selectHeader(groupless());
  auto config = sim->configService();
  config->setConfigValue(stateKey(""), L"COLLAPSED");
  runtime.prompts().scriptAnswer(3);
  panel->ShowRemoveGroupDialog(groupsOf({{groupless(), L"GROUP"}}));
  // This is checked before the pump: the hover has to be dropped during the removal itself, not by
  // an event that arrives later.
  EXPECT_EQ(panel->GetHoveredItem(), nullptr);
  pump();
  EXPECT_FALSE(contains(sim->contactService()->groupless(), bert));
  EXPECT_FALSE(config->getConfigValue(stateKey(""))->isSet()) << "the key of the empty id";
  // rfind with position 0 matches only at the start of the line, so a result of 0 would mean the
  // groupless header is still there.
  for (const std::wstring& line : shown()) EXPECT_NE(line.rfind(groupless(), 0), 0u) << line;
  panel->CheckHoveredItem();
  // A hover on a surviving row shows that the panel still takes a new hovered item.
  panel->OnMouseEvent(kTreeMouseHover, 0, 0, kSubItemName, rowOf(anna, L"team"));
  EXPECT_EQ(panel->GetHoveredItem(), rowOf(anna, L"team"));
}

TEST_F(GroupActionsTest, ARemovedGroupForgetsItsHoveredHeader) {
  signIn();
  for (QX::ITVItem* g = root()->GetChild(); g; g = g->GetNextSibling()) {
    if (g->GetViewItem()->GetGroupID() == L"team") panel->SetHoveredItem(g->GetViewItem());
  }
  ASSERT_NE(panel->GetHoveredItem(), nullptr);
  // The group is removed in the service rather than through the panel's dialog, so the panel
  // learns of it from the group events that the pump delivers.
  sim->contactService()->removeContactGroup("team");
  pump();
  EXPECT_EQ(panel->GetHoveredItem(), nullptr);
  panel->CheckHoveredItem();
}

}  // namespace
