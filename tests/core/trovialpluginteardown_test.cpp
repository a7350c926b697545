// Nothing of the plug-in outlives it: a second start-up keeps the first session's objects,
// destroy removes what was registered outside a log-in too, and an object the host lets go
// without destroy leaves nothing of the module where the host or the framework can reach it.
#include <gtest/gtest.h>

#include "contactlist/contactlistpanel.h"
#include "core/constants.h"
#include "core/moduleglobals.h"
#include "core/plugin/alertwhenavailablemanager.h"
#include "pluginfixture.h"
#include "win32/gdiplus.h"

namespace {

using peltocoreutils::ThreadUtils;

// Counts the callbacks connected to one setting. A key for which the service holds no value gives
// 0, the same answer as a value that nobody listens to.
std::size_t listenersOf(OndraUnified::ConfigService& config, const wchar_t* key) {
  auto value = config.getConfigValue(key);
  return value ? value->getNotifiers()->valueChanged.connectionCount() : 0;
}

// The second start comes between log-in and destroy. Destroy logs out only while a session is
// open, so if the new start forgot the session, the host commands and the hover listener from the
// log-in would stay behind.
TEST_F(PluginTest, SecondInitWhileLoggedInStillLogsOutAtDestroy) {
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_FALSE(hasCommand("ShowContactProfile")) << "a host command would reach the ended object";
  EXPECT_FALSE(hasCommand("AddContact"));
  EXPECT_EQ(listenersOf(config(), L"ContactCardonHover"), 0u);
}

// Here the second start finds a panel that already sits in the hub's tab. It must go on with that
// panel: a new one would leave the first window and its registered menus without an owner to end
// them.
TEST_F(PluginTest, SecondInitKeepsTheSessionObjects) {
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->onHubLoaded(1, 0, runtime().hub().hubWindow()), S_OK);
  ASSERT_EQ(plugin->onTabAreaRegistered(plugin->tabId(), 0, runtime().hub().tabArea(plugin->tabId()), nullptr), S_OK);
  auto panel = plugin->contactListPanel();
  ASSERT_EQ(init(), S_OK);
  EXPECT_EQ(plugin->contactListPanel(), panel);
  ASSERT_TRUE(plugin->alertManager());
  EXPECT_EQ(plugin->alertManager()->context(), plugin->getContext()) << "the alert manager kept a live context";
  // Read after the second start and before destroy, since the handle is needed once the panel is
  // gone.
  HWND window = tuviToHwnd(*plugin->contactListPanel());
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_TRUE(plugin->registeredMenus().empty());
  EXPECT_FALSE(IsWindow(window));
}

// No log-in takes place, so destroy has no log-out to run, yet the tab and the listener exist
// already: loading the hub adds the tab, and registering its area builds the panel's content. Both
// have to be removed on this path too.
TEST_F(PluginTest, DestroyWithoutLogInRemovesTheTabAndEveryListener) {
  ASSERT_EQ(init(), S_OK);
  // Must come before onTabAreaRegistered, as the tab id passed there belongs to the tab that this
  // call adds.
  ASSERT_EQ(plugin->onHubLoaded(1, 0, runtime().hub().hubWindow()), S_OK);
  ASSERT_NE(runtime().hub().findTab(L"ContactList"), nullptr);
  ASSERT_EQ(plugin->onTabAreaRegistered(plugin->tabId(), 0, runtime().hub().tabArea(plugin->tabId()), nullptr), S_OK);
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_EQ(runtime().hub().findTab(L"ContactList"), nullptr) << "the tab carries the module's resources";
  EXPECT_EQ(listenersOf(config(), L"AccessiblePresence"), 0u) << "a module callback left in the framework";
}

// After a log-out, destroy does not log out again. What the host brings back in between, a newly
// loaded hub and a tab area, is therefore not covered by any log-out, and destroy has to remove it
// by itself.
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

// Ending the plug-in does not end the work it has queued. The live-object count must stay above
// zero through two stages, first the queued task and then the step that this task posts to the UI
// thread, and may reach zero only after both.
TEST_F(PluginTest, PendingBotTaskKeepsTheModuleLoaded) {
  // The person is known to the contact service, the setting names the same address, and the user
  // is signed in before start-up; together these make the log-in queue the bot task.
  sim().contactService()->addPerson("a@bots.example");
  config().setValueFromStore(L"AdminConfiguredBot", L"a@bots.example", "TFTPConfigStore");
  sim().signIn();
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  // Makes sure that the task is queued and has not run yet; otherwise the counts below would be
  // checked with nothing pending.
  ASSERT_EQ(ThreadUtils::pendingTaskNames(), std::vector<std::string>{"TrovialPlugin::AddBotThread"});
  plugin->loggedOut();
  plugin->destroy(0);
  plugin->Release();
  plugin = nullptr;
  EXPECT_NE(InterlockedRead(&g_liveObjectCount), 0u) << "the task would run in an unloaded module";
  // Runs the queued task only. The step it posts waits until runUntilIdle, which is why the count
  // is still not zero on the next line.
  ThreadUtils::runAllTasks();
  EXPECT_NE(InterlockedRead(&g_liveObjectCount), 0u) << "so would the step it posted";
  runUntilIdle();
  EXPECT_EQ(InterlockedRead(&g_liveObjectCount), 0u);
}

// The host forgot destroy. The six host commands and the two card controllers held the ended
// object by plain pointers, and the listeners' code lives in the module, so silencing them
// through the proxy is not enough once the module is unloaded: the destructor destroys.
TEST_F(PluginTest, ReleaseWithoutDestroyLeavesNothingOfTheModuleReachable) {
  // Read before the session starts, so an equal number at the end means that GDI+ was ended
  // without any call to destroy.
  const std::size_t gdiplusBefore = win32::gdiplusLiveStarts();
  startSession();
  // The hover card is off by default. Switching it on creates its controller, so that there is one
  // for the destructor to remove.
  config().setConfigValue(L"ContactCardonHover", L"true");
  ASSERT_NE(ContactCardController::getInstance(), nullptr);
  ASSERT_NE(ContactDetailsController::getInstance(), nullptr);
  // This and the other assertions before the Release prove that the listeners really exist; a
  // later count of 0 would otherwise say nothing.
  ASSERT_EQ(listenersOf(config(), L"AccessiblePresence"), 1u);
  auto system = sim().systemService();
  // The same server id has its status changed at the end of the test, so both the listener count
  // and the notification concern the server being watched.
  auto watched = system->server(10);
  auto theme = config().getConfigValue(L"ThemeSchema");
  ASSERT_GT(theme->getNotifiers()->valueChanged.connectionCount(), 0u);
  HWND panelWindow = tuviToHwnd(*plugin->contactListPanel());

  // The only call the host makes here: the last reference goes without a destroy before it.
  plugin->Release();
  plugin = nullptr;

  EXPECT_EQ(win32::gdiplusLiveStarts(), gdiplusBefore);
  EXPECT_EQ(ContactCardController::getInstance(), nullptr) << "the card would reach the ended object";
  EXPECT_EQ(ContactDetailsController::getInstance(), nullptr) << "so would the details pane";
  auto& commands = plexa::CommandManager::instance();
  EXPECT_TRUE(commands.commandNames().empty());
  // Run by name as the host would (under ASan a command left behind is a use after free).
  for (const char* name : CardCommandNames::kAll) EXPECT_FALSE(commands.runCommandByName(name, nullptr)) << name;
  for (const wchar_t* key :
       {L"AccessiblePresence", L"showOfflineContacts", L"ContactCardonHover", L"AdminConfiguredBot"})
    EXPECT_EQ(listenersOf(config(), key), 0u) << key;
  EXPECT_EQ(system->getNotifiers()->serverHealth.connectionCount(), 0u);
  EXPECT_EQ(watched->getNotifiers()->changed.connectionCount(), 0u);
  EXPECT_EQ(sim().contactService()->getNotifiers()->availability.connectionCount(), 0u);
  EXPECT_EQ(theme->getNotifiers()->valueChanged.connectionCount(), 0u) << "the theme listener is cut";
  EXPECT_TRUE(system->featureSets()->registered().empty()) << "the utility registered itself by reference";
  EXPECT_FALSE(IsWindow(panelWindow)) << "the toolkit would end the module's rows after the unload";
  EXPECT_EQ(runtime().hub().findTab(L"ContactList"), nullptr);

  // And the framework keeps notifying.
  const std::size_t records = runtime().logRecords().size();
  // Changes settings, availability and server status once more, now that the module's listeners
  // should be gone. Any that had survived would run here and add a log record.
  config().setConfigValue(L"showOfflineContacts", L"false");
  config().setConfigValue(L"AdminConfiguredBot", L"a@b");
  config().setConfigValue(L"AccessiblePresence", L"Enabled");
  sim().contactService()->setAvailable(false);
  system->setServerStatus(10, 0);
  runUntilIdle();
  EXPECT_EQ(runtime().logRecords().size(), records);
}

}  // namespace
