// The colleague-profile dialog through its manager: every page through "about:blank", one window
// and browser reused, telemetry, icons, the border hit test with sizing directions and cursors,
// the title bar, Escape only where the dialog has the keyboard, and only web addresses shown.

#include <gtest/gtest.h>

#include "../support/moduleuitest.h"
#include "contactcard/marvistodialog.h"
#include "contactcard/marvistomgr.h"
#include "glintview/webbrowser.h"
#include "ondra/sim/simtelemetryservice.h"
#include "quilloutils/stringutils.h"
#include "tuvi/render.h"
#include "win32/cursor.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

// Runs the manager against a recording browser, telemetry service and window system. A test calls
// showProfile, lets the loop run where the result comes later, and compares the recorded
// addresses, events and system commands with exact lists. Those records build up, so tests clear
// them before the step they want to look at.
class MarvistoTest : public ModuleUiTest {
 protected:
  // Set in the constructor because the base SetUp, which runs later, has to find it already set.
  MarvistoTest() { m_makeHostWindow = true; }
  void SetUp() override {
    ModuleUiTest::SetUp();
    // The list of loaded addresses is shared by all browsers and outlives a test, so it is emptied
    // before exact comparisons.
    Glintview::clearLoadedAddresses();
    manager = std::make_unique<MarvistoMgr>(&runtime, sim->telemetryService());
  }
  void TearDown() override {
    // The manager was given the runtime and the telemetry service, so it goes before the base
    // fixture is torn down.
    manager.reset();
    ModuleUiTest::TearDown();
  }
  HWND window() const { return manager->dialog() ? manager->dialog()->m_hWnd : nullptr; }
  // Asks for the window as well as the dialog, because the dialog object stays after its window
  // has closed.
  bool open() const { return manager->dialog() && manager->dialog()->hasWindow(); }
  // Joins category and name with a space, in the order of submission, for everything since the
  // test began.
  std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (const auto& [category, name] : sim->telemetryService()->submitted()) names.push_back(category + " " + name);
    return names;
  }
  HWND control(int id) const { return tuviGetHWND(tuviGetDlgItem(tuviFromHwnd(window()), id)); }

  std::unique_ptr<MarvistoMgr> manager;
};

TEST_F(MarvistoTest, EveryProfilePassesThroughABlankPageInOneWindowAndBrowser) {
  manager->showProfile(L"https://marvisto.quillo.example/p/anna");
  ASSERT_TRUE(open());
  EXPECT_TRUE(IsWindowVisible(window()));
  // The browser's first page, then the profile's way through the blank page; the address waits
  // for the browser to be ready.
  EXPECT_EQ(Glintview::loadedAddresses(), (std::vector<std::wstring>{L"about:blank", L"about:blank"}));
  runUntilIdle();
  EXPECT_EQ(Glintview::loadedAddresses(),
            (std::vector<std::wstring>{L"about:blank", L"about:blank", L"https://marvisto.quillo.example/p/anna"}));
  HWND browserWindow = manager->dialog()->browser()->GetWindowHandle();
  EXPECT_EQ(GetParent(browserWindow), control(MarvistoDialog::kBrowserHostId)) << "placed in element 5113";
  EXPECT_EQ(events(), (std::vector<std::string>{"marvisto view_profile"}));

  // Kept as a plain handle: it shows that the second profile reuses the window, and it can still
  // be asked about once the manager is gone.
  const HWND first = window();
  const auto browser = manager->dialog()->browser();
  Glintview::clearLoadedAddresses();
  manager->showProfile(L"https://marvisto.quillo.example/p/bert");
  runUntilIdle();
  EXPECT_EQ(window(), first);
  EXPECT_EQ(manager->dialog()->browser(), browser);
  // One blank page this time. The browser already exists, so its own first page is not loaded
  // again and just the profile's way through the blank page remains.
  EXPECT_EQ(Glintview::loadedAddresses(),
            (std::vector<std::wstring>{L"about:blank", L"https://marvisto.quillo.example/p/bert"}));
  EXPECT_EQ(events(), (std::vector<std::string>{"marvisto view_profile", "marvisto view_profile"}));

  wchar_t title[32] = {};
  GetWindowTextW(window(), title, 32);
  EXPECT_EQ(std::wstring(title), L"Marvisto");

  // Log-out ends the command and its manager: the open window goes with them.
  manager.reset();
  EXPECT_FALSE(IsWindow(first));
}

TEST_F(MarvistoTest, TheEditorSendsItsEventInAnyLetterCaseAndNoServiceMeansNoTelemetry) {
  manager->showProfile(L"https://marvisto.quillo.example/p/anna");
  runUntilIdle();
  // Navigates inside the browser, as a link on the page would, without showProfile. Host and path
  // differ in letter case and a query follows, and the address still counts as the editor.
  manager->dialog()->browser()->GetMainFrame()->LoadURL(L"https://MARVISTO.quillo.example/A/Editor?id=1");
  runUntilIdle();
  EXPECT_EQ(events(), (std::vector<std::string>{"marvisto view_profile", "marvisto edit_self_profile"}));

  MarvistoMgr silent(&runtime, nullptr);
  silent.showProfile(L"https://marvisto.quillo.example/p/anna");
  silent.showProfile(L"https://marvisto.quillo.example/p/bert");
  runUntilIdle();
  // Still the two events of the first manager, although the silent one showed two profiles.
  EXPECT_EQ(events().size(), 2u);
  EXPECT_TRUE(silent.dialog()->hasWindow()) << "the dialog works without telemetry";
}

TEST_F(MarvistoTest, OnlyWebAddressesReachTheBrowser) {
  const struct {
    const wchar_t* address;
    bool shown;
  } cases[] = {
      {L"https://marvisto.quillo.example/p/anna", true},
      {L"HTTP://marvisto.quillo.example", true},
      {L"hTtPs://h", true},
      {L"javascript:alert(1)", false},
      {L"JavaScript://marvisto.quillo.example/%0aalert(1)", false},
      {L"file:///etc/passwd", false},
      {L"data:text/html,<script>1</script>", false},
      {L"//marvisto.quillo.example/p/anna", false},
      {L"/p/anna", false},
      {L"https:///p/anna", false},
      {L"https:marvisto.quillo.example", false},
      {L"ftp://marvisto.quillo.example", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << quilloutils::toString(c.address));
    // A new manager for each address, so that open() cannot report a window left by an earlier
    // case. The records are cleared after the old manager is gone.
    manager = std::make_unique<MarvistoMgr>(&runtime, sim->telemetryService());
    Glintview::clearLoadedAddresses();
    runtime.clearLog();
    manager->showProfile(c.address);
    runUntilIdle();
    EXPECT_EQ(open(), c.shown);
    if (!c.shown) {
      EXPECT_TRUE(Glintview::loadedAddresses().empty());
      // A refused address is not dropped silently: it leaves a message in the log at level 2.
      ASSERT_FALSE(runtime.logMessages(2).empty());
    }
  }
}

TEST_F(MarvistoTest, TheIconsOfTheHost) {
  manager->showProfile(L"https://marvisto.quillo.example/p/anna");
  EXPECT_NE(SendMessageW(window(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(window(), WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(MarvistoTest, EscapeClosesTheDialogOnlyWhereItHasTheKeyboard) {
  manager->showProfile(L"https://marvisto.quillo.example/p/anna");
  runUntilIdle();
  // Pressed in another window, Escape is that window's.
  int escapes = 0;
  win32::WindowCreateInfo info;
  info.className = L"elsewhere";
  info.style = WS_VISIBLE;
  // Counts the key presses that arrive, which proves that Escape was delivered to this window and
  // not swallowed on the way.
  HWND elsewhere = win32::createWindow(info, [&escapes](HWND, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
    if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) ++escapes;
    return 0;
  });
  tuvi::keyPress(tuviFromHwnd(elsewhere), VK_ESCAPE);
  EXPECT_EQ(escapes, 1);
  EXPECT_TRUE(open());

  // In the browser: closed. The next profile makes a new window and browser.
  HWND browserWindow = manager->dialog()->browser()->GetWindowHandle();
  tuvi::keyPress(tuviFromHwnd(browserWindow), VK_ESCAPE);
  EXPECT_FALSE(open());
  // Closing releases the browser but keeps the dialog object, which the next showProfile fills
  // again.
  EXPECT_EQ(manager->dialog()->browser(), nullptr);
  manager->showProfile(L"https://marvisto.quillo.example/p/bert");
  EXPECT_TRUE(open());
  ASSERT_NE(manager->dialog()->browser(), nullptr);

  // On a control of the dialog: closed.
  tuvi::keyPress(tuviFromHwnd(control(MarvistoDialog::kCloseId)), VK_ESCAPE);
  // Focus on a child control counts as the dialog having the keyboard, just as focus in the
  // browser did.
  EXPECT_FALSE(open());
}

TEST_F(MarvistoTest, TheTitleBarsButtonsAndCaption) {
  manager->showProfile(L"https://marvisto.quillo.example/p/anna");
  tuvi::click(tuviFromHwnd(control(MarvistoDialog::kMaximizeId)));
  EXPECT_TRUE(IsZoomed(window()));
  tuvi::click(tuviFromHwnd(control(MarvistoDialog::kMaximizeId)));
  EXPECT_FALSE(IsZoomed(window()));
  // The title bar's elements report the mouse with their id in wParam and the mouse message in
  // lParam. The window is restored at this point, so the double click maximizes it.
  SendMessageW(window(), MarvistoDialog::kMouseNotification, MarvistoDialog::kCaptionId, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(IsZoomed(window())) << "a double click on the caption";
  SendMessageW(window(), MarvistoDialog::kMouseNotification, MarvistoDialog::kCaptionId, WM_LBUTTONDOWN);
  const auto commands = win32::systemCommands();
  // Two records, both from the caption: the double click and the press that starts a move. The two
  // clicks on the maximize button before them left none.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].command, SC_MAXIMIZE);
  EXPECT_EQ(commands[1].command, MarvistoDialog::kMoveByCaption);
  tuvi::click(tuviFromHwnd(control(MarvistoDialog::kMinimizeId)));
  EXPECT_TRUE(IsIconic(window()));
  tuvi::click(tuviFromHwnd(control(MarvistoDialog::kCloseId)));
  runUntilIdle();
  EXPECT_FALSE(open());
}

TEST_F(MarvistoTest, BorderHitTestSizingAndCursors) {
  manager->showProfile(L"https://marvisto.quillo.example/p/anna");
  RECT w{};
  GetWindowRect(window(), &w);
  RECT icon{};
  GetWindowRect(control(MarvistoDialog::kWindowIconId), &icon);
  // Edges are four pixels wide here: left + 3 is still the border and left + 4 is not. The right
  // and bottom of a window rectangle lie just outside it, so right - 4 is the innermost border
  // pixel and right - 1 the outermost.
  const struct {
    const char* name;
    POINT point;
    LRESULT hit;
    WPARAM direction;
    int cursor;
  } cases[] = {
      {"inside", {w.left + 100, w.top + 100}, HTCLIENT, 0, 0},
      {"the window icon", {icon.left + 2, icon.top + 2}, HTSYSMENU, 0, 0},
      {"left edge", {w.left + 3, w.top + 100}, HTLEFT, 1, 32644},
      {"just inside the left border", {w.left + 4, w.top + 100}, HTCLIENT, 0, 0},
      {"right edge", {w.right - 4, w.top + 100}, HTRIGHT, 2, 32644},
      {"top edge", {w.left + 100, w.top}, HTTOP, 3, 32645},
      {"top-left", {w.left, w.top}, HTTOPLEFT, 4, 32642},
      {"top-right", {w.right - 1, w.top}, HTTOPRIGHT, 5, 32643},
      {"bottom edge", {w.left + 100, w.bottom - 1}, HTBOTTOM, 6, 32645},
      {"bottom-left", {w.left, w.bottom - 1}, HTBOTTOMLEFT, 7, 32643},
      {"bottom-right", {w.right - 1, w.bottom - 1}, HTBOTTOMRIGHT, 8, 32642},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Hit-test points are screen coordinates, which is why the cases are built from GetWindowRect.
    const LRESULT hit = SendMessageW(window(), WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y));
    EXPECT_EQ(hit, c.hit);
    // Without this reset a cursor left by the previous case could pass for the answer to this one.
    // Cases with cursor 0 expect that none is set.
    SetCursor(nullptr);
    SendMessageW(window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window()), MAKELPARAM(hit, WM_MOUSEMOVE));
    EXPECT_EQ(win32::standardCursorId(GetCursor()), c.cursor);
    win32::clearSystemCommands();
    // The press carries the hit code found above, so the chain from point to hit code to sizing
    // command is tested as a whole.
    SendMessageW(window(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), 0);
    runUntilIdle();
    const auto commands = win32::systemCommands();
    if (c.direction) {
      ASSERT_EQ(commands.size(), 1u);
      // The direction is added to SC_SIZE: the left edge gives SC_SIZE + 1, the bottom-right
      // corner SC_SIZE + 8. Direction 0 stands for a press that must not start sizing.
      EXPECT_EQ(commands[0].command, SC_SIZE + c.direction);
    } else {
      EXPECT_TRUE(commands.empty());
    }
  }
}

// Tests the calculation alone, without a window, so that resolution and reading direction can be
// varied freely. The border grows with the resolution: 4 pixels at 96 become 4 * 144 / 96 = 6 at
// 144, so x = 105 is inside the border of a window starting at 100 and 106 is not.
TEST(MarvistoBorder, EdgesCornersDpiNarrowAndRightToLeft) {
  const RECT w{100, 100, 756, 700};
  // Seven pixels wide, less than two borders of four. At x = 103 the left border (100 to 103) and
  // the right one (103 to 106) overlap, so neither side is answered.
  const RECT narrow{100, 100, 107, 700};
  const struct {
    const char* name;
    RECT window;
    POINT point;
    UINT dpi;
    bool rtl;
    LRESULT hit;
  } cases[] = {
      {"left at 96", w, {103, 400}, 96, false, HTLEFT},
      {"4 in at 96", w, {104, 400}, 96, false, HTCLIENT},
      {"5 in at 144", w, {105, 400}, 144, false, HTLEFT},
      {"6 in at 144", w, {106, 400}, 144, false, HTCLIENT},
      {"right at 144", w, {750, 400}, 144, false, HTRIGHT},
      {"bottom-left at 144", w, {100, 699}, 144, false, HTBOTTOMLEFT},
      {"narrower than two borders", narrow, {103, 400}, 96, false, HTNOWHERE},
      {"right to left: the left screen edge", w, {101, 400}, 96, true, HTRIGHT},
      {"right to left: the right screen edge", w, {755, 400}, 96, true, HTLEFT},
      {"right to left: top and left screen corner", w, {100, 100}, 96, true, HTTOPRIGHT},
      {"right to left: inside", w, {400, 400}, 96, true, HTCLIENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In right to left the window's own left is the right screen edge, so points near x = 100
    // answer the right-hand codes. Top and bottom are not mirrored.
    EXPECT_EQ(MarvistoDialog::borderHit(c.window, c.point, c.dpi, c.rtl), c.hit);
  }
  // The diagonals swap in right to left; the straight cursors stay.
  EXPECT_EQ(MarvistoDialog::sizingCursorName(HTTOPLEFT, true), IDC_SIZENESW);
  EXPECT_EQ(MarvistoDialog::sizingCursorName(HTTOPRIGHT, true), IDC_SIZENWSE);
  EXPECT_EQ(MarvistoDialog::sizingCursorName(HTLEFT, true), IDC_SIZEWE);
  // A hit code that is not a border has no sizing cursor, and the caller gets null.
  EXPECT_EQ(MarvistoDialog::sizingCursorName(HTCAPTION, false), nullptr);
}

}  // namespace
