// Hot keys, process-wide as on Windows: a key registered by a window is taken from whatever
// window it is pressed in and becomes the holder's WM_HOTKEY (wParam the hot key's id).
#pragma once

#include "win32/types.h"

inline constexpr UINT MOD_ALT = 0x0001;
inline constexpr UINT MOD_CONTROL = 0x0002;
inline constexpr UINT MOD_SHIFT = 0x0004;

// False when another window holds the same key and modifiers, or the id is taken by the window.
BOOL RegisterHotKey(HWND hWnd, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND hWnd, int id);

namespace win32 {

// The input side: a key press with the modifiers now down. True when a window holds it as a
// hot key; that window got its WM_HOTKEY and the key goes nowhere else.
bool takeHotKey(UINT virtualKey);
void clearHotKeys();

}  // namespace win32
