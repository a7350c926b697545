#include "hostsim/programfiles.h"

#include <filesystem>
#include <system_error>

namespace hostsim {

std::string programDirectory() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

std::string findProgramFile(const std::string& path, const std::string& folder) {
  std::error_code error;
  if (path.empty() || std::filesystem::is_regular_file(path, error)) return path;
  std::filesystem::path beside = std::filesystem::path(programDirectory()) / folder / path;
  if (std::filesystem::is_regular_file(beside, error)) return beside.string();
  return path;
}

}  // namespace hostsim
