#include "contactlist/contactrowindex.h"

#include <algorithm>

using QX::ITVItem;

namespace {

bool isBelow(ITVItem* item, ITVItem* scope) {
  for (ITVItem* p = item->GetParent(); p; p = p->GetParent())
    if (p == scope) return true;
  return false;
}

// The indices from the root down to the item: tree order is their lexicographic order.
std::vector<int> pathOf(ITVItem* item) {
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

}  // namespace

template <class Key>
void ContactRowIndex::File(std::unordered_map<Key, Items>& map, const Key& key, ITVItem* item) {
  map[key].push_back(item);
}

template <class Key>
void ContactRowIndex::Unfile(std::unordered_map<Key, Items>& map, const Key& key, ITVItem* item) {
  auto at = map.find(key);
  if (at == map.end()) return;
  Items& items = at->second;
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
  if (items.empty()) map.erase(at);
}

void ContactRowIndex::Add(ITVItem* item) {
  QX::CViewItem* row = item ? item->GetViewItem() : nullptr;
  if (!row || m_entries.count(item)) return;
  Entry entry{row->GetObject(), row->GetJid(), row->GetUnifiedContactId()};
  if (!entry.object && entry.address.empty() && entry.unifiedId.empty()) return;
  if (entry.object) File(m_byObject, entry.object, item);
  if (!entry.address.empty()) File(m_byAddress, entry.address, item);
  if (!entry.unifiedId.empty()) File(m_byUnifiedId, entry.unifiedId, item);
  m_entries.emplace(item, std::move(entry));
}

void ContactRowIndex::Remove(ITVItem* item) {
  auto at = m_entries.find(item);
  if (at == m_entries.end()) return;
  const Entry& entry = at->second;
  if (entry.object) Unfile(m_byObject, entry.object, item);
  if (!entry.address.empty()) Unfile(m_byAddress, entry.address, item);
  if (!entry.unifiedId.empty()) Unfile(m_byUnifiedId, entry.unifiedId, item);
  m_entries.erase(at);
}

void ContactRowIndex::OnRowObjectChanged(ContactViewItem& row, const void*) {
  ITVItem* item = row.GetTVItem();
  if (!item) return;
  Remove(item);
  Add(item);
}

template <class Map, class Match>
ITVItem* ContactRowIndex::FirstOf(const Map& map, const typename Map::key_type& key, ITVItem* scope, ITVItem* found,
                                  const Match& match) {
  auto at = map.find(key);
  if (at == map.end()) return found;
  for (ITVItem* item : at->second) {
    QX::CViewItem* row = item->GetViewItem();
    // The row is checked again: an address or id set after the row was filed is not seen here.
    if (row && match(*row) && isBelow(item, scope)) found = earlierOf(found, item);
  }
  return found;
}

ITVItem* ContactRowIndex::FirstByObject(const void* object, ITVItem* scope) const {
  if (!object || !scope) return nullptr;
  return FirstOf(m_byObject, object, scope, nullptr,
                 [&](const QX::CViewItem& row) { return row.GetObject() == object; });
}

ITVItem* ContactRowIndex::FirstByText(const std::wstring& text, ITVItem* scope) const {
  if (text.empty() || !scope) return nullptr;
  auto match = [&](const QX::CViewItem& row) {
    return !row.IsGroup() && (row.GetJid() == text || row.GetUnifiedContactId() == text);
  };
  return FirstOf(m_byUnifiedId, text, scope, FirstOf(m_byAddress, text, scope, nullptr, match), match);
}

ITVItem* ContactRowIndex::FirstChildByAddress(const std::wstring& address, ITVItem* parent) const {
  if (address.empty() || !parent) return nullptr;
  return FirstOf(m_byAddress, address, parent, nullptr, [&](const QX::CViewItem& row) {
    return row.GetJid() == address && row.GetTVItem()->GetParent() == parent;
  });
}
