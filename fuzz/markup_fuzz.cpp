// The toolkit's markup loader (TUVIRES.XML) over any bytes: loading must be safe, and markup it
// accepts must load the same way a second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::wstring error;
  const auto markup = tuvi::detail::parseMarkup(bytes, error);
  std::wstring againError;
  const auto again = tuvi::detail::parseMarkup(bytes, againError);
  if (markup.has_value() != again.has_value() || error != againError) std::abort();
  return 0;
}
