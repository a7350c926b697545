/*
 * Checks that each icon request yields a new handle or null, and that both outcomes are logged in
 * call order. The log is reached through free functions and shared by the tests, so the fixture
 * clears it around each one.
 */
#include "rasmo/iconsutils.h"

#include <gtest/gtest.h>

namespace {

class IconsUtilsTest : public testing::Test {
 protected:
  void SetUp() override { rasmo::clearIconLoads(); }
  void TearDown() override { rasmo::clearIconLoads(); }
};

TEST_F(IconsUtilsTest, LoadsFreshIconsAndRecordsEveryLoad) {
  HICON large = IconsUtils::GetResourceIcon(7, IconsUtils::kLargeIcon);
  HICON small = IconsUtils::GetResourceIcon(7, IconsUtils::kSmallIcon);
  HICON again = IconsUtils::GetResourceIcon(7, IconsUtils::kLargeIcon);
  ASSERT_NE(large, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_NE(large, small);
  EXPECT_NE(large, again);
  EXPECT_EQ(IconsUtils::GetResourceIcon(0, IconsUtils::kLargeIcon), nullptr);  // the host had none
  EXPECT_EQ(IconsUtils::GetResourceIcon(7, 2), nullptr);
  auto loads = rasmo::iconLoads();
  // Failed requests count too: three icons, then resource 0 and size 2, make five entries, and
  // entry 3 is the null from resource 0.
  ASSERT_EQ(loads.size(), 5u);
  EXPECT_EQ(loads[0].resource, 7u);
  EXPECT_EQ(loads[0].size, 1);
  EXPECT_EQ(loads[0].icon, large);
  EXPECT_EQ(loads[1].size, 0);
  EXPECT_EQ(loads[3].icon, nullptr);
}

TEST_F(IconsUtilsTest, FailsOnDemandThenRecovers) {
  // Only the next load fails; the one after it succeeds.
  rasmo::failNextIconLoads(1);
  EXPECT_EQ(IconsUtils::GetResourceIcon(7, IconsUtils::kLargeIcon), nullptr);
  EXPECT_NE(IconsUtils::GetResourceIcon(7, IconsUtils::kSmallIcon), nullptr);
  auto loads = rasmo::iconLoads();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].icon, nullptr);
}

}  // namespace
