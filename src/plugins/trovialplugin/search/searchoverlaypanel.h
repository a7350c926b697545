// The result list of a search box's overlay window (and the hub space view's people and bots
// lists): a contact tree panel over a tree of its own, belonging to one search box and one overlay.
// It turns keys, clicks and hovers on result rows into picks, host actions, contact-card calls and
// focus moves between the list, the overlay's action rows and the box; it adds the result-group
// headers and directory-group rows, and watches the presence of the visible rows only. UI thread
// only; always owned through a shared reference (its maker keeps the only long-lived one).
#pragma once

#include <memory>
#include <string>

#include "contactlist/contacttreepanel.h"
#include "core/tuvimsgmap.h"
#include "core/tvitem.h"

class ISearchOverlayWindow;
class SearchBoxPanel;

namespace QX {
class CViewSubItem;
}

class SearchOverlayPanel : public ContactTreePanel,
                           public CTuviWindowImpl<SearchOverlayPanel, CTuviWindow>,
                           public std::enable_shared_from_this<SearchOverlayPanel> {
 public:
  // The markup element that holds the panel window and its tree control.
  static constexpr int kPanelObjectId = 4310;

  SearchOverlayPanel(std::shared_ptr<IContactTree> tree, std::weak_ptr<SearchBoxPanel> searchBox,
                     std::wstring searchAreaName, std::shared_ptr<ZTContext> context);
  ~SearchOverlayPanel() override;

  std::string GetPanelName() const override { return "SearchOverlayPanel"; }

  // The panel window under `parent`, an existing one destroyed first; 0 when made, else -1.
  virtual int Initialize(HWND parent);
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;

  // Kept weakly; without it the keys never reach action rows.
  void SetOverlayWindow(const std::shared_ptr<ISearchOverlayWindow>& overlay);
  void SetSearchText(const std::wstring& text);
  std::weak_ptr<SearchBoxPanel> GetSearchBox() const { return m_searchBox; }
  const std::wstring& GetSearchAreaName() const { return m_searchAreaName; }
  // The hub space view's paging of people.
  void SetViewMoreMode(bool on) { m_viewMoreMode = on; }
  void SetPagingState(bool searchFinished, bool hasMoreResults);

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

  // Presence of the visible rows only.
  void startWatchContact();
  void stopWatchAllContacts();

  // The keys and characters the overlay hands over from the search box; 0.
  LRESULT OnListKeyDown(UINT msg, WPARAM key, LPARAM lParam, BOOL& handled);
  LRESULT OnListChar(UINT character);

  // ContactTreePanel
  bool IsPanelWindowVisible() const override;
  void FocusToolbarButton(const std::wstring& buttonName) override;

 private:
  std::weak_ptr<SearchBoxPanel> m_searchBox;
  std::weak_ptr<ISearchOverlayWindow> m_overlayWindow;
  std::wstring m_searchAreaName;
  bool m_viewMoreMode = false;
  bool m_searchFinished = false;
  bool m_hasMoreResults = false;
  bool m_moreRequested = false;
};
