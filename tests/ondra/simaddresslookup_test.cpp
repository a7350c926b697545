// Address lookups of the sim's contact service: they follow address changes and answer the
// person a scan in directory order would.
#include <gtest/gtest.h>

#include "simtestfixture.h"

namespace {

using namespace OndraUnified;
namespace P = ContactPropertyTypeEnum;

using SimAddressLookup = SimTest;

TEST_F(SimAddressLookup, LookupsIgnoreCaseAndFollowChangedAddresses) {
  auto ada = person("ada@test.example");
  EXPECT_EQ(contacts->getContactByEmail("ADA@Test.Example"), ada);
  EXPECT_EQ(contacts->getContactByAddress("sip:ada@test.example"), ada);

  ada->update(P::EmailAddress, "countess@test.example");
  EXPECT_EQ(contacts->getContactByEmail("ada@test.example"), nullptr);
  EXPECT_EQ(contacts->getContactByEmail("Countess@test.example"), ada);
  EXPECT_EQ(contacts->getContactByAddress("countess@test.example"), ada);

  ada->setUri("sip:countess@test.example");
  EXPECT_EQ(contacts->getContactByAddress("sip:ada@test.example"), nullptr);
  EXPECT_EQ(contacts->getContactByAddress("SIP:countess@test.example"), ada);

  ada->update(P::EmailAddress, "");
  EXPECT_EQ(contacts->getContactByEmail("countess@test.example"), nullptr);
  EXPECT_EQ(contacts->getContactByEmail(""), nullptr);

  contacts->clear();
  EXPECT_EQ(contacts->getContactByAddress("sip:countess@test.example"), nullptr);
}

TEST_F(SimAddressLookup, ASharedAddressAnswersTheEarliestPersonAndTheNextOnceItMoves) {
  auto first = contacts->addPerson("p1@test.example");
  auto second = contacts->addPerson("p2@test.example");
  second->update(P::EmailAddress, "shared@test.example");
  first->update(P::EmailAddress, "shared@test.example");
  EXPECT_EQ(contacts->getContactByEmail("shared@test.example"), first);  // joined first
  // One person's URI and another's e-mail: the one who joined first wins, as in a scan.
  second->setUri("sip:both@test.example");
  first->update(P::EmailAddress, "sip:both@test.example");
  EXPECT_EQ(contacts->getContactByAddress("sip:both@test.example"), first);
  EXPECT_EQ(contacts->getContactByEmail("shared@test.example"), second);
}

TEST_F(SimAddressLookup, DuplicatesCountRosterMembersOtherThanTheAskerOnly) {
  auto ada = person("ada@test.example");  // in the roster
  struct Case {
    const ondrasim::SimContact* except;
    const char* value;
    int kind;
    bool duplicate;
  };
  const Case cases[] = {
      {nullptr, "ADA@test.example", DuplicateKindEnum::ChatAddress, true},
      {ada.get(), "ada@test.example", DuplicateKindEnum::ChatAddress, false},
      {nullptr, "ada@test.example", DuplicateKindEnum::EmailAddress, true},
      {ada.get(), "ada@test.example", DuplicateKindEnum::EmailAddress, false},
      {nullptr, "nobody@test.example", DuplicateKindEnum::EmailAddress, false},
      {nullptr, "", DuplicateKindEnum::ChatAddress, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(contacts->hasDuplicate(c.except, c.value, c.kind), c.duplicate) << c.value << " kind " << c.kind;
  // A chat address changed on a roster member is found by its new value only.
  ada->update(P::ChatAddress, "lovelace@chat.example");
  EXPECT_TRUE(contacts->hasDuplicate(nullptr, "Lovelace@chat.example", DuplicateKindEnum::ChatAddress));
}

}  // namespace
