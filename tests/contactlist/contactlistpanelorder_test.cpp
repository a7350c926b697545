// The list keeps every group in order as its rows change: a contact shown in several groups is
// re-sorted in each, the group of contacts without a group is sorted under its shown name, and a
// group that skips its whole-group sort after a one-row move ends as a sort would leave it. A
// contact whose row goes in takes its add-contact button off the host toolbars.

#include <gtest/gtest.h>

#include "contactlistpanelfixture.h"
#include "core/configreaders.h"
#include "core/constants.h"

namespace {

namespace P = OndraUnified::ContactPropertyTypeEnum;

class ListOrderTest : public ContactListPanelTest {
 protected:
  // Anna, Bob and Carl in Friends and in Team; Team also holds Dora.
  void fillTwoGroups() {
    anna = person("anna@x", "Anna Berg");
    bob = person("bob@x", "Bob Costa");
    carl = person("carl@x", "Carl Dahl");
    auto dora = person("dora@x", "Dora Eng");
    auto friends = group("Friends", "Friends");
    auto team = group("Team", "Team");
    for (const auto& c : {anna, bob, carl}) friends->seedMember(c);
    for (const auto& c : {anna, bob, carl, dora}) team->seedMember(c);
    signIn();
  }
  std::shared_ptr<ondrasim::SimContact> anna, bob, carl;
};

enum class Change { Rename, Away };
struct ReSortCase {
  const char* name;
  bool byPresence;
  Change change;
  std::vector<std::wstring> after;
};

class ListReSortTest : public ListOrderTest, public ::testing::WithParamInterface<ReSortCase> {};

TEST_P(ListReSortTest, AContactInTwoGroupsIsReSortedInEach) {
  const ReSortCase& c = GetParam();
  setSortPreference(context, c.byPresence);
  fillTwoGroups();
  ASSERT_EQ(shown(), (std::vector<std::wstring>{L"Friends: Anna Berg Bob Costa Carl Dahl", L"Other contacts:",
                                                L"Team: Anna Berg Bob Costa Carl Dahl Dora Eng"}));
  if (c.change == Change::Rename) {
    anna->update(P::DisplayName, "Zoe Berg");
  } else {
    sim->presenceService()->setPresence(anna, 2, "Away");
  }
  pump();
  EXPECT_EQ(shown(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Changes, ListReSortTest,
                         ::testing::Values(ReSortCase{"RenamedByName",
                                                      false,
                                                      Change::Rename,
                                                      {L"Friends: Bob Costa Carl Dahl Zoe Berg", L"Other contacts:",
                                                       L"Team: Bob Costa Carl Dahl Dora Eng Zoe Berg"}},
                                           ReSortCase{"RenamedByPresence",
                                                      true,
                                                      Change::Rename,
                                                      {L"Friends: Bob Costa Carl Dahl Zoe Berg", L"Other contacts:",
                                                       L"Team: Bob Costa Carl Dahl Dora Eng Zoe Berg"}},
                                           ReSortCase{"AwayByPresence",
                                                      true,
                                                      Change::Away,
                                                      {L"Friends: Bob Costa Carl Dahl Anna Berg", L"Other contacts:",
                                                       L"Team: Bob Costa Carl Dahl Dora Eng Anna Berg"}}),
                         [](const ::testing::TestParamInfo<ReSortCase>& info) { return std::string(info.param.name); });

// Several rows of a group change before their re-sorts run: the first re-sort cannot rely on the
// rest being in order, and the group still ends sorted.
TEST_F(ListOrderTest, RowsChangedTogetherEndInOrder) {
  setSortPreference(context, true);
  fillTwoGroups();
  sim->presenceService()->setPresence(anna, 2, "Away");
  sim->presenceService()->setPresence(bob, 3, "Offline");
  carl->update(P::DisplayName, "Aaron Dahl");
  pump();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Friends: Aaron Dahl Anna Berg Bob Costa", L"Other contacts:",
                                                L"Team: Aaron Dahl Dora Eng Anna Berg Bob Costa"}));
  // One change at a time, each after the last has settled.
  sim->presenceService()->setPresence(bob, 1, "Available");
  pump();
  anna->update(P::DisplayName, "Zed Berg");
  pump();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Friends: Aaron Dahl Bob Costa Zed Berg", L"Other contacts:",
                                                L"Team: Aaron Dahl Bob Costa Dora Eng Zed Berg"}));
}

TEST_F(ListOrderTest, TheGrouplessGroupIsSortedUnderItsShownName) {
  auto zed = person("zed@x", "Zed Young");
  auto abe = person("abe@x", "Abe Young");
  sim->contactService()->groupless()->seedMember(zed);
  sim->contactService()->groupless()->seedMember(abe);
  signIn();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts: Abe Young Zed Young"}));
  abe->update(P::DisplayName, "Zoe Young");
  pump();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts: Zed Young Zoe Young"}));
}

TEST_F(ListOrderTest, AContactWhoseRowGoesInLeavesTheToolbarsThatOfferedToAddIt) {
  auto anna = person("anna@x", "Anna Berg");
  auto bob = person("bob@x", "Bob Costa");
  g_toolbarContactMap.clear();
  g_toolbarContactMap[7] = anna;
  g_toolbarContactMap[8] = bob;
  group("Friends", "Friends")->seedMember(anna);
  runtime.toolbar().clearCalls();
  signIn();
  EXPECT_EQ(runtime.toolbar().calls(), (std::vector<std::wstring>{L"removeToolbarButton 7 2"}));
  EXPECT_EQ(g_toolbarContactMap.count(7), 0u);
  EXPECT_EQ(g_toolbarContactMap.count(8), 1u) << "another contact's toolbar keeps its button";
  g_toolbarContactMap.clear();
}

}  // namespace
