// One-shot timers of the plug-in utilities, on the UI loop's timers (so tests drive them with the
// manual clock). Ids start at 1 and are never reused; ending 0, an unknown or a fired id does
// nothing. Callbacks run on the UI thread and must hold their targets weakly.
#pragma once

#include <functional>

#include "win32/types.h"

namespace plexa {

class TimerUtils {
 public:
  using Callback = std::function<void()>;

  // Starts a timer that calls `callback` once after `delayMs`. Every timer of the host fires
  // once: `count` is 1 at every call site and `flag` is accepted for the host's signature only.
  // An empty callback starts nothing and answers 0.
  static UINT SetTimer(Callback callback, UINT delayMs, UINT count, bool flag);
  static void EndTimer(UINT timerId);
  static bool IsTimerPending(UINT timerId);
};

}  // namespace plexa
