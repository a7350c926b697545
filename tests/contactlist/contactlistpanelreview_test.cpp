// The list after a log-in before its window, and what a finished insertion keeps.
#include <memory>
#include <string>
#include <vector>

#include "contactlistpanelfixture.h"

namespace {

class ContactListCatchUpTest : public ContactListPanelTest {};

TEST_F(ContactListCatchUpTest, GroupsMadeWhileTheSubscriptionWaitedReachTheList) {
  group("Friends", "Friends")->seedMember(person("anna@example.com", "Anna"));
  panel->Login();
  createWindow();
  pump();
  ASSERT_EQ(shown(), (std::vector<std::wstring>{L"Friends: Anna", L"Other contacts:"}));
  // No subscription yet: the service's change reaches no one.
  auto zeta = group("Zeta", "Zeta");
  zeta->seedMember(person("sam@example.com", "Sam"));
  advance(1000);
  pump();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Friends: Anna", L"Other contacts:", L"Zeta: Sam"}));
  EXPECT_EQ(groupsListeners(), 1u);
  // The groups the window's creation filled stay one header each.
  advance(1000);
  pump();
  EXPECT_EQ(shown().size(), 3u);
}

class ContactListBatchTest : public ContactListPanelTest {};

TEST_F(ContactListBatchTest, AFinishedInsertionKeepsNoContact) {
  auto g = group("G", "G");
  createWindow();
  panel->InsertGroup(g);
  auto visitor = std::make_shared<ondrasim::SimContact>(sim, "visitor@example.com");
  visitor->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Visitor");
  std::weak_ptr<ondrasim::SimContact> held = visitor;
  panel->InsertContactsIntoGroup(std::make_shared<ContactListPanel::Contacts>(ContactListPanel::Contacts{visitor}), g);
  visitor.reset();
  pump();
  ASSERT_EQ(shown(), (std::vector<std::wstring>{L"G: Visitor"}));
  // Its row and the panel's registry keep the contact; the finished chain keeps nothing.
  EXPECT_EQ(ContactListPanelTestApi::registeredContacts(*panel), 1u);
  EXPECT_EQ(held.use_count(), 2);
  panel->Logout();
  EXPECT_TRUE(held.expired());
}

}  // namespace
