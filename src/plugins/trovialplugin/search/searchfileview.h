// The Files page of the hub search: its window (5048), the file-search callback and its searching
// and "No Result" views. Its result list comes with the file rows.
#pragma once

#include <memory>

#include "search/searchlistpage.h"

class SearchFileView : public SearchListPage,
                       public OndraUnified::FileSearchResultsCallback,
                       public std::enable_shared_from_this<SearchFileView> {
 public:
  static constexpr Layout kLayout{5048, 8024, 8015, 5049};

  SearchFileView(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context)
      : SearchListPage(std::move(box), std::move(context), kLayout) {}

  void OnFileSearchResultsReturned(const OndraUnified::SharedList<OndraUnified::FileSearchResult>& results, bool,
                                   bool) override {
    showResultState(results ? results->size() : 0);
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
};
