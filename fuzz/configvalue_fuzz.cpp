// The host's configuration texts through their converters: any text gives one of the known
// values, and blanks around a text do not change what it means.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "quilloutils/configutils.h"
#include "quilloutils/stringutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text = quilloutils::toWideString(std::string(reinterpret_cast<const char*>(data), size));
  using namespace quilloutils;
  const QuilloProductMode mode = ConfigUtils::ProductMode::Converter(text);
  if (mode != QuilloProductModeUnknown && mode != QuilloProductModeFull && mode != QuilloProductModePhone &&
      mode != QuilloProductModeIm)
    std::abort();
  const QuilloPresenceServerType server = ConfigUtils::PresenceServer::Converter(text);
  if (server != QuilloPresenceServerUnknown && server != QuilloPresenceServerOnPremises &&
      server != QuilloPresenceServerCloud)
    std::abort();
  if (ConfigUtils::ProductMode::Converter(L" " + text + L" ") != mode) std::abort();
  if (ConfigUtils::PresenceServer::Converter(L" " + text + L" ") != server) std::abort();
  return 0;
}
