#include "import/importcontacts.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "quilloutils/stringutils.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool isAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Eight bytes with A to Z lowered: all at once when none is above 0x7F (no byte then carries
// into the next), one by one otherwise.
std::uint64_t lowerWord(std::uint64_t word) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  if (word & kHigh) {
    std::uint64_t lowered = 0;
    for (int i = 0; i < 64; i += 8)
      lowered |= std::uint64_t{static_cast<unsigned char>(lowerAscii(static_cast<char>(word >> i)))} << i;
    return lowered;
  }
  const std::uint64_t fromA = word + 0x3F3F3F3F3F3F3F3Full;  // high bit set from 'A' up
  const std::uint64_t pastZ = word + 0x2525252525252525ull;  // high bit set past 'Z'
  return word | (((fromA ^ pastZ) & kHigh) >> 2);            // 0x20 on each letter
}

// A hash of the folded address, eight bytes a step. ASCII addresses, by far the most common, are
// lowered as they are hashed; others are folded through ICU first.
std::uint64_t foldedHash(std::string_view address) {
  std::string folded;
  if (!isAscii(address)) {
    folded = quilloutils::toLowercase(std::string(address));
    address = folded;
  }
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = 14695981039346656037ull ^ (address.size() * kMul);
  std::size_t at = 0;
  for (; at + 8 <= address.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, address.data() + at, 8);
    hash = (hash ^ lowerWord(word)) * kMul;
    hash ^= hash >> 29;
  }
  if (at < address.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, address.data() + at, address.size() - at);
    hash = (hash ^ lowerWord(word)) * kMul;
  }
  // A final mix, so that the low bits that pick the slot depend on every byte.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return hash;
}

bool equalFolded(std::string_view a, std::string_view b) {
  if (isAscii(a) && isAscii(b)) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
  }
  return quilloutils::toLowercase(std::string(a)) == quilloutils::toLowercase(std::string(b));
}

}  // namespace

void trimAddressInPlace(std::string& address) {
  std::size_t to = address.size();
  while (to > 0 && isBlank(address[to - 1])) --to;
  address.resize(to);
  std::size_t from = 0;
  while (from < to && isBlank(address[from])) ++from;
  address.erase(0, from);
}

std::string trimAddress(std::string_view address) {
  std::size_t from = 0, to = address.size();
  while (from < to && isBlank(address[from])) ++from;
  while (to > from && isBlank(address[to - 1])) --to;
  return std::string(address.substr(from, to - from));
}

std::uint32_t ImportContacts::slotEntry(std::uint64_t hash, std::size_t index) const {
  return tagOf(hash) | static_cast<std::uint32_t>(index + 1);
}

std::uint32_t ImportContacts::tagOf(std::uint64_t hash) const {
  // The bits above the index, from the hash's top (the low bits pick the slot).
  return m_indexBits >= 32 ? 0u : static_cast<std::uint32_t>(hash >> (32 + m_indexBits)) << m_indexBits;
}

std::size_t ImportContacts::entryIndex(std::uint32_t entry) const {
  return (m_indexBits >= 32 ? entry : entry & ((1u << m_indexBits) - 1)) - 1u;
}

std::size_t ImportContacts::slotOf(std::string_view address, std::uint64_t hash) const {
  const std::size_t mask = m_slots.size() - 1;
  const std::uint32_t tag = tagOf(hash);
  const std::uint32_t tagMask = ~(m_indexBits >= 32 ? UINT32_MAX : (1u << m_indexBits) - 1);
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t entry = m_slots[slot];
    if (entry == 0) return slot;
    if ((entry & tagMask) == tag && equalFolded(m_contacts[entryIndex(entry)].address, address)) return slot;
  }
}

void ImportContacts::growIndex(std::size_t contacts) {
  if (2 * contacts <= m_slots.size()) return;
  std::size_t wanted = 16;
  while (wanted < 2 * contacts) wanted *= 2;
  if (wanted <= m_slots.size()) return;
  // A contact's index + 1 is at most half the slot count, so it takes the bits of a slot number.
  if (wanted > (std::size_t{1} << 32)) throw std::length_error("too many contacts");
  m_indexBits = 0;
  while ((std::size_t{1} << m_indexBits) < wanted) ++m_indexBits;
  m_slots.assign(wanted, 0);
  const std::size_t mask = wanted - 1;
  // The hashes are made again: the index grows seldom (a reader sizes it once), and keeping
  // every hash would cost more memory than the whole index.
  for (std::size_t i = 0; i < m_contacts.size(); ++i) {
    const std::uint64_t hash = foldedHash(m_contacts[i].address);
    std::size_t slot = hash & mask;
    while (m_slots[slot] != 0) slot = (slot + 1) & mask;
    m_slots[slot] = slotEntry(hash, i);
  }
}

ImportContact* ImportContacts::findContact(const std::string& address) {
  if (m_slots.empty()) return nullptr;
  const std::uint32_t entry = m_slots[slotOf(address, foldedHash(address))];
  return entry == 0 ? nullptr : &m_contacts[entryIndex(entry)];
}

void ImportContacts::reserve(std::size_t more) {
  m_contacts.reserve(m_contacts.size() + more);
  growIndex(m_contacts.size() + more);
}

bool ImportContacts::groupExists(const std::string& group) const {
  return std::find(m_groupNames.begin(), m_groupNames.end(), group) != m_groupNames.end();
}

void ImportContacts::addGroupName(const std::string& group) {
  if (!groupExists(group)) m_groupNames.push_back(group);
}

std::vector<std::string> ImportContacts::groupsOf(const ImportContact& contact) const {
  std::vector<std::string> names;
  forEachGroupOf(contact, [&](std::uint32_t group) { names.push_back(m_groupTable[group]); });
  return names;
}

void ImportContacts::addGroupTo(ImportContact& contact, std::uint32_t group) {
  if (contact.firstGroup == group) return;
  std::uint32_t last = 0;
  for (std::uint32_t at = contact.moreGroups; at != 0; at = m_moreGroups[at - 1].next) {
    if (m_moreGroups[at - 1].group == group) return;
    last = at;
  }
  if (m_moreGroups.size() >= UINT32_MAX - 1) throw std::length_error("too many group memberships");
  m_moreGroups.push_back({group, 0});
  const auto added = static_cast<std::uint32_t>(m_moreGroups.size());
  (last != 0 ? m_moreGroups[last - 1].next : contact.moreGroups) = added;
}

std::uint32_t ImportContacts::groupIndex(const std::string& group) {
  // Contacts come in runs of one group: the last one asked for is checked first.
  if (m_lastGroup < m_groupTable.size() && m_groupTable[m_lastGroup] == group) return m_lastGroup;
  auto [at, added] = m_groupIndices.try_emplace(group, static_cast<std::uint32_t>(m_groupTable.size()));
  if (added) m_groupTable.push_back(group);
  m_lastGroup = at->second;
  return m_lastGroup;
}

void ImportContacts::addContact(std::string address, std::string displayName, const std::string& group) {
  growIndex(m_contacts.size() + 1);
  const std::uint64_t hash = foldedHash(address);
  addHashed(std::move(address), std::move(displayName), groupIndex(group), hash);
}

void ImportContacts::addContacts(std::vector<ImportEntry>& entries, const std::string& group) {
  reserve(entries.size());
  const std::uint32_t groupId = groupIndex(group);
  std::vector<std::uint64_t> hashes(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) hashes[i] = foldedHash(entries[i].address);
  // A large file's index is far bigger than the caches: its slots are fetched a few entries ahead.
  constexpr std::size_t kAhead = 16;
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i + kAhead < entries.size()) __builtin_prefetch(&m_slots[hashes[i + kAhead] & mask]);
    addHashed(std::move(entries[i].address), std::move(entries[i].displayName), groupId, hashes[i]);
  }
  entries.clear();
}

void ImportContacts::addHashed(std::string address, std::string displayName, std::uint32_t group, std::uint64_t hash) {
  const std::size_t slot = slotOf(address, hash);
  if (m_slots[slot] != 0) {
    addGroupTo(m_contacts[entryIndex(m_slots[slot])], group);
    return;
  }
  if (m_contacts.size() >= UINT32_MAX - 1) throw std::length_error("too many contacts");
  m_slots[slot] = slotEntry(hash, m_contacts.size());
  m_contacts.push_back(ImportContact{std::move(address), std::move(displayName), group, 0});
}

bool ImportRules::acceptsAddress(const std::string& address) const {
  if (address.empty()) return false;
  return !isValidEmail || isValidEmail(address);
}
