// The host's service registry: hands the plug-in the framework objects by name. The plug-in asks
// for "QuilloServiceFactory" in initPlugin and keeps the answer (not owned: the host keeps the
// framework alive while plug-ins live). Unknown names answer null.
#pragma once

#include "win32/com.h"
#include "win32/oleauto.h"

namespace OndraUnified {
class ServiceFactory;
}

// {1C7E0A93-5B64-4F28-9D3A-E2B8C14F6057}
inline constexpr IID IID_IQuilloServiceRegistry = {
    0x1c7e0a93, 0x5b64, 0x4f28, {0x9d, 0x3a, 0xe2, 0xb8, 0xc1, 0x4f, 0x60, 0x57}};

inline constexpr const wchar_t* kQuilloServiceFactoryName = L"QuilloServiceFactory";

struct IQuilloServiceRegistry : IUnknown {
  virtual OndraUnified::ServiceFactory* lookupService(BSTR name) = 0;

 protected:
  ~IQuilloServiceRegistry() = default;
};

WIN32_DECLARE_IID(IQuilloServiceRegistry, IID_IQuilloServiceRegistry);
