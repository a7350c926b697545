// The pane of the hub search: three tab pages (Spaces, Messages, Files) that the team-messaging
// box shows in the result area the host handed over, an overview that stands in for the tabs
// while the text is empty, and an action bar offering to add, chat with or call a typed address
// or number. The box holds the view shared; the view holds the box weakly and drives its pages
// only through `SearchViewPage`. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "core/tuvimsgmap.h"
#include "core/ztcontext.h"

class SearchBoxPanel;
class SearchSpaceView;
class SearchViewPage;

class SearchResultView : public CTuviWindowImpl<SearchResultView>,
                         public std::enable_shared_from_this<SearchResultView> {
 public:
  static constexpr int kViewObjectId = 5013;
  static constexpr int kOverviewId = 8009;
  static constexpr int kResultsId = 5009;
  static constexpr int kActionBarId = 8000;
  static constexpr int kActionTextId = 8001;
  static constexpr int kActionLabelId = 5068;
  static constexpr int kAddContactButtonId = 5077;
  static constexpr int kStartChatButtonId = 5078;
  static constexpr int kPlaceCallButtonId = 5079;
  static constexpr int kSpacesTabId = 5050;
  static constexpr int kMessagesTabId = 5051;
  static constexpr int kFilesTabId = 5052;
  static constexpr int kPageAreaId = 5018;

  SearchResultView(std::weak_ptr<SearchBoxPanel> box, std::wstring areaName, std::shared_ptr<ZTContext> context);
  ~SearchResultView() override;

  // The view window (object 5013) under the result area; its creation makes the pages.
  void Create(HTUVIWND resultArea);
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  IPluginRuntime* GetPluginRuntime() const { return runtimeOf(m_context); }

  void Show(bool show);
  bool IsShown() const { return m_shown; }
  void SetSearchText(const std::wstring& text);
  void SetIsSearching(bool nextPage);
  void ClearResults();
  void HandleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled);
  // The box's EnableCalls and DisableCalls: the "Place call" button.
  void EnableCallButton(bool enabled);
  void UpdateActionBar(const std::wstring& text);

  std::shared_ptr<SearchSpaceView> GetSpacePage() const { return m_spacesPage; }
  std::shared_ptr<SearchViewPage> GetMessagesPage() const { return m_messagesPage; }
  std::shared_ptr<SearchViewPage> GetFilesPage() const { return m_filesPage; }
  std::shared_ptr<SearchViewPage> GetCurrentPage() const { return m_currentPage; }

 private:
  LRESULT OnCreate();
  void OnSize();
  // Makes `page` current; whether it changed.
  bool SwitchToPage(const std::shared_ptr<SearchViewPage>& page);
  void OnTabClick(const wchar_t* tag, const std::shared_ptr<SearchViewPage>& page, int mode);
  void RequestSearchMode(int mode);
  void RefreshTabs();
  void SetTabLook(HTUVIWND tab, bool selected);
  void ForEachPage(void (SearchViewPage::*operation)());
  void OnAddContactButtonClick();
  void OnStartChatButtonClick();
  void OnStartCallButtonClick();
  void EndBoxSearch();
  std::wstring ActionText() const;

  std::weak_ptr<SearchBoxPanel> m_box;
  std::wstring m_areaName;
  std::shared_ptr<ZTContext> m_context;
  CTuviWindow m_overview;
  CTuviWindow m_results;
  std::shared_ptr<SearchSpaceView> m_spacesPage;
  std::shared_ptr<SearchViewPage> m_messagesPage;
  std::shared_ptr<SearchViewPage> m_filesPage;
  std::shared_ptr<SearchViewPage> m_currentPage;
  CTuviWindow m_messagesTab;
  CTuviWindow m_filesTab;
  CTuviWindow m_spacesTab;
  CTuviWindow m_actionBar;
  CTuviWindow m_actionText;
  CTuviWindow m_actionLabel;
  bool m_shown = false;
};
