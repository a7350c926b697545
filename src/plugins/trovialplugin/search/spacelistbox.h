// The owner-drawn list of the Spaces section of the hub's space page: one row of 56 pixels per
// space found (its picture or initials, its title and second line with the search text in bold).
// At most 6 rows outside view-more mode; in view-more mode all rows, with the next page asked for
// when scrolled to the end. 500 ms after scrolling stops the rows on screen are bound to their
// spaces' bookmarks, so a change of a listed space redraws the list. A click, a double click or
// Enter ends the hub search and opens the space. UI thread only; held shared by its page.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/tuvimsgmap.h"
#include "core/ztcontext.h"
#include "ondra/conversation.h"
#include "ondra/scopedconnection.h"
#include "search/resultlistsupport.h"
#include "tuvi/types.h"

class CWicBitmap;
class SearchBoxPanel;

namespace QX {
class CTuviDC;
}
namespace plexa::bindings {
class BasicBinding;
}

class SpaceListBox : public CTuviWindowImpl<SpaceListBox, CTuviListBoxT<CTuviWindow>>,
                     public std::enable_shared_from_this<SpaceListBox> {
 public:
  static constexpr int kNormalModeRows = 6;
  static constexpr float kRowHeight = 56.0f;
  static constexpr int kSpacePicture = 4324;
  static constexpr UINT kBindingDelayMs = 500;

  SpaceListBox(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context);
  ~SpaceListBox() override;

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  IPluginRuntime* GetPluginRuntime() const { return runtimeOf(m_context); }

  void SetResults(const OndraUnified::SharedList<OndraUnified::RoomSearchResult>& results, bool isSearchFinished,
                  bool hasMoreResults);
  void Clear();
  void SetViewMoreMode(bool viewMore);
  void SetKeyword(const std::wstring& keyword) { m_keyword = keyword; }
  void OpenSelectedSpace();
  void SelectFirst();
  bool SelectPrevious();
  bool SelectNext();
  void ClearSelection();

  int RowCount() const { return static_cast<int>(m_rows.size()); }
  bool IsViewMore() const { return m_viewMore; }
  std::size_t BindingCount() const { return m_bindings.size(); }
  std::size_t DecodedPictureCount() const { return m_spacePictures.size(); }
  // The item count the list shows: every row in view-more mode, else at most 6.
  int ShownCount() const;
  // The scroll-stop pass: binds the rows on screen at `offset` (also from the 500 ms timer).
  void BindVisibleRows(float offset);
  // `offset`: the position a scroll notice reports (the list's own position when negative).
  void LoadMoreIfAtEnd(float offset = -1);
  void DrawItem(const TuviOwnerDraw& record);

 private:
  void OnBookmarkChanged(const std::shared_ptr<OndraUnified::PersistentChatBookmark>& bookmark);
  bool IsBookmarkShown(const std::shared_ptr<OndraUnified::PersistentChatBookmark>& bookmark) const;
  void DrawInitialsAvatar(QX::CTuviDC& dc, const QXRectF& square, const OndraUnified::RoomSearchResult& row) const;
  // The decoded picture of a bookmark, decoded once (a failed decoding is kept as null).
  std::shared_ptr<CWicBitmap> SpacePicture(const std::shared_ptr<OndraUnified::PersistentChatBookmark>& bookmark,
                                           const std::vector<std::uint8_t>& bytes);
  void ApplyCount();

  std::weak_ptr<SearchBoxPanel> m_box;
  ResultListPaging m_paging;
  std::wstring m_keyword;
  std::shared_ptr<ZTContext> m_context;
  GXFont m_titleFont{};
  GXFont m_secondLineFont{};
  std::shared_ptr<OndraUnified::InstantMessageConversationService> m_conversations;
  std::shared_ptr<OndraUnified::ContactService> m_contacts;
  std::vector<std::shared_ptr<OndraUnified::RoomSearchResult>> m_rows;
  // Keyed by the bookmark itself (held, so an address is never reused for another space).
  std::map<std::shared_ptr<OndraUnified::PersistentChatBookmark>, std::shared_ptr<CWicBitmap>> m_spacePictures;
  // The room ids of the rows: a bookmark change asks the framework for one room, not for every row.
  std::unordered_set<std::string> m_roomIds;
  std::wstring m_accessibleText;
  bool m_viewMore = false;
  ResultListHover m_hover;
  UINT m_timerId = 0;
  std::map<int, std::shared_ptr<plexa::bindings::BasicBinding>> m_bindings;
  float m_rowHeight = kRowHeight;
  OndraUnified::ScopedConnection m_themeListener;
};
