// Weakly held callbacks of the sim's services.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace ondrasim {

// Weakly held callbacks, called in registration order; removable while being called.
template <class T>
class CallbackList {
 public:
  // Null is ignored, and adding a callback twice keeps its first place, so it is called once.
  void add(const std::shared_ptr<T>& callback) {
    if (!callback) return;
    for (auto& w : m_items) {
      if (w.lock() == callback) return;
    }
    m_items.push_back(callback);
  }
  void remove(const std::shared_ptr<T>& callback) {
    // Expired entries are swept out on the same pass.
    std::erase_if(m_items, [&](const std::weak_ptr<T>& w) {
      auto p = w.lock();
      return !p || p == callback;
    });
  }
  // A copy holding strong references: callbacks may remove themselves during a loop over it, but
  // one removed midway is still in the copy, so check contains() before calling it.
  std::vector<std::shared_ptr<T>> live() const {
    std::vector<std::shared_ptr<T>> out;
    for (auto& w : m_items) {
      if (auto p = w.lock()) out.push_back(std::move(p));
    }
    return out;
  }
  bool contains(const std::shared_ptr<T>& callback) const {
    for (auto& w : m_items) {
      if (w.lock() == callback) return true;
    }
    return false;
  }
  std::size_t size() const { return live().size(); }

 private:
  std::vector<std::weak_ptr<T>> m_items;
};

}  // namespace ondrasim
