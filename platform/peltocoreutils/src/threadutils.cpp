/*
 * Runs named tasks from one mutex-guarded queue, either on detached workers or, in manual mode,
 * one at a time on the thread that asks. The static functions forward to a single Pool. Queueing
 * starts workers as needed and wakes one; a worker takes the oldest task, runs it unlocked and
 * signals when nothing is queued or running. Entering manual mode waits for that idle state first.
 */
#include "peltocoreutils/threadutils.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "win32/debug.h"

namespace peltocoreutils {

namespace {

struct NamedTask {
  std::string name;
  ThreadUtils::Task task;
};

void runGuarded(NamedTask& t) {
  try {
    t.task();
  } catch (...) {
    // A task's failure must not end the pool thread (or the test).
    OutputDebugStringW((L"pool task failed: " + std::wstring(t.name.begin(), t.name.end())).c_str());
  }
}

constexpr std::size_t kWorkerCount = 4;

class Pool {
 public:
  static Pool& instance() {
    // Never destroyed: workers may still be waiting when the process exits.
    static Pool* pool = new Pool;
    return *pool;
  }

  void queue(const std::string& name, ThreadUtils::Task task) {
    std::unique_lock lock(m_mutex);
    m_names.push_back(name);
    m_tasks.push_back({name, std::move(task)});
    if (!m_manual) {
      startWorkersLocked();
      m_wake.notify_one();
    }
  }

  bool runNext() {
    NamedTask t;
    {
      // The lock ends with this block, before the task runs, because a task may queue another one
      // and the mutex is not recursive.
      std::unique_lock lock(m_mutex);
      if (!m_manual || m_tasks.empty()) return false;
      t = std::move(m_tasks.front());
      m_tasks.pop_front();
    }
    runGuarded(t);
    return true;
  }

  void setManual(bool manual) {
    if (!manual) {
      std::unique_lock lock(m_mutex);
      m_tasks.clear();  // tasks queued in manual mode and never run are dropped
      m_manual = false;
      return;
    }
    waitUntilIdle();
    std::unique_lock lock(m_mutex);
    m_manual = true;
  }

  bool manual() {
    std::unique_lock lock(m_mutex);
    return m_manual;
  }

  std::vector<std::string> pending() {
    std::unique_lock lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& t : m_tasks) names.push_back(t.name);
    return names;
  }

  std::vector<std::string> names() {
    std::unique_lock lock(m_mutex);
    return m_names;
  }

  void recordSleep(std::uint32_t ms) {
    std::unique_lock lock(m_mutex);
    m_sleeps.push_back(ms);
  }

  std::vector<std::uint32_t> sleeps() {
    std::unique_lock lock(m_mutex);
    return m_sleeps;
  }

  void clearRecords() {
    std::unique_lock lock(m_mutex);
    m_names.clear();
    m_sleeps.clear();
  }

  void waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    // Manual tasks run only when asked for, so waiting here for an empty queue could block the
    // very thread that should run them.
    if (m_manual) return;
    // A pool task must not wait here: it counts in m_running itself, so the condition could not
    // become true.
    m_idle.wait(lock, [&] { return m_tasks.empty() && m_running == 0; });
  }

 private:
  void startWorkersLocked() {
    // Call with m_mutex held. With one worker busy and one task queued, 1 < 1 + 1 starts a second;
    // with that worker free, 1 < 1 + 0 fails and it takes the task. Growth stops at kWorkerCount.
    while (m_workers < kWorkerCount && m_workers < m_tasks.size() + m_running) {
      ++m_workers;
      std::thread([this] { work(); }).detach();
    }
  }

  void work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      // The mode is checked too, so that workers leave tasks queued in manual mode to runNext.
      m_wake.wait(lock, [&] { return !m_manual && !m_tasks.empty(); });
      NamedTask t = std::move(m_tasks.front());
      m_tasks.pop_front();
      // Raised before unlocking, so waitUntilIdle cannot see an empty queue and no running task
      // while this one is still in hand.
      ++m_running;
      lock.unlock();
      runGuarded(t);
      lock.lock();
      --m_running;
      if (m_tasks.empty() && m_running == 0) m_idle.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<NamedTask> m_tasks;
  // Names stay here after their tasks have left m_tasks, until clearRecords.
  std::vector<std::string> m_names;
  std::vector<std::uint32_t> m_sleeps;
  // Only grows, since work() never returns.
  std::size_t m_workers = 0;
  std::size_t m_running = 0;
  bool m_manual = false;
};

}  // namespace

void ThreadUtils::runInThreadPool(const std::string& name, Task task) {
  // An empty task is dropped without its name being recorded.
  if (task) Pool::instance().queue(name, std::move(task));
}

void ThreadUtils::sleep(std::uint32_t ms) {
  if (Pool::instance().manual()) {
    Pool::instance().recordSleep(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ThreadUtils::setManualMode(bool manual) { Pool::instance().setManual(manual); }
bool ThreadUtils::isManualMode() { return Pool::instance().manual(); }
bool ThreadUtils::runNextTask() { return Pool::instance().runNext(); }

// A task that throws still counts, since runGuarded swallows the exception. Tasks that keep
// queueing others keep this loop going.
std::size_t ThreadUtils::runAllTasks() {
  std::size_t n = 0;
  while (runNextTask()) ++n;
  return n;
}

std::vector<std::string> ThreadUtils::pendingTaskNames() { return Pool::instance().pending(); }
std::vector<std::string> ThreadUtils::queuedTaskNames() { return Pool::instance().names(); }
std::vector<std::uint32_t> ThreadUtils::recordedSleeps() { return Pool::instance().sleeps(); }
void ThreadUtils::clearRecords() { Pool::instance().clearRecords(); }
void ThreadUtils::waitUntilIdle() { Pool::instance().waitUntilIdle(); }

}  // namespace peltocoreutils
