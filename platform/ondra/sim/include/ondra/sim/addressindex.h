// The contact service's people by folded address, one table per kind of address. Each address
// answers its holders by the order in which they joined the directory, so that a lookup finds
// the same person a scan in that order would.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace ondrasim {

class AddressIndex {
 public:
  enum Kind { Uri, Email, Chat, kKindCount };
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Empty addresses are not kept.
  void add(Kind kind, const std::string& address, std::size_t ordinal);
  void remove(Kind kind, const std::string& address, std::size_t ordinal);
  // The earliest holder of the address, or npos.
  std::size_t first(Kind kind, const std::string& address) const;
  // Every holder, earliest first; empty when none.
  const std::vector<std::size_t>& holders(Kind kind, const std::string& address) const;
  void clear();

 private:
  std::unordered_map<std::string, std::vector<std::size_t>> m_byAddress[kKindCount];
};

}  // namespace ondrasim
