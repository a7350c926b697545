// The selection context: what a plug-in hands the host (and the host hands back) for the current
// selection when it runs a host command, shows a popup menu, loads or clicks a toolbar or opens
// a prompt. One entry per selected contact, voicemail contact, typed address or tree row, plus
// named text properties and named window handles for the selection as a whole.
//
// Protocol: always held by a shared reference and used on the UI thread only. The context owns
// its entries; an entry made by Clone belongs to its caller until it is appended. Texts passed in
// are copied; BSTRs answered by the getters belong to the context or entry (not to be freed).
// The text maps are ordered by VarBstrCmp(LOCALE_USER_DEFAULT, 0), so keys match exactly, case
// counting. A missing key answers null (texts) or 0 (window handles). A text that cannot be
// allocated is not stored.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win32/oleauto.h"
#include "win32/scopedbstr.h"

namespace OndraUnified {
class Contact;
class VoicemailContact;
}  // namespace OndraUnified

// The plug-in's encrypted text value; its copies share the encrypted data.
namespace ondra {
class SecureString;
}

// Key order of the text maps.
struct SelectionBstrLess {
  bool operator()(const win32::ScopedBstr& a, const win32::ScopedBstr& b) const {
    return VarBstrCmp(a.get(), b.get(), LOCALE_USER_DEFAULT, 0) == VARCMP_LT;
  }
};

namespace selectioncontext_detail {

template <class Value>
using BstrMap = std::map<win32::ScopedBstr, Value, SelectionBstrLess>;

// Answers the stored value of `key`, or null; an empty map answers at once.
template <class Value>
const Value* find(const BstrMap<Value>& map, const wchar_t* key) {
  if (map.empty() || !key) return nullptr;
  win32::ScopedBstr probe = win32::ScopedBstr::copyOf(key);
  if (!probe.get()) return nullptr;
  auto it = map.find(probe);
  return it == map.end() ? nullptr : &it->second;
}

template <class Value>
void store(BstrMap<Value>& map, const wchar_t* key, Value value) {
  if (!key) return;
  win32::ScopedBstr owned = win32::ScopedBstr::copyOf(key);
  if (!owned.get()) return;
  map.insert_or_assign(std::move(owned), std::move(value));
}

inline void replace(BSTR& field, const wchar_t* text) {
  BSTR copy = text ? SysAllocString(text) : nullptr;
  SysFreeString(field);
  field = copy;
}

inline BSTR copy(BSTR text) { return text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr; }

}  // namespace selectioncontext_detail

struct QuilloSelectionContextEntry {
  BSTR name = nullptr;
  BSTR groupId = nullptr;
  BSTR address = nullptr;
  BSTR email = nullptr;
  // The item's IM address; the plug-in sets it to the same text as `address`.
  BSTR jid = nullptr;
  std::int32_t type = -1;
  // A voicemail contact's second, third and fourth texts.
  BSTR voicemailDetail1 = nullptr;
  BSTR voicemailDetail2 = nullptr;
  BSTR voicemailDetail3 = nullptr;
  selectioncontext_detail::BstrMap<win32::ScopedBstr> attributes;
  // Shared with whoever set them, never re-encrypted.
  selectioncontext_detail::BstrMap<std::shared_ptr<const ondra::SecureString>> secureAttributes;
  std::shared_ptr<OndraUnified::Contact> contact;
  std::shared_ptr<OndraUnified::VoicemailContact> voicemailContact;

  QuilloSelectionContextEntry() = default;
  QuilloSelectionContextEntry(const QuilloSelectionContextEntry&) = delete;
  QuilloSelectionContextEntry& operator=(const QuilloSelectionContextEntry&) = delete;
  ~QuilloSelectionContextEntry() {
    for (BSTR* field : textFields()) SysFreeString(*field);
  }

  void SetAddress(const wchar_t* text) { selectioncontext_detail::replace(address, text); }
  void SetAttribute(const wchar_t* key, const wchar_t* value) {
    win32::ScopedBstr owned = win32::ScopedBstr::copyOf(value);
    if (value && !owned.get()) return;
    selectioncontext_detail::store(attributes, key, std::move(owned));
  }
  BSTR GetAttribute(const wchar_t* key) const {
    const win32::ScopedBstr* value = selectioncontext_detail::find(attributes, key);
    return value ? value->get() : nullptr;
  }
  // `Secure` is ondra::SecureString; the entry keeps a copy, which shares the encrypted data.
  template <class Secure>
  void SetSecureAttribute(const wchar_t* key, const Secure& value) {
    std::shared_ptr<const ondra::SecureString> shared = std::make_shared<const Secure>(value);
    selectioncontext_detail::store(secureAttributes, key, std::move(shared));
  }
  // Null when absent.
  const ondra::SecureString* GetSecureAttribute(const wchar_t* key) const {
    const auto* value = selectioncontext_detail::find(secureAttributes, key);
    return value ? value->get() : nullptr;
  }
  void SetContact(std::shared_ptr<OndraUnified::Contact> value) { contact = std::move(value); }

  // A copy of every text into the same field, the same type, both references and the secure
  // attributes shared, the attributes copied.
  std::unique_ptr<QuilloSelectionContextEntry> Clone() const {
    auto out = std::make_unique<QuilloSelectionContextEntry>();
    auto from = textFields();
    auto to = out->textFields();
    for (std::size_t i = 0; i < from.size(); ++i) *to[i] = selectioncontext_detail::copy(*from[i]);
    out->type = type;
    out->attributes = attributes;
    out->secureAttributes = secureAttributes;
    out->contact = contact;
    out->voicemailContact = voicemailContact;
    return out;
  }

 private:
  std::vector<BSTR*> textFields() const {
    auto* self = const_cast<QuilloSelectionContextEntry*>(this);
    return {&self->name, &self->groupId,          &self->address,          &self->email,
            &self->jid,  &self->voicemailDetail1, &self->voicemailDetail2, &self->voicemailDetail3};
  }
};

struct QuilloSelectionContextStruct {
  selectioncontext_detail::BstrMap<win32::ScopedBstr> properties;
  // Window handles are kept as 32-bit values, as the host stores them.
  std::map<std::wstring, std::int32_t> windowHandles;
  // In the order they were added.
  std::vector<std::unique_ptr<QuilloSelectionContextEntry>> entries;
  // Stands for any index past the end of `entries`.
  std::unique_ptr<QuilloSelectionContextEntry> defaultEntry = std::make_unique<QuilloSelectionContextEntry>();
  std::shared_ptr<void> hostReference;
  bool constructionFlag = false;
  std::uint32_t reserved = 0;
  // The clicked search result (a framework business object), when there is one.
  std::shared_ptr<void> selectedObject;

  explicit QuilloSelectionContextStruct(bool flag = false) : constructionFlag(flag) {}
  QuilloSelectionContextStruct(const QuilloSelectionContextStruct&) = delete;
  QuilloSelectionContextStruct& operator=(const QuilloSelectionContextStruct&) = delete;

  BSTR GetProperty(const wchar_t* key) const {
    const win32::ScopedBstr* value = selectioncontext_detail::find(properties, key);
    return value ? value->get() : nullptr;
  }
  void SetProperty(const wchar_t* key, const wchar_t* value) {
    win32::ScopedBstr owned = win32::ScopedBstr::copyOf(value);
    if (value && !owned.get()) return;
    selectioncontext_detail::store(properties, key, std::move(owned));
  }
  HWND GetContactCardAnchor() const { return windowHandle(L"ContactCardAnchorHTUVI"); }
  void SetParentWindowHandle(HWND window) { setWindowHandle(L"ParentWindowHandle", window); }
  HWND windowHandle(const std::wstring& key) const {
    auto it = windowHandles.find(key);
    return it == windowHandles.end() ? nullptr : reinterpret_cast<HWND>(static_cast<std::intptr_t>(it->second));
  }
  void setWindowHandle(const std::wstring& key, HWND window) {
    windowHandles[key] = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(window));
  }
  void SetObject(std::shared_ptr<void> object) { selectedObject = std::move(object); }

  // The ids of the selected groups: the keys of the properties whose value is exactly "GROUP"
  // (the user's own) or "ENTERPRISEGROUP" (a directory group), in key order.
  std::vector<std::wstring> GetGroupIds() const {
    std::vector<std::wstring> ids;
    for (const auto& [key, value] : properties) {
      if (isGroupKind(value.get())) ids.emplace_back(key.get(), SysStringLen(key.get()));
    }
    return ids;
  }
  std::size_t GetGroupCount() const {
    return static_cast<std::size_t>(
        std::count_if(properties.begin(), properties.end(), [](const auto& p) { return isGroupKind(p.second.get()); }));
  }
  static bool isGroupKind(BSTR value) {
    if (!value) return false;
    std::wstring_view kind(value, SysStringLen(value));
    return kind == L"GROUP" || kind == L"ENTERPRISEGROUP";
  }

  std::size_t GetEntryCount() const { return entries.size(); }
  // The entry at `index`, or `defaultEntry` past the end; never null.
  QuilloSelectionContextEntry* GetEntry(std::size_t index) const {
    return index < entries.size() ? entries[index].get() : defaultEntry.get();
  }
  // The context owns the entry from now on; answers it.
  QuilloSelectionContextEntry* AddEntry(std::unique_ptr<QuilloSelectionContextEntry> entry) {
    if (!entry) return nullptr;
    entries.push_back(std::move(entry));
    return entries.back().get();
  }
  // Removes and destroys an entry of this context; null or a foreign entry changes nothing.
  void RemoveEntry(QuilloSelectionContextEntry* entry) {
    if (!entry) return;
    auto it = std::find_if(entries.begin(), entries.end(), [entry](const auto& held) { return held.get() == entry; });
    if (it != entries.end()) entries.erase(it);
  }
};
