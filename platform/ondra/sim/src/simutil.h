// Small text helpers of the sim (ASCII case folding is enough for its data).
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace ondrasim {

inline std::string lowerAscii(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

inline bool equalsIgnoreCase(const std::string& a, const std::string& b) { return lowerAscii(a) == lowerAscii(b); }

inline bool containsIgnoreCase(const std::string& haystack, const std::string& needle) {
  return !needle.empty() && lowerAscii(haystack).find(lowerAscii(needle)) != std::string::npos;
}

}  // namespace ondrasim
