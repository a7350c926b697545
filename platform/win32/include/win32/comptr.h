// An owning COM interface pointer: one reference, released when the pointer ends, is reset or is
// assigned over; copies add a reference, moves take it over.
//
// `As<U>()` asks the object for another interface, by the id U's declaration ties to it
// (WIN32_DECLARE_IID); `comCast<U>(p)` asks the same of a plain interface pointer. These are the
// one way to ask for an interface: the id always comes with the type.
#pragma once

#include <cstddef>
#include <utility>

#include "win32/com.h"

namespace win32 {

template <class T>
class ComPtr;

// The interface U of the object behind `object` (which keeps its own reference): null for a null
// pointer or when the object does not give U.
template <class U, class T>
[[nodiscard]] ComPtr<U> comCast(T* object) {
  ComPtr<U> out;
  if (object && FAILED(object->QueryInterface(InterfaceId<U>::value(), out.ReceiveVoid()))) out.Reset();
  return out;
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
  [[nodiscard]] static ComPtr Attached(T* p) {
    ComPtr out;
    out.m_p = p;
    return out;
  }
  void Attach(T* p) {
    T* old = std::exchange(m_p, p);
    if (old) old->Release();
  }
  // Hands the reference to the caller, who must release it.
  [[nodiscard]] T* Detach() noexcept { return std::exchange(m_p, nullptr); }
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

  // Null when nothing is held or the object does not give U.
  template <class U>
  [[nodiscard]] ComPtr<U> As() const {
    return comCast<U>(m_p);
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
