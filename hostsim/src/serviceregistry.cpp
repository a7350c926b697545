/*
 * Maps service names to factories held as plain pointers and keeps a record of the names looked
 * up.
 */
#include "hostsim/serviceregistry.h"

#include "win32/interfacetable.h"

namespace hostsim {

HRESULT ServiceRegistry::QueryInterface(REFIID riid, void** ppvObject) {
  return win32::InterfaceTable<IQuilloServiceRegistry>::answer(*this, riid, ppvObject);
}

OndraUnified::ServiceFactory* ServiceRegistry::lookupService(BSTR name) {
  std::wstring key = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
  // Recorded before the search, so names that nobody registered show up too; a null name counts as
  // the empty string.
  m_lookups.push_back(key);
  auto it = m_services.find(key);
  return it == m_services.end() ? nullptr : it->second;
}

void ServiceRegistry::registerService(const std::wstring& name, OndraUnified::ServiceFactory* service) {
  m_services[name] = service;
}

}  // namespace hostsim
