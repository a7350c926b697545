/*
 * Starts, cancels and queries timers on the shared UI loop, which issues the ids; an empty
 * callback starts nothing and gives 0.
 */
#include "plexa/timerutils.h"

#include "win32/uiloop.h"

namespace plexa {

UINT TimerUtils::SetTimer(Callback callback, UINT delayMs, UINT /*count*/, bool /*flag*/) {
  if (!callback) return 0;
  return win32::UiLoop::instance().startTimer(delayMs, std::move(callback));
}

void TimerUtils::EndTimer(UINT timerId) { win32::UiLoop::instance().cancelTimer(timerId); }

bool TimerUtils::IsTimerPending(UINT timerId) { return win32::UiLoop::instance().isTimerPending(timerId); }

}  // namespace plexa
