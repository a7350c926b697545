// Deferred calls that hold their target weakly: a timer, a posted closure, a pool task's answer
// or a framework notification may arrive after its target has ended, and then does nothing.
//
// Three forms:
// - enable_safe_bind_from_this<T>::safe_bind: for objects that are not in shared ownership
//   themselves; the object owns a small holder, the bound call refers to the holder weakly.
// - bindWeakMember: a member call on an object in shared ownership, locked for the call (so the
//   object survives a last release made inside its own call); fixed arguments first, then the
//   notification's arguments (copied before the call).
// - bindThroughProxy: the plug-in's listeners, silent once the plug-in's listener proxy has ended.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "ondra/notifier.h"
#include "plexa/notifiercallbackproxy.h"

// Points at one T; the T holds the only strong reference to it.
template <class T>
class ptr_holder {
 public:
  T* get() const { return m_ptr; }
  void set(T* ptr) { m_ptr = ptr; }

 private:
  T* m_ptr = nullptr;
};

// A call without arguments that runs `fn` with the T of the holder while the holder lives.
template <class T>
class std_function_safe {
 public:
  std_function_safe(std::weak_ptr<ptr_holder<T>> holder, std::function<void(T*)> fn)
      : m_holder(std::move(holder)), m_fn(std::move(fn)) {}

  void operator()() const {
    std::shared_ptr<ptr_holder<T>> locked = m_holder.lock();
    if (!locked) return;
    if (!m_fn) throw std::bad_function_call();
    m_fn(locked->get());
  }

 private:
  std::weak_ptr<ptr_holder<T>> m_holder;
  std::function<void(T*)> m_fn;
};

template <class T>
class enable_safe_bind_from_this {
 public:
  std_function_safe<T> safe_bind(std::function<void(T*)> fn) {
    // Set here rather than in the constructor: by now the object is a complete T.
    m_holder->set(static_cast<T*>(this));
    return std_function_safe<T>(m_holder, std::move(fn));
  }

 protected:
  enable_safe_bind_from_this() : m_holder(std::make_shared<ptr_holder<T>>()) {}
  // A copy is a new object: it gets its own holder, and calls bound to the original stay with it.
  enable_safe_bind_from_this(const enable_safe_bind_from_this&) : m_holder(std::make_shared<ptr_holder<T>>()) {}
  enable_safe_bind_from_this& operator=(const enable_safe_bind_from_this&) { return *this; }
  ~enable_safe_bind_from_this() = default;

 private:
  std::shared_ptr<ptr_holder<T>> m_holder;
};

template <class Owner, class Member, class... Fixed>
auto bindWeakMember(std::weak_ptr<Owner> owner, Member member, Fixed... fixed) {
  return [ owner = std::move(owner), member, ... fixed = std::move(fixed) ](
      auto&&... args) requires std::invocable<Member, Owner*, const Fixed&..., std::decay_t<decltype(args)>...> {
    if (std::shared_ptr<Owner> locked = owner.lock()) {
      std::invoke(member, locked.get(), fixed..., std::decay_t<decltype(args)>(args)...);
    }
  };
}

template <class Owner, class Member, class... Fixed>
auto bindWeakMember(const std::shared_ptr<Owner>& owner, Member member, Fixed... fixed) {
  return bindWeakMember(std::weak_ptr<Owner>(owner), member, std::move(fixed)...);
}

// Connects `notifier` to a member of `target` through the plug-in's listener proxy and answers
// the connection handle. Throws std::bad_weak_ptr when the proxy has already ended.
template <class Target, class... Args>
std::shared_ptr<OndraUnified::Connection> bindThroughProxy(const std::weak_ptr<plexa::NotifierCallbackProxy>& proxy,
                                                           OndraUnified::Notifier<Args...>& notifier,
                                                           void (Target::*member)(), Target* target) {
  // The target owns the proxy: while the proxy can be locked the target lives.
  return notifier.connect(plexa::NotifierCallbackProxy::bind(proxy, [member, target] { (target->*member)(); }));
}

template <class Target>
std::shared_ptr<OndraUnified::Connection> bindThroughProxy(const std::weak_ptr<plexa::NotifierCallbackProxy>& proxy,
                                                           OndraUnified::NotifierBase& notifier,
                                                           void (Target::*member)(), Target* target) {
  // The target owns the proxy: while the proxy can be locked the target lives.
  return notifier.connectSignal(plexa::NotifierCallbackProxy::bind(proxy, [member, target] { (target->*member)(); }));
}
