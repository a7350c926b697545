// The plug-in's whole life through the real shared object in the simulated host: load, create,
// initialise, sign in, hub loaded, tab area registered, sign out, destroy, release and unload.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/selectioncontext.h"
#include "hostsim/pluginsession.h"
#include "ondra/sim/simservices.h"
#include "peltocoreutils/threadutils.h"
#include "plexa/commandmanager.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace {

// Drives the real plug-in module through a simulated host and checks what each stage of its life
// leaves behind. The tests share one fixture, which clears the process-wide UI loop and command
// manager and holds thread-pool work in a queue, so that nothing runs unless a test asks for it. A
// PluginSession then takes the steps in order: load, create, init, sign in, load the hub, and back
// down to release and unload. The checks read the host's side: its commands, windows, reference
// counts, log and the list of steps the session recorded.
bool contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class PluginLifeCycleTest : public testing::Test {
 protected:
  // The loop and the command manager are singletons that outlive a test, so leftovers of an
  // earlier one have to go first. A fatal failure here keeps the test body from running without a
  // directory.
  void SetUp() override {
    win32::UiLoop::instance().reset();
    plexa::CommandManager::instance().reset();
    peltocoreutils::ThreadUtils::setManualMode(true);
    ASSERT_TRUE(host.loadDefaultDirectory());
  }
  // The host is a member, so it is still alive here; its windows go before the loop is reset and
  // before the host itself is destroyed.
  void TearDown() override {
    host.runtime().hub().destroyWindows();
    peltocoreutils::ThreadUtils::setManualMode(false);
    win32::UiLoop::instance().reset();
  }
  // Loaded, created, initialised, signed in and the hub loaded, each step answering S_OK.
  testing::AssertionResult upToTheHub(hostsim::PluginSession& session) {
    if (!session.load()) return testing::AssertionFailure() << "not loaded";
    // Pointers to members let one loop take the steps in the order listed. The first answer other
    // than S_OK ends it, and the last recorded step becomes the failure text, so a caller sees
    // which step failed.
    for (auto step : {&hostsim::PluginSession::create, &hostsim::PluginSession::init, &hostsim::PluginSession::signIn,
                      &hostsim::PluginSession::loadHub}) {
      if ((session.*step)() != S_OK) return testing::AssertionFailure() << session.steps().back();
    }
    return testing::AssertionSuccess();
  }
  // Sessions are locals of the test bodies and so end before this member does; a session refers to
  // the host it was given.
  hostsim::SimHost host;
};

TEST_F(PluginLifeCycleTest, FromLoadToUnload) {
  hostsim::PluginSession session(host);
  auto& runtime = host.runtime();
  auto& hub = runtime.hub();
  auto& commands = plexa::CommandManager::instance();

  ASSERT_TRUE(session.load());
  ASSERT_EQ(session.create(), S_OK);
  // S_FALSE while the object lives is the counterpart of the S_OK expected after release.
  EXPECT_EQ(session.canUnloadNow(), S_FALSE);
  ASSERT_EQ(session.init(), S_OK);
  EXPECT_EQ(runtime.registeredDirectories().count(L"Contacts"), 1u);

  ASSERT_EQ(session.signIn(), S_OK);
  for (const char* name : {"HideContactCard", "OpenContactCard", "ToggleContactCard", "AddContact",
                           "ShowContactProfile", "ViewMarvisto"}) {
    EXPECT_TRUE(commands.hasCommand(name)) << name;
  }
  EXPECT_TRUE(session.runCommand("HideContactCard"));

  ASSERT_EQ(session.loadHub(), S_OK);
  const hostsim::HubTab* tab = hub.findTab(L"ContactList");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->info.title, L"Contacts");
  // Copied out because the tab is gone after sign-out, while its area is still looked up by this
  // id after destroy.
  const ULONG tabId = tab->tabId;

  ASSERT_EQ(session.registerTabAreas(), S_OK);
  EXPECT_EQ(win32::childWindows(hub.tabArea(tabId)).size(), 1u) << "the panel window in the tab area";
  EXPECT_FALSE(runtime.toolbarEvents().calls().empty()) << "the row toolbar was announced";
  EXPECT_EQ(session.showTab(L"ContactList"), S_OK);
  EXPECT_EQ(session.hideTab(L"ContactList"), S_OK);

  ASSERT_EQ(session.signOut(), S_OK);
  // The hub's search box (and with it its six commands) lives on until the plug-in ends; the
  // host's call-history and action-row commands stay the host's.
  for (const std::string& name : commands.commandNames()) {
    // Passes a name on any of three grounds: the search box's own command, a name that starts with
    // "Standard" (found at position 0, not merely somewhere inside), or one the session knows as
    // the host's. Any other name left is a command the plug-in failed to take back at sign-out.
    EXPECT_TRUE(name == "SeachHubWindow" || name.find("Standard") == 0 || hostsim::PluginSession::isHostCommand(name))
        << name;
  }
  EXPECT_EQ(hub.findTab(L"ContactList"), nullptr);

  ASSERT_EQ(session.destroy(), S_OK);
  EXPECT_TRUE(win32::childWindows(hub.tabArea(tabId)).empty()) << "the panel window went with destroy";
  session.release();
  EXPECT_EQ(session.canUnloadNow(), S_OK);
  // The counts are read after release and before the unload: a reference still held at this point
  // would belong to code about to leave memory.
  EXPECT_EQ(hub.refCount(), 0u);
  EXPECT_EQ(runtime.toolbar().refCount(), 0u);
  EXPECT_EQ(runtime.toolbarEvents().refCount(), 0u);
  EXPECT_EQ(runtime.shellMenuEvents().refCount(), 0u);
  session.unload();

  const std::vector<std::wstring> log = runtime.logMessages(4);
  for (const wchar_t* line :
       {L"Initializing TrovialPlugin", L"LoggedIn TrovialPlugin", L"onHubLoaded TrovialPlugin",
        L"onTabAreaRegistered TrovialPlugin", L"LoggedOut TrovialPlugin", L"Destroying TrovialPlugin"}) {
    // Only presence is checked; the order of the lines in the log plays no part.
    EXPECT_TRUE(contains(log, line)) << line;
  }
  for (const auto& record : runtime.logRecords()) {
    EXPECT_NE(record.modulePath.find(L"libtrovialplugin.so"), std::wstring::npos) << "written from the module";
  }
}

TEST_F(PluginLifeCycleTest, StepsBeforeTheirTimeAreRefused) {
  hostsim::PluginSession session(host);
  // The refused calls must leave the session usable, since the same one is then loaded, created
  // and initialised. Sign-in is skipped altogether, which shows that destroy also works straight
  // after init.
  EXPECT_EQ(session.init(), E_UNEXPECTED);
  EXPECT_EQ(session.create(), E_UNEXPECTED) << "nothing loaded";
  ASSERT_TRUE(session.load());
  EXPECT_EQ(session.loadHub(), E_UNEXPECTED);
  ASSERT_EQ(session.create(), S_OK);
  EXPECT_EQ(session.showTab(L"ContactList"), E_UNEXPECTED) << "no such tab yet";
  ASSERT_EQ(session.init(), S_OK);
  ASSERT_EQ(session.destroy(), S_OK);
  session.release();
  EXPECT_EQ(session.canUnloadNow(), S_OK);
}

}  // namespace

namespace {

TEST_F(PluginLifeCycleTest, PoolWorkLeftBehindNeverRunsAfterTheUnload) {
  // Seeded before the session exists, so the value is there when sign-in queues the bots' task.
  host.framework()->configService()->seed(L"AdminConfiguredBot", L"helpdesk.bot@quillo.example", "TFTPConfigStore");
  {
    hostsim::PluginSession session(host);
    ASSERT_TRUE(session.load());
    ASSERT_EQ(session.create(), S_OK);
    ASSERT_EQ(session.init(), S_OK);
    ASSERT_EQ(session.signIn(), S_OK);
    ASSERT_EQ(peltocoreutils::ThreadUtils::pendingTaskNames(), std::vector<std::string>{"TrovialPlugin::AddBotThread"});
    ASSERT_EQ(session.signOut(), S_OK);
    ASSERT_EQ(session.destroy(), S_OK);
  }  // released and unloaded with the bots' task still queued
  EXPECT_TRUE(peltocoreutils::ThreadUtils::pendingTaskNames().empty());
  // A task that survived would call into a module no longer mapped; zero tasks run shows that the
  // queue was really emptied and not just hidden from the list of names.
  EXPECT_EQ(peltocoreutils::ThreadUtils::runAllTasks(), 0u);
}

}  // namespace

namespace {

// A host that lets the plug-in go without destroy: once the object has ended and the module is
// unloaded, no host command and no framework notification reaches the module's code.
TEST_F(PluginLifeCycleTest, ReleaseWithoutDestroyLeavesNothingToRunAfterTheUnload) {
  auto& config = *host.framework()->configService();
  hostsim::PluginSession session(host);
  ASSERT_TRUE(upToTheHub(session));
  ASSERT_EQ(session.registerTabAreas(), S_OK);
  // Set to true while the plug-in still listens, so that the false written after the unload is a
  // real change of value.
  config.setConfigValue(L"ContactCardonHover", L"true");

  session.release();
  EXPECT_TRUE(plexa::CommandManager::instance().commandNames().empty());
  EXPECT_FALSE(session.runCommand("ShowContactProfile"));
  // Fatal on purpose: unloading a module that still has live objects would make everything below
  // meaningless.
  ASSERT_EQ(session.canUnloadNow(), S_OK);
  session.unload();
  ASSERT_FALSE(session.loader().loaded());

  for (const char* name : {"HideContactCard", "OpenContactCard", "ToggleContactCard", "AddContact",
                           "ShowContactProfile", "ViewMarvisto"}) {
    EXPECT_FALSE(session.runCommand(name)) << name;
  }
  // The calls from here on carry no expectation. A subscription left behind would jump into
  // unmapped code and crash the test, so returning from them is the proof.
  config.setConfigValue(L"ThemeSchema", L"2");
  config.setConfigValue(L"showOfflineContacts", L"false");
  config.setConfigValue(L"ContactCardonHover", L"false");
  config.setConfigValue(L"AccessiblePresence", L"Enabled");
  host.framework()->systemService()->setServerStatus(10, 0);
  host.framework()->contactService()->setAvailable(false);
  // Runs whatever the notifications posted to the loop, which a direct call alone would not reach.
  win32::UiLoop::instance().runUntilIdle();
}

}  // namespace

namespace {

// Finds the first recorded step that starts with the prefix; rfind from position 0 can match only
// at the start. With no match it answers the number of steps, for example 12 for a list of 12,
// which is why the tests assert that an index is below the size before they compare it.
std::size_t stepIndex(const hostsim::PluginSession& session, const std::string& prefix) {
  const auto& steps = session.steps();
  auto it = std::find_if(steps.begin(), steps.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  return static_cast<std::size_t>(it - steps.begin());
}

// Team-messaging mode: the host's conversation window reaches the plug-in before the hub's area,
// and leaves it before the plug-in goes; the window's commands are the host's meanwhile.
TEST_F(PluginLifeCycleTest, InMessagingModeTheConversationWindowComesBeforeTheHubAreaAndGoesBeforeThePlugIn) {
  host.runtime().settings().hubSearchMessaging = true;
  auto& commands = plexa::CommandManager::instance();
  hostsim::PluginSession session(host);
  ASSERT_TRUE(upToTheHub(session));
  const std::size_t attached = stepIndex(session, "onConversationWindowAttached 1 -> 0x00000000");
  ASSERT_LT(attached, session.steps().size());
  EXPECT_LT(attached, stepIndex(session, "InsertSearchBox 101"));
  EXPECT_EQ(host.conversationWindow().refCount(), 0u) << "the plug-in keeps it uncounted";

  auto context = std::make_shared<QuilloSelectionContextStruct>(false);
  context->SetProperty(L"roomId", L"room-release");
  // Forgets earlier runs so that the count of two below covers just this loop.
  commands.clearRuns();
  for (const char* name : {"ScrollToMessage", "AddScrollMessage"}) {
    EXPECT_TRUE(commands.runCommandByName(name, context)) << name;
  }
  ASSERT_EQ(commands.runs().size(), 2u);
  for (const auto& run : commands.runs()) {
    EXPECT_TRUE(run.found) << run.name;
    // Compares shared pointers, so the host must have passed on this very object and not an equal
    // copy.
    EXPECT_EQ(run.context, context) << run.name;
  }

  ASSERT_EQ(session.signOut(), S_OK);
  ASSERT_EQ(session.destroy(), S_OK);
  session.release();
  const std::size_t detached = stepIndex(session, "onConversationWindowDetached -> 0x00000000");
  ASSERT_LT(detached, session.steps().size());
  EXPECT_LT(detached, stepIndex(session, "Release"));
  EXPECT_FALSE(commands.hasCommand("ScrollToMessage"));
  EXPECT_FALSE(commands.hasCommand("AddScrollMessage"));
  EXPECT_EQ(host.conversationWindow().refCount(), 0u);
}

TEST_F(PluginLifeCycleTest, InStandardModeNoConversationWindowIsAttached) {
  hostsim::PluginSession session(host);
  ASSERT_TRUE(upToTheHub(session));
  session.release();
  // Searched anywhere in the step's text, so attaching and detaching are both caught; the release
  // comes first so that the steps of leaving are in the list too.
  for (const auto& step : session.steps()) EXPECT_EQ(step.find("ConversationWindow"), std::string::npos) << step;
}

}  // namespace
