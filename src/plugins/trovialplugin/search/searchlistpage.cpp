/*
 * Runs the life of a search page and chooses which of its three views is visible. Creating the
 * window builds the derived page's list, registerCallback lets results in, and takeResults then
 * shows the list or the "No Result" text by the list's row count. WM_DESTROY closes the page for
 * good, because m_closed is never reset.
 */
#include "search/searchlistpage.h"

#include <string>

#include "core/servicefactorywrapper.h"
#include "plexa/log.h"
#include "tuvi/messages.h"
#include "win32/messages.h"
#include "win32/window.h"

SearchListPage::SearchListPage(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context, Layout layout)
    : m_box(std::move(box)), m_context(std::move(context)), m_layout(layout) {}

SearchListPage::~SearchListPage() {
  // The derived page's members are gone by now, so a WM_DESTROY handled during this call reaches
  // the empty base onWindowDestroyed and not a page's override.
  if (m_hWnd) tuviDestroyWindow(m_hWnd);
}

BOOL SearchListPage::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (msg) {
    case WM_CREATE:
      OnCreate();
      result = 0;
      return FALSE;
    case WM_DESTROY:
      m_closed = true;
      onWindowDestroyed();
      return FALSE;
    default:
      return FALSE;
  }
}

void SearchListPage::OnCreate() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), (std::wstring(m_layout.logName) + L"::OnCreate").c_str(), L"KelvaraSearch -");
  createList(m_hWnd ? tuviGetDlgItem(m_hWnd, m_layout.listId) : nullptr);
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
  // Without a service the flag stays false, so a later call can still register.
  if (auto service = conversations()) {
    attach(*service, true);
    m_registered = true;
  }
}

void SearchListPage::cleanup() {
  if (m_registered) {
    if (auto service = conversations()) {
      attach(*service, false);
      // Cleared only after the removal: if the service cannot be had, the page still counts as
      // registered and the next cleanup tries again.
      m_registered = false;
    }
  }
  clearResutls();
}

void SearchListPage::clearResutls() {
  // Emptying the list is also what lets the next search show its searching view, which
  // showSearchingView refuses while rows remain.
  clearList();
  showNoResultsView();
}

void SearchListPage::setIsSearching(bool) { showSearchingView(); }

CTuviListBoxT<CTuviWindow> SearchListPage::listControl() const {
  return CTuviListBoxT<CTuviWindow>(m_hWnd ? tuviGetDlgItem(m_hWnd, m_layout.listId) : nullptr);
}

void SearchListPage::showOnly(int shownId) {
  if (!m_hWnd) return;
  // Showing first leaves no moment with all three views hidden. On the Files page, showOnly(8015)
  // shows 8015 and then hides 8024 and 5049.
  CTuviWindow(tuviGetDlgItem(m_hWnd, shownId)).ShowWindow(TRUE);
  for (int id : {m_layout.searchingId, m_layout.noResultId, m_layout.listId}) {
    if (id != shownId) CTuviWindow(tuviGetDlgItem(m_hWnd, id)).ShowWindow(FALSE);
  }
}

void SearchListPage::logView(const wchar_t* view) const {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), (std::wstring(m_layout.logName) + L"::" + view).c_str(), L"KelvaraSearch -");
}

void SearchListPage::logResults(std::size_t count, bool isSearchFinished, bool hasMoreResults,
                                const wchar_t* event) const {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), (std::wstring(m_layout.logName) + L"::" + event).c_str(),
                   L"KelvaraSearch - results.size(): " << count << L", isSearchFinished: " << (isSearchFinished ? 1 : 0)
                                                       << L", hasMoreResults: " << (hasMoreResults ? 1 : 0));
}

void SearchListPage::showSearchingView() {
  // Rows already found stay on screen while more results are being fetched.
  if (listRowCount() > 0) return;
  logView(L"showSearchingView");
  showOnly(m_layout.searchingId);
}

void SearchListPage::showNoResultsView() {
  logView(L"showNoResultsView");
  showOnly(m_layout.noResultId);
}

void SearchListPage::showResultsView() {
  logView(L"showResultsView");
  showOnly(m_layout.listId);
}

void SearchListPage::handleKeyDown(UINT, WPARAM key, LPARAM, BOOL& handled) {
  handled = FALSE;
  if (key == VK_RETURN) {
    openSelected();
    return;
  }
  CTuviListBoxT<CTuviWindow> list = listControl();
  if (!list.m_hWnd) return;
  const int count = list.GetCount();
  const int selected = list.GetCurSel();
  if (key == VK_UP && selected > 0) list.SetCurSel(selected - 1);
  // With 3 rows, selection 1 moves to 2, and 2 goes to 0 because 2 + 1 is not below 3.
  if (key == VK_DOWN && count > 0) list.SetCurSel(selected >= 0 && selected + 1 < count ? selected + 1 : 0);
}
