#include "search/hubsearchtext.h"

#include "quilloutils/addressutils.h"

namespace hubsearch {

bool isPhoneNumber(const std::string& text) {
  int digits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '+') {
      if (i != 0) return false;
    } else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')') {
      return false;
    }
  }
  return digits >= 3;
}

bool isSipUriWithDtmf(const std::string& text) {
  const std::size_t tones = text.find_first_of(",");
  for (std::size_t i = tones == std::string::npos ? text.size() : tones + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || c == '*' || c == '#' || c == ',')) return false;
  }
  const std::string address = text.substr(0, tones);
  if (address.empty()) return false;
  // The scheme may be left out of a user@host address: "alice@example.com" is
  // "sip:alice@example.com" (a bare word is no host address here).
  if (quilloutils::isValidSipUri(address)) return true;
  return address.find('@') != std::string::npos && quilloutils::isValidSipUri("sip:" + address);
}

}  // namespace hubsearch
