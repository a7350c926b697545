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
  const std::size_t tones = text.find_first_of(",;");
  if (tones == std::string::npos || tones == 0) return false;
  for (std::size_t i = tones + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || c == '*' || c == '#' || c == ',' || c == ';')) return false;
  }
  return quilloutils::isValidSipUri(text.substr(0, tones));
}

}  // namespace hubsearch
