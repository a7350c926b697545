// Address validation on arbitrary bytes: never crashes, and an accepted address keeps the
// documented shape (one "@", at most 254 bytes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "quilloutils/addressutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (quilloutils::isValidEmail(text)) {
    std::size_t at = text.find('@');
    if (text.size() > 254 || at == std::string::npos || text.find('@', at + 1) != std::string::npos) std::abort();
  }
  return 0;
}
