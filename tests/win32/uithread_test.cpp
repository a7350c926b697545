/*
 * Tests that the UI thread check reports calls made off the UI thread and stays quiet on it. The
 * fixture's handler records the function name of each violation, and tests join their worker
 * before reading the list, as it has no lock. The death test does without the fixture, so the
 * default action, an abort, takes place.
 */
#include "win32/uithread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Installs a recording handler for one test and restores the previous one after it.
class UiThreadCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler points to this fixture, so TearDown must put the previous one back before the
    // fixture is gone.
    m_previous = win32::setUiThreadViolationHandler(
        [this](const char*, int, const char* function) { m_violations.push_back(function ? function : ""); });
  }
  void TearDown() override { win32::setUiThreadViolationHandler(m_previous); }

  std::vector<std::string> m_violations;

 private:
  win32::UiThreadViolationHandler m_previous;
};

void uiOnlyCall() { WIN32_DCHECK_UI_THREAD(); }

TEST_F(UiThreadCheckTest, TheCheckIsQuietOnTheUiThreadAndFiresOffIt) {
  EXPECT_TRUE(win32::isUiThread());
  win32::checkUiThread(__FILE__, __LINE__, "onUi");
  std::thread worker([] {
    EXPECT_FALSE(win32::isUiThread());
    win32::checkUiThread(__FILE__, __LINE__, "offUi");
  });
  worker.join();
  EXPECT_EQ(m_violations, std::vector<std::string>{"offUi"});
}

TEST_F(UiThreadCheckTest, TheDebugMacroChecksInDebugBuildsOnly) {
  uiOnlyCall();
  std::thread worker(uiOnlyCall);
  worker.join();
#ifndef NDEBUG
  EXPECT_EQ(m_violations, std::vector<std::string>{"uiOnlyCall"});
#else
  EXPECT_TRUE(m_violations.empty());
#endif
}

TEST_F(UiThreadCheckTest, AHostProgramMayNameAnotherUiThread) {
  std::thread worker([] {
    win32::setUiThread();
    win32::checkUiThread(__FILE__, __LINE__, "worker");
  });
  worker.join();
  win32::checkUiThread(__FILE__, __LINE__, "main");
  // Makes the main thread the UI thread again, for the check below and for the tests that run
  // later.
  win32::setUiThread();
  win32::checkUiThread(__FILE__, __LINE__, "mainAgain");
  EXPECT_EQ(m_violations, std::vector<std::string>{"main"});
}

TEST(UiThreadCheckDeathTest, WithoutAHandlerACallOffTheUiThreadAborts) {
  // This style runs the test program afresh for the child process instead of going on from a plain
  // fork, which suits a statement that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        std::thread worker([] { win32::checkUiThread(__FILE__, __LINE__, "offUi"); });
        worker.join();
      },
      "UI-only call off the UI thread: offUi");
}

}  // namespace
