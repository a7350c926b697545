// The plug-in's search-area mix-in: answers the host's search areas with search boxes by area
// type, drives them on the host's later requests, sees the events of every area (keeping only
// the box being typed in registered for search completions), and keeps the live boxes in
// insertion order. The plug-in core walks the list at log-out and tears it down at its end.
#pragma once

#include <memory>
#include <vector>

#include "core/ztcontext.h"
#include "host/integratedconversationwindowevents.h"
#include "host/searcharea.h"

class SearchBoxPanel;
class ContactTreePanel;

class ISearchAreaManager {
 public:
  // A copy of the live boxes, in insertion order.
  virtual std::vector<std::shared_ptr<SearchBoxPanel>> GetSearchBoxes() = 0;
  // The overlay panel of the box in the area "HubSearchArea", or empty.
  virtual std::shared_ptr<ContactTreePanel> GetHubSearchOverlayPanel() = 0;

 protected:
  ~ISearchAreaManager() = default;
};

class SearchAreaManager : public IQuilloSearchArea,
                          public IQuilloSearchAreaEvents,
                          public ISearchAreaManager,
                          public IQuilloIntegratedConversationWindowEvents,
                          public virtual ZTContextGetter {
 public:
  SearchAreaManager() = default;
  virtual ~SearchAreaManager();

  // IQuilloSearchArea. An operation naming an area acts on the first box of that id.
  HRESULT InsertSearchBox(ULONG areaId, HWND parent, BSTR areaName, BSTR promptText, LONG areaType, BOOL focus,
                          std::shared_ptr<ResultFilter> filter, BSTR scopeText, HWND owner,
                          BOOL alternateSearch) override;
  HRESULT RemoveSearchBox(ULONG areaId) override;
  HRESULT hideSearchOverlay(ULONG areaId) override;
  HRESULT populateSearchBox(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) override;
  HRESULT SetSearchBoxFocus(ULONG areaId, BOOL focus) override;
  HRESULT SetSearchBoxPromptText(ULONG areaId, BSTR promptText, std::string hint) override;
  HRESULT redrawSearchBox(ULONG areaId, LONG left, LONG top, LONG extraWidth, LONG fourth) override;
  HRESULT setSearchBoxTypingEnabled(ULONG areaId, BOOL enabled) override;
  HRESULT addSearchOverlayButton(ULONG areaId, LONG a, LONG b, LONG c, LONG d, LONG e) override;
  HRESULT removeSearchOverlayButton(ULONG areaId, LONG buttonId) override;
  HRESULT enableSearchBoxCallButton() override;
  HRESULT disableSearchBoxCallButton() override;
  HRESULT enableSearchCalls() override;
  HRESULT disableSearchCalls() override;
  HRESULT activateSearchBoxSelection(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) override;

  // IQuilloSearchAreaEvents: the selection, activation and Escape events of the add-contact and
  // add-directory-group dialogs' own boxes reach those dialogs; the others are only answered.
  HRESULT onSearchSelectionChanged(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) override;
  HRESULT onSearchItemActivated(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) override;
  HRESULT onSearchBoxFocusChanged(ULONG, BOOL) override { return S_OK; }
  HRESULT onSearchOverlayVisibilityChanged(ULONG, BOOL) override { return S_OK; }
  HRESULT onSearchBoxEscape(ULONG) override { return S_OK; }
  HRESULT onSearchBoxStateChanged(ULONG areaId, BOOL flag) override;
  HRESULT onSearchItemsInserted(ULONG, std::shared_ptr<QuilloSelectionContextStruct>) override { return S_OK; }
  HRESULT onPreActionEnter(ULONG, std::shared_ptr<QuilloSelectionContextStruct>) override { return S_OK; }
  HRESULT onSearchBoxInserted(ULONG, BSTR, BSTR) override { return S_OK; }
  HRESULT onSearchBoxRemoved(ULONG) override { return S_OK; }
  HRESULT onSearchCustomButtonClicked(ULONG, LONG, SharedSecureText) override { return S_OK; }
  // Only the box of this area stays registered for the framework's search completions.
  HRESULT onSearchTextChanged(ULONG areaId, SharedSecureText) override;
  HRESULT onSearchCallButtonClicked(ULONG, SharedSecureText) override { return S_OK; }
  HRESULT reservedSearchEvent1(ULONG, LONG) override { return S_OK; }
  HRESULT reservedSearchEvent2() override { return S_OK; }
  HRESULT reservedSearchEvent3() override { return S_OK; }
  HRESULT onSearchBoxKeyDown(ULONG, UINT, LPARAM) override { return S_OK; }

  // IQuilloIntegratedConversationWindowEvents
  HRESULT onConversationWindowAttached(ULONG windowId, IUnknown* window) override;
  HRESULT onConversationWindowDetached() override;
  HRESULT reservedConversationEvent1() override { return S_OK; }
  HRESULT reservedConversationEvent2() override { return S_OK; }
  HRESULT reservedConversationEvent3() override { return S_OK; }
  HRESULT reservedConversationEvent4() override { return S_OK; }
  HRESULT reservedConversationEvent5() override { return S_OK; }
  HRESULT reservedConversationEvent6() override { return S_OK; }
  HRESULT reservedConversationEvent7() override { return S_OK; }
  HRESULT reservedConversationEvent8() override { return S_OK; }
  HRESULT reservedConversationEvent9() override { return S_OK; }
  HRESULT reservedConversationEvent10() override { return S_OK; }
  HRESULT reservedConversationEvent11() override { return S_OK; }

  // ISearchAreaManager
  std::vector<std::shared_ptr<SearchBoxPanel>> GetSearchBoxes() override { return m_searchBoxes; }
  std::shared_ptr<ContactTreePanel> GetHubSearchOverlayPanel() override;

  // Keeps a box made for an area (InsertSearchBox's last step; tests hand in their own boxes).
  void AppendSearchBox(std::shared_ptr<SearchBoxPanel> box);
  // Tears one box down: overlay hidden, completions unregistered, each distinct overlay panel's
  // popup menu unregistered and its plug-in references dropped, then the box's Destroy.
  void DestroySearchBox(std::shared_ptr<SearchBoxPanel> box);
  // Takes every box out of the list, one by one, and tears each down (plug-in end).
  void DestroyAllSearchBoxes();
  // The conversation window the host attached last (handed to team-messaging boxes), or 0 / null.
  ULONG conversationWindowId() const { return m_conversationWindowId; }
  IUnknown* conversationWindow() const { return m_conversationWindow; }

 private:
  // The box made for an area type, or null for the types whose boxes are not built here. The
  // team-messaging box takes the owner window as its result area, and the scope text.
  std::shared_ptr<SearchBoxPanel> MakeSearchBox(ULONG areaId, const std::wstring& areaName, LONG areaType,
                                                const std::wstring& promptText, std::shared_ptr<ResultFilter> filter,
                                                bool alternateSearch, HWND owner, BSTR scopeText);
  // The panel's wiring to the plug-in: runtime, toolbar name, popup menu (registered with the host).
  void SetUpOverlayPanel(ContactTreePanel& panel, IPluginRuntime* runtime, BSTR areaName);
  // The first box of the area, or null.
  std::shared_ptr<SearchBoxPanel> FindSearchBox(ULONG areaId) const;
  // Runs `act` on every live box, each held while it runs.
  template <class F>
  void ForEachBox(F&& act) {
    for (const auto& box : GetSearchBoxes()) {
      if (box) act(*box);
    }
  }

  std::vector<std::shared_ptr<SearchBoxPanel>> m_searchBoxes;
  std::vector<ULONG> m_removedAreaIds;
  ULONG m_conversationWindowId = 0;
  IUnknown* m_conversationWindow = nullptr;
};
