// An owning COM interface pointer: one reference, released when the pointer ends, is reset or is
// assigned over; copies add a reference, moves take it over.
//
// `As<U>(iid)` asks the object for another interface. `As<U>()` does the same for interfaces whose
// id is declared with WIN32_DECLARE_IID (IUnknown, IClassFactory and IStream are).
#pragma once

#include <cstddef>
#include <utility>

#include "win32/com.h"

namespace win32 {

// The interface id of T, for interfaces that declare it.
template <class T>
struct InterfaceId;

#define WIN32_DECLARE_IID(Interface, iid)               \
  template <>                                           \
  struct win32::InterfaceId<Interface> {                \
    static constexpr const IID& value() { return iid; } \
  }

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Adds a reference of its own; the caller keeps its reference.
  explicit ComPtr(T* p) : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
  ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  template <class U>
  ComPtr(ComPtr<U>&& other) noexcept : m_p(other.Detach()) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(m_p, other.m_p);
    return *this;
  }
  ~ComPtr() { Reset(); }

  // Takes over a reference the caller owns (an interface answered by a create or query call).
  static ComPtr Attached(T* p) {
    ComPtr out;
    out.m_p = p;
    return out;
  }
  void Attach(T* p) {
    T* old = std::exchange(m_p, p);
    if (old) old->Release();
  }
  // Hands the reference to the caller, who must release it.
  T* Detach() noexcept { return std::exchange(m_p, nullptr); }
  void Reset() {
    if (T* old = std::exchange(m_p, nullptr)) old->Release();
  }

  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }

  // For a T** out parameter: releases what is held first.
  T** operator&() {
    Reset();
    return &m_p;
  }
  // For a void** out parameter of QueryInterface and CreateInstance.
  void** ReceiveVoid() {
    Reset();
    return reinterpret_cast<void**>(&m_p);
  }

  template <class U>
  ComPtr<U> As(REFIID iid) const {
    ComPtr<U> out;
    if (m_p && FAILED(m_p->QueryInterface(iid, out.ReceiveVoid()))) out.Reset();
    return out;
  }
  template <class U>
  ComPtr<U> As() const {
    return As<U>(InterfaceId<U>::value());
  }
  // Copies a reference to an out parameter.
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = m_p;
    if (m_p) m_p->AddRef();
    return S_OK;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_p == b.m_p; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.m_p == nullptr; }

 private:
  T* m_p = nullptr;
};

}  // namespace win32

WIN32_DECLARE_IID(IUnknown, IID_IUnknown);
WIN32_DECLARE_IID(IClassFactory, IID_IClassFactory);
WIN32_DECLARE_IID(IStream, IID_IStream);
