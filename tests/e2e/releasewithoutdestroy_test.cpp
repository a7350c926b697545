// A host that lets the plug-in go without destroy, through the real shared object: once the
// object has ended and the module is unloaded, no host command and no framework notification
// reaches the module's code.
#include <gtest/gtest.h>

#include "hostsim/pluginsession.h"
#include "ondra/sim/simservices.h"
#include "peltocoreutils/threadutils.h"
#include "plexa/commandmanager.h"
#include "win32/uiloop.h"

namespace {

// Takes the real module from load to registered tab areas, releases it without a destroy, unloads
// it and then pokes the host in every way the test knows. The fixture gives a clean loop and
// command manager and keeps pool work queued. After the unload the commands must answer false,
// while the configuration, server and contact-service changes only have to return, since a
// subscription left behind would call into unmapped code.
class ReleaseWithoutDestroyTest : public testing::Test {
 protected:
  void SetUp() override {
    win32::UiLoop::instance().reset();
    plexa::CommandManager::instance().reset();
    peltocoreutils::ThreadUtils::setManualMode(true);
    ASSERT_TRUE(host.loadDefaultDirectory());
  }
  void TearDown() override {
    host.runtime().hub().destroyWindows();
    // Commands are cleared here as well as in SetUp, so none registered during the test is carried
    // into a later one.
    plexa::CommandManager::instance().reset();
    peltocoreutils::ThreadUtils::setManualMode(false);
    win32::UiLoop::instance().reset();
  }
  hostsim::SimHost host;
};

TEST_F(ReleaseWithoutDestroyTest, NothingOfTheModuleRunsAfterTheUnload) {
  auto& config = *host.framework()->configService();
  hostsim::PluginSession session(host);
  ASSERT_TRUE(session.load());
  ASSERT_EQ(session.create(), S_OK);
  ASSERT_EQ(session.init(), S_OK);
  ASSERT_EQ(session.signIn(), S_OK);
  ASSERT_EQ(session.loadHub(), S_OK);
  ASSERT_EQ(session.registerTabAreas(), S_OK);
  config.setConfigValue(L"ContactCardonHover", L"true");

  session.release();
  EXPECT_TRUE(plexa::CommandManager::instance().commandNames().empty());
  EXPECT_FALSE(session.runCommand("ShowContactProfile"));
  // Fatal, because the checks below mean something only if the module could properly be let go.
  ASSERT_EQ(session.canUnloadNow(), S_OK);
  session.unload();
  ASSERT_FALSE(session.loader().loaded());

  for (const char* name : {"HideContactCard", "OpenContactCard", "ToggleContactCard", "AddContact",
                           "ShowContactProfile", "ViewMarvisto"}) {
    EXPECT_FALSE(session.runCommand(name)) << name;
  }
  config.setConfigValue(L"ThemeSchema", L"2");
  config.setConfigValue(L"showOfflineContacts", L"false");
  config.setConfigValue(L"ContactCardonHover", L"false");
  config.setConfigValue(L"AccessiblePresence", L"Enabled");
  host.framework()->systemService()->setServerStatus(10, 0);
  host.framework()->contactService()->setAvailable(false);
  // Delivers anything the changes above posted instead of calling directly.
  win32::UiLoop::instance().runUntilIdle();
}

}  // namespace
