#include "plexa/mouseeventlistener.h"

#include <algorithm>
#include <vector>

namespace plexa {

namespace {

// UI thread only, as the events are.
std::vector<MouseEventListener*>& listeners() {
  static std::vector<MouseEventListener*> all;
  return all;
}

}  // namespace

MouseEventListener::MouseEventListener(std::weak_ptr<MouseEventListenerCallback> callback)
    : m_callback(std::move(callback)) {
  listeners().push_back(this);
}

MouseEventListener::~MouseEventListener() { std::erase(listeners(), this); }

void MouseEventListener::raiseButtonEvent(UINT message, POINT screenPoint, HWND windowUnderPoint) {
  // Callbacks may end listeners (their own included): walk a copy and skip the ended ones.
  const std::vector<MouseEventListener*> snapshot = listeners();
  for (MouseEventListener* listener : snapshot) {
    if (std::find(listeners().begin(), listeners().end(), listener) == listeners().end()) continue;
    if (auto callback = listener->m_callback.lock())
      callback->OnOutsideMouseEvent(message, screenPoint, windowUnderPoint);
  }
}

std::size_t MouseEventListener::listenerCount() { return listeners().size(); }

}  // namespace plexa
