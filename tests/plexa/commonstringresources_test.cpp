/*
 * Pins the labels of phone types 0, 1 and 2 and the fallback label given for 7 and -1, one above
 * the named range and one below it.
 */
#include "plexa/commonstringresources.h"

#include <gtest/gtest.h>

namespace {

TEST(CommonStringResourcesTest, NamesEachPhoneTypeAndOtherForUnknownOnes) {
  using CommonStringResources::PhoneNumberTypesStrings;
  EXPECT_EQ(PhoneNumberTypesStrings::GetPhoneTypeString(0), L"Work");
  EXPECT_EQ(PhoneNumberTypesStrings::GetPhoneTypeString(1), L"Home");
  EXPECT_EQ(PhoneNumberTypesStrings::GetPhoneTypeString(2), L"Mobile");
  EXPECT_EQ(PhoneNumberTypesStrings::GetPhoneTypeString(7), L"Other");
  EXPECT_EQ(PhoneNumberTypesStrings::GetPhoneTypeString(-1), L"Other");
}

}  // namespace
