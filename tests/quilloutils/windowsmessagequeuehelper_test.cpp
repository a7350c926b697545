/*
 * Checks that work handed to the message queue helper is only queued, then run by the UI loop's
 * thread in posting order, and that the wrapper hands work to a dispatcher when given one and to
 * the loop otherwise.
 */
#include "quilloutils/windowsmessagequeuehelper.h"

#include <thread>
#include <vector>

#include "uiloopfixture.h"

namespace {

using quilloutils::WindowsMessageQueueHelper;
using quilloutils::WindowsMessageQueueHelperWrapper;

class MessageQueueHelperTest : public UiLoopTest {};

TEST_F(MessageQueueHelperTest, PostedWorkRunsOnALaterTurnInOrder) {
  std::vector<int> ran;
  WindowsMessageQueueHelper::dispatchForExecution([&] { ran.push_back(1); });
  WindowsMessageQueueHelper::dispatchForExecutionTr1([&] { ran.push_back(2); });
  EXPECT_TRUE(ran.empty());
  runUntilIdle();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(MessageQueueHelperTest, PostingFromAnotherThreadLandsOnTheLoop) {
  std::thread::id ranOn;
  std::thread poster(
      [&] { WindowsMessageQueueHelper::dispatchForExecutionTr1([&] { ranOn = std::this_thread::get_id(); }); });
  // Joined before the loop is pumped, so the task is surely queued by then and the poster no
  // longer runs.
  poster.join();
  runUntilIdle();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(MessageQueueHelperTest, WrapperPostsThroughItsDispatcherWhenItHasOne) {
  struct Recorder : quilloutils::MessageDispatcher {
    std::vector<std::function<void()>> tasks;
    void dispatch(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  };
  auto recorder = std::make_shared<Recorder>();
  int ran = 0;
  WindowsMessageQueueHelperWrapper viaDispatcher(recorder);
  viaDispatcher.dispatchForExecution([&] { ++ran; });
  // Draining the loop proves the task was not posted there as well; the recorder keeps it without
  // running it.
  runUntilIdle();
  EXPECT_EQ(ran, 0);
  ASSERT_EQ(recorder->tasks.size(), 1u);

  WindowsMessageQueueHelperWrapper viaLoop;
  viaLoop.dispatchForExecution([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  runUntilIdle();
  EXPECT_EQ(ran, 1);
}

}  // namespace
