// The UI loop: one queue of posted closures and window messages (in posting order), one-shot
// timers ordered by deadline (ties in start order), and nested loops for modal dialogs.
//
// Time comes from a Clock: the steady clock in quillo-host, a ManualClock in tests. Tests drive
// the loop explicitly: runUntilIdle() runs everything that is due now; advance(ms) moves the
// manual clock to each timer deadline in turn and runs what falls due. Nothing here sleeps
// unless the steady clock is in use.
//
// post() and postMessage() may be called from any thread; everything else belongs to the UI
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "win32/types.h"

namespace win32 {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMs() const = 0;
  virtual bool isManual() const = 0;
};

class SteadyClock : public Clock {
 public:
  std::int64_t nowMs() const override;
  bool isManual() const override { return false; }
};

class ManualClock : public Clock {
 public:
  std::int64_t nowMs() const override { return m_now; }
  bool isManual() const override { return true; }
  void set(std::int64_t now) { m_now = now; }

 private:
  std::int64_t m_now = 0;
};

// One nested modal loop; ended by end() (EndDialog, a prompt answer...).
class ModalLoop {
 public:
  void end(int result) {
    m_result = result;
    m_ended = true;
  }
  bool ended() const { return m_ended; }
  int result() const { return m_result; }

 private:
  bool m_ended = false;
  int m_result = 0;
};

using TimerId = std::uint32_t;

class UiLoop {
 public:
  static UiLoop& instance();

  // The loop's clock. Tests install a ManualClock; setClock(nullptr) restores the steady clock.
  void setClock(std::shared_ptr<Clock> clock);
  const Clock& clock() const;
  std::int64_t nowMs() const;
  ManualClock* manualClock();

  // Queue work for a later turn of the loop. Thread-safe.
  void post(std::function<void()> task);
  void postMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

  // One-shot timers. Ids start at 1 and are never reused; cancelling 0, an unknown or a fired id
  // does nothing and answers false.
  TimerId startTimer(std::uint32_t delayMs, std::function<void()> callback);
  bool cancelTimer(TimerId id);
  bool isTimerPending(TimerId id) const;
  std::size_t pendingTimerCount() const;
  std::size_t queuedCount() const;

  // Runs one item that is due: queued work first, then the earliest due timer. False when nothing
  // is due.
  bool runOnce();
  // Runs until nothing is due (work queued meanwhile included); answers how many items ran.
  std::size_t runUntilIdle();
  // Manual clock: runs what is due, then moves to each timer deadline up to now + ms in turn,
  // running what falls due at each; ends at now + ms. With the steady clock it runs until the
  // time has passed.
  void advance(std::int64_t ms);

  // Runs a nested loop until `loop` ends. When nothing is due the idle source is asked for input;
  // when it has none, a steady-clock loop waits for its next timer and a loop with nothing left
  // to do ends with -1 and logs an error, so that a test can never hang.
  int runModal(ModalLoop& loop, const std::wstring& what = L"dialog");
  int modalDepth() const { return m_modalDepth; }

  // The idle source answers true when it supplied input (ran a user action).
  void setIdleSource(std::function<bool()> source);
  // Where the loop reports its own errors (a stuck modal loop); the debugger output by default.
  void setErrorSink(std::function<void(const std::wstring&)> sink);

  // Top-level loop of a host program: runs until `done` answers true, waiting for timers and
  // posted work with the steady clock.
  void runUntil(const std::function<bool()>& done);

  // Drops queued work and timers and restores the steady clock (between tests).
  void reset();

 private:
  UiLoop();
  struct State;
  std::unique_ptr<State> m_state;
  int m_modalDepth = 0;
};

}  // namespace win32
