/*
 * Maps a code address to the loaded module that contains it, and a module back to its file path,
 * using the dynamic linker's own tables. A module handle is simply the load base that dladdr
 * reports. To name a module, the loaded objects are walked until one has that base; with no match
 * or no name, the executable's path is used.
 */
#include "win32/module.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <unistd.h>

#include <cstring>

HMODULE moduleFromAddress(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fbase) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

namespace {
struct Search {
  const void* base;
  std::string path;
};
int findByBase(dl_phdr_info* info, std::size_t, void* data) {
  auto* s = static_cast<Search*>(data);
  // The load address of a shared object is that of its first loadable segment.
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type == PT_LOAD) {
      auto start = reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
      // Either base is accepted, since they differ when the first segment has a non-zero p_vaddr:
      // a dlpi_addr of 0x7000 with p_vaddr 0x1000 matches both 0x8000 and 0x7000.
      if (start == s->base || reinterpret_cast<const void*>(info->dlpi_addr) == s->base) {
        s->path = info->dlpi_name ? info->dlpi_name : "";
        // A non-zero result stops dl_iterate_phdr.
        return 1;
      }
      break;
    }
  }
  return 0;
}
std::string exePath() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so the string is built from the returned length; a failure
  // gives an empty path.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}
}  // namespace

namespace win32 {
std::wstring moduleFileName(HMODULE module) {
  std::string path;
  if (module) {
    Search s{module, {}};
    dl_iterate_phdr(findByBase, &s);
    path = s.path;
  }
  if (path.empty()) path = exePath();
  // Paths are bytes; widen them byte by byte as the module's logs only echo them.
  return std::wstring(path.begin(), path.end());
}
}  // namespace win32

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::wstring name = win32::moduleFileName(module);
  // Room is kept for the terminator: a size of 5 takes 4 characters of a longer name and returns
  // 4.
  std::size_t n = std::min<std::size_t>(name.size(), size - 1);
  std::wmemcpy(buffer, name.data(), n);
  buffer[n] = L'\0';
  return static_cast<DWORD>(n);
}
