// Address validation on arbitrary bytes: never crashes, and an accepted address keeps the
// documented shape (e-mail: one "@", at most 254 bytes; IM address: a node before the first "@",
// no "@" in the domain, no white space before the resource).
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
  if (quilloutils::isValidJid(text)) {
    std::size_t at = text.find('@');
    std::size_t slash = text.find('/');
    std::string bare = text.substr(0, slash);
    if (at == 0 || at == std::string::npos || (slash != std::string::npos && slash < at) ||
        bare.find('@', at + 1) != std::string::npos || bare.find_first_of(" \t\r\n") != std::string::npos)
      std::abort();
  }
  return 0;
}
