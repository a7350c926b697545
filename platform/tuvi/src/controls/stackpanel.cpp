// Stack panels of chips.
#include "tuvi/stackpanel.h"

#include <algorithm>
#include <unordered_map>

#include "internal.h"
#include "win32/window.h"

namespace QX {

TuviStackPanel::~TuviStackPanel() {
  // The panel's items end with it: their windows first, so that the records can go.
  std::vector<TuviStackPanelItem*> items;
  items.swap(m_items);
  for (TuviStackPanelItem* item : items) {
    if (item->m_hWnd) tuviDestroyWindow(item->m_hWnd);
    item->Release();
  }
}

int TuviStackPanel::DetermineItemPosition(TuviStackPanelItem* item) const {
  if (!item) return GetItemCount();
  return std::clamp(item->m_index, 0, GetItemCount());
}

TuviStackPanelItem* TuviStackPanel::GetItem(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return m_items[static_cast<std::size_t>(index)];
}

int TuviStackPanel::IndexOf(HTUVIWND itemWnd) const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i]->m_hWnd == itemWnd) return static_cast<int>(i);
  return -1;
}

void TuviStackPanel::AddItemRecord(TuviStackPanelItem* item) {
  m_items.push_back(item);
  MoveList();
}

BOOL TuviStackPanel::DeleteItem(int index) {
  TuviStackPanelItem* item = GetItem(index);
  if (!item) return FALSE;
  m_items.erase(m_items.begin() + index);
  HTUVIWND wnd = item->m_hWnd;
  if (wnd) tuviDestroyWindow(wnd);
  item->Release();
  MoveList();
  return TRUE;
}

void TuviStackPanel::DeleteAllItems() {
  while (!m_items.empty()) DeleteItem(GetItemCount() - 1);
}

void TuviStackPanel::MoveList() {
  HWND panel = tuviToHwnd(m_hWnd);
  if (!tuvi::detail::node(panel)) return;
  tuvi::detail::relayoutChildren(panel);
  // The records follow the windows' z-order, which is the display order; records without a
  // window keep their order after them. One pass over each list, so that adding many chips stays
  // linear per insertion.
  std::unordered_map<HWND, std::vector<TuviStackPanelItem*>> byWindow;
  for (TuviStackPanelItem* item : m_items) byWindow[tuviToHwnd(item->m_hWnd)].push_back(item);
  std::vector<TuviStackPanelItem*> ordered;
  ordered.reserve(m_items.size());
  for (HWND c : win32::childWindows(panel)) {
    auto it = byWindow.find(c);
    if (it == byWindow.end() || !c) continue;
    ordered.insert(ordered.end(), it->second.begin(), it->second.end());
    byWindow.erase(it);
  }
  for (TuviStackPanelItem* item : m_items)
    if (byWindow.count(tuviToHwnd(item->m_hWnd))) ordered.push_back(item);
  m_items = ordered;
}

float TuviStackPanel::GetAllItemWidth() const {
  float total = 0;
  bool vertical = m_orientation == 2;
  for (TuviStackPanelItem* item : m_items) {
    QXRectF r{};
    if (!tuviGetClientRect(item->m_hWnd, &r)) continue;
    tuvi::detail::Node* n = tuvi::detail::node(item->m_hWnd);
    float m = n ? (vertical ? n->margins.top + n->margins.bottom : n->margins.left + n->margins.right) : 0;
    total += (vertical ? r.bottom : r.right) + m;
  }
  return total;
}

}  // namespace QX
