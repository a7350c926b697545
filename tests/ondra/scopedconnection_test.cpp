#include "ondra/scopedconnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using OndraUnified::Connection;
using OndraUnified::Notifier;
using OndraUnified::ScopedConnection;

// Counts every disconnect call, also those after the first.
struct CountingConnection : Connection {
  int disconnects = 0;
  void disconnect() override { ++disconnects; }
  bool isConnected() const override { return disconnects == 0; }
};

TEST(ScopedConnectionTest, DisconnectsExactlyOnceOnScopeEndAndOnReset) {
  auto a = std::make_shared<CountingConnection>();
  auto b = std::make_shared<CountingConnection>();
  {
    ScopedConnection scoped(a);
    EXPECT_TRUE(scoped.isConnected());
    scoped.reset(b);  // the old one goes, the new one is held
    EXPECT_EQ(a->disconnects, 1);
    EXPECT_EQ(b->disconnects, 0);
    scoped.reset();
    scoped.reset();
    EXPECT_EQ(b->disconnects, 1);
    EXPECT_FALSE(scoped.isConnected());
    // The connection a was already disconnected once by the reset above. Its count must still be 1
    // after the scope, which proves that release gave it up.
    scoped.reset(a);
    scoped.release();  // given up: not disconnected again by the scope
  }
  EXPECT_EQ(a->disconnects, 1);
  EXPECT_EQ(b->disconnects, 1);
}

TEST(ScopedConnectionTest, AMoveHandsTheConnectionOverAndAMoveOverDisconnectsTheTargetsOwn) {
  auto a = std::make_shared<CountingConnection>();
  auto b = std::make_shared<CountingConnection>();
  ScopedConnection first(a);
  ScopedConnection second = std::move(first);
  EXPECT_FALSE(first.isConnected());
  EXPECT_EQ(a->disconnects, 0);
  ScopedConnection third(b);
  // The target held b, which is disconnected here, while a only changes hands for the second time
  // and stays connected until last goes out of scope.
  third = std::move(second);
  EXPECT_EQ(b->disconnects, 1);
  EXPECT_EQ(a->disconnects, 0);
  { ScopedConnection last = std::move(third); }
  EXPECT_EQ(a->disconnects, 1);
}

TEST(ScopedConnectionTest, ANotifierConnectionEndsWithItsScopeAndADroppedOneIsNotTouched) {
  Notifier<int> notifier;
  int calls = 0;
  {
    ScopedConnection scoped(notifier.connect([&](int) { ++calls; }));
    notifier.notify(1);
    EXPECT_EQ(notifier.connectionCount(), 1u);
  }
  // The scope has ended, so this second notification must not reach the listener and calls stays
  // at 1.
  notifier.notify(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(notifier.connectionCount(), 0u);

  auto outlived = std::make_unique<Notifier<>>();
  ScopedConnection scoped(outlived->connect([] {}));
  outlived.reset();  // the notifier ended first: its connections are gone
  EXPECT_FALSE(scoped.isConnected());
  scoped.reset();
}

}  // namespace
