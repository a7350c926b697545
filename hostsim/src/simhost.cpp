#include "hostsim/simhost.h"

#include "win32/monitor.h"

namespace hostsim {

// Generated at build time from hostsim/data/.
const unsigned char* embeddedHostData(const char* relativeName, std::size_t* size);

SimHost::SimHost(HostSettings settings)
    : m_framework(ondrasim::SimFramework::create()), m_runtime(std::move(settings)) {
  m_registry.registerService(kQuilloServiceFactoryName, m_framework.get());
  // The hub's one monitor until a scenario says otherwise.
  win32::setMonitors({win32::MonitorSpec{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96}});
}

const std::string& SimHost::embeddedDirectoryJson() {
  static const std::string json = [] {
    std::size_t size = 0;
    const unsigned char* bytes = embeddedHostData("directory.json", &size);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
  }();
  return json;
}

bool SimHost::loadDefaultDirectory(std::string* error) {
  return m_framework->loadDirectoryJson(embeddedDirectoryJson(), error);
}

}  // namespace hostsim
