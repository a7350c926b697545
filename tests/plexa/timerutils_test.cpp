/*
 * Runs timers on a loop whose time the tests move by hand, and checks when callbacks fire and how
 * ids behave. A start gives a nonzero id, which ends the timer or asks whether it is pending.
 */
#include "plexa/timerutils.h"

#include <vector>

#include "uiloopfixture.h"

namespace {

using plexa::TimerUtils;

class TimerUtilsTest : public UiLoopTest {};

TEST_F(TimerUtilsTest, FiresOnceAfterItsDelay) {
  int fired = 0;
  UINT id = TimerUtils::SetTimer([&] { ++fired; }, 500, 1, false);
  ASSERT_NE(id, 0u);
  // Stopping at 499 and then adding 1 pins the firing to exactly 500.
  advance(499);
  EXPECT_EQ(fired, 0);
  advance(1);
  EXPECT_EQ(fired, 1);
  advance(5000);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(TimerUtils::IsTimerPending(id));
}

TEST_F(TimerUtilsTest, EndedTimerNeverFiresAndStaleIdsAreHarmless) {
  int first = 0, second = 0;
  UINT a = TimerUtils::SetTimer([&] { ++first; }, 200, 1, false);
  UINT b = TimerUtils::SetTimer([&] { ++second; }, 350, 1, false);
  EXPECT_GT(b, a);
  TimerUtils::EndTimer(a);
  // Zero is what a refused start returns, so ending it has to be harmless.
  TimerUtils::EndTimer(0);
  advance(400);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  TimerUtils::EndTimer(b);  // already fired
  UINT c = TimerUtils::SetTimer([] {}, 10, 1, false);
  EXPECT_GT(c, b);  // never reused
}

TEST_F(TimerUtilsTest, RestartingCancelsThePendingOne) {
  std::vector<int> fired;
  UINT id = TimerUtils::SetTimer([&] { fired.push_back(1); }, 200, 1, false);
  advance(150);
  TimerUtils::EndTimer(id);
  id = TimerUtils::SetTimer([&] { fired.push_back(2); }, 200, 1, false);
  // Time is now 349, past the 200 at which the first timer was due, so an empty list proves it was
  // cancelled.
  advance(199);
  EXPECT_TRUE(fired.empty());
  advance(1);
  EXPECT_EQ(fired, std::vector<int>{2});
}

TEST_F(TimerUtilsTest, EmptyCallbackStartsNothing) {
  EXPECT_EQ(TimerUtils::SetTimer(nullptr, 10, 1, false), 0u);
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

}  // namespace
