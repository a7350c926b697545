// An owned BSTR that may be null: freed when it ends or is reset, moved without a copy, copied as a
// fresh BSTR of the same text.
#pragma once

#include <utility>

#include "win32/oleauto.h"

namespace win32 {

class ScopedBstr {
 public:
  ScopedBstr() = default;
  // Takes ownership of `owned`.
  explicit ScopedBstr(BSTR owned) noexcept : m_text(owned) {}
  // A copy of the text; null for null text or when the allocation fails.
  static ScopedBstr copyOf(const wchar_t* text) { return ScopedBstr(text ? SysAllocString(text) : nullptr); }
  static ScopedBstr copyOfBstr(BSTR text) {
    return ScopedBstr(text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr);
  }

  ScopedBstr(const ScopedBstr& other) : m_text(copyOfBstr(other.m_text).release()) {}
  ScopedBstr(ScopedBstr&& other) noexcept : m_text(other.release()) {}
  ScopedBstr& operator=(ScopedBstr other) noexcept {
    std::swap(m_text, other.m_text);
    return *this;
  }
  ~ScopedBstr() { SysFreeString(m_text); }

  BSTR get() const { return m_text; }
  UINT length() const { return SysStringLen(m_text); }
  explicit operator bool() const { return m_text != nullptr; }

  // Gives up ownership without freeing.
  BSTR release() noexcept { return std::exchange(m_text, nullptr); }
  // Frees the text held and takes ownership of `owned`.
  void reset(BSTR owned = nullptr) noexcept { SysFreeString(std::exchange(m_text, owned)); }
  // For a BSTR* out parameter: frees the text held first.
  BSTR* receive() noexcept {
    reset();
    return &m_text;
  }

 private:
  BSTR m_text = nullptr;
};

}  // namespace win32
