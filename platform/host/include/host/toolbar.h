// Toolbars: the host's toolbars and the toolbars that plug-ins draw themselves (row hover
// toolbars, contact-card toolbars). The host and the plug-ins implement both interfaces with the
// same identifiers and operation order: a plug-in raises the host's IQuilloToolbarEvents when one
// of its toolbars loads or changes selection, and the host fills the toolbar through the
// plug-in's IQuilloToolbar. Every operation answers S_OK unless stated. By-value shared
// references and ToolbarButtonInfo records belong to the receiver; BSTR arguments stay the
// caller's.
#pragma once

#include <memory>
#include <utility>

#include "win32/com.h"
#include "win32/oleauto.h"

struct QuilloSelectionContextStruct;

// {3F6A1D20-84B7-4C59-9E0D-6B2C8A41F7E3}
inline constexpr IID IID_IQuilloToolbar = {
    0x3f6a1d20, 0x84b7, 0x4c59, {0x9e, 0x0d, 0x6b, 0x2c, 0x8a, 0x41, 0xf7, 0xe3}};
// {9B42E7C5-1D3A-4F86-A057-C8E19D2B6F40}
inline constexpr IID IID_IQuilloToolbarEvents = {
    0x9b42e7c5, 0x1d3a, 0x4f86, {0xa0, 0x57, 0xc8, 0xe1, 0x9d, 0x2b, 0x6f, 0x40}};

// One toolbar button as the host describes it. Owns its two BSTRs: copies copy them.
struct ToolbarButtonInfo {
  BSTR tooltip = nullptr;
  UINT pictureId = 0;
  UINT compactPictureId = 0;
  HINSTANCE resourceModule = nullptr;
  BYTE auxFlag = 0;
  BYTE enabled = 0;
  BSTR auxText = nullptr;
  LONG auxValue = 0;
  LONG auxIndex = -1;

  ToolbarButtonInfo() = default;
  ToolbarButtonInfo(const ToolbarButtonInfo& o) { copyFrom(o); }
  ToolbarButtonInfo& operator=(const ToolbarButtonInfo& o) {
    if (this != &o) {
      clear();
      copyFrom(o);
    }
    return *this;
  }
  ~ToolbarButtonInfo() { clear(); }

 private:
  static BSTR copyOf(BSTR s) { return s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr; }
  void copyFrom(const ToolbarButtonInfo& o) {
    tooltip = copyOf(o.tooltip);
    pictureId = o.pictureId;
    compactPictureId = o.compactPictureId;
    resourceModule = o.resourceModule;
    auxFlag = o.auxFlag;
    enabled = o.enabled;
    auxText = copyOf(o.auxText);
    auxValue = o.auxValue;
    auxIndex = o.auxIndex;
  }
  void clear() {
    SysFreeString(tooltip);
    SysFreeString(auxText);
    tooltip = auxText = nullptr;
  }
};

struct IQuilloToolbar : IUnknown {
  virtual HRESULT addToolbarButton(ULONG toolbarId, BSTR toolbarName, ULONG buttonId, LONG reserved, BSTR buttonName,
                                   ToolbarButtonInfo info, std::shared_ptr<QuilloSelectionContextStruct> context,
                                   LONG reserved2, LONG reserved3) = 0;
  virtual HRESULT updateToolbarButton(ULONG toolbarId, ULONG buttonId, BSTR tooltip, UINT pictureId,
                                      HINSTANCE resourceModule, BYTE auxFlag, BYTE enabled, BSTR auxText, LONG auxValue,
                                      std::shared_ptr<QuilloSelectionContextStruct> context) = 0;
  // The plug-ins answer E_NOTIMPL after acting on it.
  virtual HRESULT setToolbarButtonTooltip(ULONG toolbarId, ULONG buttonId, BSTR tooltip, LONG reserved) = 0;
  virtual HRESULT setToolbarButtonImage(ULONG toolbarId, ULONG buttonId, UINT pictureId, UINT compactPictureId,
                                        HINSTANCE resourceModule, LONG reserved) = 0;
  virtual HRESULT setToolbarButtonEnabled(ULONG toolbarId, ULONG buttonId, LONG reserved, BOOL enabled) = 0;
  virtual HRESULT removeToolbarButton(ULONG toolbarId, ULONG buttonId) = 0;
  virtual HRESULT reservedToolbarOperation1(LONG a, LONG b, LONG c) = 0;
  virtual HRESULT reservedToolbarOperation2(LONG a, LONG b, LONG c) = 0;
  virtual HRESULT reservedToolbarOperation3(LONG a, LONG b, LONG c, LONG d, LONG e) = 0;
  virtual HRESULT reservedToolbarOperation4(LONG a, LONG b) = 0;

 protected:
  ~IQuilloToolbar() = default;
};

struct IQuilloToolbarEvents : IUnknown {
  // Toolbar types: 0 list, 1 escalation, 2 static.
  virtual HRESULT onToolbarLoaded(ULONG toolbarId, std::shared_ptr<QuilloSelectionContextStruct> context,
                                  LONG toolbarType, BSTR toolbarName, LONG reserved) = 0;
  virtual HRESULT reservedToolbarEvent1(LONG a) = 0;
  virtual HRESULT onToolbarContextChanged(ULONG toolbarId, BSTR toolbarName,
                                          std::shared_ptr<QuilloSelectionContextStruct> previous,
                                          std::shared_ptr<QuilloSelectionContextStruct> current, LONG reserved) = 0;
  virtual HRESULT onToolbarButtonClicked(ULONG buttonId, ULONG toolbarId,
                                         std::shared_ptr<QuilloSelectionContextStruct> context, LONG left, LONG top,
                                         LONG right, LONG bottom, LPCWSTR text, HWND window) = 0;
  virtual HRESULT reservedToolbarEvent2(LONG a, LONG b, LONG c) = 0;
  virtual HRESULT reservedToolbarEvent3(LONG a, LONG b, LONG c, LONG d, LONG e) = 0;
  virtual HRESULT reservedToolbarEvent4(LONG a, LONG b, LONG c, LONG d, LONG e, LONG f) = 0;
  virtual HRESULT reservedToolbarEvent5(LONG a, LONG b, LONG c) = 0;

 protected:
  ~IQuilloToolbarEvents() = default;
};

WIN32_DECLARE_IID(IQuilloToolbar, IID_IQuilloToolbar);
WIN32_DECLARE_IID(IQuilloToolbarEvents, IID_IQuilloToolbarEvents);
