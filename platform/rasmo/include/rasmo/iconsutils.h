// Icons from the host's resources. There are no icon files here: an icon is a fresh handle that
// stands for the (resource, size) pair it was loaded for, and every load is recorded. A resource
// of 0 (the host had no icon by that name) loads nothing.
#pragma once

#include <vector>

#include "win32/types.h"

namespace IconsUtils {

inline constexpr int kSmallIcon = 0;
inline constexpr int kLargeIcon = 1;

// The icon of `resource` (from IPluginRuntime::getIconResource) in size 1 (large) or 0 (small);
// null for resource 0, another size, or a load made to fail.
HICON GetResourceIcon(UINT_PTR resource, int size);

}  // namespace IconsUtils

namespace rasmo {

struct IconLoad {
  UINT_PTR resource;
  int size;
  HICON icon;  // null when the load failed
};

// Test control and inspection.
std::vector<IconLoad> iconLoads();
void clearIconLoads();
// The next `count` loads fail.
void failNextIconLoads(int count);

}  // namespace rasmo
