// Hub window events the host sends to a plug-in that has tabs in the hub: the hub loaded and
// unloaded, a tab's area ready for the plug-in's windows, tabs shown and hidden, and requests to
// describe the current selection. Every operation answers S_OK.
#pragma once

#include <memory>

#include "win32/com.h"

struct QuilloSelectionContextStruct;

// {7A0C5E98-B3D1-4E26-8F47-C21E60A9D5B3}
inline constexpr IID IID_IQuilloHubEvents = {
    0x7a0c5e98, 0xb3d1, 0x4e26, {0x8f, 0x47, 0xc2, 0x1e, 0x60, 0xa9, 0xd5, 0xb3}};

struct IQuilloHubEvents : IUnknown {
  virtual HRESULT onHubLoaded(ULONG hubId, ULONG hostValue, HWND hubWindow) = 0;
  virtual HRESULT onHubUnloaded(ULONG value) = 0;
  virtual HRESULT onTabShown(ULONG tabId, ULONG value) = 0;
  virtual HRESULT onTabHidden(ULONG tabId, ULONG value) = 0;
  virtual HRESULT onTabAreaRegistered(ULONG tabId, ULONG value, HWND tabParent, HWND detailsParent) = 0;
  virtual HRESULT fillSelectionContext(ULONG a, ULONG b, std::shared_ptr<QuilloSelectionContextStruct> context) = 0;
  virtual HRESULT reservedThreeValues(LONG a, LONG b, LONG c) = 0;

 protected:
  ~IQuilloHubEvents() = default;
};

WIN32_DECLARE_IID(IQuilloHubEvents, IID_IQuilloHubEvents);
