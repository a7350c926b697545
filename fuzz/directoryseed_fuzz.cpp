// The sim's directory seed (JSON) over any text: bad input is refused with a message and leaves
// the framework as it was; accepted input loads again the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ondra/sim/simframework.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto framework = ondrasim::SimFramework::create();
  std::string error;
  const bool loaded = framework->loadDirectoryJson(text, &error);
  if (!loaded && error.empty()) std::abort();
  std::string againError;
  if (framework->loadDirectoryJson(text, &againError) != loaded) std::abort();
  return 0;
}
