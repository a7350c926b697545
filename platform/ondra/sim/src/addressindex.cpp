/*
 * Maps addresses to the ordinals that hold them, with a separate table for each kind. Keys are
 * lower-cased on every path, so lookups ignore ASCII case. Lists stay ascending and free of
 * repeats, which lets the lowest ordinal be read from the front. Empty addresses are not stored
 * and match nothing.
 */
#include "ondra/sim/addressindex.h"

#include <algorithm>

#include "simutil.h"

namespace ondrasim {

void AddressIndex::add(Kind kind, const std::string& address, std::size_t ordinal) {
  if (address.empty()) return;
  std::vector<std::size_t>& list = m_byAddress[kind][lowerAscii(address)];
  auto at = std::lower_bound(list.begin(), list.end(), ordinal);
  if (at == list.end() || *at != ordinal) list.insert(at, ordinal);
}

void AddressIndex::remove(Kind kind, const std::string& address, std::size_t ordinal) {
  if (address.empty()) return;
  auto it = m_byAddress[kind].find(lowerAscii(address));
  if (it == m_byAddress[kind].end()) return;
  std::vector<std::size_t>& list = it->second;
  auto at = std::lower_bound(list.begin(), list.end(), ordinal);
  if (at != list.end() && *at == ordinal) list.erase(at);
  // Erasing the emptied entry ends the life of the list that the local reference names, so this
  // must stay last.
  if (list.empty()) m_byAddress[kind].erase(it);
}

const std::vector<std::size_t>& AddressIndex::holders(Kind kind, const std::string& address) const {
  // Static, so the returned reference outlives the call.
  static const std::vector<std::size_t> none;
  if (address.empty()) return none;
  auto it = m_byAddress[kind].find(lowerAscii(address));
  return it == m_byAddress[kind].end() ? none : it->second;
}

std::size_t AddressIndex::first(Kind kind, const std::string& address) const {
  const std::vector<std::size_t>& list = holders(kind, address);
  return list.empty() ? npos : list.front();
}

void AddressIndex::clear() {
  for (auto& table : m_byAddress) table.clear();
}

}  // namespace ondrasim
