/*
 * Drives CHookMgr and CCallWndProc through the win32 test layer and checks which IHookProcedure
 * sees which message. Messages are sent to a plain window on the test's own thread, so the hook
 * has run by the time SendMessageW returns and the recorded calls can be checked at once. The
 * installed-hook count catches a hook left behind, which the recordings alone need not show. The
 * last tests put another hook behind the one under test, to see that the chain goes on whatever
 * the procedure does.
 */
#include "core/hookmgr.h"

#include <functional>
#include <memory>
#include <vector>

#include "uiloopfixture.h"
#include "win32/window.h"

namespace {

struct RecordingProcedure : IHookProcedure {
  std::vector<MSG> seen;
  void OnHookMessage(const MSG& msg) override { seen.push_back(msg); }
};

// Acts from inside its own call, as the search overlay does on WM_ACTIVATEAPP 0.
struct ActingProcedure : IHookProcedure {
  std::function<void()> act;
  int calls = 0;
  void OnHookMessage(const MSG& msg) override {
    ++calls;
    // WM_USER, which the test sends afterwards, is counted but does not act again. An empty act is
    // skipped, since calling an empty std::function throws.
    if (msg.message == WM_ACTIVATEAPP && msg.wParam == 0 && act) act();
  }
};

class HookMgrTest : public UiLoopTest {
 protected:
  void SetUp() override {
    UiLoopTest::SetUp();
    window = win32::createWindow({});
  }
  void TearDown() override {
    // The window goes before the base fixture, the reverse of SetUp.
    DestroyWindow(window);
    UiLoopTest::TearDown();
  }
  HWND window = nullptr;
};

TEST_F(HookMgrTest, InstallingTwiceLeavesOnlyTheSecond) {
  RecordingProcedure first, second;
  CHookMgr mgr;
  mgr.InstallHook(&first, GetCurrentThreadId());
  mgr.InstallHook(&second, GetCurrentThreadId());
  // One hook, not two: the second install took the first one's place rather than stacking on it.
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 1u);
  SendMessageW(window, WM_ACTIVATEAPP, 0, 0);
  EXPECT_TRUE(first.seen.empty());
  ASSERT_EQ(second.seen.size(), 1u);
  EXPECT_EQ(second.seen[0].message, WM_ACTIVATEAPP);
  EXPECT_EQ(second.seen[0].hwnd, window);
}

TEST_F(HookMgrTest, FailedInstallKeepsThePreviousHook) {
  RecordingProcedure first, second;
  CHookMgr mgr;
  mgr.InstallHook(&first, GetCurrentThreadId());
  // Only the next install fails. The manager therefore must not drop the first hook before the new
  // one is in place.
  win32::failNextHookInstalls(1);
  mgr.InstallHook(&second, GetCurrentThreadId());
  SendMessageW(window, WM_USER, 1, 2);
  EXPECT_EQ(first.seen.size(), 1u);
  EXPECT_TRUE(second.seen.empty());
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 1u);
}

TEST_F(HookMgrTest, UninstallWithNothingRegisteredDoesNothing) {
  CHookMgr mgr;
  mgr.UninstallHook();
  RecordingProcedure proc;
  mgr.InstallHook(&proc, GetCurrentThreadId());
  mgr.UninstallHook();
  mgr.UninstallHook();
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 0u);
  SendMessageW(window, WM_USER, 0, 0);
  EXPECT_TRUE(proc.seen.empty());
}

TEST_F(HookMgrTest, ManagerEndRemovesItsHook) {
  RecordingProcedure proc;
  {
    CHookMgr mgr;
    mgr.InstallHook(&proc, GetCurrentThreadId());
  }
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 0u);
}

TEST_F(HookMgrTest, ProcedureGetsZeroTimeAndPointWhateverTheMessage) {
  RecordingProcedure proc;
  CHookMgr mgr;
  mgr.InstallHook(&proc, GetCurrentThreadId());
  // With the cursor away from the origin, a point taken from it would show up as 40, 50 instead of
  // 0, 0.
  SetCursorPos(40, 50);
  SendMessageW(window, WM_MOUSEMOVE, 1, MAKELPARAM(3, 4));
  SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6));
  PostMessageW(window, WM_LBUTTONUP, 0, 0);  // posted messages do not pass the hook
  runUntilIdle();
  ASSERT_EQ(proc.seen.size(), 2u);
  for (const MSG& m : proc.seen) {
    EXPECT_EQ(m.time, 0u);
    EXPECT_EQ(m.pt.x, 0);
    EXPECT_EQ(m.pt.y, 0);
  }
  EXPECT_EQ(proc.seen[0].lParam, MAKELPARAM(3, 4));
  EXPECT_EQ(proc.seen[1].message, WM_LBUTTONDOWN);
}

// Removing or replacing the hook from inside its procedure deletes the hook object while it is
// being called; it must not be touched afterwards (the sanitizer build reports that), and the
// call still reaches the older hooks of the thread.
TEST_F(HookMgrTest, AProcedureMayEndItsOwnHook) {
  std::vector<UINT> older;
  // Installed first, so it sits behind each hook added later and is reached only when that hook
  // passes the call on.
  HHOOK olderHook = win32::setWindowsHook(
      WH_CALLWNDPROC,
      [&](int, WPARAM, LPARAM lParam) {
        older.push_back(reinterpret_cast<const CWPSTRUCT*>(lParam)->message);
        return LRESULT{0};
      },
      nullptr, GetCurrentThreadId());
  RecordingProcedure replacement;
  struct Case {
    const char* name;
    std::function<void(std::unique_ptr<CHookMgr>&)> act;
    // Counts the older hook too: 1 when the manager's hook is gone, 2 when a replacement stands
    // beside it.
    std::size_t hooksAfter;
    bool replaced;
  };
  const Case cases[] = {
      {"removes", [](std::unique_ptr<CHookMgr>& mgr) { mgr->UninstallHook(); }, 1, false},
      {"replaces", [&](std::unique_ptr<CHookMgr>& mgr) { mgr->InstallHook(&replacement, GetCurrentThreadId()); }, 2,
       true},
      {"ends the manager", [](std::unique_ptr<CHookMgr>& mgr) { mgr.reset(); }, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    older.clear();
    replacement.seen.clear();
    // Held by pointer so that the last case can destroy the manager while its hook is still on the
    // call stack.
    auto mgr = std::make_unique<CHookMgr>();
    ActingProcedure proc;
    proc.act = [&] { c.act(mgr); };
    mgr->InstallHook(&proc, GetCurrentThreadId());
    SendMessageW(window, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(proc.calls, 1);
    EXPECT_EQ(older, std::vector<UINT>{WM_ACTIVATEAPP});
    EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), c.hooksAfter);
    // The next message reaches the replacement, if any, never the ended hook.
    SendMessageW(window, WM_USER, 0, 0);
    EXPECT_EQ(proc.calls, 1);
    // The replacement sees WM_USER alone; the WM_ACTIVATEAPP during which it was installed does
    // not reach it as well.
    EXPECT_EQ(replacement.seen.size(), c.replaced ? 1u : 0u);
    EXPECT_EQ(older, (std::vector<UINT>{WM_ACTIVATEAPP, WM_USER}));
  }
  UnhookWindowsHookEx(olderHook);
}

// A code other than HC_ACTION, or no lParam, reaches the next hook but not the procedure.
TEST_F(HookMgrTest, NonActionCodePassesOnWithoutTheProcedure) {
  std::vector<int> nextCodes;
  HHOOK next = win32::setWindowsHook(
      WH_CALLWNDPROC,
      [&](int code, WPARAM, LPARAM) {
        nextCodes.push_back(code);
        // 42 differs from the 0 of an uninstalled hook, so a result handed back from the chain can
        // be told apart.
        return LRESULT{42};
      },
      nullptr, GetCurrentThreadId());
  RecordingProcedure proc;
  CCallWndProc hook(GetCurrentThreadId(), &proc);
  ASSERT_TRUE(hook.IsInstalled());
  CWPSTRUCT cwp{0, 0, WM_USER, window};
  EXPECT_EQ(hook.HookProc(3, 0, reinterpret_cast<LPARAM>(&cwp)), 42);
  EXPECT_EQ(hook.HookProc(HC_ACTION, 0, 0), 42);
  EXPECT_TRUE(proc.seen.empty());
  EXPECT_EQ(hook.HookProc(HC_ACTION, 0, reinterpret_cast<LPARAM>(&cwp)), 42);
  EXPECT_EQ(proc.seen.size(), 1u);
  EXPECT_EQ(nextCodes, (std::vector<int>{3, HC_ACTION, HC_ACTION}));
  hook.Uninstall();
  EXPECT_FALSE(hook.IsInstalled());
  EXPECT_EQ(hook.HookProc(HC_ACTION, 0, reinterpret_cast<LPARAM>(&cwp)), 0);  // not installed: 0
  UnhookWindowsHookEx(next);
}

}  // namespace
