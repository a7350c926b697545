// What the Messages and Files pages of the hub search share: a window from their markup, the
// conversation service's result callback of their kind registered once, and the searching and
// "No Result" views above their list. Their lists and rows belong to each page.
#pragma once

#include <memory>

#include "core/tuvimsgmap.h"
#include "core/ztcontext.h"
#include "ondra/conversation.h"
#include "search/searchviewpage.h"

class SearchBoxPanel;

class SearchListPage : public CTuviWindowImpl<SearchListPage>, public SearchViewPage {
 public:
  // The page's markup: its window object, searching view, "No Result" text and list.
  struct Layout {
    int objectId;
    int searchingId;
    int noResultId;
    int listId;
  };

  ~SearchListPage() override;
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  IPluginRuntime* GetPluginRuntime() const { return runtimeOf(m_context); }

  void create(HTUVIWND parent) override;
  void show() override { ShowWindow(TRUE); }
  void hide() override { ShowWindow(FALSE); }
  void registerCallback() override;
  void cleanup() override;
  void clearResutls() override;
  void setSearchText(const std::wstring& text) override { m_searchText = text; }
  void setIsSearching(bool nextPage) override;
  // Up and Down move the list's selection (Down past the last row wraps to the first); Enter
  // opens a row once the page has its list rows.
  void handleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) override;

  bool IsRegistered() const { return m_registered; }
  bool IsClosed() const { return m_closed; }
  const std::wstring& SearchText() const { return m_searchText; }

 protected:
  SearchListPage(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context, Layout layout);
  std::shared_ptr<OndraUnified::InstantMessageConversationService> conversations() const;
  // Adds or removes the page's callback with the service.
  virtual void attach(OndraUnified::InstantMessageConversationService& service, bool add) = 0;
  // A results page of `count` rows arrived: the no-results view when there are none.
  void showResultState(std::size_t count);
  void showSearchingView();
  void showNoResultsView();

  std::weak_ptr<SearchBoxPanel> m_box;
  std::shared_ptr<ZTContext> m_context;

 private:
  void showOnly(int shownId);

  Layout m_layout;
  std::wstring m_searchText;
  bool m_registered = false;
  bool m_closed = false;
};
