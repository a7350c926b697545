// The Files page of the hub search: its window (5048), the file-search callback, its searching
// and "No Result" views, and its result list, the `FileListBox` on the markup list 5049.
#pragma once

#include <memory>

#include "search/filelistbox.h"
#include "search/searchlistpage.h"

class SearchFileView : public SearchListPage,
                       public OndraUnified::FileSearchResultsCallback,
                       public std::enable_shared_from_this<SearchFileView> {
 public:
  static constexpr Layout kLayout{5048, 8024, 8015, 5049, L"SearchFileView"};

  SearchFileView(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context)
      : SearchListPage(std::move(box), std::move(context), kLayout) {}

  void OnFileSearchResultsReturned(const OndraUnified::SharedList<OndraUnified::FileSearchResult>& results,
                                   bool isSearchFinished, bool hasMoreResults) override;

  // Null until the page's window is created.
  std::shared_ptr<FileListBox> GetFileList() const { return m_list; }

 protected:
  void attach(OndraUnified::InstantMessageConversationService& service, bool add) override;
  void createList(HTUVIWND listControl) override;
  int listRowCount() const override { return m_list ? m_list->RowCount() : 0; }
  void clearList() override {
    if (m_list) m_list->Clear();
  }
  void openSelected() override {
    if (m_list) m_list->OpenSelectedFile();
  }
  void setListKeyword(const std::wstring& keyword) override {
    if (m_list) m_list->SetKeyword(keyword);
  }

 private:
  std::shared_ptr<FileListBox> m_list;
};
