// The host's named thread pool. Tasks take their inputs by value, touch no window and post
// their results back to the UI thread.
//
// Real mode (the default, quillo-host): tasks run on a small set of worker threads in the order
// queued. Manual mode (tests): nothing runs by itself; queued tasks wait until the test runs
// them, on the test's own thread, so interleavings are reproducible. Both modes record the name
// of every task queued.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace peltocoreutils {

class ThreadUtils {
 public:
  using Task = std::function<void()>;

  static void runInThreadPool(const std::string& name, Task task);

  // Pool threads pause with this; in manual mode it only records the wait and returns at once.
  static void sleep(std::uint32_t ms);

  // Test control.
  // Switching modes first lets every task already queued finish (real) or drops it (manual).
  static void setManualMode(bool manual);
  static bool isManualMode();
  // Manual mode: runs the oldest queued task; false when none waits.
  static bool runNextTask();
  // Manual mode: runs queued tasks (including those queued meanwhile) until none waits; answers
  // how many ran.
  static std::size_t runAllTasks();
  static std::vector<std::string> pendingTaskNames();
  // Names of every task queued since the last clearRecords, in queuing order.
  static std::vector<std::string> queuedTaskNames();
  // Waits sleeps asked by tasks since the last clearRecords (manual mode), in order.
  static std::vector<std::uint32_t> recordedSleeps();
  static void clearRecords();
  // Real mode: blocks until every queued task has finished.
  static void waitUntilIdle();
};

}  // namespace peltocoreutils
