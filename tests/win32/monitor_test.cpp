// Monitors and the DPI a window takes from its monitor, hot keys taken from every window, the
// standard cursors, the system commands of the default procedure and ResizeClient.
#include "win32/monitor.h"

#include <gtest/gtest.h>

#include <vector>

#include "uiloopfixture.h"
#include "win32/cursor.h"
#include "win32/hotkey.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

class MonitorTest : public UiLoopTest {
 protected:
  // Clears the monitors, hot keys and recorded commands, which are global and would otherwise
  // carry over into the next test. The base fixture is torn down last.
  void TearDown() override {
    for (HWND h : win32::topLevelWindows()) DestroyWindow(h);
    win32::setMonitors({});
    win32::clearHotKeys();
    win32::clearSystemCommands();
    UiLoopTest::TearDown();
  }
  // Creates a visible window that notes a few messages in `messages`, if given. Each message still
  // goes on to DefWindowProcW, which the system command checks depend on.
  HWND window(RECT rect, std::vector<UINT>* messages = nullptr) {
    win32::WindowCreateInfo info;
    info.className = L"test";
    info.style = WS_VISIBLE;
    info.rect = rect;
    return win32::createWindow(info, [messages](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // For a DPI change the new DPI from the low word is noted, for the others the message
      // number, so a list such as {144, 96} reads as DPI values.
      if (messages && (msg == WM_DPICHANGED || msg == WM_HOTKEY || msg == WM_KEYDOWN)) {
        messages->push_back(msg == WM_DPICHANGED ? LOWORD(wParam) : msg);
      }
      return DefWindowProcW(h, msg, wParam, lParam);
    });
  }
};

TEST_F(MonitorTest, AWindowIsOnTheMonitorItOverlapsMostAndTakesItsDpi) {
  std::vector<UINT> seen;
  HWND w = window({100, 100, 400, 300}, &seen);
  EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), nullptr) << "no monitors";
  // Each entry is the monitor's area, its work area and its DPI. The two stand side by side and
  // meet at x = 1920.
  win32::setMonitors(
      {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96}, {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, 144}});
  HMONITOR first = MonitorFromWindow(w, MONITOR_DEFAULTTONULL);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetMonitorInfoW(first, &info));
  EXPECT_EQ(info.rcMonitor.right, 1920);
  EXPECT_EQ(info.rcWork.bottom, 1040);
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);

  // The window is 300 wide, so it now spans 1800 to 2100: 120 pixels on the first monitor and 180
  // on the second.
  SetWindowPos(w, nullptr, 1800, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // mostly on the second
  EXPECT_EQ(win32::monitorDpi(MonitorFromWindow(w, MONITOR_DEFAULTTONULL)), 144u);
  EXPECT_EQ(win32::windowMonitorDpi(w), 144u);
  // Wholly on the second monitor, with the same DPI as before, so no message is due.
  SetWindowPos(w, nullptr, 2000, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowPos(w, nullptr, 5000, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // on none: the DPI stays
  EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTOPRIMARY), first);
  SetWindowPos(w, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Four moves give two messages: 144 on crossing over and 96 on coming back. Neither the move
  // within the second monitor nor the one off all monitors is reported.
  EXPECT_EQ(seen, (std::vector<UINT>{144, 96})) << "told once per change";
}

TEST_F(MonitorTest, AHotKeyIsTakenFromEveryWindowOnlyWithItsModifiers) {
  std::vector<UINT> holder, other;
  HWND h = window({0, 0, 10, 10}, &holder);
  HWND o = window({0, 0, 10, 10}, &other);
  ASSERT_TRUE(RegisterHotKey(h, 0, 0, VK_ESCAPE));
  EXPECT_FALSE(RegisterHotKey(o, 1, 0, VK_ESCAPE)) << "one holder per key";
  EXPECT_TRUE(win32::takeHotKey(VK_ESCAPE));
  // The registration asked for no modifiers, so holding Ctrl must stop the match.
  win32::setKeyDown(VK_CONTROL, true);
  EXPECT_FALSE(win32::takeHotKey(VK_ESCAPE)) << "Ctrl+Escape is another key";
  win32::setKeyDown(VK_CONTROL, false);
  // One message for the single successful take; the refused attempt left none.
  EXPECT_EQ(holder, (std::vector<UINT>{WM_HOTKEY}));
  EXPECT_TRUE(UnregisterHotKey(h, 0));
  EXPECT_FALSE(win32::takeHotKey(VK_ESCAPE));
}

TEST_F(MonitorTest, CursorsSystemCommandsAndTheClientSize) {
  HCURSOR we = LoadCursorW(nullptr, IDC_SIZEWE);
  ASSERT_NE(we, nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(1)), nullptr);
  SetCursor(we);
  // 32644 is the number behind IDC_SIZEWE, so the handle can be traced back to the cursor it was
  // loaded as.
  EXPECT_EQ(win32::standardCursorId(GetCursor()), 32644);

  HWND w = window({10, 10, 110, 60});
  SendMessageW(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(w));
  SendMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(w));
  // The low four bits of a sizing command tell which edge or corner is dragged. The record must
  // keep them, so it is compared with the full value.
  SendMessageW(w, WM_SYSCOMMAND, SC_SIZE + 8, 0);
  ASSERT_EQ(win32::systemCommands().size(), 3u);
  EXPECT_EQ(win32::systemCommands().back().command, SC_SIZE + 8);

  ASSERT_TRUE(ResizeClient(w, 300, 200));
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 10) << "it keeps its place";
  // The window has no frame style, so its outer size equals the requested client size.
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  // The default procedure turns this command into closing, which ends with the window destroyed.
  SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace
