// The contact tree's rows by the object they show, by address and by unified id, so that a
// lookup in a group costs no walk of the group. The tree adds each row it makes once the row has
// its object and addresses, removes each row the toolkit announces as removed, and starts a new
// index when its window changes (the rows then belong to another window or are gone). A row
// that comes to show another object says so (ContactRowObserver). Lookups answer what the
// toolkit's walks in tree order answer: the first matching row below the scope item.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "contactlist/contactviewitem.h"

class ContactRowIndex final : public ContactRowObserver {
 public:
  // A row the index does not hold yet; rows without an object or address are not held.
  void Add(QX::ITVItem* item);
  // Before the toolkit deletes the item; an item the index does not hold is ignored.
  void Remove(QX::ITVItem* item);
  void OnRowObjectChanged(ContactViewItem& row, const void* before) override;

  // As CTuviTreeView::GetItemByObject(object, scope).
  QX::ITVItem* FirstByObject(const void* object, QX::ITVItem* scope) const;
  // As CTuviTreeView::GetItem(text, scope): a row other than a group whose address or unified id
  // is the text; none for an empty text.
  QX::ITVItem* FirstByText(const std::wstring& text, QX::ITVItem* scope) const;
  // The first item directly under `parent` whose row has the address; not for an empty address.
  QX::ITVItem* FirstChildByAddress(const std::wstring& address, QX::ITVItem* parent) const;

 private:
  using Items = std::vector<QX::ITVItem*>;
  // What an item was filed under, so that it is taken out of exactly those lists.
  struct Entry {
    const void* object = nullptr;
    std::wstring address;
    std::wstring unifiedId;
  };
  template <class Key>
  static void File(std::unordered_map<Key, Items>& map, const Key& key, QX::ITVItem* item);
  template <class Key>
  static void Unfile(std::unordered_map<Key, Items>& map, const Key& key, QX::ITVItem* item);
  template <class Map, class Match>
  static QX::ITVItem* FirstOf(const Map& map, const typename Map::key_type& key, QX::ITVItem* scope, QX::ITVItem* found,
                              const Match& match);

  std::unordered_map<QX::ITVItem*, Entry> m_entries;
  std::unordered_map<const void*, Items> m_byObject;
  std::unordered_map<std::wstring, Items> m_byAddress;
  std::unordered_map<std::wstring, Items> m_byUnifiedId;
};
