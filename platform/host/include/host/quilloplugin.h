// The primary interface of a plug-in object, implemented by the plug-in and driven by the host.
//
// Protocol: CreateInstance, then initPlugin before anything else; loggedIn / loggedOut any
// number of times (log-in always first); destroy after the last other call; the last Release
// ends the object. Every operation answers S_OK except initPlugin, which answers S_FALSE without
// a runtime and E_OUTOFMEMORY when it cannot allocate a system string. No exception leaves
// these operations.
#pragma once

#include <memory>

#include "host/pluginruntime.h"
#include "host/serviceregistry.h"
#include "win32/com.h"
#include "win32/oleauto.h"

// {2B4F8E61-0D37-4C95-A6E8-9F13B5D7C042}
inline constexpr IID IID_IQuilloPlugin = {0x2b4f8e61, 0x0d37, 0x4c95, {0xa6, 0xe8, 0x9f, 0x13, 0xb5, 0xd7, 0xc0, 0x42}};

struct IQuilloPlugin : IUnknown {
  virtual HRESULT initPlugin(IPluginRuntime* runtime, IQuilloServiceRegistry* registry) = 0;
  virtual HRESULT reservedNoArguments() = 0;
  virtual HRESULT destroy(LONG reserved) = 0;
  virtual HRESULT loggedOut() = 0;
  virtual HRESULT loggedIn() = 0;
  virtual HRESULT resetContactListFlag(LONG value) = 0;
  // Host events by name ("CreatingPRT").
  virtual HRESULT onNamedEvent(BSTR eventName) = 0;
  virtual HRESULT reservedThreeValues(LONG a, LONG b, LONG c) = 0;
  virtual HRESULT queryFlag(std::shared_ptr<void> subject, LONG value, bool* flag) = 0;
  virtual HRESULT onPluginVisibilityChanged(BOOL visible) = 0;

 protected:
  ~IQuilloPlugin() = default;
};

WIN32_DECLARE_IID(IQuilloPlugin, IID_IQuilloPlugin);
