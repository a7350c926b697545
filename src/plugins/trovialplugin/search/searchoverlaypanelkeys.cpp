// SearchOverlayPanel: the keys the overlay hands over from the search box and those typed in the
// list, moving the focus between the overlay's action rows, the result rows and the box.
#include "contactcard/icontactcardcontroller.h"
#include "contactlist/icontacttree.h"
#include "core/rowhelpers.h"
#include "core/selectioncontextbuilders.h"
#include "host/selectioncontext.h"
#include "search/isearchoverlaywindow.h"
#include "search/searchboxpanel.h"
#include "search/searchoverlaypanel.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

constexpr WPARAM kKeyI = 0x49;

}  // namespace

LRESULT SearchOverlayPanel::OnListKeyDown(UINT msg, WPARAM key, LPARAM lParam, BOOL& handled) {
  handled = FALSE;
  auto overlay = m_overlayWindow.lock();
  const bool actionRowFocused = overlay && overlay->IsActionRowFocused();
  switch (key) {
    case VK_ESCAPE:
      if (auto box = m_searchBox.lock()) box->OnEscape();
      handled = TRUE;
      break;
    case VK_RETURN:
      if (actionRowFocused) {
        overlay->ExecuteFocusedAction();
        FocusBack();
        handled = TRUE;
      } else if (m_tree) {
        m_tree->HandleKeyDown(msg, key, lParam, handled);
      }
      break;
    case VK_TAB:
      if (actionRowFocused) {
        overlay->FocusNextActionButton();
        handled = TRUE;
        break;
      }
      if (m_tree) m_tree->HandleKeyDown(msg, key, lParam, handled);
      if (!handled) {
        HTUVIWND treeWindow = m_tree ? m_tree->GetTreeWindow() : nullptr;
        if (treeWindow && CTuviWindow(treeWindow).HasFocus()) FocusBack();
        handled = TRUE;
      }
      break;
    case VK_UP: {
      // Consumed, also when the tree moved the selection (the tree's own answer then).
      handled = TRUE;
      if (actionRowFocused) {
        if (!overlay->FocusPreviousActionRow()) FocusBack();
        break;
      }
      const CTVItem before = GetSelectedTreeItem();
      BOOL treeHandled = FALSE;
      if (m_tree) m_tree->HandleKeyDown(msg, key, lParam, treeHandled);
      const CTVItem after = GetSelectedTreeItem();
      if (treeHandled && before.m_pItem != after.m_pItem) break;
      // The tree leaves Up towards an item without item data to the toolkit's own handling,
      // which keys handed over from the box never reach: the previous row is selected here.
      if (SelectPreviousItem()) break;
      // The top row: up to the action rows above the list, else back to the box.
      if (overlay && overlay->FocusLastActionRow()) {
        ClearSelection();
      } else {
        FocusBack();
      }
      break;
    }
    case VK_DOWN:
      if (actionRowFocused) {
        if (!overlay->FocusNextActionRow()) SelectFirstItem();
        handled = TRUE;
      } else if (m_tree) {
        m_tree->HandleKeyDown(msg, key, lParam, handled);
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
      handled = TRUE;
      break;
    case VK_DELETE:
      FocusBack();
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_APPS:
      if (m_tree) m_tree->HandleKeyDown(msg, key, lParam, handled);
      break;
    case kKeyI:
      if (::GetKeyState(VK_CONTROL) & 0x8000) {
        ShowKeyboardContactCard();
        handled = TRUE;
      }
      break;
    default:
      break;
  }
  return 0;
}

LRESULT SearchOverlayPanel::OnListChar(UINT character) {
  if (character == VK_RETURN && m_tree && m_tree->IsSelectedContactItem()) return 0;
  // Typing in the list goes on in the search box.
  FocusBack();
  return 0;
}

void SearchOverlayPanel::ShowKeyboardContactCard() {
  if (!ContactCards::hasHoverCard()) return;
  ContactViewItem* row = GetSelectedItem();
  if (!isContactItem(row) || !row->GetContact() || !m_tree) return;
  m_hoverContext = std::make_shared<QuilloSelectionContextStruct>(false);
  addItemToSelectionContext(row, m_hoverContext);
  RECT rowRect{};
  QXRectF rowArea{};
  if (row->GetRect(&rowArea)) {
    QXPointF topLeft{rowArea.left, rowArea.top};
    QXPointF bottomRight{rowArea.right, rowArea.bottom};
    HTUVIWND treeWindow = m_tree->GetTreeWindow();
    tuviClientToScreen(treeWindow, &topLeft);
    tuviClientToScreen(treeWindow, &bottomRight);
    rowRect = {static_cast<LONG>(topLeft.x), static_cast<LONG>(topLeft.y), static_cast<LONG>(bottomRight.x),
               static_cast<LONG>(bottomRight.y)};
  }
  const RECT panelRect = PanelScreenRect();
  ContactCards::showOverlayHoverCard(row->GetContact(), rowRect, panelRect, m_hoverContext, true,
                                     std::weak_ptr<SearchOverlayPanel>(shared_from_this()));
}
