/*
 * Locates files shipped beside the executable and gives the system's reason when a path cannot be
 * opened for reading.
 */
#include "hostsim/programfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace hostsim {

std::string programDirectory() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

// The path as given wins over the copy beside the program. If neither is a regular file, the path
// comes back unchanged.
std::string findProgramFile(const std::string& path, const std::string& folder) {
  std::error_code error;
  if (path.empty() || std::filesystem::is_regular_file(path, error)) return path;
  std::filesystem::path beside = std::filesystem::path(programDirectory()) / folder / path;
  if (std::filesystem::is_regular_file(beside, error)) return beside.string();
  return path;
}

std::string unreadableReason(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  // Opening a directory read-only succeeds, so it is turned into EISDIR here; errno is saved
  // before close can change it.
  int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  ::close(fd);
  return error ? std::strerror(error) : std::string();
}

}  // namespace hostsim
