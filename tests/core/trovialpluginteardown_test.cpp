// Nothing of the plug-in outlives it: a second start-up keeps the first session's objects, and
// destroy removes what was registered outside a log-in too.
#include <gtest/gtest.h>

#include "contactlist/contactlistpanel.h"
#include "core/moduleglobals.h"
#include "core/plugin/alertwhenavailablemanager.h"
#include "pluginfixture.h"

namespace {

using peltocoreutils::ThreadUtils;

std::size_t listenersOf(OndraUnified::ConfigService& config, const wchar_t* key) {
  auto value = config.getConfigValue(key);
  return value ? value->getNotifiers()->valueChanged.connectionCount() : 0;
}

TEST_F(PluginTest, SecondInitWhileLoggedInStillLogsOutAtDestroy) {
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_FALSE(hasCommand("ShowContactProfile")) << "a host command would reach the ended object";
  EXPECT_FALSE(hasCommand("AddContact"));
  EXPECT_EQ(listenersOf(config(), L"ContactCardonHover"), 0u);
}

TEST_F(PluginTest, SecondInitKeepsTheSessionObjects) {
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->onHubLoaded(1, 0, runtime().hub().hubWindow()), S_OK);
  ASSERT_EQ(plugin->onTabAreaRegistered(plugin->tabId(), 0, runtime().hub().tabArea(plugin->tabId()), nullptr), S_OK);
  auto panel = plugin->contactListPanel();
  ASSERT_EQ(init(), S_OK);
  EXPECT_EQ(plugin->contactListPanel(), panel);
  ASSERT_TRUE(plugin->alertManager());
  EXPECT_EQ(plugin->alertManager()->context(), plugin->getContext()) << "the alert manager kept a live context";
  HWND window = tuviToHwnd(*plugin->contactListPanel());
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_TRUE(plugin->registeredMenus().empty());
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(PluginTest, DestroyWithoutLogInRemovesTheTabAndEveryListener) {
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->onHubLoaded(1, 0, runtime().hub().hubWindow()), S_OK);
  ASSERT_NE(runtime().hub().findTab(L"ContactList"), nullptr);
  ASSERT_EQ(plugin->onTabAreaRegistered(plugin->tabId(), 0, runtime().hub().tabArea(plugin->tabId()), nullptr), S_OK);
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_EQ(runtime().hub().findTab(L"ContactList"), nullptr) << "the tab carries the module's resources";
  EXPECT_EQ(listenersOf(config(), L"AccessiblePresence"), 0u) << "a module callback left in the framework";
}

TEST_F(PluginTest, TabAreaAfterLogOutLeavesNothingConnectedAfterDestroy) {
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  ASSERT_EQ(plugin->onHubLoaded(1, 0, runtime().hub().hubWindow()), S_OK);
  ASSERT_EQ(plugin->loggedOut(), S_OK);
  ASSERT_EQ(plugin->onHubLoaded(1, 0, runtime().hub().hubWindow()), S_OK);
  ASSERT_EQ(plugin->onTabAreaRegistered(plugin->tabId(), 0, runtime().hub().tabArea(plugin->tabId()), nullptr), S_OK);
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_EQ(listenersOf(config(), L"AccessiblePresence"), 0u);
  EXPECT_EQ(runtime().hub().findTab(L"ContactList"), nullptr);
}

TEST_F(PluginTest, PendingBotTaskKeepsTheModuleLoaded) {
  sim().contactService()->addPerson("a@bots.example");
  config().setValueFromStore(L"AdminConfiguredBot", L"a@bots.example", "TFTPConfigStore");
  sim().signIn();
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  ASSERT_EQ(ThreadUtils::pendingTaskNames(), std::vector<std::string>{"TrovialPlugin::AddBotThread"});
  plugin->loggedOut();
  plugin->destroy(0);
  plugin->Release();
  plugin = nullptr;
  EXPECT_NE(InterlockedRead(&g_liveObjectCount), 0u) << "the task would run in an unloaded module";
  ThreadUtils::runAllTasks();
  EXPECT_NE(InterlockedRead(&g_liveObjectCount), 0u) << "so would the step it posted";
  runUntilIdle();
  EXPECT_EQ(InterlockedRead(&g_liveObjectCount), 0u);
}

}  // namespace
