#include "core/tuviresources.h"

#include <string>

#include "tuvi/app.h"

void registerTuviResources(HINSTANCE module) {
  std::string dir = QUILLO_RESOURCES_DIR;
  QX::setResourceDirectory(module, std::wstring(dir.begin(), dir.end()));
}
