// Shell menus: the host's menus (the hub menu, the menus of its windows) and the popup menus that
// plug-ins show themselves. The host and the plug-ins implement both interfaces with the same
// identifiers and operation order: the host announces its menus through the plug-in's
// IQuilloShellMenuEvents and the plug-in fills them through the host's IQuilloShellMenu; a
// plug-in raises the host's IQuilloShellMenuEvents for its own popup menus, and the host changes
// their items through the plug-in's IQuilloShellMenu. Every operation answers S_OK. Shared
// references passed by value belong to the receiver; BSTR arguments stay the caller's.
#pragma once

#include <memory>

#include "win32/com.h"
#include "win32/oleauto.h"

struct QuilloSelectionContextStruct;
struct MenuItemsStruct;

// {E71C4B38-5A90-4D2F-B6E3-14F87A0C9D25}
inline constexpr IID IID_IQuilloShellMenu = {
    0xe71c4b38, 0x5a90, 0x4d2f, {0xb6, 0xe3, 0x14, 0xf8, 0x7a, 0x0c, 0x9d, 0x25}};
// {0C8D2F61-B47E-4A13-9F5C-7E2A6B13D048}
inline constexpr IID IID_IQuilloShellMenuEvents = {
    0x0c8d2f61, 0xb47e, 0x4a13, {0x9f, 0x5c, 0x7e, 0x2a, 0x6b, 0x13, 0xd0, 0x48}};

struct IQuilloShellMenu : IUnknown {
  virtual HRESULT addUpdateMenuItem(LONG menuId, BSTR menuName, LONG itemId, BSTR commandName, BSTR label, BOOL checked,
                                    BOOL enabled, LONG reserved, BSTR menuGroupName, LONG value) = 0;
  virtual HRESULT addUpdateMenuItems(LONG menuId, BSTR menuName, BSTR commandName, BSTR label, BOOL checked,
                                     BOOL enabled, std::shared_ptr<MenuItemsStruct> items, LONG reserved,
                                     BSTR menuGroupName, LONG value) = 0;
  virtual HRESULT refreshMenuItem(LONG menuId, LONG itemId, BSTR label, BOOL checked, BOOL enabled) = 0;
  virtual HRESULT reservedMenuOperation(LONG menuId, LONG a, LONG b) = 0;
  virtual HRESULT refreshMenuItemState(LONG menuId, LONG itemId, BOOL checked, BOOL enabled) = 0;
  virtual HRESULT removeMenuItem(LONG menuId, LONG itemId) = 0;

 protected:
  ~IQuilloShellMenu() = default;
};

struct IQuilloShellMenuEvents : IUnknown {
  virtual HRESULT onShellMenuCreated(LONG menuId, BSTR menuName,
                                     std::shared_ptr<QuilloSelectionContextStruct> context) = 0;
  virtual HRESULT onShellMenuUpdate(LONG menuId, BSTR menuName,
                                    std::shared_ptr<QuilloSelectionContextStruct> context) = 0;
  virtual HRESULT onShellMenuClosed(LONG menuId) = 0;
  virtual HRESULT onShellMenuDestroyed(LONG menuId) = 0;
  // `text` may be null.
  virtual HRESULT onShellMenuCommandExecuted(LONG itemId, LONG menuId,
                                             std::shared_ptr<QuilloSelectionContextStruct> context, LPCWSTR text) = 0;

 protected:
  ~IQuilloShellMenuEvents() = default;
};

WIN32_DECLARE_IID(IQuilloShellMenu, IID_IQuilloShellMenu);
WIN32_DECLARE_IID(IQuilloShellMenuEvents, IID_IQuilloShellMenuEvents);
