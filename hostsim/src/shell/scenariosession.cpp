/*
 * Builds a simulated host, loads the plug-in module into it and gives verbs control over time,
 * pending work and gathered output. Start installs a manual clock and manual task mode first, so
 * nothing advances until settle or advance is called. Prompts and, when tracing, host steps
 * collect in m_events, which takeEvents hands over and empties. The clock and task mode are
 * process-wide, so shutDown puts them back after the plug-in and host are gone.
 */
#include "hostsim/shell/scenariosession.h"

#include "hostsim/importreport.h"
#include "peltocoreutils/threadutils.h"
#include "quilloutils/stringutils.h"

namespace hostsim {

namespace {

// A task that keeps posting itself must not hang a run.
constexpr int kMaxSettleRounds = 10000;

}  // namespace

ScenarioSession::~ScenarioSession() { shutDown(); }

bool ScenarioSession::start(const SessionOptions& options, std::string& error) {
  m_trace = options.trace;
  m_clock = std::make_shared<win32::ManualClock>();
  win32::UiLoop::instance().setClock(m_clock);
  peltocoreutils::ThreadUtils::setManualMode(true);
  m_host = std::make_unique<SimHost>();
  if (!m_host->framework()->loadDirectoryJson(options.directoryJson, &error)) {
    error = "directory not loaded: " + error;
    return false;
  }
  m_host->runtime().prompts().setObserver([this](const ShownPrompt& prompt) { m_events += describePrompt(prompt); });
  m_plugin = std::make_unique<PluginSession>(*m_host);
  // The plug-in starts signed out; signin tells it.
  m_host->framework()->signOut();
  if (!m_plugin->load(options.modulePath)) {
    error = "could not load " + options.modulePath + ": " + m_plugin->loader().error();
    return false;
  }
  if (FAILED(m_plugin->create()) || FAILED(m_plugin->init())) {
    error = "the module did not start (" + (m_plugin->steps().empty() ? "" : m_plugin->steps().back()) + ")";
    return false;
  }
  settle();
  // Startup has been settled by now, so the log a scenario reads begins after it.
  m_host->runtime().clearLog();
  // Without tracing, the startup steps count as printed; with it, the next takeEvents prints them.
  if (!m_trace) m_stepsPrinted = m_plugin->steps().size();
  return true;
}

// Also cleans up after a start that failed partway, hence the checks for a missing host, plug-in
// or plug-in object. The plug-in session was built on the host, so it is released and unloaded
// before the host goes.
void ScenarioSession::shutDown() {
  if (m_plugin) {
    if (m_signedIn) m_plugin->signOut();
    if (!m_destroyed && m_plugin->plugin()) m_plugin->destroy();
    m_plugin->release();
    m_plugin->unload();
    m_plugin.reset();
  }
  if (m_host) m_host->runtime().hub().destroyWindows();
  m_host.reset();
  peltocoreutils::ThreadUtils::setManualMode(false);
  win32::UiLoop::instance().setClock(nullptr);
}

// UI work may queue tasks and tasks may post UI work, so both are run in turn until one round runs
// nothing.
void ScenarioSession::settle() {
  for (int round = 0; round < kMaxSettleRounds; ++round) {
    std::size_t ran = win32::UiLoop::instance().runUntilIdle();
    ran += peltocoreutils::ThreadUtils::runAllTasks();
    if (ran == 0) return;
  }
}

void ScenarioSession::advance(std::int64_t ms) {
  win32::UiLoop::instance().advance(ms);
  settle();
}

std::string ScenarioSession::takeEvents() {
  if (m_trace && m_plugin) {
    for (; m_stepsPrinted < m_plugin->steps().size(); ++m_stepsPrinted) {
      m_events += "  host: " + m_plugin->steps()[m_stepsPrinted] + "\n";
    }
  }
  return std::exchange(m_events, {});
}

std::string ScenarioSession::takeLog(long level) {
  std::string out;
  const auto& records = m_host->runtime().logRecords();
  // Records filtered out by level are passed over for good: after takeLog(2) skips a level 3
  // record, takeLog(0) will not return it.
  for (; m_logPrinted < records.size(); ++m_logPrinted) {
    const LogRecord& r = records[m_logPrinted];
    if (r.kind != LogRecord::Kind::Log || (level != 0 && r.level > level)) continue;
    out += "[" + std::to_string(r.level) + "] " + quilloutils::toString(r.tag) + ": " +
           quilloutils::toString(r.message) + "\n";
  }
  return out;
}

}  // namespace hostsim
