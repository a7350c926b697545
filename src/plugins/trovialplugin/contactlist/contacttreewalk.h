// The rows directly under one tree item, in row order, for a range-for. It is the one walk of the
// contact tree's operations over every top-level row (the lookups without a group, the picture
// reload, the row layout) and over the rows of one group. A null item has no rows; the rows below
// the ones walked are not visited.
#pragma once

#include <cstddef>
#include <iterator>

#include "tuvi/treeview.h"

class ContactTreeWalk {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = QX::ITVItem*;
    using difference_type = std::ptrdiff_t;
    using pointer = QX::ITVItem* const*;
    using reference = QX::ITVItem* const&;

    Iterator() = default;
    explicit Iterator(QX::ITVItem* item) : m_item(item) {}
    reference operator*() const { return m_item; }
    Iterator& operator++() {
      m_item = m_item->GetNextSibling();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    QX::ITVItem* m_item = nullptr;
  };

  explicit ContactTreeWalk(QX::ITVItem* parent) : m_first(parent ? parent->GetChild() : nullptr) {}
  Iterator begin() const { return Iterator(m_first); }
  Iterator end() const { return Iterator(); }

 private:
  QX::ITVItem* m_first;
};
