// The host's hub object: the hub window's tabs that plug-ins add. Obtained from the runtime with
// QueryInterface(IID_IQuilloHub) and released after use.
#pragma once

#include <string>

#include "win32/com.h"
#include "win32/oleauto.h"

// {5D9A3F27-C810-4B6E-A4F1-093B7E6C22D8}
inline constexpr IID IID_IQuilloHub = {0x5d9a3f27, 0xc810, 0x4b6e, {0xa4, 0xf1, 0x09, 0x3b, 0x7e, 0x6c, 0x22, 0xd8}};

// How a tab presents itself in the hub.
struct HubTabInfo {
  std::wstring title;
  std::wstring subtitle;
  UINT pictureId = 0;
  UINT reserved = 0;
  HINSTANCE resourceModule = nullptr;
  BOOL enabled = FALSE;
};

struct IQuilloHub : IUnknown {
  virtual HRESULT addHubTab(ULONG hubId, ULONG hostValue, ULONG tabId, BSTR tabType, HubTabInfo info, BOOL flag,
                            LONG reserved) = 0;
  virtual HRESULT removeHubTab(ULONG hubId, ULONG tabId) = 0;
  virtual HRESULT updateHubTab(ULONG hubId, ULONG tabId, LONG what, LONG reserved) = 0;
  virtual HRESULT reservedHubOperation() = 0;
  // Brings the tab to the front of its hub.
  virtual HRESULT activateHubTab(ULONG hubId, ULONG tabId) = 0;

 protected:
  ~IQuilloHub() = default;
};

WIN32_DECLARE_IID(IQuilloHub, IID_IQuilloHub);
