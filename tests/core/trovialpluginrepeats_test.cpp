// Host calls that come again: what a repeated log-in, start-up or tab-area registration must not
// do a second time.
#include <gtest/gtest.h>

#include "pluginfixture.h"

namespace {

using FeatureCalls = std::vector<std::pair<bool, std::vector<int>>>;

// Feature sets are withdrawn only while registered: once by a log-out, once by a log-in that
// replaces a session still registered, never again by the log-in after a log-out.
TEST_F(PluginTest, FeatureSetsAreWithdrawnOnlyWhileRegistered) {
  const std::pair<bool, std::vector<int>> reg1300{true, {1300}}, reg1200{true, {1200, 1202}},
      unreg{false, {1200, 1202, 1300}};
  struct Case {
    const char* name;
    std::vector<HRESULT (TrovialPlugin::*)()> steps;
    FeatureCalls expected;
  } cases[] = {
      {"log-in, log-out, log-in",
       {&TrovialPlugin::loggedIn, &TrovialPlugin::loggedOut, &TrovialPlugin::loggedIn},
       {reg1300, reg1200, unreg, reg1300, reg1200}},
      {"log-in twice",
       {&TrovialPlugin::loggedIn, &TrovialPlugin::loggedIn},
       {reg1300, reg1200, unreg, reg1300, reg1200}},
      {"log-in, log-out twice",
       {&TrovialPlugin::loggedIn, &TrovialPlugin::loggedOut, &TrovialPlugin::loggedOut},
       {reg1300, reg1200, unreg}},
  };
  for (const auto& c : cases) {
    hostsim::SimHost local;
    TrovialPlugin* p = TrovialPlugin::createObject();
    p->AddRef();
    ASSERT_EQ(p->initPlugin(&local.runtime(), &local.registry()), S_OK);
    for (auto step : c.steps) ASSERT_EQ((p->*step)(), S_OK) << c.name;
    EXPECT_EQ(local.framework()->systemService()->featureSets()->calls(), c.expected) << c.name;
    p->destroy(0);
    p->Release();
    peltocoreutils::ThreadUtils::setManualMode(true);  // drops a queued bot task
    tuvi::resetToolkit();
  }
}

TEST_F(PluginTest, SecondPhoneModeStartUpDeclaresTheHubItemsOnce) {
  runtime().settings().productMode = L"phone_mode";
  ASSERT_EQ(init(), S_OK);
  const std::size_t declared = runtime().hostMethodCalls().size();
  ASSERT_EQ(declared, 8u);
  ASSERT_EQ(init(), S_OK);
  EXPECT_EQ(runtime().hostMethodCalls().size(), declared) << "the host would list every item twice";
}

TEST_F(PluginTest, SecondTabAreaRegistrationAddsTheDetailsListenerOnce) {
  startSession();
  std::shared_ptr<ContactDetailsController> details = ContactDetailsController::getInstance();
  ASSERT_NE(details, nullptr);
  // The holders of the controller: the singleton, the list panel's tab listeners and this test.
  const long holders = details.use_count();
  ASSERT_EQ(plugin->onTabAreaRegistered(plugin->tabId(), 0, runtime().hub().tabArea(plugin->tabId()),
                                        runtime().hub().detailsArea()),
            S_OK);
  EXPECT_EQ(ContactDetailsController::getInstance(), details);
  EXPECT_EQ(details.use_count(), holders) << "the panel would tell the details pane of every tab change twice";
}

}  // namespace
