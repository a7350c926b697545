#include "hostsim/simhost.h"

#include <cstdlib>

namespace hostsim {

SimHost::SimHost(HostSettings settings)
    : m_framework(ondrasim::SimFramework::create()), m_runtime(std::move(settings)) {
  m_registry.registerService(kQuilloServiceFactoryName, m_framework.get());
}

std::string SimHost::defaultDirectoryPath() {
  if (const char* env = std::getenv("QUILLO_DIRECTORY"); env && *env) return env;
  return std::string(QUILLO_HOSTSIM_DATA_DIR) + "/directory.json";
}

bool SimHost::loadDefaultDirectory(std::string* error) {
  return m_framework->loadDirectoryFile(defaultDirectoryPath(), error);
}

}  // namespace hostsim
