// The base of the search boxes that the search-area manager puts into the host's search areas.
// It owns what every box shares: the edit and its clear button, the typed text kept encrypted,
// the debounce between typing and searching, the switches that choose the framework searches,
// the completions that turn the answers into result rows for the box's overlay, and the focus
// bookkeeping that decides when the overlay closes. The box classes supply the window, its
// controls, the overlay and the keys.
//
// Life: made in shared ownership by the manager, Initialize (window, controls, overlay), the
// manager registers and unregisters its completions as the user moves between areas, then at
// the end HideOverlay, UnregisterForServiceEvents, Destroy and the manager's reference goes.
// UI thread only; deferred work holds the box weakly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/securestring.h"
#include "core/tuvigraphics.h"
#include "core/tuviwindow.h"
#include "core/ztcontext.h"
#include "host/searcharea.h"
#include "ondra/callbacks.h"
#include "ondra/scopedconnection.h"
#include "plexa/oneshottimer.h"
#include "search/isearchoverlaywindow.h"
#include "search/searchpaneloverlayfocused.h"

class ContactPhotoListener;
class ContactTreePanel;
struct QuilloSelectionContextStruct;

// The primary language of the calling thread's keyboard layout is Korean (an input method may
// be composing: Enter belongs to it).
bool isKoreanKeyboardLayout();

class SearchBoxPanel : public virtual OndraUnified::ContactSearchCompletionCallback,
                       public virtual OndraUnified::DirectoryGroupSearchCompletionCallback,
                       public virtual OndraUnified::VoicemailContactSearchCompletionCallback,
                       public std::enable_shared_from_this<SearchBoxPanel> {
 public:
  // What the edit holds at most (the get-text buffer has room for it and the terminator).
  static constexpr int kMaxSearchLength = 128;
  // Contact results asked for from a text change.
  static constexpr int kSearchResultCount = 21;

  ~SearchBoxPanel() override;
  SearchBoxPanel(const SearchBoxPanel&) = delete;
  SearchBoxPanel& operator=(const SearchBoxPanel&) = delete;

  // ---- the box classes' operations ----------------------------------------------------------
  // 0 when the box window exists afterwards, -1 otherwise.
  virtual int Initialize(IPluginRuntime* runtime, HWND parent) = 0;
  virtual void DoRegisterForServiceEvents() = 0;
  virtual void DoUnregisterForServiceEvents() = 0;
  virtual void InitializeOverlayWindow() = 0;
  virtual void ShowOverlay();
  virtual void HideOverlay();
  virtual void AllowCallButton() { m_isCallButtonAllowed = true; }
  virtual void DisallowCallButton() { m_isCallButtonAllowed = false; }
  virtual void EnableCalls() { m_isCallsEnabled = true; }
  virtual void DisableCalls() { m_isCallsEnabled = false; }
  // After SetFocusToBox(false) moved the focus away.
  virtual void OnFocusLeftBox() = 0;
  virtual void ResetOverlay();
  // A result row was activated, or the host hands the box a selection.
  virtual void ActivateSelection(std::shared_ptr<QuilloSelectionContextStruct> selection) = 0;
  virtual HWND GetHWND() const = 0;
  // The host pushes text into the box.
  virtual void PopulateSearchBox(std::shared_ptr<QuilloSelectionContextStruct> selection) = 0;
  virtual void SetTypingEnabled(bool enabled) = 0;
  virtual void OnEditFocusLost() = 0;
  virtual void NotifySearchTextChanged() = 0;
  virtual void ClearContactSubscriptions();
  virtual void OnEscape() = 0;
  virtual bool IsStandardBox() const = 0;
  virtual bool IsHubSearchArea() const { return false; }
  virtual bool IsCreated() const = 0;
  virtual LRESULT OnKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled);
  virtual LRESULT OnTextChanged(WORD notifyCode, WORD controlId, HWND control, BOOL& handled);
  virtual void GetScreenRect(RECT* rect) const = 0;
  virtual void GetParentWindow(HTUVIWND* parent) const = 0;
  // Hides the overlay and moves the box window.
  virtual void SetBoxRect(const RECT& rect) = 0;
  virtual void PerformContactSearch(const std::string& query, int count);

  // ---- what the manager, the plug-in and the overlay call -----------------------------------
  ULONG GetAreaId() const { return m_areaId; }
  int GetAreaType() const { return m_areaType; }
  void RegisterForServiceEvents();
  void UnregisterForServiceEvents();
  bool IsRegisteredForServiceEvents() const { return m_isRegisteredForServiceEvents; }
  // The box's end: no control is touched afterwards, no search starts, no result is shown.
  void Destroy();
  bool IsDestroyed() const { return m_destroyed; }
  ondra::SecureString GetSearchText() const { return m_searchText; }
  bool IsSearchTextEmpty() const;
  // The host's placement offsets of the overlay (left, top, extra width, fourth value).
  void SetOverlayOffsets(LONG left, LONG top, LONG extraWidth, LONG fourth);
  // Redraws the edit (after the host moved the offsets).
  void RedrawEdit();
  // Kept by the plug-in's log-out; the prompt needs no refresh in these boxes.
  virtual void UpdatePromptText() {}
  virtual void ClearSearchBox();
  virtual void ResetOverlayContent();
  virtual std::shared_ptr<ContactTreePanel> GetSearchOverlayPanel() const;
  virtual std::shared_ptr<ContactTreePanel> GetBotsOverlayPanel() const;
  std::shared_ptr<SearchPanelOverlayFocused> GetOverlayFocus() const { return m_overlayFocus; }
  bool IsCallButtonAllowed() const { return m_isCallButtonAllowed; }
  bool IsCallsEnabled() const { return m_isCallsEnabled; }
  std::shared_ptr<ISearchOverlayWindow> GetOverlay() const { return m_overlay; }
  // The overlay the box drives (its window class makes it in InitializeOverlayWindow).
  void SetOverlayWindow(std::shared_ptr<ISearchOverlayWindow> overlay) { m_overlay = std::move(overlay); }

  // ---- text entry and debounce ---------------------------------------------------------------
  void UpdateSearchText();
  void StartSearch(int count, bool delayed);
  // Leading and trailing white space cut, the rest as UTF-8.
  static std::string TrimSearchText(const std::wstring& text);

  // ---- searches and result rows --------------------------------------------------------------
  void OnSearchTimer(int count);
  std::string BuildSearchQuery() const;
  // The query of a plain text: cut before the first ASCII digit after the first comma.
  static std::string CutQueryAtDigitAfterComma(const std::string& text);
  void OnContactSearchResultsAdded(int searchKind, const OndraUnified::SharedList<OndraUnified::Contact>& contacts,
                                   bool isSearchFinished, bool hasMoreResults, int totalCount) override;
  void OnDirectoryGroupSearchResultsAdded(
      const OndraUnified::SharedList<OndraUnified::DirectoryGroup>& groups) override;
  void OnVoicemailContactSearchResultsAdded(
      const OndraUnified::SharedList<OndraUnified::VoicemailContact>& contacts) override;
  std::shared_ptr<tagBuddyItemInfo> MakeTypedAddressRecord(const std::wstring& address) const;
  void OnContactNameChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& group);
  void OnContactStatusTextChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& group);
  void OnContactPresenceChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& group);
  void OnContactEmailChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& group);
  void OnContactPhoneNumbersChanged(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& group);
  std::size_t ContactSubscriptionCount() const { return m_contactConnections.size(); }
  std::size_t PhotoListenerCount() const { return m_photoListeners.size(); }

  // ---- overlay, focus and keys ---------------------------------------------------------------
  LRESULT OnSetFocus(WORD notifyCode, WORD controlId, HWND control, BOOL& handled);
  LRESULT OnKillFocus(WORD notifyCode, WORD controlId, HWND control, BOOL& handled);
  void ScheduleOverlayHide();
  LRESULT OnClickClearButton(WORD notifyCode, WORD commandId, HWND control, BOOL& handled);
  // A WM_COMMAND of the edit (focus in or out, text change) or a button click to the handlers
  // above; false for any other notification code. `handled` is what the handler said.
  bool RouteEditCommand(WPARAM wParam, LPARAM lParam, LRESULT& result, BOOL& handled);
  void SetFocusToBox(bool focus);
  void SetPromptText(const std::wstring& prompt, const std::string& hint);
  void GetEditScreenRect(RECT* rect) const;
  // The overlay's left, top and width for an edit client rectangle (left, top, right, bottom in
  // the edit's client coordinates) whose anchor corner lies at `anchor` on the screen.
  struct OverlayPlacement {
    LONG x = 0;
    LONG y = 0;
    LONG width = 0;
  };
  static OverlayPlacement PlaceOverlay(const RECT& editClient, POINT anchor, UINT dpi, bool rightToLeft,
                                       const LONG offsets[4]);

 protected:
  SearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId, int areaType, std::wstring promptText,
                 std::shared_ptr<ResultFilter> filter, bool alternateSearch);

  // What every box does with its own window: its screen rectangle, its toolkit parent (null
  // without a window), and a move that hides the overlay first.
  static void BoxScreenRect(const CTuviWindow& box, RECT* rect);
  static void BoxParent(const CTuviWindow& box, HTUVIWND* parent);
  void MoveBox(const CTuviWindow& box, const RECT& rect);
  // A navigation key into the overlay's list: entering the list selects its first row, and
  // that is all the key does; else the list takes the key.
  void MoveIntoList(UINT message, WPARAM key, LPARAM flags, BOOL& handled);
  // The edit's text, read with room for the edit's whole limit; empty without an edit.
  std::wstring ReadEditText() const;
  // Call-with-edit, the host's pushed number: whether this text stays unsearched (a number, a SIP
  // URI, or any first text after a "clicktocallwithedit" push), leaving the mode when it no longer
  // applies; `tag` and `message` are the record written when the text stays.
  bool CallWithEditKeepsText(const std::wstring& text, const wchar_t* tag, const wchar_t* message);
  // The selection's "PopulateString" into the edit in call-with-edit mode, the box focused with
  // the caret at the end; nothing without one.
  void PopulateForCallWithEdit(const std::shared_ptr<QuilloSelectionContextStruct>& selection);
  IPluginRuntime* LogRuntime() const;
  // Raises one event on the host's search-area events, when the box holds them.
  template <class F>
  void RaiseEvent(F&& event) const {
    if (m_searchAreaEvents) event(*m_searchAreaEvents);
  }
  std::shared_ptr<const ondra::SecureString> SharedSearchText() const {
    return std::make_shared<const ondra::SecureString>(m_searchText);
  }

  CTuviWindow m_clearButton;
  CTuviWindow m_container;
  CTuviWindow m_edit;
  ondra::SecureString m_searchText;
  IPluginRuntime* m_runtime = nullptr;
  std::shared_ptr<ISearchOverlayWindow> m_overlay;
  CTuviWindow m_frame;
  GXFont m_promptFont{};
  GXFont m_textFont{};
  std::vector<OndraUnified::ScopedConnection> m_contactConnections;
  std::vector<std::shared_ptr<ContactPhotoListener>> m_photoListeners;
  plexa::OneShotTimer m_searchTimer;
  std::wstring m_contactsHeader;
  std::wstring m_directoryHeader;
  std::wstring m_addressBookHeader;
  std::wstring m_voicemailHeader;
  bool m_itemActivated = false;
  std::wstring m_promptText;
  LONG m_overlayOffsets[4] = {0, 0, 0, 0};
  bool m_showContactsAndRecents = false;
  bool m_showDirectoryContacts = false;
  bool m_searchDirectoryGroups = false;
  bool m_searchVoicemailContacts = false;
  int m_areaType;
  std::weak_ptr<ResultFilter> m_resultFilter;
  bool m_destroyed = false;
  win32::ComPtr<IQuilloSearchAreaEvents> m_searchAreaEvents;
  ULONG m_areaId;
  std::shared_ptr<ZTContext> m_context;
  UINT m_avatarDpi = 96;
  bool m_showPrompt = true;
  bool m_isCallButtonAllowed = false;
  bool m_isCallsEnabled = false;
  bool m_isRegisteredForServiceEvents = false;
  bool m_alternateSearchAllowed;
  bool m_systemModeFlag = false;
  std::shared_ptr<SearchPanelOverlayFocused> m_overlayFocus;
  bool m_stringFromCallWithEdit = false;
  bool m_isCallWithEditScheme = false;

 private:
  // Subscribes the shown contact's changes to the box, weakly, under its header group.
  void SubscribeContactChanges(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& group,
                               bool watchPresence);
  // Whether a contact answer still concerns what the box shows (logs why when it does not).
  bool AcceptsContactAnswer(const wchar_t* completion, bool testDestroyed, bool hubException);
  // The header group of a found contact by its kind and the box's switches; empty: not listed.
  std::wstring HeaderGroupOf(const OndraUnified::Contact& contact) const;
  // A row of a found contact (no subscriptions), or null when the box lists it not.
  std::shared_ptr<tagBuddyItemInfo> MakeContactRecord(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                      const std::wstring& header) const;
  bool PassesResultFilter(const std::shared_ptr<OndraUnified::Contact>& contact) const;
};
