/*
 * Stands in for the host's hub: it keeps the tabs a plug-in adds, records the tab calls as text,
 * and makes the hub's windows when they are first asked for. The areas are children of the hub
 * window, so asking for one also brings that window into being. A stored handle is trusted only
 * while IsWindow() confirms it; otherwise the window is made again. destroyWindows() ends the
 * cycle and leaves the object ready to build new windows.
 */
#include "hostsim/hub.h"

#include <algorithm>

#include "win32/interfacetable.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace hostsim {

HRESULT Hub::QueryInterface(REFIID riid, void** ppvObject) {
  return win32::InterfaceTable<IQuilloHub>::answer(*this, riid, ppvObject);
}

HRESULT Hub::addHubTab(ULONG hubId, ULONG hostValue, ULONG tabId, BSTR tabType, HubTabInfo info, BOOL flag,
                       LONG /*reserved*/) {
  m_calls.push_back(L"addHubTab " + std::to_wstring(hubId) + L" " + std::to_wstring(tabId));
  // A BSTR carries its length, so SysStringLen() keeps the whole text even with a null character
  // inside, and a null tabType becomes an empty one. Adding the same ids twice gives two entries.
  m_tabs.push_back({hubId, hostValue, tabId, tabType ? std::wstring(tabType, SysStringLen(tabType)) : L"",
                    std::move(info), flag != FALSE});
  return S_OK;
}

HRESULT Hub::removeHubTab(ULONG hubId, ULONG tabId) {
  m_calls.push_back(L"removeHubTab " + std::to_wstring(hubId) + L" " + std::to_wstring(tabId));
  // Both ids must match, and duplicates go together. Removing a tab that is not there still
  // answers S_OK.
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

// The first tab added with this type wins. The pointer leads into m_tabs, so don't keep it across
// a call that adds or removes tabs.
const HubTab* Hub::findTab(const std::wstring& tabType) const {
  for (const auto& tab : m_tabs) {
    if (tab.tabType == tabType) return &tab;
  }
  return nullptr;
}

namespace {

HWND makeWindow(HWND parent, const wchar_t* className, RECT rect) {
  win32::WindowCreateInfo info;
  info.parent = parent;
  info.className = className;
  // WS_CHILD needs a parent, so a window without one is made as a top-level window.
  info.style = WS_VISIBLE | (parent ? WS_CHILD : 0);
  info.rect = rect;
  return win32::createWindow(info);
}

}  // namespace

HWND Hub::hubWindow() {
  if (!m_hubWindow || !IsWindow(m_hubWindow)) m_hubWindow = makeWindow(nullptr, L"QuilloHub", {0, 0, 720, 540});
  return m_hubWindow;
}

HWND Hub::tabArea(ULONG tabId) {
  for (const auto& [id, window] : m_tabAreas) {
    // A destroyed area's pair stays in the list. The IsWindow() test skips it, so the search goes
    // on to the replacement appended later under the same id.
    if (id == tabId && IsWindow(window)) return window;
  }
  // The RECT holds edges, not sizes: this area is 312 wide and 522 - 40 = 482 high, and the
  // details area starts at its right edge, 312.
  HWND area = makeWindow(hubWindow(), L"QuilloHubTabArea", {0, 40, 312, 522});
  m_tabAreas.emplace_back(tabId, area);
  return area;
}

HWND Hub::detailsArea() {
  if (!m_detailsArea || !IsWindow(m_detailsArea)) {
    m_detailsArea = makeWindow(hubWindow(), L"QuilloHubDetailsArea", {312, 40, 720, 540});
  }
  return m_detailsArea;
}

HWND Hub::hubSearchArea() {
  if (m_hubSearchArea && IsWindow(m_hubSearchArea)) return m_hubSearchArea;
  m_hubSearchArea = makeWindow(hubWindow(), L"QuilloHubSearchArea", {0, 0, 300, 34});
  // The button and the search control are made only together with the search area, whose handle
  // alone decides whether the three exist. The control's handle isn't stored; it can be found by
  // its id under the hub window.
  m_spaceButton = makeWindow(hubWindow(), L"QuilloSpaceButton", {300, 0, 334, 34});
  win32::WindowCreateInfo control;
  control.parent = hubWindow();
  control.className = L"QuilloHubSearchControl";
  control.style = WS_VISIBLE | WS_CHILD;
  control.rect = {340, 0, 372, 34};
  control.id = kHubSearchControlId;
  win32::createWindow(control);
  return m_hubSearchArea;
}

HWND Hub::hubResultArea() {
  if (m_hubResultArea && IsWindow(m_hubResultArea)) return m_hubResultArea;
  m_hubContent = makeWindow(hubWindow(), L"QuilloHubContent", {0, 40, 282, 618});
  SetWindowTextW(m_hubContent, L"Hub content");
  win32::WindowCreateInfo area;
  area.parent = hubWindow();
  area.className = L"QuilloHubResultArea";
  // Without WS_VISIBLE the result area starts hidden. It has the same rectangle as the content
  // window, so showing it covers the same place.
  area.style = WS_CHILD;
  area.rect = {0, 40, 282, 618};
  m_hubResultArea = win32::createWindow(area);
  return m_hubResultArea;
}

// The open functions only look: they answer null where hubWindow() and its siblings would create a
// window.
HWND Hub::openHubWindow() const { return m_hubWindow && IsWindow(m_hubWindow) ? m_hubWindow : nullptr; }

HWND Hub::openTabArea(ULONG tabId) const {
  for (const auto& [id, window] : m_tabAreas) {
    if (id == tabId && IsWindow(window)) return window;
  }
  return nullptr;
}

HWND Hub::openDetailsArea() const { return m_detailsArea && IsWindow(m_detailsArea) ? m_detailsArea : nullptr; }

void Hub::destroyWindows() {
  // Destroying the parent takes its child windows along, so the other handles only need
  // forgetting. The tabs and recorded calls stay.
  if (m_hubWindow && IsWindow(m_hubWindow)) DestroyWindow(m_hubWindow);
  m_hubWindow = nullptr;
  m_detailsArea = nullptr;
  m_hubSearchArea = nullptr;
  m_spaceButton = nullptr;
  m_hubContent = nullptr;
  m_hubResultArea = nullptr;
  m_tabAreas.clear();
}

}  // namespace hostsim
