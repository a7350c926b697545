// The contact tree's rows by the object they show, by address and by unified id, so that a
// lookup in a group costs no walk of the group. The tree adds each row it makes once the row has
// its object and addresses, removes each row the toolkit announces as removed, and starts a new
// index when its window changes (the rows then belong to another window or are gone). A row
// that comes to show another object says so (ContactRowObserver). Lookups answer what the
// toolkit's walks in tree order answer: the first matching row below the scope item.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // Items by the hash of a key, several to a hash (a key shows in many groups, and hashes may
  // agree): open addressing, each slot the hash and the item side by side, so that a lookup reads
  // one run of slots and then only the items whose hashes agree. Rows are checked against the key
  // by the caller, so no key is stored.
  class HashedItems {
   public:
    void Add(std::uint64_t hash, QX::ITVItem* item);
    void Remove(std::uint64_t hash, QX::ITVItem* item);
    template <class Visit>
    void ForEach(std::uint64_t hash, const Visit& visit) const {
      if (m_slots.empty()) return;
      const std::size_t mask = m_slots.size() - 1;
      for (std::size_t at = hash & mask; m_slots[at].item; at = (at + 1) & mask)
        if (m_slots[at].hash == hash) visit(m_slots[at].item);
    }

   private:
    struct Slot {
      std::uint64_t hash = 0;
      QX::ITVItem* item = nullptr;  // null when free
    };
    void Grow();
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
  };
  // The hashes an item was filed under, so that it is taken out of exactly those slots.
  struct Entry {
    std::uint64_t object = 0;
    std::uint64_t address = 0;
    std::uint64_t unifiedId = 0;
    bool hasObject = false;
    bool hasAddress = false;
    bool hasUnifiedId = false;
  };
  template <class Match>
  static QX::ITVItem* FirstOf(const HashedItems& items, std::uint64_t hash, QX::ITVItem* scope, QX::ITVItem* found,
                              const Match& match);

  std::unordered_map<QX::ITVItem*, Entry> m_entries;
  HashedItems m_byObject;
  HashedItems m_byAddress;
  HashedItems m_byUnifiedId;
};
