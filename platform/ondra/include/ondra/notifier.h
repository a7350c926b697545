// Notifiers: the framework's way of telling listeners that something changed.
//
// connect() answers a shared connection handle; the notifier owns the connection, so a caller
// may keep the handle weakly and the weak reference expires once the connection is cut.
// Dispatch works on a snapshot: a listener connected while a notification runs is first called
// on the next one, and a listener disconnected while it runs (by itself or by another listener)
// is never called again. A listener may be disconnected from inside its own call; it stays alive
// until that call returns.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace OndraUnified {

class Connection {
 public:
  virtual ~Connection() = default;
  virtual void disconnect() = 0;
  virtual bool isConnected() const = 0;
};

// The argument-free view of a notifier, so that bindings that only need "something changed" can
// attach to any notifier of a numbered set.
class NotifierBase {
 public:
  virtual ~NotifierBase() = default;
  virtual std::shared_ptr<Connection> connectSignal(std::function<void()> callback) = 0;
  virtual std::size_t connectionCount() const = 0;
};

template <class... Args>
class Notifier : public NotifierBase {
 public:
  using Callback = std::function<void(Args...)>;

  Notifier() : m_state(std::make_shared<State>()) {}
  ~Notifier() override {
    for (auto& slot : m_state->slots) slot->m_connected = false;
    m_state->slots.clear();
  }
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  // Takes a callable of the notifier's arguments, or one without arguments.
  template <class F>
  std::shared_ptr<Connection> connect(F&& callback) {
    if constexpr (std::is_invocable_v<F&, Args...>) {
      return add(Callback(std::forward<F>(callback)));
    } else {
      static_assert(std::is_invocable_v<F&>, "listener must take the notifier's arguments or none");
      return add([f = std::forward<F>(callback)](Args...) mutable { f(); });
    }
  }

  std::shared_ptr<Connection> connectSignal(std::function<void()> callback) override {
    return add([f = std::move(callback)](Args...) {
      if (f) f();
    });
  }

  void notify(Args... args) {
    // Keep the state alive: a listener may destroy the object that owns this notifier.
    auto state = m_state;
    auto snapshot = state->slots;
    for (auto& slot : snapshot) {
      if (slot->m_connected && slot->m_callback) slot->m_callback(args...);
    }
  }

  std::size_t connectionCount() const override { return m_state->slots.size(); }

 private:
  struct State;

  class Slot : public Connection {
   public:
    Slot(std::weak_ptr<State> state, Callback callback) : m_state(std::move(state)), m_callback(std::move(callback)) {}
    void disconnect() override {
      if (!m_connected) return;
      m_connected = false;
      if (auto state = m_state.lock()) {
        auto& slots = state->slots;
        for (auto it = slots.begin(); it != slots.end(); ++it) {
          if (it->get() == this) {
            // The erase may drop the last owner of this slot: nothing of it is touched afterwards.
            slots.erase(it);
            return;
          }
        }
      }
    }
    bool isConnected() const override { return m_connected; }

    std::weak_ptr<State> m_state;
    Callback m_callback;
    bool m_connected = true;
  };

  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
  };

  std::shared_ptr<Connection> add(Callback callback) {
    auto slot = std::make_shared<Slot>(m_state, std::move(callback));
    m_state->slots.push_back(slot);
    return slot;
  }

  std::shared_ptr<State> m_state;
};

// A numbered set of notifiers. Each object's set names its notifiers; at(index) reaches them by
// their number (the order in which the set declares them).
class NotifierSet {
 public:
  virtual ~NotifierSet() = default;
  NotifierBase* at(std::size_t index) const { return index < m_ordered.size() ? m_ordered[index] : nullptr; }
  std::size_t size() const { return m_ordered.size(); }

 protected:
  NotifierSet() = default;
  NotifierSet(const NotifierSet&) = delete;
  NotifierSet& operator=(const NotifierSet&) = delete;
  void enroll(std::initializer_list<NotifierBase*> notifiers) { m_ordered.insert(m_ordered.end(), notifiers); }

 private:
  std::vector<NotifierBase*> m_ordered;
};

}  // namespace OndraUnified
