// The administrator's bot contacts: the gates before the pool task, the 10 s wait, the UI step and
// the members of "_BotGroup".
#include <gtest/gtest.h>

#include <set>

#include "ondra/sim/simcontact.h"
#include "pluginfixture.h"

namespace {

using peltocoreutils::ThreadUtils;

// The set-up crosses two queues: a pool task that the test starts by hand and a step which that
// task posts to the message loop. A test can stop between the two to change the state;
// runBotSteps() goes through both.
class BotContactsTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    for (const char* id : {"a@bots.example", "b@bots.example", "c@bots.example"}) sim().contactService()->addPerson(id);
  }
  // The store counts as much as the value, since only an administrator's store lets the set-up
  // start. Called after login, this also reaches the plugin's listener and starts another set-up.
  void configure(const std::wstring& value, const std::string& store = "TFTPConfigStore") {
    config().setValueFromStore(L"AdminConfiguredBot", value, store);
  }
  std::shared_ptr<ondrasim::SimContactGroup> botGroup() {
    auto group = sim().contactService()->getContactGroupByName("_BotGroup");
    return std::dynamic_pointer_cast<ondrasim::SimContactGroup>(group);
  }
  // Empty for a missing group as well as for one without members, so tests that need the
  // difference check botGroup() too.
  std::set<std::string> members() {
    std::set<std::string> out;
    if (auto group = botGroup()) {
      for (const auto& c : *group->getContacts()) out.insert(c->getUnifiedId());
    }
    return out;
  }
  // The pool task, then the step it posts.
  void runBotSteps() {
    ThreadUtils::runAllTasks();
    runUntilIdle();
  }
};

// Each row gets its own host and plugin, and the outcome is whether login queued the pool task.
// Store names match in any letter case, and a value from the user's own store doesn't count.
TEST_F(BotContactsTest, GatesBeforeThePoolTask) {
  struct Case {
    const char* name;
    std::function<void(ondrasim::SimFramework&)> arrange;
    std::wstring value;
    std::string store;
    bool queued;
  } cases[] = {
      {"all ready", {}, L"a@bots.example", "TFTPConfigStore", true},
      {"store name in other letters", {}, L"a@bots.example", "tftpconfigstore", true},
      {"cached admin store", {}, L"a@bots.example", "cachedMireloOrgOrGrpAdminConfigStore.dat", true},
      {"user's own store", {}, L"a@bots.example", "UserConfigStore", false},
      {"empty value", {}, L"", "TFTPConfigStore", false},
      {"not set", {}, L"-", "", false},
      {"server not healthy", [](ondrasim::SimFramework& f) { f.systemService()->setServerStatus(10, 0); },
       L"a@bots.example", "TFTPConfigStore", false},
      {"presence not ready",
       [](ondrasim::SimFramework& f) {
         // Signing out can affect more than presence, so the server status and the contact service
         // are set to ready again, leaving presence as the closed gate.
         f.signOut();
         f.systemService()->setServerStatus(10, 1);
         f.contactService()->setAvailable(true);
       },
       L"a@bots.example", "TFTPConfigStore", false},
      {"contact service unavailable", [](ondrasim::SimFramework& f) { f.contactService()->setAvailable(false); },
       L"a@bots.example", "TFTPConfigStore", false},
      {"no presence service", [](ondrasim::SimFramework& f) { f.setServiceMissing<OndraUnified::PresenceService>(); },
       L"a@bots.example", "TFTPConfigStore", false},
  };
  for (const auto& c : cases) {
    hostsim::SimHost local;
    // L"-" is the table's own mark for a setting that is never seeded, as opposed to one that is
    // present but empty.
    if (c.value != L"-") local.framework()->configService()->seed(L"AdminConfiguredBot", c.value, c.store);
    // Arranged before init, because a later change could itself start the set-up through the
    // plugin's listeners.
    if (c.arrange) c.arrange(*local.framework());
    // The records are shared between rows; without this, a task from an earlier row would be
    // counted here.
    ThreadUtils::clearRecords();
    TrovialPlugin* p = TrovialPlugin::createObject();
    p->AddRef();
    ASSERT_EQ(p->initPlugin(&local.runtime(), &local.registry()), S_OK);
    ASSERT_EQ(p->loggedIn(), S_OK);
    EXPECT_EQ(ThreadUtils::queuedTaskNames(),
              c.queued ? std::vector<std::string>{"TrovialPlugin::AddBotThread"} : std::vector<std::string>{})
        << c.name;
    p->destroy(0);
    p->Release();
    ThreadUtils::setManualMode(true);  // drops what was queued
    tuvi::resetToolkit();
  }
}

// The configured list replaces the membership: from b and c with "a;B" configured, b stays because
// case is ignored, c is removed and a is added.
TEST_F(BotContactsTest, TheTaskWaitsThenTheUiStepFillsAnExistingGroup) {
  auto group = sim().contactService()->seedGroup("bots-id", "_BotGroup", ondrasim::GroupKind::User);
  group->seedMember(sim().contactService()->person("b@bots.example"));
  group->seedMember(sim().contactService()->person("c@bots.example"));
  config().seed(L"AdminConfiguredBot", L"a@bots.example;B@bots.example", "TFTPConfigStore");
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  ASSERT_EQ(ThreadUtils::pendingTaskNames().size(), 1u);
  ASSERT_TRUE(ThreadUtils::runNextTask());
  // The wait is recorded in milliseconds instead of being slept through, so 10000 is the 10 s.
  EXPECT_EQ(ThreadUtils::recordedSleeps(), std::vector<std::uint32_t>{10000});
  EXPECT_EQ(members(), (std::set<std::string>{"b@bots.example", "c@bots.example"})) << "nothing before the UI turn";
  runUntilIdle();
  EXPECT_TRUE(plugin->pendingBotAddresses().empty()) << "the group exists: nothing waits for it";
  runUntilIdle();  // the framework answers the membership changes on a later turn
  EXPECT_EQ(members(), (std::set<std::string>{"a@bots.example", "b@bots.example"}));
}

// Creating a group is a request that is answered later. Until the group is reported, the addresses
// wait in pendingBotAddresses().
TEST_F(BotContactsTest, MissingGroupIsCreatedAndFilledWhenReported) {
  configure(L"a@bots.example;b@bots.example");
  sim().setAnswerDelay(500);
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  runBotSteps();
  EXPECT_EQ(botGroup(), nullptr) << "asked for, not reported yet";
  EXPECT_EQ(plugin->pendingBotAddresses().size(), 2u);
  // Two answers are awaited in turn, each 500 after its request: the members can be added only
  // once the group is there.
  advance(500);
  runUntilIdle();
  advance(500);
  runUntilIdle();
  ASSERT_NE(botGroup(), nullptr);
  EXPECT_EQ(members(), (std::set<std::string>{"a@bots.example", "b@bots.example"}));
  EXPECT_EQ(sim().contactService()->getNotifiers()->contactGroups.connectionCount(), 1u)
      << "the group listener goes once the group is reported; the contact list's own stays";
}

// The second list replaces the first while the group request is still open; the two are not
// merged, so a and b never become members.
TEST_F(BotContactsTest, ASecondSetUpWhileTheGroupIsAwaitedReplacesTheAddresses) {
  configure(L"a@bots.example;b@bots.example");
  sim().setAnswerDelay(500);
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  runBotSteps();
  configure(L"c@bots.example");  // the listener starts a second set-up
  runBotSteps();
  EXPECT_EQ(plugin->pendingBotAddresses(), std::vector<std::wstring>{L"c@bots.example"});
  // Gives the group and its members time to be reported, so that an a or b still on its way would
  // show up.
  for (int i = 0; i < 3; ++i) {
    advance(500);
    runUntilIdle();
  }
  EXPECT_EQ(members(), std::set<std::string>{"c@bots.example"});
}

// A failed request leaves the plugin waiting for the rest of the session, and a further set-up
// changes only the addresses. Logging out ends the wait, so the next login asks again, with the
// value then in force, b.
TEST_F(BotContactsTest, ASecondSetUpWhileTheGroupIsAwaitedAsksForNoSecondGroup) {
  configure(L"a@bots.example");
  // The first request is lost: only a second request could make the group.
  sim().injectError("createContactGroup", {});
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  runBotSteps();
  configure(L"b@bots.example");
  runBotSteps();
  EXPECT_EQ(botGroup(), nullptr);
  // A new session asks again.
  ASSERT_EQ(plugin->loggedOut(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  runBotSteps();
  runUntilIdle();
  ASSERT_NE(botGroup(), nullptr);
  EXPECT_EQ(members(), std::set<std::string>{"b@bots.example"});
}

// Both halves stop between the two queues: the task has run and posted its step, then the session
// or the plugin ends. The step has to notice this when its turn comes.
TEST_F(BotContactsTest, PostedStepAfterLogOutOrTheEndDoesNothing) {
  configure(L"a@bots.example");
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  ASSERT_TRUE(ThreadUtils::runNextTask());
  ASSERT_EQ(plugin->loggedOut(), S_OK);
  // Two turns, so that a group asked for in the first would be reported by the second.
  runUntilIdle();
  runUntilIdle();
  EXPECT_EQ(botGroup(), nullptr);

  ASSERT_EQ(plugin->loggedIn(), S_OK);
  ASSERT_TRUE(ThreadUtils::runNextTask());
  ASSERT_EQ(plugin->destroy(0), S_OK);
  plugin->Release();
  plugin = nullptr;
  runUntilIdle();
  runUntilIdle();
  EXPECT_EQ(botGroup(), nullptr);
}

// A login with a closed gate queues nothing, but no new login is needed: a prerequisite that
// becomes ready starts the check again. Nothing runs the queued tasks here, so the count goes from
// 0 to 1 to 2.
TEST_F(BotContactsTest, PrerequisiteChangesStartTheSetUpAgain) {
  configure(L"a@bots.example");
  sim().contactService()->setAvailable(false);
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  EXPECT_TRUE(ThreadUtils::pendingTaskNames().empty());
  sim().contactService()->setAvailable(true);  // the contact service's availability notifier
  EXPECT_EQ(ThreadUtils::pendingTaskNames().size(), 1u);
  sim().systemService()->setServerStatus(10, 0);
  sim().systemService()->setServerStatus(10, 1);  // the watched server's notifier
  EXPECT_EQ(ThreadUtils::pendingTaskNames().size(), 2u);
}

}  // namespace
