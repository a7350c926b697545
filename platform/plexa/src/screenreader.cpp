/*
 * Holds one process-wide atomic flag, false at start, so the query answers whatever the setter
 * stored last, from any thread.
 */
#include "plexa/screenreader.h"

#include <atomic>

namespace plexa {

namespace {
std::atomic<bool> g_screenReaderRunning{false};
}  // namespace

bool checkIfScreenReaderIsRunning() { return g_screenReaderRunning.load(); }

void setScreenReaderRunning(bool running) { g_screenReaderRunning.store(running); }

}  // namespace plexa
