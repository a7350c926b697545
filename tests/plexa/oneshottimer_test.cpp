/*
 * Checks a timer that runs its callback once, on a UI loop whose clock the tests move with
 * advance(). A timer object owns at most one pending run: starting again, cancelling, destroying
 * or assigning over it drops that run, and a move carries it to the new object.
 */
#include "plexa/oneshottimer.h"

#include <memory>
#include <utility>

#include "uiloopfixture.h"

namespace {

using plexa::OneShotTimer;

class OneShotTimerTest : public UiLoopTest {};

TEST_F(OneShotTimerTest, FiresOnceAndStartingAgainReplacesThePendingRun) {
  OneShotTimer timer;
  int first = 0, second = 0;
  ASSERT_TRUE(timer.start(300, [&] { ++first; }));
  advance(200);
  ASSERT_TRUE(timer.start(300, [&] { ++second; }));  // restarts from now
  // The restart at 200 makes the run due at 500; this stops at 499, past the 300 of the first.
  advance(299);
  EXPECT_EQ(first + second, 0);
  EXPECT_TRUE(timer.isPending());
  advance(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(timer.isPending());
  advance(1000);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(timer.start(10, nullptr));
}

TEST_F(OneShotTimerTest, CancelledOnDestructionAndOnCancelItNeverFires) {
  int fired = 0;
  {
    OneShotTimer timer;
    timer.start(100, [&] { ++fired; });
  }
  OneShotTimer cancelled;
  cancelled.start(100, [&] { ++fired; });
  cancelled.cancel();
  cancelled.cancel();  // twice is harmless
  advance(1000);
  EXPECT_EQ(fired, 0);
  // Beyond not firing, the dropped runs must also be gone from the loop.
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(OneShotTimerTest, AMoveHandsThePendingRunOverAndAMoveOverCancelsTheTargetsOwn) {
  int a = 0, b = 0;
  OneShotTimer first;
  first.start(100, [&] { ++a; });
  OneShotTimer second = std::move(first);
  EXPECT_FALSE(first.isPending());
  EXPECT_TRUE(second.isPending());
  OneShotTimer third;
  third.start(100, [&] { ++b; });
  third = std::move(second);  // third's own run is cancelled
  // The run that counts a has now passed through second and third to a heap object, and still
  // comes due 100 after its start.
  auto owner = std::make_unique<OneShotTimer>(std::move(third));
  advance(100);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  owner->start(50, [&] { ++b; });
  owner.reset();
  advance(100);
  EXPECT_EQ(b, 0);
}

}  // namespace
