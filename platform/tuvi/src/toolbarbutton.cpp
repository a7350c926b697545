// The hover-toolbar button sub-item of tree rows, and what a row's toolbar asks of its tree: the
// item under the pointer and a row's keyboard focus among its sub-items.
#include "internal.h"
#include "tuvi/render.h"
#include "tuvi/treeview.h"

namespace QX {

namespace {
constexpr BYTE kDisabledOpacity = 128;
}  // namespace

void CViewSubItemToolbarButton::SetButtonEnable(bool enable) {
  // An unchanged state returns here, so repeated calls do not add invalidations.
  if (m_enabled == enable) return;
  m_enabled = enable;
  // A button not yet added to a row has no owner; the flag alone is stored then.
  if (CViewItem* row = GetOwner()) row->Invalidate();
}

BOOL CViewSubItemToolbarButton::GetButtonRect(QXRectF* rect) const {
  QXRectF rowRect{};
  // Fails without touching `rect` when the button has no row or the row has no place on screen,
  // such as under a collapsed parent.
  if (!rect || !GetOwner() || !GetOwner()->GetRect(&rowRect)) return FALSE;
  *rect = CalculateRectByAlignment(rowRect);
  return TRUE;
}

void CViewSubItemToolbarButton::OnDrawItem(CTuviDC& dc, const QXRectF& rowRect, UINT) {
  if (m_bkPic) dc.DrawPicId(m_bkPic, CalculateRectByAlignment(rowRect), 4, m_enabled ? 255 : kDisabledOpacity);
}

// The index counts visible tab stops only, as GetFocusedSubItem does: with a stop, a plain
// sub-item and a stop, the last has index 1. Null, or a sub-item that is no visible stop, leaves
// -1, which means no focus.
void CViewItem::SetFocusedSubItem(const CViewSubItem* subItem) {
  int index = 0;
  m_focusIndex = -1;
  for (const auto& s : m_subItems) {
    if (!s->m_tabStop || !s->m_visible) continue;
    if (s.get() == subItem) m_focusIndex = index;
    ++index;
  }
  Invalidate();
}

ITVItem* CTuviTreeView::GetHotItem() const {
  tuvi::detail::TreeModel* m = model();
  return m ? tuvi::detail::TreeModel::itemAsInterface(m->hot) : nullptr;
}

}  // namespace QX

namespace tuvi::detail {

std::vector<tuvi::ToolbarButtonView> toolbarButtonViews(const QX::CViewItem& row) {
  std::vector<tuvi::ToolbarButtonView> out;
  for (const auto& sub : row.GetSubItemList()) {
    const auto* button = dynamic_cast<const QX::CViewSubItemToolbarButton*>(sub.get());
    if (!button || !button->m_visible) continue;
    out.push_back({button->m_ctrlId, button->m_name, button->m_offsetX, button->m_width, button->m_height,
                   button->IsButtonEnabled(), button->m_accText});
  }
  return out;
}

}  // namespace tuvi::detail
