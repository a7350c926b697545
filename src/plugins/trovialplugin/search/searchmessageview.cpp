/*
 * Joins the shared search page to a MessageListBox. Results from the service callback pass through
 * takeResults, which reads the row count after SetResults to choose the view. Until createList has
 * made the list, the list hooks do nothing and the row count is 0.
 */
#include "search/searchmessageview.h"

#include "search/messagelistbox.h"

SearchMessageView::SearchMessageView(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context)
    : SearchListPage(std::move(box), std::move(context), kLayout) {}

// The list goes before the page's window does (the base destroys it).
SearchMessageView::~SearchMessageView() = default;

void SearchMessageView::OnMessageSearchResultsReturned(
    const OndraUnified::SharedList<OndraUnified::MessageSearchResult>& results, bool isSearchFinished,
    bool hasMoreResults) {
  takeResults(results ? results->size() : 0, isSearchFinished, hasMoreResults, L"OnMessageSearchResultsReturned", [&] {
    if (m_list) m_list->SetResults(results, isSearchFinished, hasMoreResults);
  });
}

void SearchMessageView::cleanup() {
  // The base goes first, so a registered callback is removed and the rows are cleared before their
  // pictures are dropped.
  SearchListPage::cleanup();
  if (m_list) m_list->ClearSenderAvatars();
}

void SearchMessageView::attach(OndraUnified::InstantMessageConversationService& service, bool add) {
  // Needs a shared owner: shared_from_this fails in a constructor or destructor, so registering
  // and cleanup must happen between them.
  auto self = std::static_pointer_cast<OndraUnified::MessageSearchResultsCallback>(shared_from_this());
  if (add) {
    service.addMessageSearchResultsCallback(self);
  } else {
    service.removeMessageSearchResultsCallback(self);
  }
}

void SearchMessageView::createList(HTUVIWND listControl) {
  m_list = std::make_shared<MessageListBox>(m_box, m_context);
  m_list->Attach(listControl);
}

int SearchMessageView::listRowCount() const { return m_list ? m_list->RowCount() : 0; }

void SearchMessageView::clearList() {
  if (m_list) m_list->Clear();
}

void SearchMessageView::openSelected() {
  if (m_list) m_list->OpenSelectedMessage();
}

void SearchMessageView::setListKeyword(const std::wstring& keyword) {
  if (m_list) m_list->SetKeyword(keyword);
}
