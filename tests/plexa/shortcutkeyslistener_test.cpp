/*
 * Drives the shortcut listener with simulated key presses and checks which registrations reach
 * their handler. The fixture makes a top window with a child, plus an unrelated top-level window,
 * and each test registers keys through it. A press marks the modifiers as held and sends the key
 * messages, and the recording handler notes each call it gets. The listener is one shared
 * instance, so registrations, its input hook and the keyboard state carry over between tests
 * unless teardown clears them.
 */
#include "plexa/shortcutkeyslistener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "win32/hooks.h"
#include "win32/window.h"

namespace {

using plexa::ShortcutKeysListener;

class RecordingShortcuts : public plexa::IShortcutKeysHandler {
 public:
  std::vector<std::pair<int, int>> presses;  // (key, id)
  // Runs inside the listener's call, after the press is recorded, so a test can change
  // registrations while one key press is still being handled.
  std::function<void(int id)> onPress;
  bool OnShortcutKey(int value, int id) override {
    presses.emplace_back(value, id);
    if (onPress) onPress(id);
    return false;
  }
  bool OnShortcutKeyEx(int, int) override { return false; }
};

class ShortcutKeysListenerTest : public testing::Test {
 protected:
  void SetUp() override {
    top = win32::createWindow({nullptr, L"Panel", L"", WS_VISIBLE});
    child = win32::createWindow({top, L"Edit", L"", WS_CHILD | WS_VISIBLE});
    other = win32::createWindow({nullptr, L"Other", L"", WS_VISIBLE});
  }
  void TearDown() override {
    // The list may hold 0 from a failed registration or ids a test already removed. Unregistering
    // those does nothing, so there is no need to filter them.
    for (int id : ids) listener()->UnRegisterShortcutKey(id);
    // The child goes first because destroying a parent window also destroys its children, which
    // would leave a dead handle here.
    for (HWND w : {child, top, other}) DestroyWindow(w);
    win32::resetKeyboard();
  }
  static ShortcutKeysListener* listener() { return ShortcutKeysListener::Instance(); }
  // The listener gets a weak pointer only, so the test's own shared pointer decides how long the
  // handler lives.
  int registerKey(HWND window, BYTE modifiers, WORD key, std::weak_ptr<plexa::IShortcutKeysHandler> h) {
    int id = listener()->RegisterShortcutKey(window, modifiers, key, true, true, 2, std::move(h));
    ids.push_back(id);
    return id;
  }
  // A key press as simulated input makes it: modifiers held, key-down sent to the window.
  static void press(HWND window, std::initializer_list<int> modifiers, WORD key, LPARAM flags = 0) {
    // The modifiers must be down before the key message goes out and up again afterwards, or they
    // would count towards the next press.
    for (int m : modifiers) win32::setKeyDown(m, true);
    // Bit 29 of the flags only picks the system message here and is masked out of what is sent.
    // Other bits, such as the repeat bit 30, go through. SendMessageW returns after the message is
    // handled, so callers can check the results at once.
    SendMessageW(window, (flags >> 29) & 1 ? WM_SYSKEYDOWN : WM_KEYDOWN, key, flags & ~(LPARAM{1} << 29));
    SendMessageW(window, WM_KEYUP, key, 0);
    for (int m : modifiers) win32::setKeyDown(m, false);
  }

  HWND top = nullptr, child = nullptr, other = nullptr;
  std::vector<int> ids;
};

// The modifier values pair up as the cases show: 13 with ctrl+shift, 17 with alt and 21 with
// alt+shift. The match is exact, so one modifier too few or too many fires nothing. A key
// registered on the child also fires in its top window, since the scope is the whole top-level
// window.
TEST_F(ShortcutKeysListenerTest, FiresForExactlyItsModifiersUnderItsTopLevelWindow) {
  auto handler = std::make_shared<RecordingShortcuts>();
  int ctrlShiftA = registerKey(top, 13, 'A', handler);
  int altA = registerKey(top, 17, 'A', handler);
  int altShiftC = registerKey(child, 21, 'C', handler);
  ASSERT_GT(ctrlShiftA, 0);
  EXPECT_GT(altA, ctrlShiftA);
  EXPECT_GT(altShiftC, altA);

  struct Case {
    const char* name;
    HWND window;
    std::initializer_list<int> modifiers;
    WORD key;
    int expectedId;  // 0: none fires
  } cases[] = {
      {"ctrl+shift+A in the child", child, {VK_CONTROL, VK_SHIFT}, 'A', ctrlShiftA},
      {"ctrl+shift+A in the top window", top, {VK_CONTROL, VK_SHIFT}, 'A', ctrlShiftA},
      {"alt+A", child, {VK_MENU}, 'A', altA},
      {"alt+shift+C, registered on the child, pressed in its top window", top, {VK_MENU, VK_SHIFT}, 'C', altShiftC},
      {"ctrl+A: a modifier short", child, {VK_CONTROL}, 'A', 0},
      {"ctrl+alt+shift+A: a modifier too many", child, {VK_CONTROL, VK_MENU, VK_SHIFT}, 'A', 0},
      {"plain A", child, {}, 'A', 0},
      {"ctrl+shift+B", child, {VK_CONTROL, VK_SHIFT}, 'B', 0},
      {"ctrl+shift+A in another top-level window", other, {VK_CONTROL, VK_SHIFT}, 'A', 0},
  };
  for (const Case& c : cases) {
    handler->presses.clear();
    press(c.window, c.modifiers, c.key);
    if (c.expectedId) {
      EXPECT_EQ(handler->presses, (std::vector<std::pair<int, int>>{{c.key, c.expectedId}})) << c.name;
    } else {
      EXPECT_TRUE(handler->presses.empty()) << c.name;
    }
  }
}

TEST_F(ShortcutKeysListenerTest, WithoutAWindowAnyWindowCountsAndSystemKeysToo) {
  auto handler = std::make_shared<RecordingShortcuts>();
  int id = registerKey(nullptr, 17, 'C', handler);
  press(other, {VK_MENU}, 'C', LPARAM{1} << 29);  // alt combinations arrive as WM_SYSKEYDOWN
  press(child, {VK_MENU}, 'C');
  // Bit 30 says the key was already down, so of the three presses just the first two are recorded.
  press(child, {VK_MENU}, 'C', LPARAM{1} << 30);  // auto-repeat
  EXPECT_EQ(handler->presses, (std::vector<std::pair<int, int>>{{'C', id}, {'C', id}}));
}

// Three registrations match the same press. The first one's handler removes the second while the
// press is being handled, and the third's handler no longer exists, so one call is left.
TEST_F(ShortcutKeysListenerTest, CallsOnlyLiveHandlersAndLiveRegistrations) {
  auto kept = std::make_shared<RecordingShortcuts>();
  auto gone = std::make_shared<RecordingShortcuts>();
  int first = registerKey(top, 13, 'P', kept);
  int second = registerKey(top, 13, 'P', kept);
  registerKey(top, 13, 'P', gone);
  // Drops the last strong reference while the registration stays in place.
  gone.reset();
  kept->onPress = [&](int id) {
    if (id == first) listener()->UnRegisterShortcutKey(second);
  };
  press(child, {VK_CONTROL, VK_SHIFT}, 'P');
  EXPECT_EQ(kept->presses, (std::vector<std::pair<int, int>>{{'P', first}}));
  // A handler that is already gone at registration is refused with id 0. The call bypasses the
  // fixture helper as there is no id to clean up.
  EXPECT_EQ(listener()->RegisterShortcutKey(top, 13, 'P', true, true, 2, std::weak_ptr<RecordingShortcuts>()), 0);
}

TEST_F(ShortcutKeysListenerTest, HooksInputOnlyWhileSomethingIsRegistered) {
  // Holds only if earlier tests left no registration behind in the shared listener.
  ASSERT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 0u);
  auto handler = std::make_shared<RecordingShortcuts>();
  int a = registerKey(top, 13, 'A', handler);
  int b = registerKey(top, 13, 'O', handler);
  // Two registrations share a single hook, which goes away with the last of them.
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 1u);
  std::size_t before = listener()->registrationCount();
  listener()->UnRegisterShortcutKey(0);
  listener()->UnRegisterShortcutKey(b + 1000);
  EXPECT_EQ(listener()->registrationCount(), before);
  listener()->UnRegisterShortcutKey(a);
  listener()->UnRegisterShortcutKey(b);
  listener()->UnRegisterShortcutKey(b);  // twice: nothing
  EXPECT_EQ(win32::installedHookCount(WH_CALLWNDPROC), 0u);
  press(top, {VK_CONTROL, VK_SHIFT}, 'A');
  EXPECT_TRUE(handler->presses.empty());

  // When the hook can't be installed, the registration must fail as a whole: id 0 and nothing left
  // in the list. The next attempt then works.
  win32::failNextHookInstalls(1);
  EXPECT_EQ(registerKey(top, 13, 'A', handler), 0);
  EXPECT_EQ(listener()->registrationCount(), 0u);
  int again = registerKey(top, 13, 'A', handler);
  EXPECT_GT(again, b);  // ids are never reused
}

}  // namespace
