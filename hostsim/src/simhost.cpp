/*
 * Sets up the simulated framework, its service registry entry, one monitor and a private temporary
 * folder, and removes that folder at the end. It also serves the directory data built into the
 * program.
 */
#include "hostsim/simhost.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "ondra/sim/siminstantmessageservice.h"
#include "quilloutils/hostsettings.h"
#include "win32/monitor.h"

namespace hostsim {

// Generated at build time from hostsim/data/.
const unsigned char* embeddedHostData(const char* relativeName, std::size_t* size);

SimHost::SimHost(HostSettings settings)
    : m_framework(ondrasim::SimFramework::create()), m_runtime(std::move(settings)) {
  m_registry.registerService(kQuilloServiceFactoryName, m_framework.get());
  m_framework->instantMessageService()->setConversationWindowValue(ConversationWindow::kWindowValue);
  // The hub's one monitor until a scenario says otherwise.
  win32::setMonitors({win32::MonitorLayout{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96}});
  static std::atomic<int> hosts{0};
  std::error_code error;
  // The process id and a counter keep hosts apart: the first host of process 812 uses
  // quillo-host-812-1.
  const auto root = std::filesystem::temp_directory_path(error) /
                    ("quillo-host-" + std::to_string(::getpid()) + "-" + std::to_string(++hosts));
  std::filesystem::create_directories(root / "Temp", error);
  // If the folder could not be made, m_tempRoot stays empty and no reader is installed, which is
  // how the destructor knows there is nothing to undo.
  if (!error) {
    m_tempRoot = root.string();
    // The reader owns a copy of the path and answers TempFolder only.
    quilloutils::installHostSettingsReader([temp = (root / "Temp").string()](const std::string& name) {
      return name == "TempFolder" ? std::optional<std::string>(temp) : std::nullopt;
    });
  }
}

SimHost::~SimHost() {
  if (m_tempRoot.empty()) return;
  quilloutils::installHostSettingsReader({});
  std::error_code error;
  std::filesystem::remove_all(m_tempRoot, error);
}

// Built once and kept for the life of the process, so the reference stays valid; it is empty if
// the data is not found.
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
