#include "win32/activation.h"

#include "win32/messages.h"
#include "win32/window.h"

namespace win32 {

void deactivateApplication() {
  const DWORD thread = GetCurrentThreadId();
  // A copy: a window may close others while it hears of the deactivation.
  for (HWND window : topLevelWindows()) {
    if (IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == thread) {
      SendMessageW(window, WM_ACTIVATEAPP, FALSE, 0);
    }
  }
}

}  // namespace win32
