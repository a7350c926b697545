// The host's request to a plug-in to open its add-contact dialog for an address.
#pragma once

#include "win32/com.h"
#include "win32/oleauto.h"

// {D2356F18-9E4B-4C07-A3D1-5B8E27C0F419}
inline constexpr IID IID_IQuilloAddContactWindow = {
    0xd2356f18, 0x9e4b, 0x4c07, {0xa3, 0xd1, 0x5b, 0x8e, 0x27, 0xc0, 0xf4, 0x19}};

struct IQuilloAddContactWindow : IUnknown {
  // `address` stays the caller's; S_OK.
  virtual HRESULT addContact(BSTR address) = 0;

 protected:
  ~IQuilloAddContactWindow() = default;
};

WIN32_DECLARE_IID(IQuilloAddContactWindow, IID_IQuilloAddContactWindow);
