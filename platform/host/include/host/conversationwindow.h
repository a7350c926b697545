// The host's integrated conversation window, as `onConversationWindowAttached` hands it over (an
// IUnknown that answers this interface): it names, for a window id, the value the framework's
// conversation service takes to find the conversation that window shows now.
#pragma once

#include "win32/com.h"

// {6C1E9A47-2B83-4F0D-9E65-A4D7130B8C2F}
inline constexpr IID IID_IQuilloConversationWindow = {
    0x6c1e9a47, 0x2b83, 0x4f0d, {0x9e, 0x65, 0xa4, 0xd7, 0x13, 0x0b, 0x8c, 0x2f}};

struct IQuilloConversationWindow : IUnknown {
  // `value` receives the window value for `windowId`; S_OK, or E_INVALIDARG for an unknown id or a
  // null `value` (then `value` is untouched).
  virtual HRESULT getWindowValue(ULONG windowId, LONGLONG* value) = 0;

 protected:
  ~IQuilloConversationWindow() = default;
};

WIN32_DECLARE_IID(IQuilloConversationWindow, IID_IQuilloConversationWindow);
