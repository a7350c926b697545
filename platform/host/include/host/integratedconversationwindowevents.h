// Conversation windows docked into the hub: the host tells plug-ins when one is attached (its id
// and its window interface) and detached. Every operation answers S_OK.
#pragma once

#include "win32/com.h"

// {4A7B0E92-C3F5-4D61-8B2E-90D6F1A37C58}
inline constexpr IID IID_IQuilloIntegratedConversationWindowEvents = {
    0x4a7b0e92, 0xc3f5, 0x4d61, {0x8b, 0x2e, 0x90, 0xd6, 0xf1, 0xa3, 0x7c, 0x58}};

struct IQuilloIntegratedConversationWindowEvents : IUnknown {
  virtual HRESULT onConversationWindowAttached(ULONG windowId, IUnknown* window) = 0;
  virtual HRESULT onConversationWindowDetached() = 0;
  virtual HRESULT reservedConversationEvent1() = 0;
  virtual HRESULT reservedConversationEvent2() = 0;
  virtual HRESULT reservedConversationEvent3() = 0;
  virtual HRESULT reservedConversationEvent4() = 0;
  virtual HRESULT reservedConversationEvent5() = 0;
  virtual HRESULT reservedConversationEvent6() = 0;
  virtual HRESULT reservedConversationEvent7() = 0;
  virtual HRESULT reservedConversationEvent8() = 0;
  virtual HRESULT reservedConversationEvent9() = 0;
  virtual HRESULT reservedConversationEvent10() = 0;
  virtual HRESULT reservedConversationEvent11() = 0;

 protected:
  ~IQuilloIntegratedConversationWindowEvents() = default;
};

WIN32_DECLARE_IID(IQuilloIntegratedConversationWindowEvents, IID_IQuilloIntegratedConversationWindowEvents);
