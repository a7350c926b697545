/*
 * Keeps the registered hot keys in one list behind a mutex and turns a key press into WM_HOTKEY.
 * takeHotKey matches the key and the modifiers held now, then sends the message to the owning
 * window and reports whether it found one.
 */
#include "win32/hotkey.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "win32/messages.h"
#include "win32/window.h"

namespace {

struct HotKey {
  HWND window;
  int id;
  UINT modifiers;
  UINT key;
};

struct HotKeys {
  std::mutex mutex;
  std::vector<HotKey> keys;
};

HotKeys& hotKeys() {
  static HotKeys h;
  return h;
}

UINT modifiersDown() {
  UINT down = 0;
  if (GetKeyState(VK_MENU) < 0) down |= MOD_ALT;
  if (GetKeyState(VK_CONTROL) < 0) down |= MOD_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) down |= MOD_SHIFT;
  return down;
}

}  // namespace

BOOL RegisterHotKey(HWND hWnd, int id, UINT modifiers, UINT virtualKey) {
  if (!IsWindow(hWnd)) return FALSE;
  std::lock_guard lock(hotKeys().mutex);
  auto& keys = hotKeys().keys;
  // Refuses a combination held by any window, and an id the same window already uses. Different
  // windows may share an id.
  const bool taken = std::any_of(keys.begin(), keys.end(), [&](const HotKey& k) {
    return (k.modifiers == modifiers && k.key == virtualKey) || (k.window == hWnd && k.id == id);
  });
  if (taken) return FALSE;
  keys.push_back({hWnd, id, modifiers, virtualKey});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hWnd, int id) {
  std::lock_guard lock(hotKeys().mutex);
  auto& keys = hotKeys().keys;
  auto it = std::find_if(keys.begin(), keys.end(), [&](const HotKey& k) { return k.window == hWnd && k.id == id; });
  if (it == keys.end()) return FALSE;
  keys.erase(it);
  return TRUE;
}

namespace win32 {

bool takeHotKey(UINT virtualKey) {
  // A copy, so the message goes out after the lock is released and its handler may register or
  // unregister hot keys.
  HotKey held{};
  {
    std::lock_guard lock(hotKeys().mutex);
    const UINT modifiers = modifiersDown();
    auto& keys = hotKeys().keys;
    auto it = std::find_if(keys.begin(), keys.end(), [&](const HotKey& k) {
      // Modifiers must match exactly: a key registered with Ctrl is not taken while Ctrl and Shift
      // are down.
      return k.key == virtualKey && k.modifiers == modifiers && IsWindow(k.window);
    });
    if (it == keys.end()) return false;
    held = *it;
  }
  SendMessageW(held.window, WM_HOTKEY, static_cast<WPARAM>(held.id),
               MAKELPARAM(static_cast<WORD>(held.modifiers), static_cast<WORD>(held.key)));
  return true;
}

void clearHotKeys() {
  std::lock_guard lock(hotKeys().mutex);
  hotKeys().keys.clear();
}

}  // namespace win32
