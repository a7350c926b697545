#include "core/tuviresources.h"

#include <string>

#include "core/embeddedresources.h"
#include "quilloutils/stringutils.h"
#include "tuvi/app.h"

namespace {

// Narrows the wide name for the lookup and answers a view, which owns no bytes: the resource data
// must outlive its use.
std::optional<std::string_view> readEmbedded(const std::wstring& name) {
  return trovialresources::findResource(quilloutils::toString(name).c_str());
}

}  // namespace

void registerTuviResources(HINSTANCE module) { QX::setResourceReader(module, readEmbedded); }
