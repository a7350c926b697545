// The simulated service registry: framework objects by name ("QuilloServiceFactory"), and a
// record of every name asked for.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/serviceregistry.h"
#include "hostsim/comobject.h"

namespace hostsim {

class ServiceRegistry : public IQuilloServiceRegistry {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }

  OndraUnified::ServiceFactory* lookupService(BSTR name) override;

  // Not owned: whoever registers keeps the object alive while plug-ins live.
  void registerService(const std::wstring& name, OndraUnified::ServiceFactory* service);
  const std::vector<std::wstring>& lookups() const { return m_lookups; }
  ULONG refCount() const { return m_refs.count(); }

 private:
  HostRefCount m_refs;
  std::map<std::wstring, OndraUnified::ServiceFactory*> m_services;
  std::vector<std::wstring> m_lookups;
};

}  // namespace hostsim
