#include "hostsim/hub.h"

#include <algorithm>

namespace hostsim {

HRESULT Hub::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IQuilloHub) {
    *ppvObject = static_cast<IQuilloHub*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

HRESULT Hub::addHubTab(ULONG hubId, ULONG hostValue, ULONG tabId, BSTR tabType, HubTabInfo info, BOOL flag,
                       LONG /*reserved*/) {
  m_calls.push_back(L"addHubTab " + std::to_wstring(hubId) + L" " + std::to_wstring(tabId));
  m_tabs.push_back({hubId, hostValue, tabId, tabType ? std::wstring(tabType, SysStringLen(tabType)) : L"",
                    std::move(info), flag != FALSE});
  return S_OK;
}

HRESULT Hub::removeHubTab(ULONG hubId, ULONG tabId) {
  m_calls.push_back(L"removeHubTab " + std::to_wstring(hubId) + L" " + std::to_wstring(tabId));
  m_tabs.erase(std::remove_if(m_tabs.begin(), m_tabs.end(),
                              [&](const HubTab& t) { return t.hubId == hubId && t.tabId == tabId; }),
               m_tabs.end());
  return S_OK;
}

HRESULT Hub::updateHubTab(ULONG hubId, ULONG tabId, LONG what, LONG /*reserved*/) {
  m_calls.push_back(L"updateHubTab " + std::to_wstring(hubId) + L" " + std::to_wstring(tabId) + L" " +
                    std::to_wstring(what));
  return S_OK;
}

HRESULT Hub::activateHubTab(ULONG hubId, ULONG tabId) {
  m_calls.push_back(L"activateHubTab " + std::to_wstring(hubId) + L" " + std::to_wstring(tabId));
  return S_OK;
}

}  // namespace hostsim
