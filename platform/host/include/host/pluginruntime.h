// The host runtime: the first object the host hands to a plug-in (initPlugin) and the way to
// every other host object (QueryInterface with the object's interface id).
//
// Protocol: the runtime lives longer than every plug-in; plug-ins keep a plain pointer to it and
// add no reference. All calls come from the UI thread. Texts passed in are borrowed for the call;
// BSTRs answered through out parameters belong to the caller (SysFreeString). A failing call
// answers a failure HRESULT and leaves its out parameter null.
//
// Log levels: 2 error, 3 warning, 4 information, 5 detail.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "win32/com.h"
#include "win32/oleauto.h"

// The selection-context record that host commands, menus and toolbars carry.
struct QuilloSelectionContextStruct;

// {8F21B7C4-3E55-4A9D-B0C2-71D64E9A2F10}
inline constexpr IID IID_IPluginRuntime = {
    0x8f21b7c4, 0x3e55, 0x4a9d, {0xb0, 0xc2, 0x71, 0xd6, 0x4e, 0x9a, 0x2f, 0x10}};

// Parameters and results of a named host call, ordered by plain wide-character comparison.
using HostMethodParameters = std::map<std::wstring, std::wstring>;

struct IPluginRuntime : IUnknown {
  // One log record. Nothing is filtered here: callers ask isLogLevelEnabled first.
  virtual HRESULT writeLog(LONG level, LPCWSTR sourcePath, LPCWSTR modulePath, LONG line, LPCWSTR tag,
                           LPCWSTR message) = 0;
  // One UI-action record ("[Quillo]-[UI_ACTION]-..."), with the same metadata as a log record.
  virtual HRESULT writeUiActionLog(LONG level, LPCWSTR sourcePath, LPCWSTR modulePath, LONG line, LPCWSTR tag,
                                   LPCWSTR record) = 0;
  virtual BOOL isLogLevelEnabled(LONG level) = 0;
  virtual BOOL isUiAutomationEnabled() = 0;
  // A fresh host id: counts from 1, never reused, below 2^24.
  virtual ULONG allocateId() = 0;
  virtual BOOL isImSupported() = 0;
  virtual HRESULT getProductMode(BSTR* mode) = 0;
  virtual HRESULT getProductName(BSTR* name) = 0;
  // The resource that holds the named icon (for the icon loader); E_FAIL when unknown.
  virtual HRESULT getIconResource(LPCWSTR name, UINT_PTR* resource) = 0;
  virtual HRESULT getUiLanguage(BSTR* language) = 0;
  // A value passed on unchanged with the toolkit markup when the plug-in loads it.
  virtual HRESULT getMarkupLoadParameter(BSTR* value) = 0;
  virtual HRESULT registerDirectory(LPCWSTR path, LPCWSTR name) = 0;
  // A generic named call; `results` receives whatever the host answers.
  virtual HRESULT invokeHostMethod(LPCWSTR method, const HostMethodParameters& parameters,
                                   HostMethodParameters& results) = 0;
  // Carries out the default action of a selection (flag 0).
  virtual HRESULT activateSelection(std::shared_ptr<QuilloSelectionContextStruct> context, LONG flag) = 0;

 protected:
  ~IPluginRuntime() = default;
};

WIN32_DECLARE_IID(IPluginRuntime, IID_IPluginRuntime);
