/*
 * Stateless conversions and comparisons for the text that verbs read and print; a malformed number
 * gives an empty optional instead of an exception.
 */
#include "verbhelpers.h"

#include <cctype>
#include <cstdio>

#include "quilloutils/stringutils.h"

namespace hostsim::verbs {

std::string narrow(const std::wstring& s) { return quilloutils::toString(s); }

std::string hex(HRESULT h) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "0x%08X", static_cast<unsigned>(h));
  return buffer;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::optional<long long> parseNumber(const std::string& text, std::size_t digits, bool allowNegative) {
  // Doubles as the sign: `-12` gives 1 and the body `12`, while a lone `-` leaves an empty body
  // and is refused.
  std::size_t start = allowNegative && !text.empty() && text[0] == '-' ? 1 : 0;
  std::string body = text.substr(start);
  if (body.empty() || body.size() > digits || body.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  long long value = std::stoll(body);
  return start ? -value : value;
}

}  // namespace hostsim::verbs
