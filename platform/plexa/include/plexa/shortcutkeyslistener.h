// Keyboard shortcuts of plug-in windows. A plug-in registers a key with a modifier byte on one of
// its windows and gets an id (from 1, never reused); when that key is pressed with exactly those
// modifiers in any window under the same top-level window (in any window at all, for a
// registration without a window), the listener calls the handler's OnShortcutKey(key, id) through
// the weak reference it was given: a handler that has ended is not called.
//
// Modifier byte: 0x01 the key is a virtual key, 0x04 Shift, 0x08 Ctrl, 0x10 Alt (13 = Ctrl+Shift,
// 17 = Alt, 21 = Alt+Shift). Key presses are seen through a call-window-procedure hook on the
// key-down messages sent to windows (the way simulated input arrives), installed while at least
// one shortcut is registered. A repeated key-down (lParam bit 30) does not fire again.
// UI thread only.
#pragma once

#include <map>
#include <memory>

#include "win32/types.h"

namespace plexa {

class IShortcutKeysHandler {
 public:
  virtual ~IShortcutKeysHandler() = default;
  // A registered shortcut was pressed; `value` is its key. The answer is not read.
  virtual bool OnShortcutKey(int value, int id) = 0;
  // The interface's second operation; the listener does not call it.
  virtual bool OnShortcutKeyEx(int value, int id) = 0;
};

class ShortcutKeysListener {
 public:
  static constexpr BYTE kVirtualKey = 0x01;
  static constexpr BYTE kShift = 0x04;
  static constexpr BYTE kControl = 0x08;
  static constexpr BYTE kAlt = 0x10;

  static ShortcutKeysListener* Instance();

  // `global` and `enabled` are kept with the registration; `priority` orders handlers of the same
  // key (higher first, then by registration). Answers the id, or 0 when the hook cannot be
  // installed or there is no handler.
  int RegisterShortcutKey(HWND window, BYTE modifiers, WORD key, bool global, bool enabled, int priority,
                          std::weak_ptr<IShortcutKeysHandler> handler);
  // Id 0 or an unknown id does nothing.
  void UnRegisterShortcutKey(int id);

  std::size_t registrationCount() const { return m_registrations.size(); }

 private:
  struct Registration {
    HWND window;
    BYTE modifiers;
    WORD key;
    bool global;
    bool enabled;
    int priority;
    std::weak_ptr<IShortcutKeysHandler> handler;
  };

  void onKeyDown(HWND target, WPARAM key, LPARAM flags);
  void updateHook();

  std::map<int, Registration> m_registrations;
  int m_nextId = 1;
  HHOOK m_hook = nullptr;
};

}  // namespace plexa
