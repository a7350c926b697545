/*
 * Hands out handles from a rising counter and logs each request, failed ones included, in one
 * mutex-guarded state that the test controls share.
 */
#include "rasmo/iconsutils.h"

#include <cstdint>
#include <mutex>

namespace {

struct Icons {
  std::mutex mutex;
  std::vector<rasmo::IconLoad> loads;
  std::uintptr_t nextHandle = 0x30010;  // never reused
  int failures = 0;
};
Icons& icons() {
  static Icons s;
  return s;
}

}  // namespace

HICON IconsUtils::GetResourceIcon(UINT_PTR resource, int size) {
  auto& s = icons();
  std::lock_guard lock(s.mutex);
  HICON icon = nullptr;
  // A forced failure is used up by any request, even one for resource 0 that would give null
  // anyway.
  if (s.failures > 0) {
    --s.failures;
  } else if (resource != 0 && (size == kSmallIcon || size == kLargeIcon)) {
    icon = reinterpret_cast<HICON>(s.nextHandle);
    s.nextHandle += 2;
  }
  s.loads.push_back({resource, size, icon});
  return icon;
}

namespace rasmo {

std::vector<IconLoad> iconLoads() {
  std::lock_guard lock(icons().mutex);
  return icons().loads;
}

void clearIconLoads() {
  std::lock_guard lock(icons().mutex);
  icons().loads.clear();
  // Pending forced failures end here too, but the handle counter runs on, so handles from before a
  // clear don't come back.
  icons().failures = 0;
}

void failNextIconLoads(int count) {
  std::lock_guard lock(icons().mutex);
  icons().failures = count;
}

}  // namespace rasmo
