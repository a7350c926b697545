// The application's activation. There is no other application here to switch to: the host's
// pointer or a test says when the user leaves for one.
#pragma once

namespace win32 {

// The application loses the activation: every top-level window of the calling thread is sent
// WM_ACTIVATEAPP with 0 (so the thread's call-window-procedure hooks see it first).
void deactivateApplication();

}  // namespace win32
