// Owner-drawn menu items: the host asks the plug-in to measure and draw the items of a plug-in
// popup menu (WM_MEASUREITEM / WM_DRAWITEM values passed through). Every operation answers S_OK.
#pragma once

#include "win32/com.h"

// {C95D2A14-6F08-4B73-B1E9-3A7D4C0E8F62}
inline constexpr IID IID_IQuilloOwnerDrawMenuEvents = {
    0xc95d2a14, 0x6f08, 0x4b73, {0xb1, 0xe9, 0x3a, 0x7d, 0x4c, 0x0e, 0x8f, 0x62}};

struct IQuilloOwnerDrawMenuEvents : IUnknown {
  virtual HRESULT measureMenuItem(WPARAM wParam, LPARAM lParam) = 0;
  virtual HRESULT drawMenuItem(WPARAM wParam, LPARAM lParam) = 0;
  virtual HRESULT reservedFourValues(LONG a, LONG b, LONG c, LONG d) = 0;

 protected:
  ~IQuilloOwnerDrawMenuEvents() = default;
};

WIN32_DECLARE_IID(IQuilloOwnerDrawMenuEvents, IID_IQuilloOwnerDrawMenuEvents);
