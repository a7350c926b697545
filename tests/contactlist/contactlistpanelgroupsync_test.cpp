// The list against the contact service's groups: what changed while the deferred groups
// subscription waited, and a group without contacts.
#include <memory>
#include <string>
#include <vector>

#include "contactlistpanelfixture.h"

namespace {

class ContactListGroupSyncTest : public ContactListPanelTest {
 protected:
  void SetUp() override {
    ContactListPanelTest::SetUp();
    anna = person("anna@example.com", "Anna");
    bert = person("bert@example.com", "Bert");
    sam = person("sam@example.com", "Sam");
    group("Friends", "Friends")->seedMember(anna);
    group("Old", "Old")->seedMember(bert);
    team = group("Team", "Team");
    team->seedMember(bert);
  }
  // Signed in before the window: the groups subscription waits 500 ms.
  void signInBeforeTheWindow() {
    panel->Login();
    createWindow();
    pump();
  }
  ondrasim::SimContactService& contacts() { return *sim->contactService(); }
  void addTo(const std::string& groupId, const std::shared_ptr<ondrasim::SimContact>& contact) {
    contacts().applyAdd(contacts().group(groupId), {contact});
    pump();
  }

  std::shared_ptr<ondrasim::SimContact> anna, bert, sam;
  std::shared_ptr<ondrasim::SimContactGroup> team;
};

using Shown = std::vector<std::wstring>;

TEST_F(ContactListGroupSyncTest, OnConnectingTheListMatchesTheService) {
  signInBeforeTheWindow();
  ASSERT_EQ(shown(), (Shown{L"Friends: Anna", L"Old: Bert", L"Other contacts:", L"Team: Bert"}));
  // Removed, and Friends made again with other members: the events reach no one yet.
  contacts().removeContactGroup("Old");
  contacts().removeContactGroup("Friends");
  pump();
  contacts().createContactGroup("Friends");
  contacts().createContactGroup("Empty");
  pump();
  addTo("Friends", sam);
  ASSERT_EQ(shown(), (Shown{L"Friends: Anna", L"Old: Bert", L"Other contacts:", L"Team: Bert"}));
  // A rename reaches the group's own listener: the header is the same group's under its new name.
  contacts().applyRename(team, "Crew");
  pump();

  advance(500);
  pump();
  EXPECT_EQ(shown(), (Shown{L"Crew: Bert", L"Empty:", L"Friends: Sam", L"Other contacts:"}));
  // The group made again is followed from now on; an unchanged group keeps its one listener.
  addTo("Friends", anna);
  EXPECT_EQ(shown(), (Shown{L"Crew: Bert", L"Empty:", L"Friends: Anna Sam", L"Other contacts:"}));
  EXPECT_EQ(team->getNotifiers()->contacts.connectionCount(), 1u);
  EXPECT_EQ(groupsListeners(), 1u);
}

TEST_F(ContactListGroupSyncTest, NothingChangedWhileWaitingLeavesTheListAsItIs) {
  signInBeforeTheWindow();
  const Shown before = shown();
  advance(500);
  pump();
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(team->getNotifiers()->contacts.connectionCount(), 1u);
  EXPECT_EQ(ContactListPanelTestApi::registeredContacts(*panel), 3u);
}

// A group without contacts has its header, made while subscribed or while the subscription waited.
TEST_F(ContactListGroupSyncTest, AnEmptyGroupShowsItsHeader) {
  for (const bool waiting : {false, true}) {
    SCOPED_TRACE(waiting ? "made while waiting" : "made while subscribed");
    if (waiting) {
      panel->Logout();
      panel->DestroyWindows();
      signInBeforeTheWindow();
    } else {
      signIn();
    }
    const std::string name = waiting ? "Later" : "Empty";
    contacts().createContactGroup(name);
    pump();
    if (waiting) {
      EXPECT_EQ(header(quilloutils::toWideString(name)), nullptr);
      advance(500);
      pump();
    }
    QX::ITVItem* made = header(quilloutils::toWideString(name));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetChild(), nullptr);
  }
}

}  // namespace
