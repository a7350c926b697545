// Cursors and the window commands of the system menu: the standard sizing cursors by id, the
// cursor set last (a window sets one while it answers WM_SETCURSOR), and the system commands the
// default window procedure carried out, recorded for hosts and tests.
#pragma once

#include <vector>

#include "win32/types.h"

// The standard cursors' ids, as MAKEINTRESOURCE values.
inline const LPCWSTR IDC_ARROW = reinterpret_cast<LPCWSTR>(32512);
inline const LPCWSTR IDC_SIZENWSE = reinterpret_cast<LPCWSTR>(32642);
inline const LPCWSTR IDC_SIZENESW = reinterpret_cast<LPCWSTR>(32643);
inline const LPCWSTR IDC_SIZEWE = reinterpret_cast<LPCWSTR>(32644);
inline const LPCWSTR IDC_SIZENS = reinterpret_cast<LPCWSTR>(32645);

// Only the standard cursors (a null instance) exist: each id answers one handle, else null.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Answers the cursor it replaces.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace win32 {

// The standard cursor's id for a handle LoadCursorW answered; 0 for any other.
int standardCursorId(HCURSOR cursor);

struct SystemCommand {
  HWND window;
  WPARAM command;
};
// The system commands DefWindowProcW was given since the last clear. SC_MINIMIZE, SC_MAXIMIZE and
// SC_RESTORE show the window so; SC_CLOSE sends WM_CLOSE; sizing and moving are only recorded
// (the pointer's drag is the user's).
std::vector<SystemCommand> systemCommands();
void clearSystemCommands();

}  // namespace win32
