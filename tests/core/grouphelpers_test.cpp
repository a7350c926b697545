/*
 * Checks the helpers that look up contact groups by id or name and put them in order, using groups
 * seeded in the simulated contact service, and the conversion of a COLORREF to ARGB. The helpers
 * reach the service through the fixture's context. They have to answer with zero, false or an
 * empty list when the group, the service or the context is missing.
 */
#include "core/grouphelpers.h"

#include "core/colorhelpers.h"
#include "coretestfixture.h"
#include "ondra/contactgroup.h"
#include "ondra/sim/simcontact.h"

namespace {

using ondrasim::GroupKind;

class GroupHelpersTest : public CoreTest {
 protected:
  // The base set-up has to run first, as the seeding below uses the simulation. The user group
  // gets two members and the directory group one, so a count also tells which group was read.
  void SetUp() override {
    CoreTest::SetUp();
    auto contacts = sim->contactService();
    friends = contacts->seedGroup("friends-id", "Friends", GroupKind::User);
    friends->seedMember(contacts->addPerson("ann@example.com"));
    friends->seedMember(contacts->addPerson("bob@example.com"));
    directory = contacts->seedGroup("dir-id", "Sales", GroupKind::Directory);
    directory->seedMember(contacts->addPerson("cy@example.com"));
  }
  std::shared_ptr<ondrasim::SimContactGroup> friends;
  std::shared_ptr<ondrasim::SimContactGroup> directory;
};

TEST_F(GroupHelpersTest, ContactCountOnlyForTheTwoGroupKinds) {
  EXPECT_EQ(getGroupContactCount(L"friends-id", L"GROUP", context), 2u);
  EXPECT_EQ(getGroupContactCount(L"dir-id", L"ENTERPRISEGROUP", context), 1u);
  // The kind must match exactly, including its case: the same group counts 2 as "GROUP" but 0 as
  // "group" or with an empty kind.
  EXPECT_EQ(getGroupContactCount(L"friends-id", L"group", context), 0u);
  EXPECT_EQ(getGroupContactCount(L"friends-id", L"", context), 0u);
  EXPECT_EQ(getGroupContactCount(L"nowhere", L"GROUP", context), 0u);

  auto members = getGroupContacts(L"friends-id", context);
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(members->size(), 2u);
  // An unknown group gives an empty list and not null, so a caller can go through the result
  // without a check.
  ASSERT_NE(getGroupContacts(L"nowhere", context), nullptr);
  EXPECT_TRUE(getGroupContacts(L"nowhere", context)->empty());

  // The service is taken away only now, since the checks above need it. The same ids and the same
  // name that were found before must now give the empty answers.
  sim->setServiceMissing<OndraUnified::ContactService>();
  EXPECT_EQ(getGroupContactCount(L"friends-id", L"GROUP", context), 0u);
  EXPECT_TRUE(getGroupContacts(L"friends-id", context)->empty());
  EXPECT_FALSE(isExistingGroupName(L"Friends", context));
  EXPECT_EQ(getGroupContactCount(L"friends-id", L"GROUP", nullptr), 0u);
}

TEST_F(GroupHelpersTest, ExistingNameIgnoresCaseButNotReadOnlyGroups) {
  EXPECT_TRUE(isExistingGroupName(L"FRIENDS", context));
  EXPECT_TRUE(isExistingGroupName(L"friends", context));
  EXPECT_FALSE(isExistingGroupName(L"Friend", context));
  // Only a directory group has this name.
  EXPECT_FALSE(isExistingGroupName(L"sales", context));
}

TEST_F(GroupHelpersTest, SelectableGroups) {
  auto contacts = sim->contactService();
  EXPECT_TRUE(isSelectableGroup(friends));
  EXPECT_FALSE(isSelectableGroup(directory));
  EXPECT_FALSE(isSelectableGroup(nullptr));
  // A user group with this reserved name can't be selected, whatever the case of its letters.
  EXPECT_FALSE(isSelectableGroup(contacts->seedGroup("bots", "_BotGroup", GroupKind::User)));
  EXPECT_FALSE(isSelectableGroup(contacts->seedGroup("bots2", "_BOTGROUP", GroupKind::User)));
  EXPECT_FALSE(isSelectableGroup(contacts->groupless()));
}

// The menus' order of groups: by name without regard to case, accents by the collation, the
// empty name after the named ones and no group last; names equal but for case keep their order.
TEST_F(GroupHelpersTest, GroupsInNameOrderFollowTheCollationWithoutRegardToCase) {
  auto contacts = sim->contactService();
  // Seeds a group and returns it as the base type, so that it can stand in one list next to a null
  // entry.
  auto make = [&](const std::string& id, const std::string& name) {
    return std::static_pointer_cast<OndraUnified::ContactGroup>(contacts->seedGroup(id, name, GroupKind::User));
  };
  auto list = OndraUnified::makeList<OndraUnified::ContactGroup>(
      {make("1", "zeta"), nullptr, make("2", ""), make("3", "Beta"), make("4", "\u00c9cole"), make("5", "beta"),
       make("6", "alpha"), make("7", "Ecole")});
  std::vector<std::string> ids;
  for (const auto& group : groupsInNameOrder(list)) ids.push_back(group ? group->getId() : "null");
  // "Beta" (3) stays before "beta" (5) because they compare equal and keep their input order.
  // "Ecole" (7) comes before its accented form (4) although it was added later, so that position
  // comes from the collation.
  EXPECT_EQ(ids, (std::vector<std::string>{"6", "3", "5", "7", "4", "1", "2", "null"}));
  EXPECT_TRUE(groupsInNameOrder(nullptr).empty());
}

TEST(ColorHelpersTest, ColorRefToArgb) {
  EXPECT_EQ(colorRefToArgb(0x00000000u), 0xFF000000u);
  // A COLORREF holds blue, green and red from high to low, so 0x332211 has red 0x11 and blue 0x33.
  // ARGB swaps those two and puts 0xFF on top; the last case shows that an existing top byte, here
  // 0x7F, is replaced.
  EXPECT_EQ(colorRefToArgb(0x00332211u), 0xFF112233u);
  EXPECT_EQ(colorRefToArgb(0x7FFFFFFFu), 0xFFFFFFFFu);
}

}  // namespace
