// The Messages page of the hub search: its window (5045), the message-search callback and its
// searching and "No Result" views. Its result list comes with the message rows.
#pragma once

#include <memory>

#include "search/searchlistpage.h"

class SearchMessageView : public SearchListPage,
                          public OndraUnified::MessageSearchResultsCallback,
                          public std::enable_shared_from_this<SearchMessageView> {
 public:
  static constexpr Layout kLayout{5045, 8027, 8014, 5046, L"SearchMessageView"};

  SearchMessageView(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context)
      : SearchListPage(std::move(box), std::move(context), kLayout) {}

  void OnMessageSearchResultsReturned(const OndraUnified::SharedList<OndraUnified::MessageSearchResult>& results,
                                      bool isSearchFinished, bool hasMoreResults) override {
    takeResults(results ? results->size() : 0, isSearchFinished, hasMoreResults, L"OnMessageSearchResultsReturned",
                [] {});
  }

 protected:
  void attach(OndraUnified::InstantMessageConversationService& service, bool add) override {
    auto self = std::static_pointer_cast<OndraUnified::MessageSearchResultsCallback>(shared_from_this());
    if (add) {
      service.addMessageSearchResultsCallback(self);
    } else {
      service.removeMessageSearchResultsCallback(self);
    }
  }
  // Until the page has its own list: the markup list box as it is.
  void createList(HTUVIWND listControl) override { m_list = CTuviListBoxT<CTuviWindow>(listControl); }
  int listRowCount() const override { return m_list.m_hWnd ? m_list.GetCount() : 0; }
  void clearList() override {
    if (m_list.m_hWnd) m_list.ResetContent();
  }
  void openSelected() override {}
  void setListKeyword(const std::wstring&) override {}

 private:
  CTuviListBoxT<CTuviWindow> m_list;
};
