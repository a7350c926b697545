/*
 * Runs the UI work of the program: a queue of tasks and window messages, and timers ordered by
 * deadline, all kept in one mutex-guarded state. Posting or starting a timer adds work and wakes a
 * waiting loop; runOnce takes one item and runs it outside the lock, and the other run functions
 * repeat it until their own end condition. With a manual clock, advance and runUntil jump to the
 * next deadline instead of waiting.
 */
#include "win32/uiloop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <variant>

#include "win32/debug.h"
#include "win32/window.h"

namespace win32 {

std::int64_t SteadyClock::nowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
struct QueuedMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
using QueueItem = std::variant<std::function<void()>, QueuedMessage>;

// The sequence breaks ties, so timers due at the same moment fire in the order they were started
// and no two share a key.
struct TimerKey {
  std::int64_t deadline;
  std::uint64_t sequence;
  bool operator<(const TimerKey& o) const {
    return deadline != o.deadline ? deadline < o.deadline : sequence < o.sequence;
  }
};
struct Timer {
  TimerId id;
  std::function<void()> callback;
};
}  // namespace

struct UiLoop::State {
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<QueueItem> queue;
  std::map<TimerKey, Timer> timers;
  // Leads from an id to its key in timers. Both maps must change under the same lock, or
  // cancelTimer would erase by a stale key.
  std::map<TimerId, TimerKey> timerIndex;
  TimerId nextTimerId = 1;
  std::uint64_t nextSequence = 0;
  std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
  std::function<bool()> idleSource;
  std::function<void(const std::wstring&)> errorSink;

  std::int64_t now() const { return clock->nowMs(); }
  // Gives -1 when no timer is pending. The caller must hold the mutex.
  std::int64_t nextDeadline() const { return timers.empty() ? -1 : timers.begin()->first.deadline; }
};

UiLoop::UiLoop() : m_state(std::make_unique<State>()) {}

UiLoop& UiLoop::instance() {
  // Never destroyed: posted work from a module may outlive static destruction order.
  static UiLoop* loop = new UiLoop();
  return *loop;
}

void UiLoop::setClock(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(m_state->mutex);
  // Null brings back the steady clock. Pending timers keep their absolute deadlines, which are
  // then compared with the new clock's time.
  m_state->clock = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

const Clock& UiLoop::clock() const { return *m_state->clock; }
std::int64_t UiLoop::nowMs() const { return m_state->clock->nowMs(); }
ManualClock* UiLoop::manualClock() { return dynamic_cast<ManualClock*>(m_state->clock.get()); }

void UiLoop::post(std::function<void()> task) {
  // An empty function would throw when runOnce calls it.
  if (!task) return;
  {
    std::lock_guard lock(m_state->mutex);
    m_state->queue.emplace_back(std::move(task));
  }
  m_state->wake.notify_all();
}

void UiLoop::postMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard lock(m_state->mutex);
    m_state->queue.emplace_back(QueuedMessage{hWnd, msg, wParam, lParam});
  }
  m_state->wake.notify_all();
}

TimerId UiLoop::startTimer(std::uint32_t delayMs, std::function<void()> callback) {
  std::lock_guard lock(m_state->mutex);
  TimerId id = m_state->nextTimerId++;
  TimerKey key{m_state->now() + static_cast<std::int64_t>(delayMs), m_state->nextSequence++};
  m_state->timers.emplace(key, Timer{id, std::move(callback)});
  m_state->timerIndex.emplace(id, key);
  // The new timer may be due before the one a waiting loop is sleeping for.
  m_state->wake.notify_all();
  return id;
}

// Also false for a timer that has fired, since runOnce takes it out of the index before its
// callback.
bool UiLoop::cancelTimer(TimerId id) {
  std::lock_guard lock(m_state->mutex);
  auto it = m_state->timerIndex.find(id);
  if (it == m_state->timerIndex.end()) return false;
  m_state->timers.erase(it->second);
  m_state->timerIndex.erase(it);
  return true;
}

bool UiLoop::isTimerPending(TimerId id) const {
  std::lock_guard lock(m_state->mutex);
  return m_state->timerIndex.count(id) != 0;
}

std::size_t UiLoop::pendingTimerCount() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->timers.size();
}

std::size_t UiLoop::queuedCount() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->queue.size();
}

bool UiLoop::runOnce() {
  std::unique_lock lock(m_state->mutex);
  // Queued work goes first: a due timer waits until the queue is empty. The item is moved out and
  // the lock released before it runs, so it may post, cancel or run a nested loop.
  if (!m_state->queue.empty()) {
    QueueItem item = std::move(m_state->queue.front());
    m_state->queue.pop_front();
    lock.unlock();
    if (auto* task = std::get_if<std::function<void()>>(&item)) {
      (*task)();
    } else {
      const auto& m = std::get<QueuedMessage>(item);
      // A message for no window is dropped here, yet still counts as an item run.
      if (m.hwnd) dispatchMessage(m.hwnd, m.msg, m.wParam, m.lParam);
    }
    return true;
  }
  if (!m_state->timers.empty() && m_state->timers.begin()->first.deadline <= m_state->now()) {
    auto it = m_state->timers.begin();
    // Taken out before the entry is erased, as the callback must outlive it. Inside the callback
    // the timer is no longer pending.
    Timer timer = std::move(it->second);
    m_state->timerIndex.erase(timer.id);
    m_state->timers.erase(it);
    lock.unlock();
    if (timer.callback) timer.callback();
    return true;
  }
  return false;
}

// Does not return as long as each task posts another.
std::size_t UiLoop::runUntilIdle() {
  std::size_t n = 0;
  while (runOnce()) ++n;
  return n;
}

void UiLoop::advance(std::int64_t ms) {
  ManualClock* manual = manualClock();
  // Fixed before any work runs, so time that passes in callbacks counts towards the span.
  std::int64_t target = nowMs() + ms;
  runUntilIdle();
  if (!manual) {
    runUntil([&] { return nowMs() >= target; });
    return;
  }
  for (;;) {
    std::int64_t deadline;
    {
      std::lock_guard lock(m_state->mutex);
      deadline = m_state->nextDeadline();
    }
    if (deadline < 0 || deadline > target) break;
    // Stepping from deadline to deadline lets each callback see its due time and catches timers
    // started on the way: advance(100) from 0 with a 40 ms timer that restarts itself fires at 40
    // and 80, then ends at 100. An overdue timer must not turn the clock back.
    if (deadline > manual->nowMs()) manual->set(deadline);
    runUntilIdle();
  }
  if (manual->nowMs() < target) manual->set(target);
  runUntilIdle();
}

// Runs nested inside the current call until the loop is ended, trying queued work and due timers
// first, then the idle source, then a wait for the next real-time timer. When none of these is
// left it reports the fact and ends the loop with -1.
int UiLoop::runModal(ModalLoop& loop, const std::wstring& what) {
  ++m_modalDepth;
  while (!loop.ended()) {
    if (runOnce()) continue;
    if (m_state->idleSource && m_state->idleSource()) continue;
    std::unique_lock lock(m_state->mutex);
    if (!m_state->queue.empty()) continue;  // posted meanwhile (another thread, the idle source)
    // Under a manual clock pending timers do not count as work to wait for, as nothing here would
    // move the clock to them.
    if (!m_state->clock->isManual() && !m_state->timers.empty()) {
      std::int64_t wait = m_state->nextDeadline() - m_state->now();
      // Waking early does no harm, because the loop looks for work again.
      if (wait > 0) m_state->wake.wait_for(lock, std::chrono::milliseconds(wait));
      continue;
    }
    // Released before the sink is called, so that the sink may post.
    lock.unlock();
    std::wstring message = L"UiLoop: modal " + what + L" has nothing left to do; ending it with -1";
    if (m_state->errorSink) {
      m_state->errorSink(message);
    } else {
      OutputDebugStringW((message + L"\r\n").c_str());
    }
    loop.end(-1);
  }
  --m_modalDepth;
  return loop.result();
}

void UiLoop::setIdleSource(std::function<bool()> source) { m_state->idleSource = std::move(source); }
void UiLoop::setErrorSink(std::function<void(const std::wstring&)> sink) { m_state->errorSink = std::move(sink); }

void UiLoop::runUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (runOnce()) continue;
    std::unique_lock lock(m_state->mutex);
    // Looked at again under the lock: an item posted after runOnce returned has already sent its
    // wake-up, and waiting now would miss it.
    if (!m_state->queue.empty()) continue;
    if (m_state->clock->isManual()) {
      // Nothing will change by waiting: move the manual clock to the next timer, or stop.
      std::int64_t deadline = m_state->nextDeadline();
      lock.unlock();
      // Returns with the condition still false, so callers must not assume it holds.
      if (deadline < 0) return;
      manualClock()->set(deadline);
      continue;
    }
    if (m_state->timers.empty()) {
      m_state->wake.wait_for(lock, std::chrono::milliseconds(50));
    } else {
      std::int64_t wait = m_state->nextDeadline() - m_state->now();
      // Capped at 50 ms so that a condition changed without a post is still noticed soon.
      if (wait > 0) m_state->wake.wait_for(lock, std::chrono::milliseconds(std::min<std::int64_t>(wait, 50)));
    }
  }
}

// The id and sequence counters carry on, so an id from before the reset does not match a timer
// started after it.
void UiLoop::reset() {
  std::deque<QueueItem> queue;
  std::map<TimerKey, Timer> timers;
  {
    std::lock_guard lock(m_state->mutex);
    queue.swap(m_state->queue);
    timers.swap(m_state->timers);
    m_state->timerIndex.clear();
    m_state->clock = std::make_shared<SteadyClock>();
    m_state->idleSource = nullptr;
    m_state->errorSink = nullptr;
  }
  // Destroy dropped closures outside the lock: their captures may post or cancel.
}

}  // namespace win32
