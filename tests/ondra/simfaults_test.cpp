// Faults the sim injects, and the events and states tests raise.
#include <gtest/gtest.h>

#include "simtestfixture.h"

namespace {

using namespace OndraUnified;

using SimFaults = SimTest;

// Names carry the namespace, so the lookup key is "OndraUnified::ContactService" and not the bare
// class name.
TEST_F(SimFaults, ServicesAreFoundByTheirQualifiedTypeName) {
  EXPECT_EQ(serviceTypeName<ContactService>(), "OndraUnified::ContactService");
  const std::string names[] = {
      serviceTypeName<ContactService>(),   serviceTypeName<ConversationService>(),
      serviceTypeName<SystemService>(),    serviceTypeName<ConfigService>(),
      serviceTypeName<PresenceService>(),  serviceTypeName<InstantMessageConversationService>(),
      serviceTypeName<TelephonyService>(), serviceTypeName<VoicemailService>(),
      serviceTypeName<TelemetryService>()};
  // Round trip for nine services: the name finds a service, and that service reports the same name
  // back.
  for (const auto& name : names) {
    auto service = sim->getService(name);
    ASSERT_TRUE(service) << name;
    EXPECT_EQ(service->getServiceTypeName(), name);
  }
  // An unknown name gives a null pointer, not an exception.
  EXPECT_FALSE(sim->getService("OndraUnified::NoSuchService"));
  EXPECT_TRUE(std::dynamic_pointer_cast<ContactService>(sim->getService(names[0])));
}

TEST_F(SimFaults, AMissingServiceIsNotFoundUntilRestored) {
  // The argument defaults to marking the service missing; passing false undoes it. Lookups of
  // other services are not affected.
  sim->setServiceMissing<PresenceService>();
  EXPECT_FALSE(sim->getService(serviceTypeName<PresenceService>()));
  EXPECT_TRUE(sim->getService(serviceTypeName<ContactService>()));
  sim->setServiceMissing<PresenceService>(false);
  EXPECT_TRUE(sim->getService(serviceTypeName<PresenceService>()));
}

TEST_F(SimFaults, AnyServiceCanStandUnderAName) {
  // A service of the wrong type under the contact service's name.
  sim->overrideService(serviceTypeName<ContactService>(), sim->telephonyService());
  auto found = sim->getService(serviceTypeName<ContactService>());
  ASSERT_TRUE(found);
  // The lookup does not check the type that was put in, so a caller that needs a ContactService
  // has to cast and test the result.
  EXPECT_FALSE(std::dynamic_pointer_cast<ContactService>(found));
  // A null override removes the substitution, after which the name leads to the real contact
  // service again.
  sim->overrideService(serviceTypeName<ContactService>(), nullptr);
  EXPECT_TRUE(std::dynamic_pointer_cast<ContactService>(sim->getService(serviceTypeName<ContactService>())));
}

TEST_F(SimFaults, AnInjectedErrorFailsTheOperationAndRaisesItsEvent) {
  std::vector<std::pair<int, int>> events;
  std::wstring text;
  auto handle = sim->systemService()->getNotifiers()->serviceEvents.connect(
      [&](bool, const SharedList<ServiceEvent>& added, const SharedList<ServiceEvent>&) {
        for (const auto& e : *added) {
          // Code and service id are kept as a pair so that the comparison below also checks how
          // often the event was raised.
          events.emplace_back(e->getErrorCode(), e->getServiceId());
          text = e->getErrorText();
        }
      });
  // The numbered access and the named member are the same object, so a handler connected through
  // either one hears the same events.
  EXPECT_EQ(sim->systemService()->getNotifiers()->at(6), &sim->systemService()->getNotifiers()->serviceEvents);
  // The fault is tied to the operation's name and consumed by one call. Code 7 and service id 1100
  // come back in the event.
  sim->injectError("createContactGroup", {7, 1100, L"Limit of %s reached", 1});
  contacts->createContactGroup("Climbing");
  EXPECT_TRUE(events.empty());  // the event too arrives later
  runUntilIdle();
  EXPECT_FALSE(group("Climbing"));
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{7, 1100}}));
  // The placeholder arrives unexpanded; formatting the text is left to the receiver.
  EXPECT_EQ(text, L"Limit of %s reached");

  contacts->createContactGroup("Climbing");  // the fault was used up
  runUntilIdle();
  EXPECT_TRUE(group("Climbing"));

  // An error without a code fails quietly; a membership change answers false at once.
  sim->injectError("addContacts", {0, 1100, {}, 1});
  // The single-contact call on the group consumes the fault registered under "addContacts". With
  // code 0 no event follows, so the count stays at the 1 from the first failure.
  EXPECT_FALSE(group("g-1")->addContact(person("cy@test.example")));
  runUntilIdle();
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(SimFaults, RaisedServiceEventsArriveOnNotifierSix) {
  int code = 0;
  // Both handlers write the same variable, so the final 514 shows that the typed one ran and wrote
  // last.
  auto handle = sim->systemService()->getNotifiers()->at(6)->connectSignal([&] { code = -2; });
  auto typed = sim->systemService()->getNotifiers()->serviceEvents.connect(
      [&](bool, const SharedList<ServiceEvent>& added, const SharedList<ServiceEvent>&) {
        code = added->front()->getErrorCode();
      });
  sim->raiseServiceEvent(514);
  EXPECT_EQ(code, 0);
  runUntilIdle();
  EXPECT_EQ(code, 514);
}

TEST_F(SimFaults, SigningOutTurnsServerHealthPresenceAndAvailabilityOff) {
  auto servers = sim->systemService()->getServerHealthInformation();
  ASSERT_EQ(servers->size(), 1u);
  // The same server object is kept across signing out and in; its status changes in place, so
  // holders need not fetch it again.
  auto server = servers->front();
  EXPECT_EQ(server->getServerKind(), 10);
  EXPECT_EQ(server->getHealthStatus(), 1);
  EXPECT_EQ(sim->presenceService()->getState(), 2);
  EXPECT_TRUE(contacts->isAvailable());
  int serverChanges = 0;
  int availabilityChanges = 0;
  auto a = server->getNotifiers()->changed.connect([&] { ++serverChanges; });
  auto b = contacts->getNotifiers()->availability.connect([&] { ++availabilityChanges; });

  // The new states can be read right after the call, without running the loop.
  sim->signOut();
  EXPECT_EQ(server->getHealthStatus(), 0);
  EXPECT_EQ(sim->presenceService()->getState(), 0);
  EXPECT_FALSE(contacts->isAvailable());
  sim->signIn();
  EXPECT_EQ(server->getHealthStatus(), 1);
  // One change for each transition: status 1 to 0 on signing out, then 0 to 1 on signing in.
  EXPECT_EQ(serverChanges, 2);
  EXPECT_EQ(availabilityChanges, 2);

  // New server entries are announced on notifier 5.
  int added = 0;
  auto c = sim->systemService()->getNotifiers()->serverHealth.connect(
      [&](bool, const SharedList<ServerHealthInformation>& list, const SharedList<ServerHealthInformation>&) {
        added += static_cast<int>(list->size());
      });
  // The announcement carries just the new entry, so 1 is added while the full list grows to 2.
  sim->systemService()->addServer(3, 1);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(sim->systemService()->getServerHealthInformation()->size(), 2u);
}

TEST_F(SimFaults, FeatureSetsAreRecordedAndAnswered) {
  struct Lifecycle : FeatureSetLifecycleCallback {
    int registered = 0;
    // Counts ids, not calls: one id from the first registration and two from the second make 3.
    void OnFeatureSetsRegistered(const IdList& ids) override { registered += static_cast<int>(ids->size()); }
    void OnFeatureSetsChanged(const IdList&, const IdList&) override {}
    void OnFeatureSetsUnregistered(const IdList&) override {}
  };
  auto callback = std::make_shared<Lifecycle>();
  auto manager = sim->systemService()->getFeatureSetManager();
  manager->registerFeatureSets(std::make_shared<std::vector<int>>(std::vector<int>{1300}), callback);
  manager->registerFeatureSets(std::make_shared<std::vector<int>>(std::vector<int>{1200, 1202}), callback);
  EXPECT_EQ(callback->registered, 0);
  runUntilIdle();
  EXPECT_EQ(callback->registered, 3);
  // One call may take back ids that were registered in separate calls.
  manager->unregisterFeatureSets(std::make_shared<std::vector<int>>(std::vector<int>{1200, 1202, 1300}), callback);
  auto fs = sim->systemService()->featureSets();
  // The record changes at once, although the callback has to wait for the loop.
  EXPECT_TRUE(fs->registered().empty());
  ASSERT_EQ(fs->calls().size(), 3u);
  // The flag is false for an unregistration. Index 2 is the third call, after the two
  // registrations, and keeps its ids in the order given.
  EXPECT_EQ(fs->calls()[2], (std::pair<bool, std::vector<int>>{false, {1200, 1202, 1300}}));
  EXPECT_EQ(callback->getTypeName(), "FeatureSetLifecycleCallback");
}

}  // namespace
