// Address validation on arbitrary bytes: never crashes, and an accepted address keeps the
// documented shape (e-mail: one "@", at most 254 bytes; IM address: a node of 1 to 1023 bytes
// before the first "@" without white space, control characters or " & ' / : < >, a domain of
// non-empty labels of letters, digits, hyphens and UTF-8 bytes, an optional non-empty resource
// without control characters).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "quilloutils/addressutils.h"

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void checkJidShape(const std::string& text) {
  const std::size_t at = text.find('@');
  const std::size_t slash = text.find('/');
  if (at == 0 || at == std::string::npos || at > 1023 || (slash != std::string::npos && slash < at)) std::abort();
  for (unsigned char c : text.substr(0, at))
    if (isControl(c) || std::string(" \"&'/:<>@").find(static_cast<char>(c)) != std::string::npos) std::abort();
  const std::string domain = text.substr(at + 1, slash == std::string::npos ? std::string::npos : slash - at - 1);
  if (domain.empty() || domain.size() > 1023 || domain.front() == '.' || domain.back() == '.' ||
      domain.find("..") != std::string::npos)
    std::abort();
  for (unsigned char c : domain)
    if (!(std::isalnum(c) || c == '-' || c == '.' || c >= 0x80)) std::abort();
  if (slash != std::string::npos) {
    const std::string resource = text.substr(slash + 1);
    if (resource.empty() || resource.size() > 1023) std::abort();
    for (unsigned char c : resource)
      if (isControl(c)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (quilloutils::isValidEmail(text)) {
    std::size_t at = text.find('@');
    if (text.size() > 254 || at == std::string::npos || text.find('@', at + 1) != std::string::npos) std::abort();
  }
  if (quilloutils::isValidJid(text)) checkJidShape(text);
  return 0;
}
