#include "search/searchareamanager.h"

#include <algorithm>

#include "contactlist/contacttreepanel.h"
#include "core/comboundary.h"
#include "core/ishellmenumanager.h"
#include "core/pluginmanagers.h"
#include "search/searchboxpanel.h"

SearchAreaManager::~SearchAreaManager() = default;

HRESULT SearchAreaManager::InsertSearchBox(ULONG, HWND, BSTR, BSTR, LONG, BOOL, std::shared_ptr<ResultFilter>, BSTR,
                                           HWND, BOOL) {
  // The box classes of the search code make the box for the area type and hand it to
  // AppendSearchBox.
  return S_OK;
}

HRESULT SearchAreaManager::RemoveSearchBox(ULONG areaId) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::RemoveSearchBox", [&]() -> HRESULT {
    auto it = std::find_if(m_searchBoxes.begin(), m_searchBoxes.end(),
                           [areaId](const auto& box) { return box && box->GetAreaId() == areaId; });
    if (it == m_searchBoxes.end()) return S_OK;
    std::shared_ptr<SearchBoxPanel> box = *it;
    m_searchBoxes.erase(it);
    DestroySearchBox(box);
    return S_OK;
  });
}

HRESULT SearchAreaManager::hideSearchOverlay(ULONG areaId) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::hideSearchOverlay", [&]() -> HRESULT {
    for (const auto& box : GetSearchBoxes()) {
      if (box && box->GetAreaId() == areaId) box->HideOverlay();
    }
    return S_OK;
  });
}

HRESULT SearchAreaManager::onConversationWindowAttached(ULONG windowId, IUnknown* window) {
  // Kept as the host passes it (not counted): the host detaches it before it goes.
  m_conversationWindowId = windowId;
  m_conversationWindow = window;
  return S_OK;
}

HRESULT SearchAreaManager::onConversationWindowDetached() {
  m_conversationWindowId = 0;
  m_conversationWindow = nullptr;
  return S_OK;
}

std::shared_ptr<ContactTreePanel> SearchAreaManager::GetHubSearchOverlayPanel() {
  for (const auto& box : m_searchBoxes) {
    if (!box) continue;
    std::shared_ptr<ContactTreePanel> panel = box->GetSearchOverlayPanel();
    if (panel && panel->GetPopupMenuName() == L"HubSearchArea") return panel;
  }
  return nullptr;
}

void SearchAreaManager::AppendSearchBox(std::shared_ptr<SearchBoxPanel> box) {
  if (box) m_searchBoxes.push_back(std::move(box));
}

void SearchAreaManager::DestroySearchBox(const std::shared_ptr<SearchBoxPanel>& box) {
  if (!box) return;
  box->HideOverlay();
  for (const std::shared_ptr<ContactTreePanel>& panel : {box->GetSearchOverlayPanel(), box->GetBotsOverlayPanel()}) {
    if (!panel) continue;
    if (auto* menus = pluginManager<IShellMenuManager>(this); menus && panel->GetPopupMenuId() != 0) {
      menus->unregisterMenu(panel->GetPopupMenuId());
    }
    panel->SetPlugin(nullptr, nullptr);
  }
  box->DestroyBox();
}

void SearchAreaManager::DestroyAllSearchBoxes() {
  while (!m_searchBoxes.empty()) {
    std::shared_ptr<SearchBoxPanel> box = m_searchBoxes.front();
    m_searchBoxes.erase(m_searchBoxes.begin());
    DestroySearchBox(box);
  }
}
