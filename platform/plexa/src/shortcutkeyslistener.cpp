/*
 * Dispatches key presses to registered shortcut handlers through one window-procedure hook.
 * Registering stores an entry and makes sure the hook exists; the hook passes key-down messages
 * on, and entries that match the key, modifiers and window are called in order of falling
 * priority. Handlers are held weakly, so a registration does not keep its handler alive.
 */
#include "plexa/shortcutkeyslistener.h"

#include <algorithm>
#include <vector>

#include "win32/hooks.h"
#include "win32/window.h"

namespace plexa {

namespace {

HWND topLevelOf(HWND window) {
  while (HWND parent = GetParent(window)) window = parent;
  return window;
}

// The high bit of the key state means the key is down; the low bit is only the toggle state and is
// masked out.
bool isDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

BYTE pressedModifiers() {
  return static_cast<BYTE>((isDown(VK_SHIFT) ? ShortcutKeysListener::kShift : 0) |
                           (isDown(VK_CONTROL) ? ShortcutKeysListener::kControl : 0) |
                           (isDown(VK_MENU) ? ShortcutKeysListener::kAlt : 0));
}

constexpr BYTE kModifierMask =
    ShortcutKeysListener::kShift | ShortcutKeysListener::kControl | ShortcutKeysListener::kAlt;

}  // namespace

ShortcutKeysListener* ShortcutKeysListener::Instance() {
  static ShortcutKeysListener listener;
  return &listener;
}

int ShortcutKeysListener::RegisterShortcutKey(HWND window, BYTE modifiers, WORD key, bool global, bool enabled,
                                              int priority, std::weak_ptr<IShortcutKeysHandler> handler) {
  if (handler.expired()) return 0;
  int id = m_nextId++;
  m_registrations[id] = {window, modifiers, key, global, enabled, priority, std::move(handler)};
  updateHook();
  // Without a hook the entry could never fire, so it is taken back and the caller gets 0, the same
  // answer as for an expired handler.
  if (!m_hook) {
    m_registrations.erase(id);
    return 0;
  }
  return id;
}

void ShortcutKeysListener::UnRegisterShortcutKey(int id) {
  if (id == 0 || !m_registrations.erase(id)) return;
  updateHook();
}

// The hook lives exactly while something is registered, so other users of the hook chain see no
// hook of ours otherwise.
void ShortcutKeysListener::updateHook() {
  if (m_registrations.empty() && m_hook) {
    UnhookWindowsHookEx(m_hook);
    m_hook = nullptr;
  } else if (!m_registrations.empty() && !m_hook) {
    // `this` is the process-wide listener, which outlives its hook (removed with the last
    // registration).
    m_hook = win32::setWindowsHook(
        WH_CALLWNDPROC,
        [this](int code, WPARAM wParam, LPARAM lParam) {
          // Copied before dispatch because a handler may unregister the last shortcut, which sets
          // m_hook to null while this call is still running.
          HHOOK self = m_hook;
          if (code == HC_ACTION) {
            const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
            if (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN)
              onKeyDown(message->hwnd, message->wParam, message->lParam);
          }
          return CallNextHookEx(self, code, wParam, lParam);
        },
        nullptr, 0);
  }
}

void ShortcutKeysListener::onKeyDown(HWND target, WPARAM key, LPARAM flags) {
  // Bit 30 is set when the key was already down, so holding a key fires its shortcut once.
  if (flags & (LPARAM{1} << 30)) return;  // auto-repeat
  const BYTE modifiers = pressedModifiers();
  const HWND targetTop = target ? topLevelOf(target) : nullptr;
  // Works on copies, so handlers can register or unregister during the calls below without
  // invalidating the iteration.
  std::vector<std::pair<int, Registration>> matches;
  for (const auto& [id, r] : m_registrations) {
    // Modifiers must match exactly: with Ctrl and Shift held, a registration for Ctrl alone is
    // passed over. Registered bits outside the mask are ignored.
    if (!r.enabled || r.key != key || (r.modifiers & kModifierMask) != modifiers) continue;
    // A null window matches any target; otherwise both windows must share the same top-level
    // window.
    if (r.window && (!IsWindow(r.window) || topLevelOf(r.window) != targetTop)) continue;
    matches.emplace_back(id, r);
  }
  std::stable_sort(matches.begin(), matches.end(),
                   [](const auto& a, const auto& b) { return a.second.priority > b.second.priority; });
  for (const auto& [id, r] : matches) {
    if (!m_registrations.count(id)) continue;  // unregistered by an earlier handler
    // Locking keeps the handler alive for the length of its call. A call does not end the loop, so
    // later matches are notified too.
    if (auto handler = r.handler.lock()) handler->OnShortcutKey(static_cast<int>(key), id);
  }
}

}  // namespace plexa
