// ContactTreePanel: the pointer's events and the hovered row.
#include <algorithm>

#include "contactlist/contacttreepanel.h"
#include "contactlist/icontacttree.h"
#include "core/rowhelpers.h"
#include "core/selectioncontextbuilders.h"
#include "host/selectioncontext.h"
#include "host/toolbar.h"
#include "tuvi/tuvi.h"
#include "win32/oleauto.h"
#include "win32/scopedbstr.h"
#include "win32/window.h"

namespace {

// The group-row hover code and the directory-group result-row code of OnMouseEvent.
constexpr int kHoverCodeGroup = 1;
// Code 2 has its own empty branch in OnMouseEvent, so the current hover stays as it is. Without
// that branch the code would reach the last else and make the row the hovered one.
constexpr int kHoverCodeNothing = 2;
constexpr int kHoverCodeDirectoryGroup = 3;

std::shared_ptr<QuilloSelectionContextStruct> freshContext() {
  return std::make_shared<QuilloSelectionContextStruct>(false);
}

}  // namespace

// The meaning of code depends on kind: a hover code while hovering, possibly a toolbar button id
// on a click. Events without a row are dropped here, so a hover that ends because the pointer left
// the panel goes through CheckHoveredItem instead.
void ContactTreePanel::OnMouseEvent(int kind, int, int, int code, QX::CViewItem* row) {
  if (!row) return;
  switch (kind) {
    case kTreeMouseHover:
      if (code == kHoverCodeGroup) {
        // Repeated hover events over the same row are filtered here, so the group handler runs
        // once per change of row.
        if (row != m_hoveredItem) OnGroupItemHovered(row);
      } else if (code == kHoverCodeNothing) {
      } else if (code == kHoverCodeDirectoryGroup) {
        // The toolbar and the hover end are handled while m_hoveredItem still points at the row;
        // the pointer is cleared last because both calls need it.
        if (m_hoveredItem) {
          RemoveHoverToolbar(m_hoveredItem);
          OnItemHoverEnded(m_hoveredItem, true);
          m_hoverContext = freshContext();
          m_hoveredItem = nullptr;
        }
      } else if (row != m_hoveredItem) {
        m_focusedToolbarButtonName.clear();
        SetHoveredItem(row);
      }
      break;
    case kTreeMouseClick:
      if (std::find(m_toolbarButtonIds.begin(), m_toolbarButtonIds.end(), code) != m_toolbarButtonIds.end()) {
        // OnToolbarButtonClicked can re-enter the panel and end in ClearHoverState, which raises
        // this count. Comparing counts avoids touching row, which may be gone by then. If the
        // count is unchanged, the button click also goes on to OnItemClicked as a click on the
        // row.
        const unsigned letGo = m_hoveredRowLetGoCount;
        OnToolbarButtonClicked(row, code);
        // The host's handler may have removed the row (and its button with it).
        if (m_hoveredRowLetGoCount != letGo) break;
      }
      OnItemClicked(row);
      break;
    case kTreeMouseDoubleClick:
      if (code != kHoverCodeGroup) OnItemActivated();
      break;
    case kTreeMouseEnter:
      if (code == 0) OnItemActivated();
      break;
    default:
      break;
  }
}

// The old hover is closed first, then a new context is filled and m_hoveredItem is set, and only
// then is the host told. The host's handler therefore already sees the new state, and a removal it
// triggers can clear m_hoveredItem, which the check after the call relies on.
void ContactTreePanel::SetHoveredItem(QX::CViewItem* row) {
  QX::CViewItem* previousRow = m_hoveredItem;
  // Taken before m_hoverContext is replaced below, as the host gets both the old and the new
  // context. When no row is hovered, the old one is the context that CheckHoveredItem saved as its
  // hover ended.
  std::shared_ptr<QuilloSelectionContextStruct> previous = previousRow ? m_hoverContext : m_lastHoverContext;
  if (previousRow) {
    RemoveHoverToolbar(previousRow);
    OnItemHoverEnded(previousRow, true);
  }
  if (!m_toolbarEvents) return;
  m_hoverContext = freshContext();
  if (ContactViewItem* contactRow = contactViewItemOf(row)) addItemToSelectionContext(contactRow, m_hoverContext);
  if (m_showAlertIcon && previousRow && m_tree) m_tree->ShowAlertIcon(previousRow, true);
  m_hoveredItem = row;
  if (row) row->SetFocusedSubItem(nullptr);
  SetHoveredItemProperties(row, m_hoverContext);
  win32::ScopedBstr name = win32::ScopedBstr::copyOf(m_toolbarName.c_str());
  m_toolbarEvents->onToolbarContextChanged(m_toolbarId, name.get(), previous, m_hoverContext, 0);
  // The host's answer may have let the row go (a removal from its handler).
  if (m_showAlertIcon && m_tree && m_hoveredItem == row) m_tree->ShowAlertIcon(row, false);
}

// Both properties are written each time, one of them empty: a group row gives a group name and an
// empty jid, a contact row a jid and an empty group name.
void ContactTreePanel::SetHoveredItemProperties(QX::CViewItem* row,
                                                const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  if (!row || !context) return;
  const bool group = isGroupItem(row);
  ContactViewItem* contactRow = contactViewItemOf(row);
  const std::wstring jid = !group && contactRow ? getItemJid(contactRow) : std::wstring();
  context->SetProperty(L"CurrentHoveredItemGroupName", group ? row->GetGroupID().c_str() : L"");
  context->SetProperty(L"CurrentHoveredItemJid", jid.c_str());
}

// Ends the hover unless the hovered row is also the selected one or the cursor is still inside its
// rectangle. Without a tree window the position can't be tested and the hover ends.
void ContactTreePanel::CheckHoveredItem() {
  if (!m_hoveredItem || m_hoveredItem == GetSelectedItem()) return;
  if (m_tree && m_tree->GetTreeWindow()) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    HWND window = tuviGetHWND(m_tree->GetTreeWindow());
    ::ScreenToClient(window, &cursor);
    const UINT dpi = tuviGetDPI(m_tree->GetTreeWindow());
    // Converts client pixels to 96-DPI units before comparing with the row's rectangle. At 144 DPI
    // the scale is 2/3, so a cursor at x 300 is tested as 200; a DPI of 0 leaves the position
    // unscaled.
    const float scale = dpi ? 96.0f / static_cast<float>(dpi) : 1.0f;
    const float x = static_cast<float>(cursor.x) * scale;
    const float y = static_cast<float>(cursor.y) * scale;
    QXRectF rect{};
    // The right and bottom edges count as outside, so a point on the border of two adjoining rows
    // belongs to one of them. A failed GetRect ends the hover.
    if (m_hoveredItem->GetRect(&rect) && x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return;
  }
  RemoveHoverToolbar(m_hoveredItem);
  OnItemHoverEnded(m_hoveredItem, true);
  if (m_showAlertIcon && m_tree && contactViewItemOf(m_hoveredItem) && contactViewItemOf(m_hoveredItem)->GetContact()) {
    m_tree->ShowAlertIcon(m_hoveredItem, true);
  }
  m_hoveredItem = nullptr;
  // Saved before the fresh context replaces it, so that the next SetHoveredItem can hand it to the
  // host as the previous context.
  m_lastHoverContext = m_hoverContext;
  m_hoverContext = freshContext();
  m_focusedToolbarButtonName.clear();
}

long ContactTreePanel::OnPanelMouseLeave(UINT, WPARAM, LPARAM, BOOL& handled) {
  // Leaves the message marked unhandled, so that other handlers still get it.
  handled = FALSE;
  CheckHoveredItem();
  return 0;
}

// Forgets the row without calling anything on it, unlike CheckHoveredItem, so it also suits a row
// that is being removed. The count rises even if no row was hovered.
void ContactTreePanel::ClearHoverState() {
  m_hoveredItem = nullptr;
  ++m_hoveredRowLetGoCount;
  // The toolbar's buttons go with the row (or stay hidden on it).
  m_toolbarButtonIds.clear();
  m_hoverContext = freshContext();
  m_lastHoverContext = freshContext();
}

void ContactTreePanel::ForgetHoveredItemInGroup(const std::wstring& groupId) {
  // Reads the group from the hovered row itself, so this must run while that row still exists.
  if (m_hoveredItem && m_hoveredItem->GetGroupID() == groupId) ClearHoverState();
}
