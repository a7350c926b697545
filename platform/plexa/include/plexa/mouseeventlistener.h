// Pointer button events anywhere on the screen, for windows that close when the user clicks
// elsewhere. A listener reports every button event on the UI thread to its callback: the
// message (WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP, WM_NCLBUTTONDOWN and the like), the point
// in screen coordinates and the window under it. Listening starts when the listener is made and
// ends when it goes. The host's pointer feeds the listeners through raiseButtonEvent (there is
// no system-wide mouse hook here).
#pragma once

#include <cstddef>
#include <memory>

#include "win32/types.h"

namespace plexa {

class MouseEventListenerCallback {
 public:
  virtual void OnOutsideMouseEvent(UINT message, POINT screenPoint, HWND windowUnderPoint) = 0;

 protected:
  ~MouseEventListenerCallback() = default;
};

class MouseEventListener {
 public:
  // The callback is held weakly: a callback that ends stops hearing events.
  explicit MouseEventListener(std::weak_ptr<MouseEventListenerCallback> callback);
  ~MouseEventListener();
  MouseEventListener(const MouseEventListener&) = delete;
  MouseEventListener& operator=(const MouseEventListener&) = delete;

  // Reports one button event to every live listener, in the order they were made. A listener
  // made or ended by a callback during the report is heard from the next event on.
  static void raiseButtonEvent(UINT message, POINT screenPoint, HWND windowUnderPoint);
  static std::size_t listenerCount();

 private:
  std::weak_ptr<MouseEventListenerCallback> m_callback;
};

}  // namespace plexa
