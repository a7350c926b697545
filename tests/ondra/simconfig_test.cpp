/*
 * Checks that the sim's configuration service hands out one lasting value object per key, through
 * which later changes are seen. Values are written, removed or supplied by a named store, and the
 * object then answers the current value, its store and whether it is set. Listeners connect to the
 * object's own notifier and are called inside the write, so no test here runs the loop.
 */
#include <gtest/gtest.h>

#include "simtestfixture.h"

namespace {

using namespace OndraUnified;

using SimConfig = SimTest;

TEST_F(SimConfig, EveryKeyAnswersOneValueObjectSetOrNot) {
  auto config = sim->configService();
  auto value = config->getConfigValue(L"showOfflineContacts");
  ASSERT_TRUE(value);
  EXPECT_FALSE(value->isSet());
  EXPECT_EQ(value->getValue(), L"");
  EXPECT_EQ(value->getStoreName(), "");
  EXPECT_EQ(config->getConfigValue(L"showOfflineContacts"), value);
  EXPECT_EQ(value->getKey(), L"showOfflineContacts");
}

TEST_F(SimConfig, WritesAndRemovalsNotifyTheKeysListenersOnce) {
  auto config = sim->configService();
  auto value = config->getConfigValue(L"showOfflineContacts");
  std::vector<std::wstring> seen;
  auto handle = value->getNotifiers()->valueChanged.connect([&] { seen.push_back(value->getValue()); });
  int otherKey = 0;
  auto other = config->getConfigValue(L"sortPreference")->getNotifiers()->valueChanged.connect([&] { ++otherKey; });

  config->setConfigValue(L"showOfflineContacts", L"false");
  config->setConfigValue(L"showOfflineContacts", L"false");  // unchanged: no notification
  config->setConfigValue(L"showOfflineContacts", L"true");
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"false", L"true"}));
  EXPECT_EQ(value->getStoreName(), ondrasim::SimConfigService::kUserStore);

  config->removeConfigValue(L"showOfflineContacts");
  config->removeConfigValue(L"showOfflineContacts");
  // Two effective writes and the first removal make three entries. The second removal finds
  // nothing set and stays silent.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_FALSE(value->isSet());
  EXPECT_EQ(otherKey, 0);

  // A value the administrator's store supplies.
  config->setValueFromStore(L"AdminConfiguredBot", L"a@x;b@x", "cachedTftpConfigStore.dat");
  EXPECT_EQ(config->getConfigValue(L"AdminConfiguredBot")->getStoreName(), "cachedTftpConfigStore.dat");
}

}  // namespace
