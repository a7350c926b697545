/*
 * Owns at most one pending timer through its id, with 0 for none. Moving hands the id over and
 * leaves 0 behind, so only one object ends the timer.
 */
#include "plexa/oneshottimer.h"

#include <utility>

namespace plexa {

OneShotTimer::OneShotTimer(OneShotTimer&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}

OneShotTimer& OneShotTimer::operator=(OneShotTimer&& other) noexcept {
  if (this != &other) {
    cancel();
    m_id = std::exchange(other.m_id, 0);
  }
  return *this;
}

OneShotTimer::~OneShotTimer() { cancel(); }

bool OneShotTimer::start(UINT delayMs, TimerUtils::Callback callback) {
  // A restart drops the earlier timer, so its callback no longer comes.
  cancel();
  m_id = TimerUtils::SetTimer(std::move(callback), delayMs, 1, false);
  return m_id != 0;
}

void OneShotTimer::cancel() {
  // Ending a fired id does nothing.
  if (m_id) TimerUtils::EndTimer(std::exchange(m_id, 0));
}

bool OneShotTimer::isPending() const { return m_id && TimerUtils::IsTimerPending(m_id); }

}  // namespace plexa
