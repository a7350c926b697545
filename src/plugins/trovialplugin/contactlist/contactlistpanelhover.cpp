// ContactListPanel: the pointer on the rows, their hover-toolbar contexts and the hover card.
#include <algorithm>

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/contactlistpanel.h"
#include "contactlist/icontacttree.h"
#include "core/configreaders.h"
#include "core/grouphelpers.h"
#include "core/rowhelpers.h"
#include "core/selectioncontextbuilders.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "host/toolbar.h"
#include "tuvi/tuvi.h"
#include "win32/scopedbstr.h"
#include "win32/window.h"

namespace {

constexpr WPARAM kKeyI = 73;
// The avatar square of a large row from the row's top-left corner, edges included.
constexpr float kAvatarLeft = 16;
constexpr float kAvatarTop = 9;
constexpr float kAvatarSide = 36;

using Context = std::shared_ptr<QuilloSelectionContextStruct>;

Context freshContext() { return std::make_shared<QuilloSelectionContextStruct>(false); }

RECT normalised(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// A rectangle of the tree's client area on the screen; empty without the window.
RECT onScreen(HTUVIWND tree, const QXRectF& rect) {
  RECT r{static_cast<LONG>(rect.left), static_cast<LONG>(rect.top), static_cast<LONG>(rect.right),
         static_cast<LONG>(rect.bottom)};
  if (!tree || !CTuviWindow(tree).ClientToScreen(&r)) return RECT{};
  return normalised(r);
}

// What the host is told was there before: the hovered row's context, once its toolbar went and
// its count label came back; an empty context when no row was hovered.
Context previousHoverContext(ContactTreePanel& panel) {
  QX::CViewItem* hovered = panel.GetHoveredItem();
  if (!hovered) return freshContext();
  panel.RemoveHoverToolbar(hovered);
  panel.OnItemHoverEnded(hovered, true);
  return panel.GetHoverContext();
}

// The group's contacts and the group itself; an empty group adds only the group, and only when
// `withEmptyGroup` is set. False for an empty group.
bool addGroupToContext(QX::CViewItem* row, const Context& context, const std::shared_ptr<ZTContext>& ztContext,
                       bool withEmptyGroup) {
  const std::wstring& groupId = row->GetGroupID();
  const bool enterprise = row->GetType() == QX::VIEWITEM_DIRECTORY_GROUP;
  auto contacts = getGroupContacts(groupId, ztContext);
  if (contacts->empty() && !withEmptyGroup) return false;
  for (const auto& contact : *contacts) addContactToSelectionContext(groupId, enterprise, contact, context);
  context->SetProperty(groupId.c_str(), enterprise ? L"ENTERPRISEGROUP" : L"GROUP");
  return !contacts->empty();
}

// The whole selection when the row is among the selected rows, else the row alone.
void addRowOrSelection(IContactTree& tree, QX::CViewItem* row, const Context& context) {
  const auto selected = tree.GetSelectedItems(false);
  if (std::find(selected.begin(), selected.end(), row) != selected.end()) {
    tree.FillSelectionContext(context, false);
  } else if (ContactViewItem* contactRow = contactViewItemOf(row)) {
    addItemToSelectionContext(contactRow, context);
  }
}

}  // namespace

void ContactListPanel::OnGroupItemHovered(QX::CViewItem* row) {
  if (!row) return;
  Context previous = previousHoverContext(*this);
  if (!m_toolbarEvents) return;
  m_hoverContext = freshContext();
  m_hoveredItem = row;
  // The count label gives way to the toolbar only for a group with contacts.
  auto withContacts = freshContext();
  if (addGroupToContext(row, withContacts, m_context, false)) {
    OnItemHoverEnded(row, false);
    m_hoverContext = withContacts;
  }
  SetHoveredItemProperties(row, m_hoverContext);
  win32::ScopedBstr name = win32::ScopedBstr::copyOf(m_groupToolbarName.c_str());
  m_toolbarEvents->onToolbarContextChanged(m_toolbarId, name.get(), previous, m_hoverContext, 0);
}

void ContactListPanel::OnItemClicked(QX::CViewItem* row) {
  if (!row || isGroupItem(row) || row == m_hoveredItem || !m_toolbarEvents || !m_tree) return;
  Context previous = previousHoverContext(*this);
  m_hoverContext = freshContext();
  m_hoveredItem = row;
  addRowOrSelection(*m_tree, row, m_hoverContext);
  SetHoveredItemProperties(row, m_hoverContext);
  win32::ScopedBstr name = win32::ScopedBstr::copyOf(m_toolbarName.c_str());
  m_toolbarEvents->onToolbarContextChanged(m_toolbarId, name.get(), previous, m_hoverContext, 0);
}

void ContactListPanel::OnToolbarButtonClicked(QX::CViewItem* row, int buttonId) {
  if (!row || !m_toolbarEvents || !m_tree) return;
  Context context = freshContext();
  if (isGroupItem(row)) {
    addGroupToContext(row, context, m_context, true);
  } else {
    addRowOrSelection(*m_tree, row, context);
  }
  context->SetProperty(L"SourcePlugin", L"ContactSearch");
  const RECT rect = GetToolbarButtonRect(row, static_cast<ULONG>(buttonId));
  m_toolbarEvents->onToolbarButtonClicked(static_cast<ULONG>(buttonId), m_toolbarId, context, rect.left, rect.top,
                                          rect.right, rect.bottom, nullptr, tuviGetHWND(m_hWnd));
  OnActionDone();
}

void ContactListPanel::OnMouseEvent(int kind, int x, int y, int code, QX::CViewItem* row) {
  const unsigned letGo = m_hoveredRowLetGoCount;
  ContactTreePanel::OnMouseEvent(kind, x, y, code, row);
  // The host's answer to the new hover context may have removed the row.
  if (!row || m_hoveredRowLetGoCount != letGo) return;
  if (kind == kTreeMouseFocusLost) {
    ContactCards::unhoverHoverCard();
    return;
  }
  if (kind != kTreeMouseHover) return;
  if (isGroupItem(row)) {
    ContactCards::hideHoverCardAndTimers();
    return;
  }
  if (!isContactItem(row)) return;
  if (m_isLargeRowLayout) {
    QXRectF rect{};
    if (!row->GetRect(&rect)) return;
    const float left = rect.left + kAvatarLeft;
    const float top = rect.top + kAvatarTop;
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    if (px < left || px > left + kAvatarSide || py < top || py > top + kAvatarSide) return;
  }
  if (m_toolbarEvents) ShowContactCardForItem(row, false);
}

void ContactListPanel::OnMouseLeave(UINT, WPARAM, LPARAM) {
  ContactCards::unhoverHoverCard();
  CheckHoveredItem();
}

void ContactListPanel::ShowContactCardForItem(QX::CViewItem* row, bool byKeyboard) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!contactRow || !m_tree || !isContactCardOnHover(m_context)) return;
  HTUVIWND tree = m_tree->GetTreeWindow();
  QXRectF rowArea{};
  row->GetRect(&rowArea);
  const RECT rowRect = onScreen(tree, rowArea);
  QXRectF client{};
  if (tree) tuviGetClientRect(tree, &client);
  const RECT treeRect = onScreen(tree, client);
  ContactCards::showHoverCard(contactRow->GetContact(), rowRect, treeRect, m_hoverContext, CardAnchorRect(row),
                              byKeyboard, weak_from_this());
}

RECT ContactListPanel::CardAnchorRect(QX::CViewItem* row) const {
  RECT anchor{};
  if (!m_hasDetailsPane) {
    if (HWND hub = m_context ? m_context->getHubWindow() : nullptr) ::GetWindowRect(hub, &anchor);
    return anchor;
  }
  QXRectF rowArea{};
  if (!row || !m_tree || !row->GetRect(&rowArea)) return anchor;
  // The avatar: the row's first image sub-item.
  for (const auto& sub : row->GetSubItemList()) {
    if (dynamic_cast<QX::CViewSubImageItem*>(sub.get()))
      return onScreen(m_tree->GetTreeWindow(), sub->CalculateRectByAlignment(rowArea));
  }
  return anchor;
}

bool ContactListPanel::OnContactCardKey(WPARAM key) {
  if (key != kKeyI || !(::GetKeyState(VK_CONTROL) & 0x8000)) return false;
  if (!m_tree) return true;
  const auto selected = m_tree->GetSelectedItems(true);
  if (selected.size() != 1 || !isContactItem(selected.front())) return true;
  ContactViewItem* row = GetSelectedItem();
  if (!row) return true;
  m_hoverContext = freshContext();
  addItemToSelectionContext(row, m_hoverContext);
  ShowContactCardForItem(row, true);
  return true;
}
