// Ending dialogs. A toolkit that runs a dialog modally registers the dialog's window with its
// nested loop, so that EndDialog on that window (from a button handler, the window factory's
// close-all...) ends the loop with the result. EndDialog on any other window only hides it, as
// Windows does for a modeless dialog.
#pragma once

#include "win32/types.h"
#include "win32/uiloop.h"

BOOL EndDialog(HWND hDlg, INT_PTR result);

namespace win32 {
void registerModalDialog(HWND hDlg, ModalLoop* loop);
void unregisterModalDialog(HWND hDlg);
// The loop that a modal dialog runs in; null for a modeless one.
ModalLoop* modalLoopOf(HWND hDlg);
}  // namespace win32
