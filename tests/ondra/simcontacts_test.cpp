// Contacts of the sim: edit sessions, custom contacts, duplicates, presence watching and alerts.
#include <gtest/gtest.h>

#include "simtestfixture.h"

namespace {

using namespace OndraUnified;
namespace P = ContactPropertyTypeEnum;

using SimContacts = SimTest;

TEST_F(SimContacts, AnEditSessionHoldsChangesUntilCommitted) {
  auto me = contacts->self();
  int names = 0, jobs = 0, phones = 0;
  auto n = me->getNotifiers();
  // One counter per signal shows which property was announced and how often, so a commit that
  // fired once per setter call would be noticed.
  auto a = n->displayName.connect([&] { ++names; });
  auto b = n->firstDetail.connect([&] { ++jobs; });
  auto c = n->phoneNumbers.connect([&] { ++phones; });

  me->beginEdit();
  me->beginEdit();  // idempotent
  me->setDisplayName("New Me");
  me->setDisplayName("Newer Me");
  me->setJobTitle("Boss");
  // The new number is returned at once although the session is still open, and the same object
  // serves after the commit to name the number to remove.
  auto phone = me->addPhoneNumber("+1 555", PhoneNumberTypeEnum::Home);
  ASSERT_TRUE(phone);
  EXPECT_EQ(me->getDisplayName(), "Newer Me");  // getters answer pending values
  EXPECT_EQ(me->getPhoneNumbers()->size(), 1u);
  EXPECT_EQ(names + jobs + phones, 0);  // and nothing fires

  me->commitEdit();
  EXPECT_FALSE(me->isEditing());
  EXPECT_EQ(me->getDisplayName(), "Newer Me");
  EXPECT_EQ(me->getJobTitle(), "Boss");
  // Two display names were set in the session but one signal is expected: the commit announces the
  // final value, not each step.
  EXPECT_EQ(names, 1);
  EXPECT_EQ(jobs, 1);
  EXPECT_EQ(phones, 1);

  me->beginEdit();
  me->setDisplayName("Dropped");
  // Both the new name and this removal are only pending, so cancelling restores them together
  // without a signal.
  me->removePhoneNumber(phone);
  me->cancelEdit();
  EXPECT_EQ(me->getDisplayName(), "Newer Me");
  EXPECT_EQ(me->getPhoneNumbers()->size(), 1u);
  EXPECT_EQ(names, 1);
}

TEST_F(SimContacts, PhoneChangesInASessionApplyAtCommit) {
  auto ada = person("ada@test.example");
  auto phone = ada->getPhoneNumbers()->front();
  int numberChanges = 0;
  auto h = phone->getNotifiers()->number.connect([&] { ++numberChanges; });
  ada->beginEdit();
  ada->updatePhoneNumber(phone, PhoneNumberTypeEnum::Work, "+44 20 9999");
  // Unlike the contact's getters, the phone object does not show pending values. It keeps its old
  // number until the commit, which then updates this same object in place and raises its signal
  // once.
  EXPECT_EQ(phone->getNumber(), "+44 20 0001");
  ada->commitEdit();
  EXPECT_EQ(phone->getNumber(), "+44 20 9999");
  EXPECT_EQ(numberChanges, 1);
}

TEST_F(SimContacts, ACommittedCustomContactJoinsItsGroupLater) {
  auto custom = contacts->createCustomContact();
  ASSERT_TRUE(custom);
  EXPECT_TRUE(custom->isCustomContact());
  EXPECT_FALSE(custom->isInContactList());
  EXPECT_TRUE(custom->isPropertyEditable(P::Picture));
  custom->beginEdit();
  custom->setDisplayName("Plumber");
  custom->setChatAddress("plumber@pipes.example");
  auto work = group("g-1");
  std::vector<std::string> added;
  auto h = work->getNotifiers()->contacts.connect(
      [&](bool, const SharedList<Contact>& a, const SharedList<Contact>&) { added = ids(a); });
  // Besides naming the group to join, this ends the edit session. The name is committed with it,
  // while the group reports its new member on a later turn.
  custom->CommitChanges(work);
  EXPECT_TRUE(added.empty());
  runUntilIdle();
  EXPECT_EQ(added, (std::vector<std::string>{"plumber@pipes.example"}));
  // The contact was created without an address. Once committed, it is found by the chat address it
  // was given.
  EXPECT_EQ(contacts->getContactById("plumber@pipes.example"), custom);
  EXPECT_EQ(custom->getDisplayName(), "Plumber");

  auto copy = contacts->createCustomContactFromContact(person("ada@test.example"));
  EXPECT_EQ(copy->getDisplayName(), "Ada Lovelace");
  // The details are copied, including both phone numbers, but the copy is a contact of its own and
  // not another pointer to Ada.
  EXPECT_EQ(copy->getPhoneNumbers()->size(), 2u);
  EXPECT_NE(copy, person("ada@test.example"));
}

struct DuplicateCase {
  const char* value;
  int kind;
  bool expected;
};

// Every row runs as its own test with a freshly set up fixture, so no row sees contacts that
// another one made.
class SimDuplicates : public SimTest, public testing::WithParamInterface<DuplicateCase> {};

TEST_P(SimDuplicates, FindsOtherRosterContactsWithTheValue) {
  // The asker is a new contact that has not joined the list, so a hit must come from somebody
  // else.
  auto custom = contacts->createCustomContact();
  EXPECT_EQ(custom->findDuplicateContact(GetParam().value, GetParam().kind), GetParam().expected);
}

// Phone numbers are compared without their spaces: "+442 0000 1" and Ada's "+44 20 0001" both
// become +44200001, while "+44 20 0002" differs in its last digit. Addresses are compared without
// regard to case, and empty values match nobody.
INSTANTIATE_TEST_SUITE_P(Cases, SimDuplicates,
                         testing::Values(DuplicateCase{"", DuplicateKindEnum::ChatAddress, false},
                                         DuplicateCase{"", DuplicateKindEnum::PhoneNumber, false},
                                         DuplicateCase{"BOB@test.example", DuplicateKindEnum::ChatAddress, true},
                                         DuplicateCase{"bob@test.example", DuplicateKindEnum::EmailAddress, true},
                                         DuplicateCase{"bot@test.example", DuplicateKindEnum::ChatAddress, false},
                                         DuplicateCase{"+442 0000 1", DuplicateKindEnum::PhoneNumber, true},
                                         DuplicateCase{"+44 20 0002", DuplicateKindEnum::PhoneNumber, false}));

TEST_F(SimContacts, AContactIsNotItsOwnDuplicate) {
  auto bob = person("bob@test.example");
  // The same address and kind count as a duplicate in the table above, where another contact asks.
  // Only the asker differs here.
  EXPECT_FALSE(bob->findDuplicateContact("bob@test.example", DuplicateKindEnum::EmailAddress));
}

TEST_F(SimContacts, LookupsAnswerTheSameObjectAndMakeUnknownAddressesOnce) {
  EXPECT_EQ(contacts->getContactByEmail("ADA@test.example"), person("ada@test.example"));
  EXPECT_FALSE(contacts->getContactById("nobody@x"));
  auto made = contacts->findOrCreateContact("new@x.example");
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->isInContactList());
  // A second request for the address must answer the first object; two objects for one person
  // would split their listeners and state.
  EXPECT_EQ(contacts->findOrCreateContact("new@x.example"), made);
  EXPECT_EQ(contacts->getContactForSender("ada@test.example", "", 0), person("ada@test.example"));
  EXPECT_FALSE(contacts->findOrCreateContact(""));
  // The initials come from the first and the last word, in capitals, and "king" in between is
  // skipped.
  EXPECT_EQ(contacts->getInitials("ada king lovelace"), "AL");
  EXPECT_EQ(contacts->getInitials(""), "");
  EXPECT_EQ(contacts->getInitialsColor("Ada"), contacts->getInitialsColor("ada"));
}

TEST_F(SimContacts, WatchingIsCounted) {
  auto presence = sim->presenceService();
  auto ada = person("ada@test.example");
  presence->watchContacts(ada, false);
  presence->watchContacts(ada, false);
  presence->unwatchContacts(ada, false);
  EXPECT_EQ(presence->watchCount("ada@test.example"), 1);
  presence->unwatchContacts(ada, false);
  // Two watches and three unwatches would give -1. The count stops at 0, while the call counter
  // still records all three calls.
  presence->unwatchContacts(ada, false);  // never below zero
  EXPECT_EQ(presence->watchCount("ada@test.example"), 0);
  EXPECT_EQ(presence->watchedContactCount(), 0u);
  EXPECT_EQ(presence->watchCallCount(), 2) << "every call counts";
  EXPECT_EQ(presence->unwatchCallCount(), 3);
  presence->clear();
  EXPECT_EQ(presence->watchCallCount() + presence->unwatchCallCount(), 0);
}

TEST_F(SimContacts, AnAlertIsAnnouncedWhenTheContactBecomesAvailable) {
  struct Alerts : AlertOnAvailableCallback {
    std::vector<std::string> ids;
    void OnAlertOnAvailable(const std::string& id, bool) override { ids.push_back(id); }
  };
  auto presence = sim->presenceService();
  auto alerts = std::make_shared<Alerts>();
  presence->addAlertOnAvailableCallback(alerts);
  auto ada = person("ada@test.example");
  int settingChanges = 0;
  // Connects by number to the signal that tells of a changed alert setting. Setting the alert
  // raises it once, inside the call.
  auto h = ada->getPresence()->getNotifiers()->at(14)->connectSignal([&] { ++settingChanges; });
  presence->addAlertOnAvailable("ada@test.example");
  EXPECT_TRUE(presence->isAlertOnAvailableSet("ada@test.example"));
  EXPECT_EQ(settingChanges, 1);

  int presenceChanges = 0;
  auto p = ada->getPresence()->getNotifiers()->presence.connect([&] { ++presenceChanges; });
  presence->setPresence(ada, PresenceStateEnum::Available, "Available");
  // The presence signal fires inside setPresence, but the alert callback waits for the loop. Code
  // that needs both must not expect them together.
  EXPECT_EQ(presenceChanges, 1);
  EXPECT_TRUE(alerts->ids.empty());
  runUntilIdle();
  EXPECT_EQ(alerts->ids, (std::vector<std::string>{"ada@test.example"}));

  // No alert for a contact without one, nor for one already available.
  presence->setPresence(person("dee@test.example"), PresenceStateEnum::Available);
  presence->setPresence(ada, PresenceStateEnum::Available);
  runUntilIdle();
  EXPECT_EQ(alerts->ids.size(), 1u);
}

}  // namespace
