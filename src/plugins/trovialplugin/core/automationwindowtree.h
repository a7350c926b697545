// What UI automation reads of the window tree and how it posts to a window: object ids, texts,
// hints, the window's own visible and disabled styles, children and following siblings. Kept in
// one place so that the command walk and the UI-action control chain read the same tree.
//
// Read from the Windows window registry; the toolkit's hints are not modelled there, so a hint
// is always empty for now.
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
// The window itself, then the siblings created after it (top-level windows for a top window).
std::vector<HWND> selfAndFollowingSiblings(HWND window);
// Posts to a window that still exists; false when it does not.
bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// "-[" then "id:text;" for `start` and each parent (the hint when the text is empty), then "]".
std::wstring controlChain(HWND start);

}  // namespace plexa::automation
