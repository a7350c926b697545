// The search box of the hub's team-messaging areas (types 7 and 8). It keeps the base box's edit,
// encrypted text, debounced contact search and completions, but shows no floating overlay: its
// results fill the hub search result view, made in the window the host hands over with the area,
// shown in place of the host's own content while a hub search is open. One text is searched in
// one of eleven modes (people and bots through the contact service; spaces, messages and files
// through the conversation service; each first page or next page), chosen by the view's tabs and
// pages through `IKelvaraSearchBox`. Enter places a call for a number or SIP URI. In the area
// "HubSearchArea" the box owns the host commands "SeachHubWindow" and "EndHubSearchBox".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/tuvimsgmap.h"
#include "search/ikelvarasearchbox.h"
#include "search/inextcontactpagesource.h"
#include "search/searchboxpanel.h"
#include "win32/hooks.h"

class SearchResultView;

namespace OndraUnified {
class InstantMessageConversationService;
}

class KelvaraSearchBoxPanel : public SearchBoxPanel,
                              public IKelvaraSearchBox,
                              public INextContactPageSource,
                              public CTuviWindowImpl<KelvaraSearchBoxPanel> {
 public:
  static constexpr int kBoxObjectId = 3717;
  static constexpr int kEditId = 3304;
  static constexpr int kClearButtonId = 3324;
  static constexpr int kFrameElement = 3708;
  static constexpr int kContainerId = 3404;
  static constexpr int kCancelButtonId = 8003;
  static constexpr int kHubOwnerControlId = 22338;
  static constexpr int kPageSize = 20;
  static constexpr int kOverviewSpaces = 8;

  // `resultArea` is the host window the result view is made in (may be null: no view then).
  KelvaraSearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId, std::wstring areaName,
                        std::wstring promptText, ULONG conversationWindowId, IUnknown* conversationWindow, int areaType,
                        std::shared_ptr<ResultFilter> filter, HWND resultArea);
  ~KelvaraSearchBoxPanel() override;

  // SearchBoxPanel
  int Initialize(IPluginRuntime* runtime, HWND parent) override;
  void DoRegisterForServiceEvents() override;
  void DoUnregisterForServiceEvents() override;
  void InitializeOverlayWindow() override;
  void HideOverlay() override;
  void EnableCalls() override;
  void DisableCalls() override;
  void OnFocusLeftBox() override {}
  void ResetOverlay() override;
  void ActivateSelection(std::shared_ptr<QuilloSelectionContextStruct> selection) override;
  HWND GetHWND() const override;
  void PopulateSearchBox(std::shared_ptr<QuilloSelectionContextStruct> selection) override;
  void SetTypingEnabled(bool) override {}
  void OnEditFocusLost() override {}
  void NotifySearchTextChanged() override;
  void OnEscape() override;
  bool IsStandardBox() const override { return false; }
  bool IsHubSearchArea() const override { return m_searchAreaName == L"HubSearchArea"; }
  bool IsCreated() const override;
  LRESULT OnKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) override;
  LRESULT OnTextChanged(WORD notifyCode, WORD controlId, HWND control, BOOL& handled) override;
  void GetScreenRect(RECT* rect) const override;
  void GetParentWindow(HTUVIWND* parent) const override;
  void SetBoxRect(const RECT& rect) override;
  void PerformContactSearch(const std::string& query, int count) override;

  // IKelvaraSearchBox
  void SearchByMode(int mode) override;
  void UpdateSearchMode(int mode) override;
  void EndSearch() override;

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  IPluginRuntime* GetPluginRuntime() const { return LogRuntime(); }

  void SetScopeText(std::wstring scope) { m_scopeText = std::move(scope); }
  void SearchOnCurrentMode(bool delaySearchingDirectory);
  void ShowSearchResultView(bool show);
  // The people or bots list of the Spaces page, scrolled to its end in its "More" view.
  void SearchNextContactPage() override;
  void ResetToFirstPage();
  // "SeachHubWindow": opens the hub search while the owner's control 22338 shows.
  void BeginHubSearch();

  int GetSearchMode() const { return m_searchMode; }
  const std::wstring& GetSearchAreaName() const { return m_searchAreaName; }
  std::shared_ptr<SearchResultView> GetResultView() const { return m_resultView; }
  // The conversation window the manager kept when the box was made, for the message and file pages.
  ULONG GetConversationWindowId() const { return m_conversationWindowId; }
  IUnknown* GetConversationWindow() const { return m_conversationWindow; }
  // The value naming the kept conversation window, asked of that window with its id; false when the
  // box keeps none or the window does not answer.
  bool GetConversationWindowValue(std::int64_t& value) const;

 private:
  LRESULT OnCreate();
  void OnSize();
  void OnDestroy();
  void OnEnter(LPARAM flags, BOOL& handled);
  // A child's key or button-up reaching the box window (0x815E).
  BOOL OnChildMessage(const MSG& forwarded, BOOL& senderHandled);

  int m_searchMode = KelvaraSearchMode::Overview;
  std::wstring m_searchAreaName;
  std::wstring m_scopeText;
  std::shared_ptr<SearchResultView> m_resultView;
  HTUVIWND m_parentWindow = nullptr;
  HTUVIWND m_resultArea = nullptr;
  HTUVIWND m_resultAreaSibling = nullptr;
  HTUVIWND m_parentSibling = nullptr;
  CTuviWindow m_cancelButton;
  bool m_windowDestroyed = false;
  bool m_viewRequested = false;
  std::shared_ptr<OndraUnified::InstantMessageConversationService> m_conversationService;
  ULONG m_conversationWindowId = 0;
  IUnknown* m_conversationWindow = nullptr;
};
