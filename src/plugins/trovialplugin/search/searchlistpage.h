// What the Messages and Files pages of the hub search share: a window from their markup, the
// conversation service's result callback of their kind registered once, the searching, "No Result"
// and results views, and the keys the box forwards. Each page brings its own list (made on the
// markup list control when the window is created) through the hooks below.
#pragma once

#include <cstddef>
#include <memory>

#include "core/tuvimsgmap.h"
#include "core/ztcontext.h"
#include "ondra/conversation.h"
#include "search/searchviewpage.h"

class SearchBoxPanel;

class SearchListPage : public CTuviWindowImpl<SearchListPage>, public SearchViewPage {
 public:
  // The page's markup: its window object, searching view, "No Result" text and list, and the
  // page's name in its log records.
  struct Layout {
    int objectId;
    int searchingId;
    int noResultId;
    int listId;
    const wchar_t* logName;
  };

  ~SearchListPage() override;
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  IPluginRuntime* GetPluginRuntime() const { return runtimeOf(m_context); }

  void create(HTUVIWND parent) override;
  void show() override { ShowWindow(TRUE); }
  void hide() override { ShowWindow(FALSE); }
  // Registered only once the service took the callback: without the service the page stays
  // unregistered and a later call tries again.
  void registerCallback() override;
  void cleanup() override;
  void clearResutls() override;
  void setSearchText(const std::wstring& text) override { setListKeyword(text); }
  // The searching view (only while the list has no rows); the flag is not used.
  void setIsSearching(bool nextPage) override;
  // Enter opens the selected row; Up selects the previous row; Down the next one, wrapping to the
  // first from the last row or from no selection. Never reported handled.
  void handleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) override;

  bool IsRegistered() const { return m_registered; }
  bool IsClosed() const { return m_closed; }

 protected:
  SearchListPage(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context, Layout layout);
  std::shared_ptr<OndraUnified::InstantMessageConversationService> conversations() const;

  // Adds or removes the page's callback with the service.
  virtual void attach(OndraUnified::InstantMessageConversationService& service, bool add) = 0;
  // Makes the page's list on the markup list control (null when the markup has none).
  virtual void createList(HTUVIWND listControl) = 0;
  virtual int listRowCount() const = 0;
  // Empties the list.
  virtual void clearList() = 0;
  virtual void openSelected() = 0;
  virtual void setListKeyword(const std::wstring& keyword) = 0;
  // The page's window is being destroyed (results are no longer taken from then on).
  virtual void onWindowDestroyed() {}

  // A results page arrived: logged, then `deliver` gives it to the list, then the results view
  // when the list has rows, else "No Result". Dropped once the window has gone.
  template <class Deliver>
  void takeResults(std::size_t count, bool isSearchFinished, bool hasMoreResults, const wchar_t* event,
                   Deliver&& deliver) {
    if (m_closed) return;
    logResults(count, isSearchFinished, hasMoreResults, event);
    deliver();
    if (listRowCount() > 0) {
      showResultsView();
    } else {
      showNoResultsView();
    }
  }
  void showSearchingView();
  void showNoResultsView();
  void showResultsView();

  std::weak_ptr<SearchBoxPanel> m_box;
  std::shared_ptr<ZTContext> m_context;

 private:
  void OnCreate();
  void logView(const wchar_t* view) const;
  void logResults(std::size_t count, bool isSearchFinished, bool hasMoreResults, const wchar_t* event) const;
  // Shows `shownId` first, then hides the page's other two views.
  void showOnly(int shownId);
  CTuviListBoxT<CTuviWindow> listControl() const;

  Layout m_layout;
  bool m_registered = false;
  bool m_closed = false;
};
