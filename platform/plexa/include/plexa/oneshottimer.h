// A one-shot timer owned by an object: starting it again replaces the pending one, and it is
// cancelled when its owner ends, so its callback never outlives the object that started it.
// UI thread only (it sits on the UI loop's timers through TimerUtils).
#pragma once

#include "plexa/timerutils.h"

namespace plexa {

class OneShotTimer {
 public:
  OneShotTimer() = default;
  OneShotTimer(const OneShotTimer&) = delete;
  OneShotTimer& operator=(const OneShotTimer&) = delete;
  OneShotTimer(OneShotTimer&& other) noexcept;
  OneShotTimer& operator=(OneShotTimer&& other) noexcept;
  ~OneShotTimer();

  // Cancels a pending run and calls `callback` once after `delayMs`. False when nothing started
  // (an empty callback).
  bool start(UINT delayMs, TimerUtils::Callback callback);
  void cancel();
  bool isPending() const;
  // The host timer's id of the last start (for log records); 0 when none was started.
  UINT id() const { return m_id; }

 private:
  UINT m_id = 0;
};

}  // namespace plexa
