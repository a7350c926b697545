// The results popup under a search box: a caption-less dialog (markup 3312) around the box's
// result list, with the action rows for a typed number or address, the "No results found." line,
// the "Refine your search." footer and up to two custom buttons. Shown under the box without
// taking the activation and kept topmost; while shown it listens for clicks elsewhere and for
// the application losing activation, and closes itself on either.
//
// The box makes it (weak owner box, area name, service context), creates the dialog, keeps it
// as its ISearchOverlayWindow and hands it to the list. UI thread only; always owned through a
// shared reference (posted work keeps it alive through one).
#pragma once

#include <memory>
#include <string>

#include "core/automationcommand.h"
#include "core/hookmgr.h"
#include "core/tuvidialog.h"
#include "core/tuviwindow.h"
#include "core/ztcontext.h"
#include "host/searcharea.h"
#include "plexa/mouseeventlistener.h"
#include "search/isearchoverlaywindow.h"
#include "win32/comptr.h"

class GXFont;
class SearchBoxPanel;
class SearchOverlayPanel;
namespace OndraUnified {
class Contact;
class VoicemailContact;
}  // namespace OndraUnified

class OverlayWindow;
template <>
struct TuviDialogObject<OverlayWindow> {
  static constexpr int id = 3312;
};

class OverlayWindow : public CTuviDialogImpl<OverlayWindow>,
                      public ISearchOverlayWindow,
                      public IHookProcedure,
                      public plexa::MouseEventListenerCallback,
                      public plexa::AutomationCommand<OverlayWindow>,
                      public std::enable_shared_from_this<OverlayWindow> {
 public:
  // Controls looked up when the dialog initialises (8031, 8043 and 4427 are element numbers).
  enum ControlId : int {
    kListContainerId = 3314,
    kNoResultsId = 3333,
    kRefineId = 3347,
    kFooterId = 3387,
    kCustomBarId = 3702,
    kCustomButton1Id = 3703,
    kCustomButton2Id = 3746,
    kActionContainerId = 8036,
    kTypedAddressId = 8037,
    kRowLabelId = 8031,
    kMeetingRowId = 4427,
    kMeetingAddressId = 4429,
    kCallRowId = 8043,
    kAddButtonId = 8038,
    kChatButtonId = 8039,
    kCallButtonId = 8040,
    kJoinButtonId = 4433,
  };
  // Focused action row.
  enum ActionRow : int { kNoRow = 0, kCallRow = 1, kMeetingRow = 2 };
  // Rows counted in the height, and voicemail rows shown, at most.
  static constexpr int kMaxHeightRows = 10;
  static constexpr int kMaxVoicemailRows = 20;

  OverlayWindow(std::weak_ptr<SearchBoxPanel> ownerBox, std::wstring searchAreaName,
                std::shared_ptr<ZTContext> context);
  ~OverlayWindow() override;

  // The usual making of a box's overlay: made, created from the module's markup, handed to its
  // list and hidden. Null when the dialog could not be built.
  static std::shared_ptr<OverlayWindow> CreateForBox(const std::shared_ptr<SearchBoxPanel>& box,
                                                     const std::wstring& searchAreaName,
                                                     const std::shared_ptr<ZTContext>& context);

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;
  IPluginRuntime* GetPluginRuntime() const { return m_context ? m_context->getPluginRuntime() : nullptr; }
  std::shared_ptr<SearchOverlayPanel> GetPanel() const { return m_panel; }

  // ---- ISearchOverlayWindow ------------------------------------------------------------------
  std::shared_ptr<ContactTreePanel> GetSearchOverlayPanel() override;
  std::shared_ptr<ContactTreePanel> GetBotsOverlayPanel() override;
  void PositionWindow(LONG x, LONG y, LONG width, LONG fourth) override;
  void DisplayWindow(BOOL show) override;
  void RefreshList() override;
  void AddBuddies(int searchKind, BuddyItemRecords& records, bool isSearchFinished, bool hasMoreResults) override;
  void AddBuddiesToList(const BuddyItemRecords& records, bool directoryGroups) override;
  void AddVoicemailBuddies(const BuddyItemRecords& records) override;
  void AddVoicemailBuddiesToList(const BuddyItemRecords& records) override;
  void AddDirectoryGroupItems(const BuddyItemRecords& records) override;
  void UpdateBuddy(const std::wstring& groupName, const std::wstring& address,
                   const std::shared_ptr<tagBuddyItemInfo>& record) override;
  void ResetContents() override;
  void ResetSearchState() override;
  void AddCustomButton(LONG buttonId, LONG text, LONG hint, LONG skip, LONG name) override;
  void RemoveCustomButton(LONG buttonId) override;
  void SetFocusToList() override;
  bool IsVisible() override;
  void GetWindowRect(RECT* rect) override;
  UINT GetDpi() override;
  void HandleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) override;
  void SetSearchText(const std::wstring& text) override;
  void ClearSearchResults() override;
  bool HasFocus() override;
  void EnableCallButton() override;
  void DisableCallButton() override;
  void SetShowActionButtons(bool show) override;
  bool FocusNextActionRow() override;
  bool FocusPreviousActionRow() override;
  bool FocusLastActionRow() override;
  bool ExecuteFocusedAction() override;
  bool IsActionRowFocused() override;
  bool FocusNextActionButton() override;
  void ResetActionFocus() override;

  // The custom buttons with texts, as the host's search area hands them (the interface's LONG
  // arguments carry the texts' addresses: null or a wide text).
  void AddCustomButtonTexts(LONG buttonId, const std::wstring& text, const std::wstring& hint, bool skip,
                            const std::wstring& name);

  // ---- dismissal -----------------------------------------------------------------------------
  void OnHookMessage(const MSG& msg) override;
  void OnOutsideMouseEvent(UINT message, POINT screenPoint, HWND windowUnderPoint) override;

  // ---- what tests and the simulated host read ------------------------------------------------
  LONG GetContentHeight() const { return m_contentHeight; }
  LONG GetListHeight() const { return m_listHeight; }
  int GetFocusedActionRow() const { return m_focusedRow; }
  int GetFocusedButtonIndex() const { return m_focusedButton; }
  bool IsListening() const { return m_listeningWindow != nullptr; }
  LONG GetCustomButtonId(int which) const { return which == 1 ? m_customButton1Id : m_customButton2Id; }
  std::size_t KeptRecordCount() const { return m_records.size(); }

  // AutomationCommand
  IPluginRuntime* GetAutomationRuntime() { return GetPluginRuntime(); }
  HWND GetAutomationStartWindow() { return m_hWnd; }
  void PostAutomationClick(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT OnInitDialog();
  void OnCommand(WORD id);

  // Rows (overlaywindowrows.cpp).
  // The common start of a rebuild (false: nothing to add) and its end.
  bool BeginRows(const BuddyItemRecords& records, bool voicemail);
  void FinishRows(std::size_t recordCount);
  void KeepSelection();
  void RestoreSelection();
  int CreateGroupHeadersCalculateDisplayHeight(const BuddyItemRecords& records);
  void AddRows(const BuddyItemRecords& records, bool directoryGroups);
  void ShowFooter(std::size_t recordCount);
  void ShowNoResultsFound(bool voicemail);
  void AnnounceResults();
  void PlayNoResultsSound(bool voicemail);

  // Action rows (overlaywindowactions.cpp).
  void UpdateActionRows(const std::wstring& text);
  bool ActionRowsShown() const;
  void SetFocusedActionRow(int row);
  std::vector<int> GetActionRowButtons() const;
  void SetButtonFocusLook(int buttonId, bool focused);
  void RunButtonAction(int buttonId);
  void OnAddClicked();
  void OnChatClicked();
  void OnCallClicked();
  void OnJoinClicked();
  // The owner box's ClearSearchBox and HideOverlay, while it lives.
  void ClearAndHideOwnerBox();

  // Custom buttons (overlaywindowbuttons.cpp).
  void OnCustomButtonClicked(int controlId);
  bool HasCustomButton1() const { return m_customButton1Id != 0; }

  // Listening (overlaywindowdismissal.cpp).
  void StartListening();
  void StopListening();

  CTuviWindow Control(int id) const;

  std::weak_ptr<SearchBoxPanel> m_ownerBox;
  std::shared_ptr<SearchOverlayPanel> m_panel;
  LONG m_listHeight = 0;
  LONG m_contentHeight = 0;
  CTuviWindow m_noResults;
  CTuviWindow m_refine;
  CTuviWindow m_footer;
  CTuviWindow m_listContainer;
  // Kept selection.
  std::wstring m_selectedGroup;
  std::shared_ptr<OndraUnified::Contact> m_selectedContact;
  std::shared_ptr<OndraUnified::VoicemailContact> m_selectedVoicemailContact;
  bool m_newSearch = false;
  HWND m_listeningWindow = nullptr;
  CHookMgr m_hookMgr;
  std::shared_ptr<plexa::MouseEventListener> m_mouseListener;
  win32::ComPtr<IQuilloSearchAreaEvents> m_searchAreaEvents;
  std::wstring m_searchAreaName;
  CTuviWindow m_customBar;
  CTuviWindow m_customButton1;
  LONG m_customButton1Id = 0;
  CTuviWindow m_customButton2;
  LONG m_customButton2Id = 0;
  bool m_showActionRows = false;
  CTuviWindow m_actionContainer;
  CTuviWindow m_typedAddress;
  CTuviWindow m_rowLabel;
  CTuviWindow m_meetingRow;
  CTuviWindow m_meetingAddress;
  CTuviWindow m_callRow;
  int m_focusedRow = kNoRow;
  int m_focusedButton = -1;
  std::shared_ptr<GXFont> m_messageFont;
  std::shared_ptr<GXFont> m_buttonFont;
  std::shared_ptr<ZTContext> m_context;
  BuddyItemRecords m_records;
  bool m_screenReader = false;
};
