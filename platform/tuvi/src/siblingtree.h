// The children of a tree item in order, kept in a balanced tree (a treap ordered by position) whose
// nodes add up the shown height of their subtrees. Finding a child by index, a child's index, a
// move, an insertion or a removal, the height before a child and the child at a height all take
// O(log n), so one change in a large group does not walk its siblings.
//
// T derives from SiblingNode<T> and answers `std::int64_t ownBlock() const`: the height its row
// and its shown descendants take (0 when hidden).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tuvi::detail {

template <class T>
struct SiblingNode {
  T* left = nullptr;
  T* right = nullptr;
  T* up = nullptr;  // the treap parent; null at the root of the children
  std::uint32_t priority = 0;
  std::size_t size = 1;
  std::int64_t sum = 0;  // shown height of this subtree
  // The left subtree's size and height, kept here so that a descent does not visit the child it
  // passes by.
  std::size_t leftSize = 0;
  std::int64_t leftSum = 0;
};

template <class T>
class SiblingTree {
 public:
  static std::size_t size(const T* t) { return t ? t->size : 0; }
  static std::int64_t sum(const T* t) { return t ? t->sum : 0; }

  // Renews a node's totals from its children and its own block.
  static void pull(T* t) {
    t->leftSize = size(t->left);
    t->leftSum = sum(t->left);
    t->size = 1 + t->leftSize + size(t->right);
    t->sum = t->leftSum + t->ownBlock() + sum(t->right);
  }
  // Renews the totals from a node up to the root of its children.
  static void pullUp(T* t) {
    for (; t; t = t->up) pull(t);
  }

  static T* at(T* root, std::size_t index) {
    while (root) {
      std::size_t l = root->leftSize;
      if (index < l) {
        root = root->left;
      } else if (index == l) {
        return root;
      } else {
        index -= l + 1;
        root = root->right;
      }
    }
    return nullptr;
  }

  // The number of nodes before which `goesLeft` first holds, for a predicate that is false up to
  // some node in order and true from there on: one descent, one test per level. Both children are
  // fetched while a node is tested, as a large group's nodes are seldom in the cache.
  template <class GoesLeft>
  static std::size_t partitionPoint(const T* root, GoesLeft goesLeft) {
    std::size_t count = 0;
    for (const T* t = root; t;) {
      prefetch(t->left);
      prefetch(t->right);
      if (goesLeft(t)) {
        t = t->left;
      } else {
        count += t->leftSize + 1;
        t = t->right;
      }
    }
    return count;
  }

  // Up the parent links; what lies before a right child is its parent's total less its own.
  static std::size_t rank(const T* t) {
    std::size_t r = t->leftSize;
    for (const T* p = t; p->up; p = p->up)
      if (p->up->right == p) r += p->up->size - p->size;
    return r;
  }

  // The shown height of the siblings before t.
  static std::int64_t sumBefore(const T* t) {
    std::int64_t s = t->leftSum;
    for (const T* p = t; p->up; p = p->up)
      if (p->up->right == p) s += p->up->sum - p->sum;
    return s;
  }

  // The child whose block holds y (0 <= y < sum(root)); `y` becomes the offset inside it.
  static T* findByHeight(T* root, std::int64_t& y) {
    T* t = root;
    while (t) {
      if (y < t->leftSum) {
        t = t->left;
        continue;
      }
      y -= t->leftSum;
      std::int64_t own = t->ownBlock();
      if (y < own) return t;
      y -= own;
      t = t->right;
    }
    return nullptr;
  }

  static T* first(T* t) {
    if (!t) return nullptr;
    while (t->left) t = t->left;
    return t;
  }
  static T* last(T* t) {
    if (!t) return nullptr;
    while (t->right) t = t->right;
    return t;
  }
  static T* next(const T* t) {
    if (t->right) return first(t->right);
    for (; t->up; t = t->up)
      if (t->up->left == t) return t->up;
    return nullptr;
  }
  static T* prev(const T* t) {
    if (t->left) return last(t->left);
    for (; t->up; t = t->up)
      if (t->up->right == t) return t->up;
    return nullptr;
  }

  // Puts a detached node at `index` (clamped to the end): down to where its priority belongs,
  // and only the subtree there is split.
  static void insertAt(T*& root, T* node, std::size_t index) {
    node->priority = nextPriority();
    T** link = &root;
    T* parent = nullptr;
    while (*link && (*link)->priority > node->priority) {
      parent = *link;
      if (index <= parent->leftSize) {
        link = &parent->left;
      } else {
        index -= parent->leftSize + 1;
        link = &parent->right;
      }
    }
    T* l = nullptr;
    T* r = nullptr;
    split(*link, index, l, r);
    setLeft(node, l);
    setRight(node, r);
    pull(node);
    *link = node;
    node->up = parent;
    pullUp(parent);
  }

  // Takes a node out, its two subtrees merged in its place; its links are cleared.
  static void erase(T*& root, T* node) {
    T* merged = merge(node->left, node->right);
    T* parent = node->up;
    if (merged) merged->up = parent;
    if (!parent) {
      root = merged;
    } else if (parent->left == node) {
      parent->left = merged;
    } else {
      parent->right = merged;
    }
    pullUp(parent);
    node->left = node->right = node->up = nullptr;
  }

 private:
  // A node's links and the fields beside them, which span two cache lines at most.
  static void prefetch(const T* t) {
    if (!t) return;
    __builtin_prefetch(t);
    __builtin_prefetch(reinterpret_cast<const char*>(t) + sizeof(SiblingNode<T>));
  }

  // Deterministic, so that a tree's shape is the same on every run.
  static std::uint32_t nextPriority() {
    static std::uint32_t state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }

  static void setLeft(T* t, T* child) {
    t->left = child;
    if (child) child->up = t;
  }
  static void setRight(T* t, T* child) {
    t->right = child;
    if (child) child->up = t;
  }

  // The first `count` nodes go to l, the rest to r.
  static void split(T* t, std::size_t count, T*& l, T*& r) {
    if (!t) {
      l = r = nullptr;
      return;
    }
    t->up = nullptr;
    if (t->leftSize >= count) {
      T* inner = nullptr;
      split(t->left, count, l, inner);
      setLeft(t, inner);
      pull(t);
      r = t;
      if (l) l->up = nullptr;
    } else {
      T* inner = nullptr;
      split(t->right, count - t->leftSize - 1, inner, r);
      setRight(t, inner);
      pull(t);
      l = t;
      if (r) r->up = nullptr;
    }
  }

  static T* merge(T* a, T* b) {
    if (!a) return b;
    if (!b) return a;
    if (a->priority > b->priority) {
      setRight(a, merge(a->right, b));
      pull(a);
      return a;
    }
    setLeft(b, merge(a, b->left));
    pull(b);
    return b;
  }
};

}  // namespace tuvi::detail
