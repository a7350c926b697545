// The Files page of the hub search: its window (5048), the file-search callback and its searching
// and "No Result" views. Its result list comes with the file rows.
#pragma once

#include <memory>

#include "search/searchlistpage.h"

class SearchFileView : public SearchListPage,
                       public OndraUnified::FileSearchResultsCallback,
                       public std::enable_shared_from_this<SearchFileView> {
 public:
  static constexpr Layout kLayout{5048, 8024, 8015, 5049, L"SearchFileView"};

  SearchFileView(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context)
      : SearchListPage(std::move(box), std::move(context), kLayout) {}

  void OnFileSearchResultsReturned(const OndraUnified::SharedList<OndraUnified::FileSearchResult>& results,
                                   bool isSearchFinished, bool hasMoreResults) override {
    takeResults(results ? results->size() : 0, isSearchFinished, hasMoreResults, L"OnFileSearchResultsReturned", [] {});
  }

 protected:
  void attach(OndraUnified::InstantMessageConversationService& service, bool add) override {
    auto self = std::static_pointer_cast<OndraUnified::FileSearchResultsCallback>(shared_from_this());
    if (add) {
      service.addFileSearchResultsCallback(self);
    } else {
      service.removeFileSearchResultsCallback(self);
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
