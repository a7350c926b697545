// The result list of a search box's overlay window (and the hub space view's people and bots
// lists): a contact tree panel over a tree of its own, belonging to one search box and one overlay.
// It turns keys, clicks and hovers on result rows into picks, host actions, contact-card calls and
// focus moves between the list, the overlay's action rows and the box; it adds the result-group
// headers and directory-group rows, and watches the presence of the visible rows only. UI thread
// only; always owned through a shared reference (its maker keeps the only long-lived one).
//
// searchoverlaypanel.cpp: creation, the message map, rows and selection, the shortcut, paging;
// searchoverlaypanelkeys.cpp: keys and characters; searchoverlaypanelmouse.cpp: pointer, hover
// card, activation, hover-toolbar buttons, popup menu; searchoverlaypanelpresence.cpp: presence.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "contactlist/contacttreepanel.h"
#include "core/tuvimsgmap.h"
#include "core/tvitem.h"
#include "plexa/oneshottimer.h"
#include "search/inextcontactpagesource.h"

class ISearchOverlayWindow;
class SearchBoxPanel;
struct SearchPanelOverlayFocused;

namespace OndraUnified {
class PresenceService;
}
namespace QX {
class CViewSubItem;
}

class SearchOverlayPanel : public ContactTreePanel,
                           public CTuviWindowImpl<SearchOverlayPanel, CTuviWindow>,
                           public std::enable_shared_from_this<SearchOverlayPanel> {
 public:
  // The markup element that holds the panel window and its tree control.
  static constexpr int kPanelObjectId = 4310;
  static constexpr int kTreeControlId = 3108;
  static constexpr int kRowHeight = 48;
  static constexpr int kHeaderHeight = 24;
  static constexpr int kHeaderRowId = 10002;
  static constexpr unsigned kPresenceDelayMs = 500;
  // Owner-drawn menu handler announced to the native window while the popup menu is open, and
  // withdrawn after it.
  static constexpr UINT kMenuHandlerAnnounce = 0x844C;
  static constexpr UINT kMenuHandlerWithdraw = 0x844D;

  SearchOverlayPanel(std::shared_ptr<IContactTree> tree, std::weak_ptr<SearchBoxPanel> searchBox,
                     std::wstring searchAreaName, std::shared_ptr<ZTContext> context);
  ~SearchOverlayPanel() override;

  std::string GetPanelName() const override { return "SearchOverlayPanel"; }

  // The panel window under `parent`, an existing one destroyed first; 0 when made, else -1.
  virtual int Initialize(HWND parent);
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;
  IPluginRuntime* GetPluginRuntime() const;

  // Kept weakly; without it the keys never reach action rows.
  void SetOverlayWindow(const std::shared_ptr<ISearchOverlayWindow>& overlay);
  void SetSearchText(const std::wstring& text);
  std::weak_ptr<SearchBoxPanel> GetSearchBox() const { return m_searchBox; }
  const std::wstring& GetSearchAreaName() const { return m_searchAreaName; }
  // The hub space view's paging of people.
  void SetViewMoreMode(bool on) { m_viewMoreMode = on; }
  void SetPagingState(bool searchFinished, bool hasMoreResults);
  bool IsMoreRequested() const { return m_moreRequested; }
  // Asks the box for the next page of people when the list is scrolled to its end and paging
  // allows it (people's "more" view, mode flag, last page finished with more to come).
  void LoadMoreIfScrolledToEnd();

  // Rows and selection.
  bool AddGroupHeader(const std::wstring& name);
  void AddDirectoryGroupItem(const std::shared_ptr<tagBuddyItemInfo>& record);
  QX::CViewSubItem* AddNameLabel(QX::CViewItem* row, const std::wstring& name, int leftOffset);
  virtual void SelectVoicemailContactItem(const std::wstring& groupId,
                                          const std::shared_ptr<OndraUnified::VoicemailContact>& contact);
  virtual void SelectContactItem(const std::wstring& groupId, const std::shared_ptr<OndraUnified::Contact>& contact);
  void SelectFirstItem();
  void SelectLastItem();
  bool SelectPreviousItem();
  bool SelectNextItem();
  void ClearSelection();
  int GetItemCount() const;
  CTVItem GetSelectedTreeItem() const;

  // Presence of the visible rows only: recomputed once, 500 ms after the last show, size or
  // scroll, by difference.
  void startWatchContact();
  void stopWatchAllContacts();
  void RestartPresenceTimer(float scrollPosition);
  void subscribeForPresence();
  bool IsPresenceRecomputationPending() const;
  std::size_t WatchedContactCount() const { return m_watchedContacts.size(); }

  // The keys and characters the overlay hands over from the search box; 0.
  LRESULT OnListKeyDown(UINT msg, WPARAM key, LPARAM lParam, BOOL& handled);
  LRESULT OnListChar(UINT character);

  // ContactTreePanel
  bool IsPanelWindowVisible() const override;
  void FocusToolbarButton(const std::wstring& buttonName) override;
  void OnItemActivated() override;
  void OnGroupItemHovered(QX::CViewItem* row) override;
  void OnToolbarButtonClicked(QX::CViewItem* row, int buttonId) override;
  void OnItemClicked(QX::CViewItem*) override {}
  void OnItemHoverEnded(QX::CViewItem*, bool) override {}
  long OnPanelMouseLeave(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  void OnActionDone() override;

  // ContactTreeEventHandler
  void OnMouseEvent(int kind, int x, int y, int code, QX::CViewItem* row) override;
  void OnRightClick(const std::shared_ptr<QuilloSelectionContextStruct>& context, int x, int y) override;
  void OnSelectionChanged() override;
  void OnScroll(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnEnsureSelection(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // Whether a single click on a result row picks it in the area (case ignored).
  static bool IsSingleClickPickingArea(const std::wstring& areaName);

 private:
  LRESULT OnCreate();
  // The box's shared focus flags, when the box lives.
  std::shared_ptr<SearchPanelOverlayFocused> OverlayFocus() const;
  // Gives the focus back to the box (SetFocusToBox(true)) when it lives.
  void FocusBack() const;
  // The keyboard contact card of the selected contact row (Ctrl+I).
  void ShowKeyboardContactCard();
  void ShowHoverContactCard(QX::CViewItem* row, int x, int y);
  // The scroll state of a window: visible extent, total extent, position; zeros without one.
  struct ScrollState {
    float extent = 0;
    float total = 0;
    float position = 0;
  };
  static ScrollState ReadScrollState(HTUVIWND window);
  void addSubscribedContact(const std::shared_ptr<OndraUnified::Contact>& contact);
  void removeSubscribedContact(const std::shared_ptr<OndraUnified::Contact>& contact);
  RECT PanelScreenRect() const;

  using ContactSet = std::unordered_set<std::shared_ptr<OndraUnified::Contact>>;

  std::weak_ptr<SearchBoxPanel> m_searchBox;
  std::weak_ptr<ISearchOverlayWindow> m_overlayWindow;
  std::wstring m_searchAreaName;
  std::shared_ptr<OndraUnified::PresenceService> m_presenceService;
  bool m_systemModeFlag = false;
  bool m_viewMoreMode = false;
  bool m_searchFinished = false;
  bool m_hasMoreResults = false;
  bool m_moreRequested = false;
  bool m_pointerInside = false;
  bool m_showContactPictures = false;
  std::vector<std::shared_ptr<OndraUnified::Contact>> m_contactsToWatch;
  std::vector<std::shared_ptr<OndraUnified::Contact>> m_contactsToStop;
  // Compared by object identity.
  ContactSet m_watchedContacts;
  ContactSet m_visibleContacts;
  // The pending recomputation; cancelled when the window goes and with the panel.
  plexa::OneShotTimer m_presenceTimer;
};
