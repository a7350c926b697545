// The simulated hub: keeps the tabs plug-ins add, records every call, and owns the hub's windows:
// the hub window, one tab area per tab and the details area beside the contact list.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/hub.h"
#include "hostsim/comobject.h"
#include "win32/window.h"

namespace hostsim {

struct HubTab {
  ULONG hubId = 0;
  ULONG hostValue = 0;
  ULONG tabId = 0;
  std::wstring tabType;
  HubTabInfo info;
  bool flag = false;
};

class Hub : public IQuilloHub {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }

  HRESULT addHubTab(ULONG hubId, ULONG hostValue, ULONG tabId, BSTR tabType, HubTabInfo info, BOOL flag,
                    LONG reserved) override;
  HRESULT removeHubTab(ULONG hubId, ULONG tabId) override;
  HRESULT updateHubTab(ULONG hubId, ULONG tabId, LONG what, LONG reserved) override;
  HRESULT reservedHubOperation() override { return S_OK; }
  HRESULT activateHubTab(ULONG hubId, ULONG tabId) override;

  const std::vector<HubTab>& tabs() const { return m_tabs; }
  // The tab of that type, or null.
  const HubTab* findTab(const std::wstring& tabType) const;

  // The hub's windows (made on first use, destroyed by destroyWindows).
  HWND hubWindow();
  HWND tabArea(ULONG tabId);
  HWND detailsArea();
  // The search area at the hub's top, made once with the host's space button after it and the
  // hub's control 22338 (shown): the window the hub's search box goes into.
  static constexpr int kHubSearchControlId = 22338;
  HWND hubSearchArea();
  HWND spaceButton() const { return m_spaceButton && IsWindow(m_spaceButton) ? m_spaceButton : nullptr; }
  // The hub's own content (a label "Hub content") and, after it, the hidden result area a
  // team-messaging hub search shows in its place; made once.
  HWND hubResultArea();
  HWND hubContent() const { return m_hubContent && IsWindow(m_hubContent) ? m_hubContent : nullptr; }
  void destroyWindows();
  // The same windows when they are open now, else null (none is made).
  HWND openHubWindow() const;
  HWND openTabArea(ULONG tabId) const;
  HWND openDetailsArea() const;
  // Every call by name, in order ("addHubTab 1 7", "activateHubTab 1 7" ...).
  const std::vector<std::wstring>& calls() const { return m_calls; }
  ULONG refCount() const { return m_refs.count(); }

 private:
  HostRefCount m_refs;
  std::vector<HubTab> m_tabs;
  std::vector<std::wstring> m_calls;
  HWND m_hubWindow = nullptr;
  HWND m_detailsArea = nullptr;
  HWND m_hubSearchArea = nullptr;
  HWND m_spaceButton = nullptr;
  HWND m_hubContent = nullptr;
  HWND m_hubResultArea = nullptr;
  std::vector<std::pair<ULONG, HWND>> m_tabAreas;
};

}  // namespace hostsim
