/*
 * Maps dialog windows to the modal loops they run in, so that EndDialog can end the right loop.
 * The map does not own the loops: an entry must be unregistered before its loop goes away.
 */
#include "win32/dialog.h"

#include <map>

#include "win32/window.h"

namespace win32 {
namespace {
// UI thread only, like the windows themselves.
std::map<HWND, ModalLoop*>& modalDialogs() {
  static std::map<HWND, ModalLoop*> dialogs;
  return dialogs;
}
}  // namespace

void registerModalDialog(HWND hDlg, ModalLoop* loop) { modalDialogs()[hDlg] = loop; }
void unregisterModalDialog(HWND hDlg) { modalDialogs().erase(hDlg); }

ModalLoop* modalLoopOf(HWND hDlg) {
  auto it = modalDialogs().find(hDlg);
  return it == modalDialogs().end() ? nullptr : it->second;
}

}  // namespace win32

BOOL EndDialog(HWND hDlg, INT_PTR result) {
  if (!IsWindow(hDlg)) return FALSE;
  if (win32::ModalLoop* loop = win32::modalLoopOf(hDlg)) {
    // The first result wins; a later EndDialog only hides the window again. The window is hidden
    // here, not destroyed.
    if (!loop->ended()) loop->end(static_cast<int>(result));
  }
  ShowWindow(hDlg, SW_HIDE);
  return TRUE;
}
