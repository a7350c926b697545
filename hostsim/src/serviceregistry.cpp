#include "hostsim/serviceregistry.h"

namespace hostsim {

HRESULT ServiceRegistry::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IQuilloServiceRegistry) {
    *ppvObject = static_cast<IQuilloServiceRegistry*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

OndraUnified::ServiceFactory* ServiceRegistry::lookupService(BSTR name) {
  std::wstring key = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
  m_lookups.push_back(key);
  auto it = m_services.find(key);
  return it == m_services.end() ? nullptr : it->second;
}

void ServiceRegistry::registerService(const std::wstring& name, OndraUnified::ServiceFactory* service) {
  m_services[name] = service;
}

}  // namespace hostsim
