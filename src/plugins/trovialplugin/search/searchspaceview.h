// The Spaces page of the hub search: three sections, People, Spaces and Bots, each with a
// searching view, a "No Result" text or its list. Spaces come from the conversation service's
// room search (the page is its callback); people and bots from the box's contact search, which
// hands its records to the page as to a search overlay (the page is the box's overlay window).
// Normal mode shows at most 6 rows a section with "More"; a section's "More" fills the page with
// that section alone and pages further results in; "Back" returns. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "core/tuvimsgmap.h"
#include "core/ztcontext.h"
#include "ondra/conversation.h"
#include "search/isearchoverlaywindow.h"
#include "search/searchviewpage.h"

class SearchBoxPanel;
class SearchOverlayPanel;
class SpaceListBox;

// Contact batches enter through AddBuddies, which stores them and lists them in the People or Bots
// panel; room results enter through OnRoomSearchResultsReturned. The methods that take contact
// records test m_windowDestroyed first, so a batch that arrives after the window is gone changes
// nothing.
class SearchSpaceView : public CTuviWindowImpl<SearchSpaceView>,
                        public SearchViewPage,
                        public ISearchOverlayWindow,
                        public OndraUnified::RoomSearchResultsCallback,
                        public std::enable_shared_from_this<SearchSpaceView> {
 public:
  // Control ids of the page, mostly one set per role with a member each for People, Spaces and
  // Bots. The numbers follow no pattern (the Back ids are 5067, 5066 and 9103), so an id cannot be
  // computed from another section's.
  static constexpr int kPageObjectId = 5020;
  static constexpr int kScrollBoxId = 5058;
  static constexpr int kInnerId = 5060;
  static constexpr int kPeopleSectionId = 5021;
  static constexpr int kSpacesSectionId = 5025;
  static constexpr int kBotsSectionId = 5026;
  static constexpr int kPeopleTitleId = 8005;
  static constexpr int kSpacesTitleId = 8006;
  static constexpr int kBotsTitleId = 5037;
  static constexpr int kPeopleMoreId = 5061;
  static constexpr int kSpacesMoreId = 5062;
  static constexpr int kBotsMoreId = 9101;
  static constexpr int kPeopleBackId = 5067;
  static constexpr int kSpacesBackId = 5066;
  static constexpr int kBotsBackId = 9103;
  static constexpr int kPeopleSearchingId = 8016;
  static constexpr int kSpacesSearchingId = 8021;
  static constexpr int kBotsSearchingId = 9104;
  static constexpr int kPeopleNoResultId = 5043;
  static constexpr int kSpacesNoResultId = 5042;
  static constexpr int kBotsNoResultId = 5040;
  static constexpr int kPeopleListId = 5054;
  static constexpr int kSpacesListId = 5039;
  static constexpr int kBotsListId = 5041;
  // Row limit of a contact list in Normal mode, counted over the batches of a search and not per
  // batch: with 4 rows listed, a batch of 5 adds 2, and the other 3 stay in the store.
  static constexpr int kNormalModeRows = 6;
  static constexpr int kStateHeight = 64;
  static constexpr int kSectionHeader = 33;

  // addRecordsToPanel tells just Normal from the rest: the row limit holds in Normal, the group
  // headers appear in the other three modes.
  enum ViewMode { Normal = 0, PeopleMore = 1, SpacesMore = 2, BotsMore = 3 };

  SearchSpaceView(std::weak_ptr<SearchBoxPanel> box, std::wstring areaName, std::shared_ptr<ZTContext> context);
  ~SearchSpaceView() override;

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  IPluginRuntime* GetPluginRuntime() const { return runtimeOf(m_context); }

  // SearchViewPage
  void create(HTUVIWND parent) override;
  void show() override;
  void hide() override;
  void registerCallback() override;
  void cleanup() override;
  void clearResutls() override;
  void setSearchText(const std::wstring& text) override;
  void setIsSearching(bool nextPage) override;
  void handleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) override;

  // RoomSearchResultsCallback
  void OnRoomSearchResultsReturned(const OndraUnified::SharedList<OndraUnified::RoomSearchResult>& results,
                                   bool isSearchFinished, bool hasMoreResults) override;

  // ISearchOverlayWindow
  std::shared_ptr<ContactTreePanel> GetSearchOverlayPanel() override;
  std::shared_ptr<ContactTreePanel> GetBotsOverlayPanel() override;
  void PositionWindow(LONG, LONG, LONG, LONG) override {}
  void DisplayWindow(BOOL) override {}
  void RefreshList() override;
  void AddBuddies(int searchKind, BuddyItemRecords& records, bool isSearchFinished, bool hasMoreResults) override;
  // Lists records in the People panel without storing them; with `update` the rows go through
  // UpdateContactItem instead of AddContactItem.
  void AddBuddiesToList(const BuddyItemRecords& records, bool update) override;
  void AddVoicemailBuddies(const BuddyItemRecords& records) override;
  void AddVoicemailBuddiesToList(const BuddyItemRecords&) override {}
  void AddDirectoryGroupItems(const BuddyItemRecords& records) override;
  void UpdateBuddy(const std::wstring& groupName, const std::wstring& address,
                   const std::shared_ptr<tagBuddyItemInfo>& record) override;
  // Lays the panels out again and no more: stored records, row counts and view mode stay as they
  // are.
  void ResetContents() override { RefreshList(); }
  void ResetSearchState() override {}
  void AddCustomButton(LONG, LONG, LONG, LONG, LONG) override {}
  void RemoveCustomButton(LONG) override {}
  void SetFocusToList() override;
  bool IsVisible() override;
  void GetWindowRect(RECT* rect) override;
  UINT GetDpi() override;
  void HandleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) override;
  void SetSearchText(const std::wstring& text) override { setSearchText(text); }
  void ClearSearchResults() override;
  bool HasFocus() override;
  void EnableCallButton() override {}
  void DisableCallButton() override {}
  void SetShowActionButtons(bool) override {}
  // The page answers false to the action-row calls and changes nothing, so no row action can be
  // run through this interface.
  bool FocusNextActionRow() override { return false; }
  bool FocusPreviousActionRow() override { return false; }
  bool FocusLastActionRow() override { return false; }
  bool ExecuteFocusedAction() override { return false; }
  bool IsActionRowFocused() override { return false; }
  bool FocusNextActionButton() override { return false; }
  void ResetActionFocus() override {}

  int GetViewMode() const { return m_viewMode; }
  // Rows handed to the panel since the counter was last zeroed. In Normal mode this stops at 6
  // while StoredPeople goes on growing, so the two differ once a search brings more records.
  int PeopleRows() const { return m_peopleRows; }
  int PeopleHeaders() const { return m_peopleHeaders; }
  int BotsRows() const { return m_botsRows; }
  int PeopleListHeight() const { return m_peopleListHeight; }
  int SpacesListHeight() const { return m_spacesListHeight; }
  int BotsListHeight() const { return m_botsListHeight; }
  std::size_t StoredPeople() const { return m_storedPeople.size(); }
  std::size_t StoredBots() const { return m_storedBots.size(); }
  std::shared_ptr<SpaceListBox> GetSpaceList() const { return m_spacesList; }
  bool IsRegistered() const { return m_callbackRegistered; }

  void OnPeopleViewMoreClick();
  void OnSpacesViewMoreClick();
  void OnBotsViewMoreClick();
  void OnBackClick();

 private:
  LRESULT OnCreate();
  void OnDestroy();
  void unregisterCallback();
  std::shared_ptr<OndraUnified::InstantMessageConversationService> conversations() const;
  // Shows `shown` of a section's views, hides the others.
  void showOnly(std::initializer_list<int> shown, std::initializer_list<int> hidden);
  void showPeopleSearchingView();
  void showPeopleNoResultsView();
  void showPeopleResultsView();
  void showSpaceSearchingView();
  void showSpaceNoResultsView();
  void showSpaceResultsView();
  void showBotSearchingView();
  void showBotNoResultsView();
  void showBotResultsView();
  void clearPeopleResults(bool records);
  void clearBotsResults(bool records);
  void clearPeopleUiResults();
  void clearBotsUiResults();
  void clearSpaceUiResults();
  void updatePeopleHeight();
  void updateBotsHeight();
  void updateLayout();
  int currentSearchMode() const;
  void updateBoxSearchMode();
  void searchMoreSpaces();
  void enterViewMoreMode();
  void enterNormalMode();
  void focusSearchBox();
  // Bots twin of AddBuddiesToList, without an update path and without selecting a first row.
  void AddBotsToList(const BuddyItemRecords& records);
  // Rows of records for one panel; the count of rows added.
  void addRecordsToPanel(SearchOverlayPanel& panel, const BuddyItemRecords& records, bool update, int& rows,
                         int& headers);
  // Lists the stored records once more. Rows count on from the current counters, so these must be
  // zero beforehand: in Normal mode with m_peopleRows at 6 nothing would be listed.
  void reloadPeopleResults();
  void reloadBotsResults();
  void selectNextRow();
  void selectPreviousRow();
  void scrollSelectionIntoView();
  void setLayout(int controlId, DWORD layout);
  void showControl(int controlId, bool shown);

  // Weak, so the page does not keep the box alive; AddBuddiesToList skips selecting a row once the
  // box has gone.
  std::weak_ptr<SearchBoxPanel> m_box;
  std::wstring m_areaName;
  std::shared_ptr<SearchOverlayPanel> m_peoplePanel;
  std::shared_ptr<SearchOverlayPanel> m_botsPanel;
  std::shared_ptr<SpaceListBox> m_spacesList;
  std::shared_ptr<ZTContext> m_context;
  bool m_callbackRegistered = false;
  // Once set, the list calls return early and IsVisible answers false. The page is shared, so the
  // object can outlive its window.
  bool m_windowDestroyed = false;
  int m_viewMode = Normal;
  int m_peopleRows = 0;
  // Goes up when AddGroupHeader reports true, not per record, and the Federated group never adds
  // to it.
  int m_peopleHeaders = 0;
  int m_botsRows = 0;
  int m_botsHeaders = 0;
  int m_peopleListHeight = kStateHeight;
  int m_spacesListHeight = kStateHeight;
  int m_botsListHeight = kStateHeight;
  // Works with m_peopleFinished to tell a further page from a new search: finished and not
  // continuing means the next batch replaces the store, finished and continuing means it is
  // appended. The batch that ends the search resets it.
  bool m_peopleContinuing = false;
  // The isSearchFinished of the latest batch. Until it is true, an empty list does not turn into
  // the "No Result" text.
  bool m_peopleFinished = false;
  // Records of the current search, with those beyond the row limit, so that reloadPeopleResults
  // can list them without searching again.
  BuddyItemRecords m_storedPeople;
  // Bots have flags of their own, since their search can end while the one for people still runs.
  bool m_botsContinuing = false;
  bool m_botsFinished = false;
  BuddyItemRecords m_storedBots;
};
