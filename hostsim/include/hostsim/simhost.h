// The simulated host as one object: the framework sim, the runtime with its host objects, the
// conversation window, and the service registry that hands plug-ins the framework's service
// factory as "QuilloServiceFactory".
#pragma once

#include <memory>
#include <string>

#include "hostsim/conversationwindow.h"
#include "hostsim/hostsettings.h"
#include "hostsim/pluginruntime.h"
#include "hostsim/serviceregistry.h"
#include "ondra/sim/simframework.h"

namespace hostsim {

class SimHost {
 public:
  explicit SimHost(HostSettings settings = {});
  ~SimHost();
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  const std::shared_ptr<ondrasim::SimFramework>& framework() const { return m_framework; }
  PluginRuntime& runtime() { return m_runtime; }
  ServiceRegistry& registry() { return m_registry; }
  // The host's conversation window; the framework knows its value from the start.
  ConversationWindow& conversationWindow() { return m_conversationWindow; }

  // The directory hostsim ships, compiled into the program (JSON text).
  static const std::string& embeddedDirectoryJson();
  // Seeds the framework from the embedded directory; false with `error` set when it cannot.
  bool loadDefaultDirectory(std::string* error = nullptr);

 private:
  std::shared_ptr<ondrasim::SimFramework> m_framework;
  PluginRuntime m_runtime;
  ConversationWindow m_conversationWindow;
  // The host's folder for temporary files (shrunk pictures), one per host, removed with it.
  std::string m_tempRoot;
  ServiceRegistry m_registry;
};

}  // namespace hostsim
