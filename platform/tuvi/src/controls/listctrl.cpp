// List controls of row windows.
#include <algorithm>

#include "internal.h"
#include "tuvi/app.h"
#include "tuvi/controls.h"
#include "win32/window.h"

namespace QX {

// The list holds a reference to its rows, so they are released with it.
CListCtrl::~CListCtrl() { DeleteAllItems(); }

BOOL CListCtrl::SubclassWindow(HTUVIWND wnd) {
  if (!tuvi::detail::node(wnd)) return FALSE;
  m_hWnd = wnd;
  return TRUE;
}

void CListCtrl::Initialize(int columns, int spacing, int options) {
  m_columns = columns;
  m_spacing = spacing;
  m_options = options;
}

// On success the list takes over the caller's reference and gives it up in DeleteItem. On -1 the
// row was not inserted and remains the caller's.
int CListCtrl::InsertItem(const tagTuviListItem& record, HINSTANCE module, CListItem* row, int index) {
  if (!row || !tuvi::detail::node(m_hWnd)) return -1;
  row->m_height = record.words[1] > 0 ? record.words[1] : row->m_height;
  if (record.objectId) {
    HTUVIWND wnd = nullptr;
    if (FAILED(tuviCreateByObjectID(&wnd, m_hWnd, module, record.objectId, nullptr)) || !wnd) return -1;
    QXRectF r{};
    tuviGetClientRect(wnd, &r);
    // A height in the record wins; without one the created window's own height is used.
    if (r.bottom > 0 && record.words[1] <= 0) row->m_height = static_cast<int>(r.bottom);
    row->OnRowWindowCreated(wnd);
  }
  int at = index < 0 || index > GetItemCount() ? GetItemCount() : index;
  m_rows.insert(m_rows.begin() + at, row);
  ChangeFrame();
  return at;
}

BOOL CListCtrl::DeleteItem(int index) {
  CListItem* row = GetItem(index);
  if (!row) return FALSE;
  // The row leaves the list before its cleanup starts, so calls made during the cleanup no longer
  // find it. Release comes last because the row is still asked for its window.
  m_rows.erase(m_rows.begin() + index);
  row->Uninitialize();
  if (HTUVIWND wnd = row->GetRowWindow()) tuviDestroyWindow(wnd);
  row->Release();
  ChangeFrame();
  return TRUE;
}

void CListCtrl::DeleteAllItems() {
  while (!m_rows.empty()) DeleteItem(GetItemCount() - 1);
}

CListItem* CListCtrl::GetItem(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return m_rows[static_cast<std::size_t>(index)];
}

// Stacks the rows from -scrollPos downwards. A row whose window is hidden takes no room, but a row
// without a window does. Two rows of 30 with spacing 4 and scroll 10 start at -10 and 24, and the
// content height is 58 + 10 = 68, spacing after the last row included.
void CListCtrl::ChangeFrame() {
  tuvi::detail::Node* list = tuvi::detail::node(m_hWnd);
  if (!list) return;
  float width = list->rect.right - list->rect.left;
  float y = -list->scrollPos;
  for (CListItem* row : m_rows) {
    HTUVIWND wnd = row->GetRowWindow();
    bool shown = wnd && (tuviGetStyle(wnd) & WS_VISIBLE);
    if (wnd && shown) {
      tuviSetWindowPos(wnd, nullptr, 0, y, width, static_cast<float>(row->m_height), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!wnd || shown) y += static_cast<float>(row->m_height + m_spacing);
  }
  list->contentHeight = y + list->scrollPos;
  list->invalidations++;
}

float CListCtrl::GetContentHeight() const {
  tuvi::detail::Node* list = tuvi::detail::node(m_hWnd);
  return list ? list->contentHeight : 0;
}

}  // namespace QX
