#include "search/searchlistpage.h"

#include "core/servicefactorywrapper.h"
#include "plexa/log.h"
#include "tuvi/messages.h"
#include "win32/messages.h"
#include "win32/window.h"

SearchListPage::SearchListPage(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context, Layout layout)
    : m_box(std::move(box)), m_context(std::move(context)), m_layout(layout) {}

SearchListPage::~SearchListPage() {
  if (m_hWnd) tuviDestroyWindow(m_hWnd);
}

BOOL SearchListPage::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (msg) {
    case WM_CREATE:
      result = 0;
      return FALSE;
    case WM_DESTROY:
      m_closed = true;
      return FALSE;
    case WM_SIZE:
      result = 0;
      return FALSE;
    default:
      return FALSE;
  }
}

void SearchListPage::create(HTUVIWND parent) {
  if (!parent || m_hWnd) return;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  CreateByObjectID(parent, m_layout.objectId, module, GetWindowFactory());
  if (m_hWnd) ShowWindow(FALSE);
}

std::shared_ptr<OndraUnified::InstantMessageConversationService> SearchListPage::conversations() const {
  auto services = m_context ? m_context->getServiceFactory() : nullptr;
  return services ? services->getInstantMessageConversationService() : nullptr;
}

void SearchListPage::registerCallback() {
  if (m_registered) return;
  if (auto service = conversations()) {
    attach(*service, true);
    m_registered = true;
  }
}

void SearchListPage::cleanup() {
  if (m_registered) {
    if (auto service = conversations()) {
      attach(*service, false);
      m_registered = false;
    }
  }
  clearResutls();
}

void SearchListPage::clearResutls() {
  if (m_hWnd) CTuviListBoxT<CTuviWindow>(tuviGetDlgItem(m_hWnd, m_layout.listId)).ResetContent();
  showNoResultsView();
}

void SearchListPage::setIsSearching(bool) { showSearchingView(); }

void SearchListPage::showOnly(int shownId) {
  if (!m_hWnd) return;
  for (int id : {m_layout.searchingId, m_layout.noResultId}) {
    CTuviWindow(tuviGetDlgItem(m_hWnd, id)).ShowWindow(id == shownId ? TRUE : FALSE);
  }
}

void SearchListPage::showSearchingView() { showOnly(m_layout.searchingId); }

void SearchListPage::showNoResultsView() { showOnly(m_layout.noResultId); }

void SearchListPage::showResultState(std::size_t count) {
  if (count == 0) {
    showNoResultsView();
  } else {
    showOnly(0);
  }
}

void SearchListPage::handleKeyDown(UINT, WPARAM key, LPARAM, BOOL& handled) {
  handled = FALSE;
  if (!m_hWnd) return;
  CTuviListBoxT<CTuviWindow> list(tuviGetDlgItem(m_hWnd, m_layout.listId));
  const int count = list.GetCount();
  const int selected = list.GetCurSel();
  if (key == VK_UP && selected > 0) list.SetCurSel(selected - 1);
  if (key == VK_DOWN && count > 0) list.SetCurSel(selected >= 0 && selected + 1 < count ? selected + 1 : 0);
}
