// What UI automation reads of the toolkit's window tree and how it posts to a window: object ids
// (markup element numbers), texts, hints, the window's own visible and disabled styles, children
// and following siblings. Kept in one place so that the command walk and the UI-action control
// chain read the same tree.
//
// Only toolkit windows belong to the tree: a native window among them (a hosted control, the
// host's own parent window) is skipped, and every query answers 0, empty or false for it.
#pragma once

#include <string>
#include <vector>

#include "win32/window.h"

namespace plexa::automation {

int objectId(HWND window);
std::wstring windowText(HWND window);
std::wstring windowHint(HWND window);
// The window's own style: a hidden parent does not make its children count as hidden.
bool isShown(HWND window);
bool isEnabled(HWND window);
HWND firstChild(HWND window);
// The window itself, then the toolkit siblings after it (top-level windows for a top window).
std::vector<HWND> selfAndFollowingSiblings(HWND window);
// A toolkit post to a window that still exists; false when it does not.
bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// "-[" then "id:text;" for `start` and each toolkit parent (the hint when the text is empty),
// then "]".
std::wstring controlChain(HWND start);

}  // namespace plexa::automation
