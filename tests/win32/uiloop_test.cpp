/*
 * Tests the order in which the UI loop runs posted closures, window messages, timers and nested
 * modal loops. Steps are written to a shared log, mostly through note(), and the log is compared
 * with the expected order. Posting and starting a timer only queue work: runUntilIdle() runs what
 * is due, and advance() moves the test clock and fires the timers it passes.
 */
#include <string>
#include <thread>
#include <vector>

#include "uiloopfixture.h"
#include "win32/debug.h"
#include "win32/window.h"

namespace {

class UiLoopOrder : public UiLoopTest {
 protected:
  std::vector<std::string> log;
  // The closure holds its own copy of the text but points to the fixture, so it must run while the
  // test is alive.
  std::function<void()> note(std::string s) {
    return [this, s] { log.push_back(s); };
  }
};

TEST_F(UiLoopOrder, PostedClosuresAndMessagesRunInPostingOrder) {
  HWND w = win32::createWindow({}, [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER) log.push_back("msg" + std::to_string(wp));
    return DefWindowProcW(h, m, wp, lp);
  });
  loop().post(note("a"));
  PostMessageW(w, WM_USER, 1, 0);
  loop().post([this] {
    log.push_back("b");
    loop().post(note("posted-from-b"));  // runs after what was queued before it
  });
  PostMessageW(w, WM_USER, 2, 0);
  EXPECT_TRUE(log.empty());  // nothing runs inline
  runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "msg1", "b", "msg2", "posted-from-b"}));
  DestroyWindow(w);
}

TEST_F(UiLoopOrder, MessageToDestroyedWindowIsDropped) {
  HWND w = win32::createWindow({}, [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER) log.push_back("msg");
    return DefWindowProcW(h, m, wp, lp);
  });
  PostMessageW(w, WM_USER, 0, 0);
  DestroyWindow(w);
  // Posting to a destroyed window fails at once, while the message queued before the destroy is
  // accepted but never reaches the procedure.
  EXPECT_FALSE(PostMessageW(w, WM_USER, 0, 0));
  runUntilIdle();
  EXPECT_TRUE(log.empty());
}

TEST_F(UiLoopOrder, TimersFireByDeadlineWithTiesInStartOrder) {
  loop().startTimer(300, note("300"));
  loop().startTimer(100, note("100-first"));
  loop().startTimer(100, note("100-second"));
  loop().startTimer(0, note("0"));
  runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"0"}));
  // One millisecond short of the deadline at 100, so only "0" has run; the next advance(1) reaches
  // it exactly.
  advance(99);
  EXPECT_EQ(log.size(), 1u);
  advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"0", "100-first", "100-second"}));
  advance(1000);
  EXPECT_EQ(log.back(), "300");
  EXPECT_EQ(clock().nowMs(), 1100);
}

TEST_F(UiLoopOrder, CancelledTimerNeverFiresAndStaleIdsAreHarmless) {
  win32::TimerId a = loop().startTimer(50, note("a"));
  win32::TimerId b = loop().startTimer(50, note("b"));
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(loop().cancelTimer(a));
  EXPECT_FALSE(loop().cancelTimer(a));
  EXPECT_FALSE(loop().cancelTimer(0));
  advance(50);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  EXPECT_FALSE(loop().cancelTimer(b));  // already fired
  EXPECT_FALSE(loop().isTimerPending(b));
  win32::TimerId c = loop().startTimer(1, note("c"));
  EXPECT_GT(c, b);  // ids are never reused
}

TEST_F(UiLoopOrder, TimerStartedFromTimerUsesTheFiringTime) {
  loop().startTimer(100, [this] {
    log.push_back("outer@" + std::to_string(clock().nowMs()));
    loop().startTimer(50, [this] { log.push_back("inner@" + std::to_string(clock().nowMs())); });
  });
  // The step runs past the deadline, but the outer timer still sees the clock at 100. The inner
  // one is therefore due at 100 + 50 = 150, which 120 + 30 reaches; counted from 120 it would be
  // due at 170 and stay silent.
  advance(120);
  EXPECT_EQ(log, (std::vector<std::string>{"outer@100"}));
  advance(30);
  EXPECT_EQ(log, (std::vector<std::string>{"outer@100", "inner@150"}));
}

TEST_F(UiLoopOrder, NestedModalLoopEndsWhenItsDialogEnds) {
  win32::ModalLoop modal;
  int result = 0;
  loop().post([&] {
    loop().post(note("inside-modal"));
    loop().startTimer(10, [&] { modal.end(7); });
    // Nested: runs posted work, and the idle source moves time on.
    loop().setIdleSource([&] {
      // One step of 10 reaches the deadline of the timer that ends the modal loop.
      advance(10);
      return true;
    });
    // Blocks inside the posted closure until modal.end(7) has run, so "after-modal" is logged
    // last.
    result = loop().runModal(modal);
    log.push_back("after-modal");
  });
  runUntilIdle();
  loop().setIdleSource(nullptr);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(log, (std::vector<std::string>{"inside-modal", "after-modal"}));
  EXPECT_EQ(loop().modalDepth(), 0);
}

TEST_F(UiLoopOrder, StuckModalLoopEndsWithMinusOneAndReports) {
  std::vector<std::wstring> errors;
  loop().setErrorSink([&](const std::wstring& e) { errors.push_back(e); });
  loop().startTimer(1000, note("later"));  // a pending timer does not keep a manual loop alive
  win32::ModalLoop modal;
  // No idle source moves the clock here, so nothing could ever end the loop; it gives up and names
  // the window in its report.
  EXPECT_EQ(loop().runModal(modal, L"AddContactWindow"), -1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(L"AddContactWindow"), std::wstring::npos);
  EXPECT_TRUE(log.empty());
}

TEST_F(UiLoopOrder, PostFromAnotherThreadRunsOnTheLoop) {
  std::thread t([this] { loop().post(note("from-thread")); });
  // Joining first makes sure the closure is queued. It runs later on this thread, so the log needs
  // no lock.
  t.join();
  EXPECT_TRUE(log.empty());
  runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"from-thread"}));
}

}  // namespace
