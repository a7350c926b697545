// One interface table per COM class: the interfaces its QueryInterface answers, each by the id its
// declaration ties to it (WIN32_DECLARE_IID). IUnknown is answered with the first entry, so every
// request for IUnknown gives the same pointer. An answered interface carries a reference of its
// own (AddRef through that interface); a refused one leaves null and E_NOINTERFACE.
//
//   HRESULT QueryInterface(REFIID riid, void** out) override {
//     return win32::InterfaceTable<IQuilloPlugin, IQuilloHubEvents>::answer(*this, riid, out);
//   }
//
// An entry `InterfaceOfMember<I, &Class::m_member>` answers I with a member object, for a class
// that hands out interfaces of objects it holds.
#pragma once

#include "win32/com.h"

namespace win32 {

template <class Interface, auto Member>
struct InterfaceOfMember {};

namespace detail {

// An interface the object itself derives from.
template <class Entry>
struct InterfaceTableEntry {
  using Interface = Entry;
  template <class Object>
  static Interface* of(Object& object) {
    return &object;
  }
};

template <class I, auto Member>
struct InterfaceTableEntry<InterfaceOfMember<I, Member>> {
  using Interface = I;
  template <class Object>
  static Interface* of(Object& object) {
    return &(object.*Member);
  }
};

template <class Entry, class Object>
void* referencedInterface(Object& object) {
  auto* found = InterfaceTableEntry<Entry>::of(object);
  found->AddRef();
  return found;
}

template <class First, class... Rest>
struct FirstOf {
  using type = First;
};

}  // namespace detail

template <class... Entries>
struct InterfaceTable {
  static_assert(sizeof...(Entries) > 0, "an interface table names at least one interface");

  template <class Object>
  [[nodiscard]] static HRESULT answer(Object& object, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    bool found = ((riid == InterfaceId<typename detail::InterfaceTableEntry<Entries>::Interface>::value() &&
                   (*out = detail::referencedInterface<Entries>(object), true)) ||
                  ...);
    if (!found && riid == IID_IUnknown) {
      *out = detail::referencedInterface<typename detail::FirstOf<Entries...>::type>(object);
      found = true;
    }
    return found ? S_OK : E_NOINTERFACE;
  }
};

}  // namespace win32
