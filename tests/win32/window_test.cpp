/*
 * Tests the simulated window system: handles, the window tree, focus, subclasses, hooks, input
 * state and application activation. Many tests create windows whose procedures add to a local
 * vector, send messages and compare the vector with the expected order. Those procedures and hooks
 * refer to the test's locals, so each test destroys its windows and removes its hooks before it
 * returns.
 */
#include "win32/window.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "uiloopfixture.h"
#include "win32/activation.h"
#include "win32/hooks.h"

namespace {

using WindowRegistryTest = UiLoopTest;

// The rect gives edges, not a size, and is relative to the parent: {10, 20, 110, 70} is 100 wide
// and 50 high.
HWND makeWindow(HWND parent = nullptr, DWORD style = WS_VISIBLE, RECT rect = {0, 0, 100, 50}, int id = 0) {
  win32::WindowCreateInfo info;
  info.parent = parent;
  info.style = style;
  info.rect = rect;
  info.id = id;
  info.className = L"test";
  return win32::createWindow(info);
}

// A window whose base procedure, and a subclass that, note each WM_USER they see.
HWND recordingWindow(std::vector<std::string>& seen) {
  return win32::createWindow({}, [&seen](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER) seen.push_back("base");
    return DefWindowProcW(h, m, wp, lp);
  });
}

UINT_PTR recordingSubclass(HWND w, std::vector<std::string>& seen, std::string name) {
  // The name is captured by value because the handler outlives this call; the vector is captured
  // by reference and must outlive the window. Calling next passes the message to the next older
  // subclass and at last to the base procedure; without it the message would stop here.
  return win32::subclassWindow(w, [&seen, name](HWND, UINT m, WPARAM wp, LPARAM lp, const win32::NextProc& next) {
    if (m == WM_USER) seen.push_back(name);
    return next(m, wp, lp);
  });
}

TEST_F(WindowRegistryTest, HandlesAreSmallDistinctAndNeverReused) {
  HWND a = makeWindow();
  HWND b = makeWindow();
  EXPECT_NE(a, b);
  // The handle fits in 32 bits, so it survives being stored in a 32-bit value.
  EXPECT_LT(reinterpret_cast<std::uintptr_t>(a), 0x100000000ull);
  DestroyWindow(a);
  EXPECT_FALSE(IsWindow(a));
  HWND c = makeWindow();
  EXPECT_NE(c, a);
  DestroyWindow(b);
  DestroyWindow(c);
}

TEST_F(WindowRegistryTest, DestroyingAParentDestroysChildrenAfterItsOwnDestroyMessage) {
  std::vector<std::string> seen;
  auto proc = [&seen](std::string name) {
    return [&seen, name](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DESTROY) seen.push_back(name + ":destroy");
      if (m == WM_NCDESTROY) seen.push_back(name + ":ncdestroy");
      return DefWindowProcW(h, m, w, l);
    };
  };
  HWND parent = win32::createWindow({}, proc("parent"));
  win32::WindowCreateInfo ci;
  ci.parent = parent;
  HWND child = win32::createWindow(ci, proc("child"));
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(child));
  // WM_DESTROY goes from the parent down, WM_NCDESTROY from the child up, so the parent still
  // exists while its child is taken apart.
  EXPECT_EQ(seen, (std::vector<std::string>{"parent:destroy", "child:destroy", "child:ncdestroy", "parent:ncdestroy"}));
}

TEST_F(WindowRegistryTest, VisibilityNeedsEveryAncestorVisible) {
  HWND parent = makeWindow(nullptr, 0);
  HWND child = makeWindow(parent, WS_VISIBLE);
  // The child has its own WS_VISIBLE style all along; only the parent's state changes the answer
  // below.
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_FALSE(ShowWindow(parent, SW_SHOW));  // answers the previous state
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(parent, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
  DestroyWindow(parent);
}

TEST_F(WindowRegistryTest, FocusSendsKillBeforeSetAndHidingDropsIt) {
  std::vector<std::string> seen;
  auto proc = [&seen](std::string name) {
    return [&seen, name](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_SETFOCUS) seen.push_back(name + ":set");
      if (m == WM_KILLFOCUS) seen.push_back(name + ":kill");
      return DefWindowProcW(h, m, w, l);
    };
  };
  win32::WindowCreateInfo ci;
  ci.style = WS_VISIBLE;
  HWND a = win32::createWindow(ci, proc("a"));
  HWND b = win32::createWindow(ci, proc("b"));
  // Nothing has the focus yet, so this sends no WM_KILLFOCUS. The next call tells the old window
  // before the new one.
  SetFocus(a);
  SetFocus(b);
  EXPECT_EQ(seen, (std::vector<std::string>{"a:set", "a:kill", "b:set"}));
  EXPECT_EQ(GetFocus(), b);
  // The focus goes to no window at all; it does not fall back to the other visible one.
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetFocus(), nullptr);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(WindowRegistryTest, SubclassesRunNewestFirstAndCanBeRemovedDuringDispatch) {
  std::vector<std::string> seen;
  HWND w = recordingWindow(seen);
  UINT_PTR first = recordingSubclass(w, seen, "first");
  // Declared ahead and captured by reference, because the handler needs its own id, which is known
  // only once subclassWindow returns.
  UINT_PTR second = 0;
  second = win32::subclassWindow(w, [&](HWND h, UINT m, WPARAM wp, LPARAM lp, const win32::NextProc& next) {
    if (m == WM_USER) {
      seen.push_back("second");
      win32::removeSubclass(h, second);  // removing itself mid-call is safe
    }
    // Still leads to the older subclass although this one has just been removed. The first message
    // gives "second", "first", "base"; the next one gives only "first", "base".
    return next(m, wp, lp);
  });
  SendMessageW(w, WM_USER, 0, 0);
  SendMessageW(w, WM_USER, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"second", "first", "base", "first", "base"}));
  EXPECT_TRUE(win32::removeSubclass(w, first));
  DestroyWindow(w);
}

TEST_F(WindowRegistryTest, TextRectsAndDialogItems) {
  HWND dlg = makeWindow(nullptr, WS_VISIBLE, {100, 200, 400, 500});
  HWND panel = makeWindow(dlg, WS_VISIBLE, {10, 20, 110, 70}, 5);
  HWND edit = makeWindow(panel, WS_VISIBLE, {1, 2, 51, 22}, 7);
  SetWindowTextW(edit, L"hello");
  wchar_t buf[4];
  // The buffer of 4 holds three characters and the terminator, so "hello" is cut to "hel"; the
  // returned count leaves the terminator out.
  EXPECT_EQ(GetWindowTextW(edit, buf, 4), 3);
  EXPECT_STREQ(buf, L"hel");
  EXPECT_EQ(GetWindowTextLengthW(edit), 5);
  // The search goes deeper than direct children: edit belongs to panel, which belongs to dlg.
  EXPECT_EQ(GetDlgItem(dlg, 7), edit);
  EXPECT_EQ(GetDlgItem(dlg, 99), nullptr);
  RECT r;
  // Screen positions add up along the parents: left is 100 + 10 + 1 = 111, top is 200 + 20 + 2 =
  // 222.
  GetWindowRect(edit, &r);
  EXPECT_EQ(r.left, 111);
  EXPECT_EQ(r.top, 222);
  POINT p{0, 0};
  ClientToScreen(edit, &p);
  EXPECT_EQ(p.x, 111);
  // A client rect starts at 0, so its right edge is the width: 51 - 1 = 50.
  GetClientRect(edit, &r);
  EXPECT_EQ(r.right, 50);
  EXPECT_TRUE(IsChild(dlg, edit));
  EXPECT_FALSE(IsChild(edit, dlg));
  DestroyWindow(dlg);
}

TEST_F(WindowRegistryTest, KeyboardAndPointerAreSimulated) {
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
  win32::setKeyDown(VK_CONTROL, true);
  EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
  // The result is a signed 16-bit value, so the high bit that marks a key as down also makes it
  // negative.
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  SetCursorPos(12, -3);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, -3);
}

// The hook chain: newest first, CallNextHookEx passes on; sent messages go through it, posted
// ones do not.
TEST_F(WindowRegistryTest, CallWindowProcHooksSeeSentMessagesOnly) {
  std::vector<std::string> seen;
  // Each hook passes its own handle to CallNextHookEx, so the handles are captured by reference
  // and filled in when the install returns.
  HHOOK older = nullptr, newer = nullptr;
  older = win32::setWindowsHook(
      WH_CALLWNDPROC,
      [&](int code, WPARAM w, LPARAM l) {
        seen.push_back("older:" + std::to_string(reinterpret_cast<CWPSTRUCT*>(l)->message));
        return CallNextHookEx(older, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  newer = win32::setWindowsHook(
      WH_CALLWNDPROC,
      [&](int code, WPARAM w, LPARAM l) {
        seen.push_back("newer");
        return CallNextHookEx(newer, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  HWND w = win32::createWindow({}, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER) seen.push_back("proc");
    return DefWindowProcW(h, m, wp, lp);
  });
  // Drops anything noted while the window was being created, so that only the WM_USER traffic is
  // compared.
  seen.clear();
  SendMessageW(w, WM_USER, 0, 0);
  PostMessageW(w, WM_USER, 0, 0);
  runUntilIdle();
  std::string user = std::to_string(WM_USER);
  // The sent message gives the first three entries; the posted one adds only the last "proc", as
  // no hook sees it.
  EXPECT_EQ(seen, (std::vector<std::string>{"newer", "older:" + user, "proc", "proc"}));
  EXPECT_TRUE(UnhookWindowsHookEx(newer));
  EXPECT_FALSE(UnhookWindowsHookEx(newer));
  EXPECT_TRUE(UnhookWindowsHookEx(older));
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 0u);
  DestroyWindow(w);
}

TEST_F(WindowRegistryTest, HookThatUnhooksItselfStillPassesTheCallOn) {
  int olderCalls = 0;
  HHOOK older = win32::setWindowsHook(
      WH_CALLWNDPROC,
      [&](int, WPARAM, LPARAM) {
        ++olderCalls;
        return LRESULT{0};
      },
      nullptr, GetCurrentThreadId());
  HHOOK newer = nullptr;
  newer = win32::setWindowsHook(
      WH_CALLWNDPROC,
      [&](int code, WPARAM w, LPARAM l) {
        UnhookWindowsHookEx(newer);
        // The handle passed on is already unhooked, yet the chain must still find the older hook
        // from it. If it did not, the first message would be lost and the count below would be 1,
        // not 2.
        return CallNextHookEx(newer, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  HWND w = win32::createWindow({});
  // Starts the count again, as creating the window may have sent messages through the hooks.
  olderCalls = 0;
  SendMessageW(w, WM_USER, 0, 0);
  SendMessageW(w, WM_USER, 0, 0);
  EXPECT_EQ(olderCalls, 2);
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 1u);
  UnhookWindowsHookEx(older);
  DestroyWindow(w);
}

TEST_F(WindowRegistryTest, RemovingAnOlderSubclassDuringDispatchSkipsItOnly) {
  std::vector<std::string> seen;
  HWND w = recordingWindow(seen);
  UINT_PTR older = recordingSubclass(w, seen, "older");
  win32::subclassWindow(w, [&](HWND h, UINT m, WPARAM wp, LPARAM lp, const win32::NextProc& next) {
    if (m == WM_USER) {
      seen.push_back("newer");
      // Removed before next is called, so the dispatch already under way must skip it and go
      // straight to the base procedure.
      win32::removeSubclass(h, older);
    }
    return next(m, wp, lp);
  });
  SendMessageW(w, WM_USER, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"newer", "base"}));
  DestroyWindow(w);
}

TEST_F(WindowRegistryTest, HookInstallCanBeMadeToFail) {
  // The failure is used up by one attempt, so the second install below succeeds.
  win32::failNextHookInstalls(1);
  EXPECT_EQ(win32::setWindowsHook(
                WH_CALLWNDPROC, [](int, WPARAM, LPARAM) { return LRESULT{0}; }, nullptr, 0),
            nullptr);
  HHOOK h = win32::setWindowsHook(
      WH_CALLWNDPROC, [](int, WPARAM, LPARAM) { return LRESULT{0}; }, nullptr, 0);
  EXPECT_NE(h, nullptr);
  UnhookWindowsHookEx(h);
}

}  // namespace

TEST(KeyboardLayout, IsSetPerThreadAndDefaultsToEnglish) {
  // The low word of a layout handle is its language id.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)) & 0xFFFF, 0x0409u);
  win32::setKeyboardLayout(reinterpret_cast<HKL>(static_cast<std::uintptr_t>(0x04120412)));
  // The low ten bits of a language id are the primary language: 0x0412 & 0x3FF = 0x12.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)) & 0x3FF, 0x12u);
  std::uintptr_t other = 0;
  std::thread([&] { other = reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)); }).join();
  EXPECT_EQ(other & 0xFFFF, 0x0409u) << "another thread keeps its own";
  // A null layout brings back the default, so the change does not reach later tests on this
  // thread.
  win32::setKeyboardLayout(nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)) & 0xFFFF, 0x0409u);
}

// Leaving the application: each top-level window of the thread hears WM_ACTIVATEAPP 0, and the
// thread's hooks see it first; children and other threads' windows do not.
TEST_F(WindowRegistryTest, DeactivationReachesTheThreadsTopLevelWindowsThroughTheHooks) {
  std::vector<std::string> seen;
  HHOOK hook = nullptr;
  hook = win32::setWindowsHook(
      WH_CALLWNDPROC,
      [&](int code, WPARAM w, LPARAM l) {
        const auto* sent = reinterpret_cast<CWPSTRUCT*>(l);
        // The hook sees every message sent on this thread, those from creating windows included,
        // so it notes only this one.
        if (sent->message == WM_ACTIVATEAPP) seen.push_back("hook " + std::to_string(sent->wParam));
        return CallNextHookEx(hook, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  auto noting = [&](const char* name) {
    return [&seen, name](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == WM_ACTIVATEAPP) seen.push_back(std::string(name) + " " + std::to_string(wp));
      return DefWindowProcW(h, m, wp, lp);
    };
  };
  HWND top = win32::createWindow({}, noting("top"));
  win32::WindowCreateInfo childInfo;
  childInfo.parent = top;
  childInfo.style = WS_CHILD;
  HWND child = win32::createWindow(childInfo, noting("child"));
  HWND elsewhere = nullptr;
  // A window belongs to the thread that creates it, so deactivating from the test's thread passes
  // this one by, although it is a top-level window too.
  std::thread([&] { elsewhere = win32::createWindow({}, noting("elsewhere")); }).join();
  win32::deactivateApplication();
  EXPECT_EQ(seen, (std::vector<std::string>{"hook 0", "top 0"}));
  UnhookWindowsHookEx(hook);
  DestroyWindow(child);
  DestroyWindow(top);
  DestroyWindow(elsewhere);
}
