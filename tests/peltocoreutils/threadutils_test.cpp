/*
 * Tests the thread pool helper in its two modes, and the string helpers. In manual mode tasks wait
 * in a queue until the test runs them on its own thread, and sleeps are only recorded; otherwise
 * they run on real pool threads. Mode and records are static, so the fixture sets them up and puts
 * them back around each test.
 */
#include "peltocoreutils/threadutils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "peltocoreutils/stringutils.h"

namespace {

using peltocoreutils::ThreadUtils;

class ThreadPoolManualTest : public testing::Test {
 protected:
  void SetUp() override {
    ThreadUtils::setManualMode(true);
    ThreadUtils::clearRecords();
  }
  void TearDown() override {
    // Left switched on, manual mode would make the real pool test below stop at its first
    // assertion.
    ThreadUtils::setManualMode(false);
    ThreadUtils::clearRecords();
  }
};

TEST_F(ThreadPoolManualTest, QueuedTasksRunWhenTheTestSaysInOrder) {
  std::vector<int> ran;
  ThreadUtils::runInThreadPool("InsertContactsIntoGroup", [&] { ran.push_back(1); });
  ThreadUtils::runInThreadPool("InsertContact", [&] {
    ran.push_back(2);
    ThreadUtils::runInThreadPool("InsertContact", [&] { ran.push_back(3); });  // a pool hop
  });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(ThreadUtils::pendingTaskNames(), (std::vector<std::string>{"InsertContactsIntoGroup", "InsertContact"}));
  EXPECT_TRUE(ThreadUtils::runNextTask());
  EXPECT_EQ(ran, std::vector<int>{1});
  // Two, although one was waiting: the second task queues a third while it runs, and the drain
  // goes on until the queue is empty.
  EXPECT_EQ(ThreadUtils::runAllTasks(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(ThreadUtils::runNextTask());
  // This list is a history: it still holds three names after the queue has emptied, unlike
  // pendingTaskNames.
  EXPECT_EQ(ThreadUtils::queuedTaskNames().size(), 3u);
}

TEST_F(ThreadPoolManualTest, SleepIsRecordedNotWaited) {
  ThreadUtils::runInThreadPool("TrovialPlugin::AddBotThread", [] { ThreadUtils::sleep(10000); });
  ThreadUtils::runAllTasks();
  EXPECT_EQ(ThreadUtils::recordedSleeps(), std::vector<std::uint32_t>{10000});
}

TEST_F(ThreadPoolManualTest, FailingTaskDoesNotStopThePool) {
  int ran = 0;
  // The exception is caught inside the pool. The task still counts as run, hence 2 below, and the
  // next one gets its turn.
  ThreadUtils::runInThreadPool("bad", [] { throw std::runtime_error("x"); });
  ThreadUtils::runInThreadPool("good", [&] { ++ran; });
  EXPECT_EQ(ThreadUtils::runAllTasks(), 2u);
  EXPECT_EQ(ran, 1);
}

TEST(ThreadPoolRealTest, TasksRunOnPoolThreads) {
  ASSERT_FALSE(ThreadUtils::isManualMode());
  std::atomic<int> done{0};
  // Starts true and is only ever cleared, so a single task on the calling thread is enough to fail
  // the check.
  std::atomic<bool> otherThread{true};
  auto self = std::this_thread::get_id();
  for (int i = 0; i < 8; ++i) {
    ThreadUtils::runInThreadPool("work", [&] {
      if (std::this_thread::get_id() == self) otherThread = false;
      ++done;
    });
  }
  // Needed before the checks, and before the test returns, because the tasks hold references to
  // its local variables.
  ThreadUtils::waitUntilIdle();
  EXPECT_EQ(done.load(), 8);
  EXPECT_TRUE(otherThread.load());
}

TEST(PeltoStringUtilsTest, Trim) {
  struct Case {
    const wchar_t* text;
    const wchar_t* trimmed;
  } cases[] = {
      {L"", L""},   {L"   ", L""}, {L" a b ", L"a b"}, {L"\t\r\nx\n", L"x"}, {L"\u00A0Group\u3000", L"Group"},
      {L"x", L"x"},
  };
  // The wide version also strips the no-break space U+00A0 and the ideographic space U+3000, but
  // leaves inner blanks alone.
  for (const auto& c : cases) EXPECT_EQ(peltocoreutils::trim(std::wstring(c.text)), c.trimmed);
  EXPECT_EQ(peltocoreutils::trim(std::string("  n ")), "n");
  // A separator at the end yields a last empty piece, so two separators give three parts.
  EXPECT_EQ(peltocoreutils::split(std::wstring(L"[a]-[b]-"), L'-'), (std::vector<std::wstring>{L"[a]", L"[b]", L""}));
}

}  // namespace
