// The simulated host as one object: the framework sim, the runtime with its host objects, and
// the service registry that hands plug-ins the framework's service factory as
// "QuilloServiceFactory".
#pragma once

#include <memory>
#include <string>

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

  // The directory hostsim ships, compiled into the program (JSON text).
  static const std::string& embeddedDirectoryJson();
  // Seeds the framework from the embedded directory; false with `error` set when it cannot.
  bool loadDefaultDirectory(std::string* error = nullptr);

 private:
  std::shared_ptr<ondrasim::SimFramework> m_framework;
  PluginRuntime m_runtime;
  // The host's folder for temporary files (shrunk pictures), one per host, removed with it.
  std::string m_tempRoot;
  ServiceRegistry m_registry;
};

}  // namespace hostsim
