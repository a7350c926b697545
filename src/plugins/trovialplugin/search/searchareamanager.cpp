#include "search/searchareamanager.h"

#include <algorithm>

#include "contactlist/addcontactwindow.h"
#include "contactlist/adddirectorygroupwindow.h"
#include "contactlist/contacttreepanel.h"
#include "core/comboundary.h"
#include "core/ishellmenumanager.h"
#include "core/pluginmanagers.h"
#include "core/serviceaccessors.h"
#include "host/selectioncontext.h"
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

namespace {

// A copy of the box's selection: the dialog keeps it while the box goes on changing its own.
std::shared_ptr<QuilloSelectionContextStruct> copyOf(const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  if (!selection) return nullptr;
  auto copy = std::make_shared<QuilloSelectionContextStruct>(selection->constructionFlag);
  copy->properties = selection->properties;
  copy->windowHandles = selection->windowHandles;
  for (const auto& entry : selection->entries) copy->AddEntry(entry->Clone());
  copy->selectedObject = selection->selectedObject;
  return copy;
}

// The live dialog whose own search area has this id, else null.
template <class Dialog>
std::shared_ptr<Dialog> dialogOfArea(std::shared_ptr<Dialog> dialog, ULONG areaId) {
  return dialog && dialog->GetSearchAreaId() == areaId ? dialog : nullptr;
}

}  // namespace

HRESULT SearchAreaManager::onSearchSelectionChanged(ULONG areaId,
                                                    std::shared_ptr<QuilloSelectionContextStruct> selection) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::onSearchSelectionChanged", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> context = getContext();
    if (!context) return S_OK;
    if (auto dialog = dialogOfArea(ApiWrappers::getAddContactWindow(context), areaId)) {
      dialog->OnSearchSelectionChanged(copyOf(selection));
    } else if (auto directory = dialogOfArea(ApiWrappers::getAddDirectoryGroupWindow(context), areaId)) {
      directory->OnSearchSelectionChanged(copyOf(selection));
    }
    return S_OK;
  });
}

HRESULT SearchAreaManager::onSearchItemActivated(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct>) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::onSearchItemActivated", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> context = getContext();
    if (!context) return S_OK;
    // Each dialog adds what it kept from the selection events.
    if (auto dialog = dialogOfArea(ApiWrappers::getAddContactWindow(context), areaId)) {
      dialog->AddSelectedContacts();
    } else if (auto directory = dialogOfArea(ApiWrappers::getAddDirectoryGroupWindow(context), areaId)) {
      directory->AddDirectoryGroups();
    }
    return S_OK;
  });
}

HRESULT SearchAreaManager::onSearchBoxStateChanged(ULONG areaId, BOOL flag) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::onSearchBoxStateChanged", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> context = getContext();
    if (!context || !flag) return S_OK;
    if (auto dialog = dialogOfArea(ApiWrappers::getAddContactWindow(context), areaId)) dialog->OnSearchEscape();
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
