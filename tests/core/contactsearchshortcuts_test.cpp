// The contact list's keyboard shortcuts: registration, the action of each id, the hand-over to
// the hub search overlay, and silence once the shortcuts have ended.
#include "core/plugin/contactsearchshortcuts.h"

#include <gtest/gtest.h>

#include "core/configreaders.h"
#include "modalruns.h"
#include "shellmenufixture.h"
#include "win32/window.h"

namespace {

using Lines = std::vector<std::wstring>;

// The hub search overlay as the shortcuts see it: visible or not, and the focused button.
class RecordingOverlayPanel : public ContactTreePanel {
 public:
  RecordingOverlayPanel() : ContactTreePanel(nullptr, nullptr) { CreatePopupMenuHost(nullptr, 401, L"HubSearchArea"); }
  bool IsPanelWindowVisible() const override { return visible; }
  void FocusToolbarButton(const std::wstring& buttonName) override { focused.push_back(buttonName); }
  bool visible = false;
  Lines focused;
};

class ShortcutsTest : public ShellMenuTest {
 protected:
  // Builds a ContactSearchShortcuts by hand over the fixture's panel, so a test can call its
  // handler directly and read what the panel recorded, with no key strokes involved.
  void makeShortcuts() {
    start();
    shortcuts = std::make_shared<ContactSearchShortcuts>(panel);
    shortcuts->RegisterShortcuts();
  }
  // Takes an index in registration order and looks up the id that registration gave it, so no test
  // depends on actual id values. The answer is the handler's own, which the tests expect to be
  // false even when an action ran.
  bool fire(std::size_t index) { return shortcuts->OnShortcutKey(0, shortcuts->registrationId(index)); }

  std::shared_ptr<ContactSearchShortcuts> shortcuts;
};

TEST_F(ShortcutsTest, SixKeysAreRegisteredAndWithdrawnWithTheirObject) {
  startSession();
  auto* listener = plexa::ShortcutKeysListener::Instance();
  // The count is compared with this starting value and not with zero, because the session
  // registers shortcuts of its own, which the key stroke tests below rely on.
  std::size_t before = listener->registrationCount();
  {
    // The only reference lives in this inner scope. Leaving it destroys the object, and that alone
    // must bring the count back to its start, with no explicit call to unregister.
    auto own = std::make_shared<ContactSearchShortcuts>(plugin->contactListPanel());
    own->RegisterShortcuts();
    EXPECT_EQ(listener->registrationCount(), before + 6);
    for (std::size_t i = 1; i < ContactSearchShortcuts::kShortcutCount; ++i)
      EXPECT_EQ(own->registrationId(i), own->registrationId(i - 1) + 1) << "registered in index order";
  }
  EXPECT_EQ(listener->registrationCount(), before);
  ContactSearchShortcuts none(nullptr);
  none.RegisterShortcuts();
  EXPECT_FALSE(none.isRegistered()) << "no panel, nothing registered";
  EXPECT_FALSE(none.OnShortcutKey(0, 1));
}

// Each key as a user presses it in the list, with what it must do and nothing else: a table of
// the real key strokes, so two keys swapped in the registration fail here.
TEST_F(ShortcutsTest, EachKeyStrokeInTheListDoesItsOwnAction) {
  ModalRuns shown;
  startSession();
  auto overlay = std::make_shared<RecordingOverlayPanel>();
  // The overlay has to show before the table runs, since the three focus keys do nothing while it
  // is hidden.
  overlay->visible = true;
  plugin->AppendSearchBox(std::make_shared<FakeSearchBox>(overlay));
  HWND window = tuviToHwnd(*plugin->contactListPanel());
  auto context = plugin->getContext();
  struct Effects {
    bool pictures;
    bool offline;
    int dialogs;
    std::size_t focused;
  };
  // Takes a snapshot of the four things a key can change. Each case compares two snapshots, so it
  // doesn't matter in which state the previous case left a toggle.
  auto now = [&] {
    return Effects{isShowContactPictures(context), isShowOfflineContacts(context), shown.runs, overlay->focused.size()};
  };
  enum Effect { Dialog, Pictures, Offline, Focus };
  const struct {
    const char* stroke;
    bool ctrl, shift, alt;
    WPARAM key;
    Effect effect;
    const wchar_t* button;  // for Focus
  } cases[] = {
      {"Ctrl+Shift+A", true, true, false, 'A', Dialog, nullptr},
      {"Ctrl+Shift+P", true, true, false, 'P', Pictures, nullptr},
      {"Ctrl+Shift+O", true, true, false, 'O', Offline, nullptr},
      {"Alt+A", false, false, true, 'A', Focus, L"AddContactButton"},
      {"Alt+Shift+C", false, true, true, 'C', Focus, L"CallButton"},
      {"Alt+C", false, false, true, 'C', Focus, L"ChatButton"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stroke);
    Effects before = now();
    // The key message carries only the letter; the modifiers come from the simulated keyboard
    // state. All three are set for each case and released afterwards, so that none leaks into the
    // next stroke.
    win32::setKeyDown(VK_CONTROL, c.ctrl);
    win32::setKeyDown(VK_SHIFT, c.shift);
    win32::setKeyDown(VK_MENU, c.alt);
    SendMessageW(window, WM_KEYDOWN, c.key, 0);
    SendMessageW(window, WM_KEYUP, c.key, 0);
    win32::setKeyDown(VK_CONTROL, false);
    win32::setKeyDown(VK_SHIFT, false);
    win32::setKeyDown(VK_MENU, false);
    // The add contact dialog is posted and not run inside the key message, so its run is counted
    // only after the loop has emptied.
    runUntilIdle();
    Effects after = now();
    // All four effects are checked for each stroke, so a key that does its own action and a second
    // one fails too.
    EXPECT_EQ(after.dialogs - before.dialogs, c.effect == Dialog ? 1 : 0);
    EXPECT_EQ(after.pictures != before.pictures, c.effect == Pictures);
    EXPECT_EQ(after.offline != before.offline, c.effect == Offline);
    // This must stop the case on failure, because back() below is undefined on an empty list. For
    // Alt+A the list grows from 0 to 1 and its last entry is AddContactButton.
    ASSERT_EQ(after.focused - before.focused, c.effect == Focus ? 1u : 0u);
    if (c.effect == Focus) {
      EXPECT_EQ(overlay->focused.back(), c.button);
    }
  }
}

TEST_F(ShortcutsTest, PicturesTwiceRestoreTheLayoutWithARedrawEachTime) {
  makeShortcuts();
  auto context = plugin->getContext();
  bool before = isShowContactPictures(context);
  EXPECT_FALSE(fire(1)) << "the handler always answers false";
  EXPECT_FALSE(fire(1));
  EXPECT_EQ(isShowContactPictures(context), before);
  // The expected order depends on the starting setting. If pictures were shown, the first press
  // turns them off (layout 0) and the second turns them on again (layout 1), and each layout call
  // comes before its redraw.
  const wchar_t* first = before ? L"SetLargeRowLayout 0" : L"SetLargeRowLayout 1";
  const wchar_t* second = before ? L"SetLargeRowLayout 1" : L"SetLargeRowLayout 0";
  EXPECT_EQ(panel->calls, (Lines{first, L"ReDrawContactList", second, L"ReDrawContactList"}));
}

TEST_F(ShortcutsTest, OfflineContactsToggleAndAddContactIsPosted) {
  ModalRuns shown;
  makeShortcuts();
  // Sets a known start, so that one toggle must give false.
  config().setConfigValue(L"showOfflineContacts", L"true");
  EXPECT_FALSE(fire(2));
  EXPECT_FALSE(isShowOfflineContacts(plugin->getContext()));
  EXPECT_EQ(panel->calls.back(), L"RefreshOfflineContacts");
  EXPECT_FALSE(fire(0));
  // Directly after the handler returns no dialog has run; it opens on a later turn of the loop.
  EXPECT_EQ(shown.runs, 0);
  runUntilIdle();
  EXPECT_EQ(shown.runs, 1);
  EXPECT_FALSE(shortcuts->OnShortcutKey(0, 9999)) << "an unknown id does nothing";
}

TEST_F(ShortcutsTest, OverlayButtonsAreFocusedOnlyWhileTheHubOverlayShows) {
  makeShortcuts();
  auto overlay = std::make_shared<RecordingOverlayPanel>();
  plugin->AppendSearchBox(std::make_shared<FakeSearchBox>(overlay));
  // Indices 3 to 5 are the three focus keys. This first round runs against a hidden overlay and
  // must leave no trace, which the exact three-entry list at the end confirms as well.
  for (std::size_t i = 3; i < 6; ++i) fire(i);
  EXPECT_TRUE(overlay->focused.empty()) << "hidden overlay";
  overlay->visible = true;
  for (std::size_t i = 3; i < 6; ++i) EXPECT_FALSE(fire(i));
  EXPECT_EQ(overlay->focused, (Lines{L"AddContactButton", L"CallButton", L"ChatButton"}));
}

TEST_F(ShortcutsTest, AKeyPressInTheListReachesTheShortcutsUntilTheyEnd) {
  startSession();
  HWND window = tuviToHwnd(*plugin->contactListPanel());
  config().setConfigValue(L"showOfflineContacts", L"true");
  // Sends Ctrl+Shift+O through the list's window. The toggle happens within the sent message, so
  // the caller can check the setting at once without running the loop.
  auto press = [&] {
    win32::setKeyDown(VK_CONTROL, true);
    win32::setKeyDown(VK_SHIFT, true);
    SendMessageW(window, WM_KEYDOWN, 'O', 0);
    SendMessageW(window, WM_KEYUP, 'O', 0);
    win32::setKeyDown(VK_CONTROL, false);
    win32::setKeyDown(VK_SHIFT, false);
  };
  press();
  EXPECT_FALSE(isShowOfflineContacts(plugin->getContext()));
  plugin->destroy(0);
  // The first press left the setting at false, so it is put back to true. A shortcut that was
  // still alive would flip it again and be noticed.
  config().setConfigValue(L"showOfflineContacts", L"true");
  press();
  EXPECT_EQ(config().getConfigValue(L"showOfflineContacts")->getValue(), L"true")
      << "nothing is called after the shortcuts ended";
}

}  // namespace
