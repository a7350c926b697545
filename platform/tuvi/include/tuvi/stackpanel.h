// A stack panel: the chips of a picking search box, laid out in a row (or column) of a window by
// the panel's orientation. Items are TuviStackPanelItem records whose windows are children of the
// panel window, in z-order = display order.
#pragma once

#include <string>
#include <vector>

#include "tuvi/types.h"

namespace QX {

// The record of one item. Chips derive from it; the panel keeps them in order and releases them
// when they are deleted.
class TuviStackPanelItem {
 public:
  TuviStackPanelItem() = default;
  TuviStackPanelItem(const TuviStackPanelItem&) = delete;
  TuviStackPanelItem& operator=(const TuviStackPanelItem&) = delete;
  virtual ~TuviStackPanelItem() = default;

  virtual void Init(const std::wstring& text, const std::wstring& value) {
    m_text = text;
    m_value = value;
  }
  // The item's window exists: the item subclasses it.
  virtual void SubclassItemWindow(HTUVIWND wnd) { m_hWnd = wnd; }
  // Reference counting of the record (plain records are not counted).
  virtual ULONG Release() { return 1; }
  HTUVIWND GetTuviWindow() const { return m_hWnd; }

  std::wstring m_text;
  std::wstring m_value;
  int m_labelId = 0;
  int m_containerId = 0;
  HTUVIWND m_hWnd = nullptr;
  int m_index = 0;  // wanted index (sorted panels)
  bool m_selected = false;
  // The item its panel's owner moves from (the picking boxes' current chip).
  bool m_current = false;
};

// Orientation: 0 left to right, 1 right to left, 2 top down, 3 a row left to right that scrolls
// sideways in its scroll box (the picking boxes' chips).
class TuviStackPanel {
 public:
  TuviStackPanel() = default;
  explicit TuviStackPanel(HTUVIWND wnd, int orientation = 0) : m_hWnd(wnd), m_orientation(orientation) {}
  TuviStackPanel(const TuviStackPanel&) = delete;
  TuviStackPanel& operator=(const TuviStackPanel&) = delete;
  virtual ~TuviStackPanel();

  void Attach(HTUVIWND wnd, int orientation) {
    m_hWnd = wnd;
    m_orientation = orientation;
  }
  HTUVIWND GetWindow() const { return m_hWnd; }
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  int GetOrientation() const { return m_orientation; }

  // Makes the chip record T (allocated with qx_mem_alloc) and its window from the markup object,
  // then calls its Init(text, value): a text, or the address of the chip's data record as an
  // integer; defined with the module's chip classes (core/stackpanelinsertitem.h).
  template <class T, class Value>
  HTUVIWND InsertItem(const std::wstring& text, const Value& value, int objectId, HINSTANCE module, int index,
                      bool sorted);

  // Sorted panels: the index at which `item` belongs (its wanted index, clamped to the count).
  virtual int DetermineItemPosition(TuviStackPanelItem* item) const;
  // The item at a display index; null outside.
  TuviStackPanelItem* GetItem(int index) const;
  int IndexOf(HTUVIWND itemWnd) const;
  // Destroys the item's window, releases the record and relays out; FALSE for a bad index.
  BOOL DeleteItem(int index);
  void DeleteAllItems();
  // Lays the item windows out in z-order along the orientation and records them in that order.
  void MoveList();
  // Sum of the item widths (their heights for vertical panels).
  float GetAllItemWidth() const;

 protected:
  // Used by InsertItem: records an item whose window was placed in the z-order.
  void AddItemRecord(TuviStackPanelItem* item);

 private:
  HTUVIWND m_hWnd = nullptr;
  int m_orientation = 0;
  std::vector<TuviStackPanelItem*> m_items;  // display order
};

}  // namespace QX
