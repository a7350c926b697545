// The toolkit's tree view. A tree window ("tree" in markup) keeps a tree of items; each item may
// own a row (CViewItem) with sub-items (labels, icons, buttons, images) that draw the row and get
// its pointer input. CTuviTreeView subclasses a tree window and is the base of the module's trees;
// it reports row notifications through IEventSink and selection and state changes through
// ITVEvent.
//
// Rows are laid out top-down at their heights below the scroll position; only shown items (not
// hidden, every ancestor expanded) take room. Coordinates are the tree's client coordinates in
// 96-DPI units.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tuvi/draw.h"
#include "tuvi/types.h"

namespace tuvi::detail {
class TreeModel;
}

namespace QX {

class CViewItem;
class CTuviTreeView;

// Item state bits.
inline constexpr UINT TVIS_TUVI_SELECTED = 0x2;
inline constexpr UINT TVIS_TUVI_EXPANDED = 0x20;
inline constexpr UINT TVIS_TUVI_SELECT = 0x100;  // select request; setting it sets the selected bit
inline constexpr UINT TVIS_TUVI_NOTSELECTABLE = 0x8000000;

// Selection codes: 0x100 select, 0x10 clear the other selected items, 0x20 bring into view.
inline constexpr UINT TVSEL_TUVI_SELECT = 0x100;
inline constexpr UINT TVSEL_TUVI_CLEAROTHERS = 0x10;
inline constexpr UINT TVSEL_TUVI_ENSUREVISIBLE = 0x20;
inline constexpr UINT TVSEL_TUVI_SINGLE = 0x130;
inline constexpr UINT TVSEL_TUVI_CLEARONLY = 0x30;

// Move codes.
inline constexpr int TVMOVE_TUVI_BEFORE = -2;
inline constexpr int TVMOVE_TUVI_AFTER = -3;

// Row types.
inline constexpr int VIEWITEM_CONTACT = 0;
inline constexpr int VIEWITEM_DIRECTORY_CONTACT = 1;
inline constexpr int VIEWITEM_GROUP = 2;
inline constexpr int VIEWITEM_HEADER = 3;
inline constexpr int VIEWITEM_DIRECTORY_GROUP = 4;
inline constexpr int VIEWITEM_DIRECTORY_GROUP_RESULT = 6;
inline constexpr int VIEWITEM_VOICEMAIL = 7;

class ITVItem {
 public:
  virtual ITVItem* GetChild() = 0;
  virtual ITVItem* GetNextSibling() = 0;
  virtual ITVItem* GetPrevSibling() = 0;
  virtual ITVItem* GetParent() = 0;
  // Next and previous shown items in display order.
  virtual ITVItem* GetNextVisible() = 0;
  virtual ITVItem* GetPrevVisible() = 0;
  // Next item of a whole-tree walk (depth first); with `within` set, the walk stays below it.
  virtual ITVItem* GetNext(ITVItem* within) = 0;
  // Adds a child with the text; `where` -1 appends it last, else inserts it at that index.
  virtual ITVItem* AddChild(const wchar_t* text, int where) = 0;
  virtual const std::wstring& GetText() const = 0;
  virtual void SetText(const wchar_t* text) = 0;

  virtual UINT GetState() const = 0;
  // state = (state & ~mask) | (value & mask); a select request (0x100) in value and mask sets the
  // selected bit, an item that is not selectable never becomes selected. Fires OnStateChanged.
  virtual void SetState(UINT value, UINT mask) = 0;
  // As SetState, and an expanded bit that changes tells the event sink of the expansion.
  virtual void Expand(UINT value, UINT mask) = 0;
  // Selects by a selection code (TVSEL_TUVI_*).
  virtual void Select(UINT code) = 0;
  virtual bool IsVisible() const = 0;  // not hidden (ancestors not considered)
  virtual void SetVisible(bool visible) = 0;

  virtual int GetHeight() const = 0;
  virtual void SetHeight(int height) = 0;
  virtual LONG_PTR GetItemData() const = 0;
  virtual void SetItemData(LONG_PTR data) = 0;
  virtual CViewItem* GetViewItem() const = 0;
  // The item owns its row; a previous row is deleted.
  virtual void SetViewItem(CViewItem* row) = 0;

  // Stable sort of the children.
  virtual void SortChildren(const std::function<bool(ITVItem*, ITVItem*)>& less) = 0;
  // Moves this item next to a sibling (TVMOVE_TUVI_BEFORE / AFTER); FALSE for a non-sibling.
  virtual BOOL Move(ITVItem* sibling, int code) = 0;
  // Children by order, without a walk. Only the siblings between an item's old and new place
  // shift; every other sibling keeps its index.
  virtual int GetChildCount() const = 0;
  virtual ITVItem* GetChildAt(int index) const = 0;  // null outside 0 to count - 1
  virtual int GetIndex() const = 0;                  // among the siblings; -1 for the root
  // Moves this item to `index` among its siblings (clamped); FALSE for the root.
  virtual BOOL MoveToIndex(int index) = 0;
  // Moves this item, among siblings that are in `less` order apart from it, to just before the
  // first of them that sorts after it (after them all when none does). The place is found in one
  // descent of the sibling order, log n comparisons of this item with a sibling; the index it
  // takes, or -1 for the root.
  virtual int MoveToSortedPlace(const std::function<bool(ITVItem*, ITVItem*)>& less) = 0;
  virtual void EnsureVisible() = 0;
  virtual void Redraw() = 0;
  // The row rectangle in the tree's client coordinates; FALSE when the item is not shown.
  virtual BOOL GetRect(QXRectF* rect) const = 0;
  virtual int GetLevel() const = 0;
  virtual CTuviTreeView* GetTreeView() const = 0;

 protected:
  ~ITVItem() = default;
};

// Alignment codes of sub-items: horizontal 1 left, 2 right, 4 centre; vertical 1 top, 2 bottom,
// 4 centre.
inline constexpr int SUBITEM_ALIGN_LEFT = 1;
inline constexpr int SUBITEM_ALIGN_RIGHT = 2;
inline constexpr int SUBITEM_ALIGN_TOP = 1;
inline constexpr int SUBITEM_ALIGN_BOTTOM = 2;
inline constexpr int SUBITEM_ALIGN_CENTER = 4;

// Draw states handed to sub-items: 0 normal, 1 selected, 2 hot, 4 selected and focused, 5 badge.
class CViewSubItem {
 public:
  CViewSubItem() = default;
  CViewSubItem(const CViewSubItem&) = delete;
  CViewSubItem& operator=(const CViewSubItem&) = delete;
  virtual ~CViewSubItem() = default;
  virtual void SetBKPic(int picture) { m_bkPic = picture; }
  virtual void OnMouseMove(POINT) {}
  virtual void OnMouseLeave() {}
  virtual void OnLButtonDown(POINT) {}
  virtual void OnLButtonUp(POINT) {}
  virtual void OnRButtonUp(POINT) {}
  virtual void OnRButtonDown(POINT) {}
  virtual void OnLButtonDbClick(POINT) {}
  // Draws the sub-item into the row rectangle.
  virtual void OnDrawItem(CTuviDC& dc, const QXRectF& rowRect, UINT drawState);
  virtual void DrawLabel(CTuviDC& dc, const QXRectF& rect, UINT drawState);
  virtual void DrawSkin(CTuviDC& dc, const QXRectF& rect, UINT drawState);
  // The sub-item's rectangle inside the row by its alignment codes, offsets and size.
  virtual QXRectF CalculateRectByAlignment(const QXRectF& rowRect) const;

  void SetAdditionalLabelFlags(UINT flags) { m_labelFlags |= flags; }
  CViewItem* GetOwner() const { return m_owner; }

  std::wstring m_text;
  std::wstring m_accText;
  int m_width = 0;
  int m_height = 0;
  int m_alignH = SUBITEM_ALIGN_LEFT;
  int m_alignV = SUBITEM_ALIGN_CENTER;
  int m_offsetX = 0;
  int m_offsetY = 0;
  int m_ctrlId = 0;
  int m_rowId = 0;
  GXFont m_font{14, 0, L"Segoe UI"};
  DWORD m_textColor = 0xFF000000;
  int m_bkPic = 0;
  UINT m_labelFlags = 0;  // 2 = right-aligned text
  LONG_PTR m_value = 0;   // the owner's own value
  bool m_visible = true;
  bool m_tabStop = false;

 private:
  friend class CViewItem;
  CViewItem* m_owner = nullptr;
};

class CViewSubImageItem : public CViewSubItem {
 public:
  // From encoded bytes (photo type and pixel size recorded) or a picture.
  void SetImage(const BYTE* data, std::size_t size, int photoType, int pixelSize);
  void SetImage(int pictureId);
  void SetAlpha(BYTE alpha) { m_alpha = alpha; }
  void FreeImage();
  bool HasImage() const { return !m_data.empty() || m_picture != 0; }
  BYTE GetAlpha() const { return m_alpha; }
  int GetPhotoType() const { return m_photoType; }
  int GetPixelSize() const { return m_pixelSize; }
  const std::vector<BYTE>& GetImageBytes() const { return m_data; }
  // The image, then the presence picture that the tree's sink gives for the row, over the
  // image's lower right corner.
  void OnDrawItem(CTuviDC& dc, const QXRectF& rowRect, UINT drawState) override;

 protected:
  // Draws the image itself into its rectangle.
  virtual void DrawImage(CTuviDC& dc, const QXRectF& rect);

 private:
  std::vector<BYTE> m_data;
  int m_picture = 0;
  int m_photoType = 0;
  int m_pixelSize = 0;
  BYTE m_alpha = 255;
};

// The expand arrow of a group row: a click toggles its row's expanded state.
class CViewSubExpandItem : public CViewSubItem {
 public:
  void OnLButtonUp(POINT pt) override;
  void OnDrawItem(CTuviDC& dc, const QXRectF& rowRect, UINT drawState) override;
};

// An icon drawn from its background picture.
class CViewSubItemButtonIcon : public CViewSubItem {
 public:
  void OnDrawItem(CTuviDC& dc, const QXRectF& rowRect, UINT drawState) override;
};

// A button of a row's hover toolbar (src/toolbarbutton.cpp). A disabled button draws
// its picture at half opacity.
class CViewSubItemToolbarButton : public CViewSubItemButtonIcon {
 public:
  void SetButtonEnable(bool enable);
  bool IsButtonEnabled() const { return m_enabled; }
  // Where the button is laid out now, in the tree's client coordinates (96-DPI units); FALSE
  // when its row is not shown.
  BOOL GetButtonRect(QXRectF* rect) const;
  void OnDrawItem(CTuviDC& dc, const QXRectF& rowRect, UINT drawState) override;

  // The tooltip, and the host's name for the button.
  std::wstring m_hint;
  std::wstring m_name;

 private:
  bool m_enabled = true;
};

// The row of one tree item.
class CViewItem {
 public:
  explicit CViewItem(int type = VIEWITEM_CONTACT) : m_type(type) {}
  CViewItem(const CViewItem&) = delete;
  CViewItem& operator=(const CViewItem&) = delete;
  virtual ~CViewItem() = default;

  int GetType() const { return m_type; }
  void SetType(int type) { m_type = type; }
  bool IsGroup() const { return m_type == VIEWITEM_GROUP || m_type == VIEWITEM_DIRECTORY_GROUP; }

  void SetJid(const std::wstring& jid) { m_jid = jid; }
  const std::wstring& GetJid() const { return m_jid; }
  void SetUnifiedContactId(const std::wstring& id) { m_unifiedId = id; }
  const std::wstring& GetUnifiedContactId() const { return m_unifiedId; }
  void SetStrPhoneNumbers(const std::wstring& numbers) { m_phoneNumbers = numbers; }
  const std::wstring& GetStrPhoneNumbers() const { return m_phoneNumbers; }
  void SetGroup(const std::wstring& id, const std::wstring& name) {
    m_groupId = id;
    m_groupName = name;
  }
  const std::wstring& GetGroupID() const { return m_groupId; }
  const std::wstring& GetGroupName() const { return m_groupName; }
  // The object the row shows (a contact, a voicemail contact); rows are found by it (the tree
  // keeps an index of its rows by object).
  void SetObject(const void* object);
  const void* GetObject() const { return m_object; }

  // The row takes ownership.
  CViewSubItem* AddSubItem(CViewSubItem* subItem);
  CViewSubItem* GetItemByCtrlID(int ctrlId) const;
  const std::vector<std::unique_ptr<CViewSubItem>>& GetSubItemList() const { return m_subItems; }
  void RemoveSubItem(int ctrlId);

  ITVItem* GetTVItem() const { return m_item; }
  BOOL GetRect(QXRectF* rect) const;
  void Invalidate();
  virtual void OnSelectedItem(bool selected) { (void)selected; }
  // Tab moves the keyboard focus through the row's tab-stop sub-items (TRUE while one takes it);
  // Enter clicks the focused one.
  virtual BOOL OnKeyDown(UINT virtualKey);
  CViewSubItem* GetFocusedSubItem() const;
  // Gives the keyboard focus among the row's sub-items to one of its visible tab stops; any
  // other sub-item (null too) leaves none focused.
  void SetFocusedSubItem(const CViewSubItem* subItem);

  // Draws the row: its background picture, then every visible sub-item.
  virtual void Draw(CTuviDC& dc, const QXRectF& rowRect, UINT drawState);
  int m_bkPic = 0;

 private:
  friend class TVItemAccess;
  int m_type;
  std::wstring m_jid, m_unifiedId, m_phoneNumbers, m_groupId, m_groupName;
  const void* m_object = nullptr;
  std::vector<std::unique_ptr<CViewSubItem>> m_subItems;
  ITVItem* m_item = nullptr;
  int m_focusIndex = -1;
};

// Row notifications of a tree (codes as the Windows common-control codes).
inline constexpr int TVN_TUVI_CLICK = -2;
inline constexpr int TVN_TUVI_DBLCLK = -3;
inline constexpr int TVN_TUVI_RCLICK = -5;
inline constexpr int TVN_TUVI_KILLFOCUS = -8;
inline constexpr int TVN_TUVI_HOVER = -13;
inline constexpr int TVN_TUVI_LDOWN = -20;
inline constexpr int TVN_TUVI_DROP = -100;  // a drag started with SetDragEvent ended on the row

class IEventSink {
 public:
  virtual void OnEvent(int code, int subItemId, POINT pt, CViewItem* row) = 0;
  virtual void OnItemExpanded(ITVItem* item) { (void)item; }
  virtual void OnItemCollapsed(ITVItem* item) { (void)item; }
  virtual void OnMouseEvent(UINT msg, POINT pt, CViewItem* row) { (void)msg, (void)pt, (void)row; }
  virtual int GetPresencePicture(CViewItem* row) { return (void)row, 0; }
  virtual int GetOutOfOfficePicture(CViewItem* row) { return (void)row, 0; }
  virtual std::wstring GetAvatarInitials(CViewItem* row) { return (void)row, std::wstring(); }
  virtual std::wstring GetHighlightText(CViewItem* row) { return (void)row, std::wstring(); }
  virtual int GetBotBadgePicture(CViewItem* row) { return (void)row, 0; }

 protected:
  ~IEventSink() = default;
};

class ITVEvent {
 public:
  virtual void OnDeleteItem(ITVItem* item) { (void)item; }
  virtual void OnStateChanged(ITVItem* item, UINT oldState, UINT newState) {
    (void)item, (void)oldState, (void)newState;
  }
  // `key` is the virtual key that moved the selection, 0 for the pointer or code.
  virtual void OnSelChanged(ITVItem* oldItem, ITVItem* newItem, UINT key) { (void)oldItem, (void)newItem, (void)key; }

 protected:
  ~ITVEvent() = default;
};

class CTuviTreeView : public ITuviMessageMap {
 public:
  CTuviTreeView();
  ~CTuviTreeView() override;

  // Attaches to a tree window (its items stay with the window); FALSE for a window that is not
  // a tree.
  BOOL SubclassWindow(HTUVIWND wnd);
  void UnsubclassWindow();
  HTUVIWND GetTreeWindow() const { return m_wnd; }

  void SetEventSink(IEventSink* sink);
  void SetTVEvent(ITVEvent* events);

  // The invisible root; rows are its descendants. Null without a window.
  ITVItem* GetRootItem() const;
  ITVItem* GetSelectedItem() const;
  void SelectItem(ITVItem* item, UINT code);
  std::vector<CViewItem*> GetSelectedItems(bool includeGroups) const;
  // The child of `parent` (null: the root) that is a group or result-header row of that id.
  ITVItem* GetGroupItemByGroupID(ITVItem* parent, const std::wstring& groupId) const;
  // The first item below `parent` (null: the root) whose row shows the object, or whose address
  // or unified contact id is the text.
  ITVItem* GetItemByObject(const void* object, ITVItem* parent) const;
  template <class T>
  ITVItem* GetItem(const std::shared_ptr<T>& object, ITVItem* parent) const {
    return GetItemByObject(object.get(), parent);
  }
  ITVItem* GetItem(const std::wstring& text, ITVItem* parent) const;
  ITVItem* GetItem(const wchar_t* text, ITVItem* parent) const {
    return GetItem(std::wstring(text ? text : L""), parent);
  }
  std::vector<ITVItem*> GetItems(const std::wstring& text, ITVItem* parent) const;
  BOOL RemoveItem(ITVItem* item);
  BOOL HideItem(ITVItem* item);
  BOOL ShowItem(ITVItem* item);
  void SetSubItemText(ITVItem* item, int ctrlId, const wchar_t* text, const wchar_t* accText);
  void ResetContent();
  // The shown item under a point of the client area.
  ITVItem* GetTVItemByMousePt(POINT pt) const;
  // The item the pointer rests on, null once it left the tree (or before it came).
  ITVItem* GetHotItem() const;
  // Arms dragging of the selected rows: the drag starts when the pointer moves with the left
  // button down, and the drop ends it on the next left-button release (a release without a move
  // stays a click).
  void SetDragEvent();
  bool IsDragging() const;

  // Defaults that a tree subclass chains to.
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;
  void SetTuviWindow(HTUVIWND wnd) override;
  virtual void OnMouseMove(POINT pt, ITVItem* item);
  virtual void OnRemoveItem(ITVItem* item);

  tuvi::detail::TreeModel* model() const;

 private:
  HTUVIWND m_wnd = nullptr;
  IEventSink* m_sink = nullptr;
  ITVEvent* m_events = nullptr;
};

}  // namespace QX
