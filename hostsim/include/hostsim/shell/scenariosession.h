// The world a scenario acts on: the simulated host seeded from a directory, the module loaded,
// created and initialised, the UI loop on a manual clock and the thread pool in manual mode, so
// that a run prints the same every time. settle() runs the loop and the pool until both are idle;
// the runner calls it after every line. Prompts are described as they appear and wait in the
// session's events until the runner prints them. UI thread only; one session at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hostsim/pluginsession.h"
#include "hostsim/simhost.h"
#include "win32/uiloop.h"

namespace hostsim {

struct SessionOptions {
  // The directory the framework is seeded from (JSON text).
  std::string directoryJson;
  // Where the module is (the one built beside the program by default).
  std::string modulePath = ModuleLoader::defaultModulePath();
  // Print the host's calls into the module with their raw results.
  bool trace = false;
};

class ScenarioSession {
 public:
  ScenarioSession() = default;
  ~ScenarioSession();
  ScenarioSession(const ScenarioSession&) = delete;
  ScenarioSession& operator=(const ScenarioSession&) = delete;

  // Seeds the framework, loads the module and initialises the plug-in; false with `error` set.
  bool start(const SessionOptions& options, std::string& error);

  SimHost& host() { return *m_host; }
  PluginSession& plugin() { return *m_plugin; }
  ondrasim::SimFramework& framework() { return *m_host->framework(); }
  bool signedIn() const { return m_signedIn; }
  void setSignedIn(bool signedIn) { m_signedIn = signedIn; }
  bool destroyed() const { return m_destroyed; }
  void setDestroyed() { m_destroyed = true; }

  // Runs the UI loop and the pool's queued tasks until neither has anything left to do.
  void settle();
  // Moves the manual clock, running what falls due, then settles.
  void advance(std::int64_t ms);

  // What happened since the last call that no verb printed itself: prompts as they appeared, and
  // with tracing the host's calls with their results.
  std::string takeEvents();
  // The module's log records since the last call, at `level` or more severe (0: every level).
  std::string takeLog(long level);

  // The output of the last verb that printed, for expect.
  const std::string& lastOutput() const { return m_lastOutput; }
  void setLastOutput(std::string output) { m_lastOutput = std::move(output); }

 private:
  void shutDown();

  std::unique_ptr<SimHost> m_host;
  std::unique_ptr<PluginSession> m_plugin;
  std::shared_ptr<win32::ManualClock> m_clock;
  bool m_trace = false;
  bool m_signedIn = false;
  bool m_destroyed = false;
  std::string m_events;
  std::size_t m_stepsPrinted = 0;
  std::size_t m_logPrinted = 0;
  std::string m_lastOutput;
};

}  // namespace hostsim
