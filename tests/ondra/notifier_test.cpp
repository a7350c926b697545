/*
 * Checks the order and lifetime rules of Notifier: listeners run in the order they were connected,
 * and each connect returns a handle that can end the connection. The notifier owns its
 * connections, so a handle may be held weakly or outlive it. Much of the code changes the set of
 * listeners from inside a running notification, where additions wait for the next round and
 * removals take effect at once.
 */
#include "ondra/notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ondra/presence.h"

namespace {

using OndraUnified::Connection;
using OndraUnified::Notifier;

TEST(Notifier, CallsListenersInConnectionOrderWithTheArguments) {
  Notifier<int, std::string> n;
  std::vector<std::string> log;
  auto a = n.connect([&](int v, const std::string& s) { log.push_back("a" + std::to_string(v) + s); });
  auto b = n.connect([&] { log.push_back("b"); });  // a listener may ignore the arguments
  n.notify(7, "x");
  EXPECT_EQ(log, (std::vector<std::string>{"a7x", "b"}));
  EXPECT_TRUE(a->isConnected());
  EXPECT_EQ(n.connectionCount(), 2u);
}

TEST(Notifier, TheNotifierOwnsTheConnectionSoAWeakHandleExpiresOnDisconnect) {
  Notifier<> n;
  int calls = 0;
  // Keeping only a weak handle shows who the owner is: the connection is alive after connect and
  // gone right after disconnect, with no notification needed in between.
  std::weak_ptr<Connection> weak = n.connect([&] { ++calls; });
  ASSERT_FALSE(weak.expired());
  n.notify();
  weak.lock()->disconnect();
  EXPECT_TRUE(weak.expired());
  n.notify();
  EXPECT_EQ(calls, 1);
}

TEST(Notifier, AHeldHandleReportsDisconnectedAndDisconnectingTwiceIsHarmless) {
  Notifier<> n;
  auto c = n.connect([] {});
  c->disconnect();
  c->disconnect();
  EXPECT_FALSE(c->isConnected());
  EXPECT_EQ(n.connectionCount(), 0u);
}

// The handle keeps the connection object alive, but the end of the notifier marks it disconnected,
// and a later disconnect must not reach back into the destroyed notifier.
TEST(Notifier, HandlesOutliveTheirNotifier) {
  std::shared_ptr<Connection> c;
  {
    Notifier<> n;
    c = n.connect([] {});
  }
  EXPECT_FALSE(c->isConnected());
  c->disconnect();
}

// Changes made while a notification runs.
class NotifierDispatch : public testing::Test {
 protected:
  Notifier<> n;
  std::vector<std::string> log;
  std::shared_ptr<Connection> first, second, third, late;
  // The given function runs inside the first listener, before the second and third get their turn,
  // so its changes fall in the middle of a round. It may be empty.
  void connectThree(std::function<void()> insideFirst) {
    first = n.connect([this, insideFirst] {
      log.push_back("1");
      if (insideFirst) insideFirst();
    });
    second = n.connect([this] { log.push_back("2"); });
    third = n.connect([this] { log.push_back("3"); });
  }
};

TEST_F(NotifierDispatch, AListenerConnectedDuringDispatchIsFirstCalledNextRound) {
  // The first listener runs in both rounds; without the flag the second round would connect
  // another late listener.
  bool once = false;
  connectThree([&] {
    if (once) return;
    once = true;
    late = n.connect([this] { log.push_back("late"); });
  });
  n.notify();
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3"}));
  log.clear();
  n.notify();
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3", "late"}));
}

TEST_F(NotifierDispatch, AListenerDisconnectedDuringDispatchIsNeverCalledAgain) {
  connectThree([&] { second->disconnect(); });
  n.notify();
  n.notify();
  EXPECT_EQ(log, (std::vector<std::string>{"1", "3", "1", "3"}));
}

TEST_F(NotifierDispatch, AListenerMayDisconnectItselfAndStaysAliveUntilItsCallReturns) {
  auto token = std::make_shared<int>(42);
  // The handle is weak so that the test does not itself keep the connection alive.
  std::weak_ptr<Connection> self;
  int seen = 0;
  self = n.connect([&, token] {
    if (auto c = self.lock()) c->disconnect();  // drops the notifier's ownership of this listener
    seen = *token;                              // the captured state must still be there
  });
  std::weak_ptr<int> weakToken = token;
  // From here the listener's captured copy is the only owner of the 42, so weakToken expires
  // exactly when the listener is destroyed.
  token.reset();
  n.notify();
  EXPECT_EQ(seen, 42);
  EXPECT_TRUE(self.expired());
  EXPECT_TRUE(weakToken.expired());  // released once the call returned
  n.notify();
}

TEST_F(NotifierDispatch, DisconnectingEveryoneDuringDispatchEndsTheRound) {
  connectThree([&] {
    first->disconnect();
    second->disconnect();
    third->disconnect();
  });
  n.notify();
  n.notify();
  EXPECT_EQ(log, (std::vector<std::string>{"1"}));
}

// The first listener destroys the notifier that is calling it. The round must stop without
// touching the destroyed object, so calls stays at 1, and the handle of the second listener
// reports disconnected.
TEST_F(NotifierDispatch, TheNotifierMayEndDuringItsOwnDispatch) {
  auto owned = std::make_unique<Notifier<>>();
  int calls = 0;
  auto a = owned->connect([&] {
    ++calls;
    owned.reset();
  });
  auto b = owned->connect([&] { ++calls; });
  owned->notify();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(b->isConnected());
}

// The first notifier is number 0, and a number equal to size() gives null. Connecting through
// at(14) and notifying through the member shows that both reach the same object.
TEST(NotifierSet, NotifiersAreReachedByTheirNumber) {
  OndraUnified::PresenceNotifiers set;
  EXPECT_EQ(set.at(0), &set.presence);
  EXPECT_EQ(set.at(14), &set.alertOnAvailable);
  EXPECT_EQ(set.at(set.size()), nullptr);
  int calls = 0;
  auto c = set.at(14)->connectSignal([&] { ++calls; });
  set.alertOnAvailable.notify();
  EXPECT_EQ(calls, 1);
}

}  // namespace
