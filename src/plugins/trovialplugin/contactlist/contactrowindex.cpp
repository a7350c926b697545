/*
 * Files tree rows under hashes of their object, address and unified id, and finds the first
 * matching row below a scope item. A lookup visits the items whose stored hash agrees, checks each
 * against its live row and its place in the tree, and keeps the earliest. The tables hold only
 * hashes and item pointers, so the entry kept for each item ties filing to removal: a row whose
 * keys have changed is still found by its old hashes.
 */
#include "contactlist/contactrowindex.h"

#include <algorithm>
#include <functional>
#include <utility>

using QX::ITVItem;

namespace {

bool isBelow(ITVItem* item, ITVItem* scope) {
  for (ITVItem* p = item->GetParent(); p; p = p->GetParent())
    if (p == scope) return true;
  return false;
}

// The indices from the root down to the item: tree order is their lexicographic order.
std::vector<int> pathOf(ITVItem* item) {
  // The root adds no index; index 2 under a top-level item of index 1 gives {1, 2}. A parent's
  // path is a prefix of its child's, so the parent sorts first.
  std::vector<int> path;
  for (ITVItem* p = item; p && p->GetParent(); p = p->GetParent()) path.push_back(p->GetIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// The earlier in tree order of two items, either of which may be null.
ITVItem* earlierOf(ITVItem* a, ITVItem* b) {
  if (!a || !b) return a ? a : b;
  return pathOf(b) < pathOf(a) ? b : a;
}

// The slot is picked by the low bits: every bit of the key must reach them.
std::uint64_t mixed(std::uint64_t hash) {
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return hash;
}
// Objects aligned to 16 bytes have four zero low bits: unmixed, they would all share one home slot
// in a table of 16.
std::uint64_t hashOf(const void* object) { return mixed(reinterpret_cast<std::uintptr_t>(object)); }
std::uint64_t hashOf(const std::wstring& text) { return mixed(std::hash<std::wstring>{}(text)); }

}  // namespace

void ContactRowIndex::HashedItems::Add(std::uint64_t hash, ITVItem* item) {
  // At most half the slots fill, so every probe ends at a free one. With 16 slots the eighth item
  // still fits (16 > 16 is false) and the ninth doubles the table.
  if (2 * (m_used + 1) > m_slots.size()) Grow();
  const std::size_t mask = m_slots.size() - 1;
  std::size_t at = hash & mask;
  while (m_slots[at].item) at = (at + 1) & mask;
  m_slots[at] = {hash, item};
  ++m_used;
}

void ContactRowIndex::HashedItems::Remove(std::uint64_t hash, ITVItem* item) {
  if (m_slots.empty()) return;
  const std::size_t mask = m_slots.size() - 1;
  std::size_t at = hash & mask;
  while (m_slots[at].item && !(m_slots[at].item == item && m_slots[at].hash == hash)) at = (at + 1) & mask;
  if (!m_slots[at].item) return;
  --m_used;
  // The slots after the freed one move back into it where their probes allow, so that no probe
  // meets a gap before its item.
  for (std::size_t next = (at + 1) & mask;; next = (next + 1) & mask) {
    if (!m_slots[next].item) break;
    const std::size_t home = m_slots[next].hash & mask;
    // Moves the item only if its probe passes the gap. In 16 slots with the gap at 5 and the item
    // at 7, home 4 gives 3 >= 2 and moves; home 6 gives 1 >= 2 and stays, since a probe from 6
    // never reads 5. The mask keeps distances right across the table's end.
    if (((next - home) & mask) >= ((next - at) & mask)) {
      m_slots[at] = m_slots[next];
      at = next;
    }
  }
  m_slots[at] = Slot{};
}

void ContactRowIndex::HashedItems::Grow() {
  // Sizes stay powers of two, as the masks require. Refiling uses the stored hashes and reads no
  // row.
  std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(std::max<std::size_t>(16, 2 * m_slots.size())));
  m_used = 0;
  for (const Slot& slot : old)
    if (slot.item) Add(slot.hash, slot.item);
}

void ContactRowIndex::Add(ITVItem* item) {
  QX::CViewItem* row = item ? item->GetViewItem() : nullptr;
  if (!row || m_entries.count(item)) return;
  Entry entry;
  const void* object = row->GetObject();
  const std::wstring& address = row->GetJid();
  const std::wstring& unifiedId = row->GetUnifiedContactId();
  if (!object && address.empty() && unifiedId.empty()) return;
  if (object) {
    entry.object = hashOf(object);
    // A flag is needed because 0 is a possible hash.
    entry.hasObject = true;
    m_byObject.Add(entry.object, item);
  }
  if (!address.empty()) {
    entry.address = hashOf(address);
    entry.hasAddress = true;
    m_byAddress.Add(entry.address, item);
  }
  if (!unifiedId.empty()) {
    entry.unifiedId = hashOf(unifiedId);
    entry.hasUnifiedId = true;
    m_byUnifiedId.Add(entry.unifiedId, item);
  }
  m_entries.emplace(item, entry);
}

void ContactRowIndex::Remove(ITVItem* item) {
  auto at = m_entries.find(item);
  if (at == m_entries.end()) return;
  const Entry& entry = at->second;
  if (entry.hasObject) m_byObject.Remove(entry.object, item);
  if (entry.hasAddress) m_byAddress.Remove(entry.address, item);
  if (entry.hasUnifiedId) m_byUnifiedId.Remove(entry.unifiedId, item);
  m_entries.erase(at);
}

void ContactRowIndex::OnRowObjectChanged(ContactViewItem& row, const void*) {
  ITVItem* item = row.GetTVItem();
  if (!item) return;
  // Removal works from the filed hashes, so the row may already show its new object; adding then
  // reads all three keys afresh.
  Remove(item);
  Add(item);
}

template <class Match>
ITVItem* ContactRowIndex::FirstOf(const HashedItems& items, std::uint64_t hash, ITVItem* scope, ITVItem* found,
                                  const Match& match) {
  items.ForEach(hash, [&](ITVItem* item) {
    QX::CViewItem* row = item->GetViewItem();
    // The row is checked against the key itself: hashes may agree, and an address or id set
    // after the row was filed is not seen here.
    if (row && match(*row) && isBelow(item, scope)) found = earlierOf(found, item);
  });
  return found;
}

ITVItem* ContactRowIndex::FirstByObject(const void* object, ITVItem* scope) const {
  if (!object || !scope) return nullptr;
  return FirstOf(m_byObject, hashOf(object), scope, nullptr,
                 [&](const QX::CViewItem& row) { return row.GetObject() == object; });
}

ITVItem* ContactRowIndex::FirstByText(const std::wstring& text, ITVItem* scope) const {
  if (text.empty() || !scope) return nullptr;
  auto match = [&](const QX::CViewItem& row) {
    return !row.IsGroup() && (row.GetJid() == text || row.GetUnifiedContactId() == text);
  };
  const std::uint64_t hash = hashOf(text);
  // The best row by address is the starting candidate for the search by unified id, so the earlier
  // of the two wins whichever key matched.
  return FirstOf(m_byUnifiedId, hash, scope, FirstOf(m_byAddress, hash, scope, nullptr, match), match);
}

ITVItem* ContactRowIndex::FirstChildByAddress(const std::wstring& address, ITVItem* parent) const {
  if (address.empty() || !parent) return nullptr;
  return FirstOf(m_byAddress, hashOf(address), parent, nullptr, [&](const QX::CViewItem& row) {
    return row.GetJid() == address && row.GetTVItem()->GetParent() == parent;
  });
}
