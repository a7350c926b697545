// The Messages page of the hub search: its window (5045), the message-search callback, its
// searching and "No Result" views, and its result list on markup control 5046.
#pragma once

#include <memory>

#include "search/searchlistpage.h"

class MessageListBox;

class SearchMessageView : public SearchListPage,
                          public OndraUnified::MessageSearchResultsCallback,
                          public std::enable_shared_from_this<SearchMessageView> {
 public:
  static constexpr Layout kLayout{5045, 8027, 8014, 5046, L"SearchMessageView"};

  SearchMessageView(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context);
  ~SearchMessageView() override;

  void OnMessageSearchResultsReturned(const OndraUnified::SharedList<OndraUnified::MessageSearchResult>& results,
                                      bool isSearchFinished, bool hasMoreResults) override;
  // The page's cleanup also forgets the list's sender pictures, so the next search asks again.
  void cleanup() override;

  // Null until the window is created.
  const std::shared_ptr<MessageListBox>& GetMessageList() const { return m_list; }

 protected:
  void attach(OndraUnified::InstantMessageConversationService& service, bool add) override;
  void createList(HTUVIWND listControl) override;
  int listRowCount() const override;
  void clearList() override;
  void openSelected() override;
  void setListKeyword(const std::wstring& keyword) override;
  void onWindowDestroyed() override { clearList(); }

 private:
  std::shared_ptr<MessageListBox> m_list;
};
