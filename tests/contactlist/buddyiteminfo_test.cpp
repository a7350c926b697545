/*
 * Checks the values a fresh buddy record starts with, the copying of phone numbers into it, the
 * text joined from those numbers, and the plan worked out from an update mask. The phone test
 * builds a source list with phones(), fills the record from it and then reads back both the
 * entries and the joined text. The mask test needs no record: it runs a table of masks through the
 * planner and compares the fields of the result.
 */
#include "contactlist/buddyiteminfo.h"

#include <gtest/gtest.h>

#include "ondra/sim/simcontact.h"

namespace {

using ondrasim::SimPhoneNumber;

// Pairs are written type first, while SimPhoneNumber takes the number first, so the loop swaps
// them.
OndraUnified::SharedList<OndraUnified::PhoneNumber> phones(std::initializer_list<std::pair<int, std::string>> numbers) {
  auto list = OndraUnified::makeList<OndraUnified::PhoneNumber>();
  for (const auto& [type, number] : numbers) list->push_back(std::make_shared<SimPhoneNumber>(number, type));
  return list;
}

TEST(BuddyItemInfoTest, Defaults) {
  tagBuddyItemInfo info;
  ASSERT_NE(info.phoneNumbers, nullptr);
  EXPECT_TRUE(info.phoneNumbers->empty());
  EXPECT_EQ(info.presenceState, -1);
  EXPECT_EQ(info.badgeState, -1);
  EXPECT_EQ(info.updateMask, 0u);
  EXPECT_EQ(info.statusArgument, 0);
  EXPECT_EQ(info.rowTag, 0);
  EXPECT_FALSE(info.contact || info.voicemailContact || info.photo || info.avatarBitmap);
  EXPECT_TRUE(info.jid.empty() && info.displayName.empty() && info.sectionId.empty() && info.statusText.empty());
  // Each record has a list of its own.
  tagBuddyItemInfo other;
  EXPECT_NE(info.phoneNumbers, other.phoneNumbers);
}

TEST(BuddyItemInfoTest, FillKeepsOrderAndAppendsOnEveryCall) {
  tagBuddyItemInfo info;
  // The middle number is empty on purpose. It is still copied as an entry, giving three, but the
  // joined text leaves it out: "123;456;" and not "123;;456;".
  auto source = phones({{0, "123"}, {2, ""}, {1, "456"}});
  fillBuddyPhoneNumbers(source, info.phoneNumbers);
  ASSERT_EQ(info.phoneNumbers->size(), 3u);
  EXPECT_EQ((*info.phoneNumbers)[1].type, 2);
  EXPECT_EQ((*info.phoneNumbers)[2].number, "456");
  EXPECT_EQ(buddyPhoneNumbersText(info.phoneNumbers), L"123;456;");

  fillBuddyPhoneNumbers(source, info.phoneNumbers);
  EXPECT_EQ(info.phoneNumbers->size(), 6u);
  EXPECT_EQ(buddyPhoneNumbersText(info.phoneNumbers), L"123;456;123;456;");

  // An empty or missing list on either side changes nothing.
  fillBuddyPhoneNumbers(phones({}), info.phoneNumbers);
  fillBuddyPhoneNumbers(nullptr, info.phoneNumbers);
  fillBuddyPhoneNumbers(source, nullptr);
  EXPECT_EQ(info.phoneNumbers->size(), 6u);

  EXPECT_EQ(buddyPhoneNumbersText(std::make_shared<BuddyPhoneNumbers>()), L"");
  EXPECT_EQ(buddyPhoneNumbersText(nullptr), L"");
}

// Bits 0x0002, 0x0008 and 0x0040 share one status refresh, so 0x000A gives 1. Bit 0x2000 adds a
// refresh of its own, so 0x2002 gives 2 and even 0xFFFF gives no more than 2. Storing the presence
// state depends on 0x0008.
TEST(BuddyItemInfoTest, UpdateMasks) {
  struct Case {
    std::uint32_t mask;
    bool name, email, phoneNumbers, avatar;
    int statusRefreshes;
    bool storePresenceState;
  };
  const Case cases[] = {
      {0x0000, false, false, false, false, 0, false}, {0x0001, true, false, false, false, 0, false},
      {0x0002, false, false, false, false, 1, false}, {0x0004, false, false, false, true, 0, false},
      {0x0008, false, false, false, false, 1, true},  {0x0040, false, false, false, false, 1, false},
      {0x0800, false, false, true, false, 0, false},  {0x1000, false, true, false, false, 0, false},
      {0x2000, false, false, false, false, 1, false}, {0x2002, false, false, false, false, 2, false},
      {0x2008, false, false, false, false, 2, true},  {0x000A, false, false, false, false, 1, true},
      {0xFFFF, true, true, true, true, 2, true},
  };
  for (const auto& c : cases) {
    auto plan = planBuddyItemUpdate(c.mask);
    SCOPED_TRACE(testing::Message() << std::hex << c.mask);
    EXPECT_EQ(plan.name, c.name);
    EXPECT_EQ(plan.email, c.email);
    EXPECT_EQ(plan.phoneNumbers, c.phoneNumbers);
    EXPECT_EQ(plan.avatar, c.avatar);
    EXPECT_EQ(plan.statusRefreshes, c.statusRefreshes);
    EXPECT_EQ(plan.storePresenceState, c.storePresenceState);
  }
}

}  // namespace
