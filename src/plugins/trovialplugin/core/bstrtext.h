// Text between the module's wide strings and the BSTRs of the host's calls and records.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "win32/scopedbstr.h"

// The text a call answers through a BSTR* out parameter (`get(BSTR*)`); empty when the call
// fails or answers null. The BSTR is freed either way.
template <class Get>
std::wstring receiveBstrText(Get&& get) {
  win32::ScopedBstr text;
  if (FAILED(std::forward<Get>(get)(text.receive())) || !text) return {};
  return std::wstring(text.get(), text.length());
}

// The whole text of a BSTR (empty for null), by its length.
inline std::wstring bstrText(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

// The whole text of a BSTR (empty for null), read in place: valid while the BSTR lives.
inline std::wstring_view bstrView(BSTR text) {
  return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

// An owned copy of the whole of `text`, embedded nulls too (an empty text gives an empty, not a
// null, BSTR; null only when the allocation fails).
inline win32::ScopedBstr bstrCopy(const std::wstring& text) {
  return win32::ScopedBstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

// Replaces a BSTR field that its record owns with a copy of `text` (an empty text gives an
// empty, not a null, field).
inline void assignBstrText(BSTR& field, const std::wstring& text) {
  win32::ScopedBstr old(std::exchange(field, SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))));
}
