/*
 * Connects the shared search page to file results: the service's callback feeds the list through
 * takeResults, which then picks the view to show. The list exists only after createList has run,
 * so results that come earlier are logged but not kept.
 */
#include "search/searchfileview.h"

void SearchFileView::OnFileSearchResultsReturned(
    const OndraUnified::SharedList<OndraUnified::FileSearchResult>& results, bool isSearchFinished,
    bool hasMoreResults) {
  // A null result list is logged as 0 results.
  takeResults(results ? results->size() : 0, isSearchFinished, hasMoreResults, L"OnFileSearchResultsReturned", [&] {
    if (m_list) m_list->SetResults(results, isSearchFinished, hasMoreResults);
  });
}

void SearchFileView::attach(OndraUnified::InstantMessageConversationService& service, bool add) {
  auto self = std::static_pointer_cast<OndraUnified::FileSearchResultsCallback>(shared_from_this());
  if (add) {
    service.addFileSearchResultsCallback(self);
  } else {
    service.removeFileSearchResultsCallback(self);
  }
}

void SearchFileView::createList(HTUVIWND listControl) {
  m_list = std::make_shared<FileListBox>(m_box, m_context);
  // The markup made the control before the page saw it: the list's creation steps run now.
  if (listControl) m_list->SubclassCreated(listControl);
}
