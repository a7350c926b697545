/*
 * Turns the toolkit's row events and the tree's mouse, keyboard and focus messages into selection
 * changes, expand or collapse changes, and calls on the panel's handler. The input methods select
 * through SelectItem and OnSelChanged reports the result, with m_selectingKey carrying the arrow
 * key between them. FillSelectionContext packs the selected rows into a context that feeds both
 * the context menu and the photo refresh. In the message methods, handled left FALSE lets the
 * toolkit go on with the message, while TRUE ends it here.
 */
#include <memory>
#include <utility>

#include "contactlist/contacttree.h"
#include "contactlist/contacttreeeventhandler.h"
#include "core/bstrtext.h"
#include "core/presencehelpers.h"
#include "core/rowhelpers.h"
#include "core/selectioncontextbuilders.h"
#include "core/uiactionrecord.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "ondra/contact.h"
#include "ondra/contactgroup.h"
#include "ondra/contactservice.h"
#include "ondra/presence.h"
#include "ondra/voicemailcontact.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/stringutils.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"
#include "win32/window.h"

#if __has_include("contactlist/contacttreepanel.h")
#include "contactlist/contacttreepanel.h"
#define CONTACT_TREE_HAS_PANEL 1
#endif

using quilloutils::toWideString;
using QX::CViewItem;
using QX::CViewSubItem;
using QX::ITVItem;

namespace {

// The host utilities' address check: an address of the form user@domain.
bool isValidAddress(const std::wstring& address) { return quilloutils::isValidEmail(quilloutils::toString(address)); }

// A selected group without members adds no entry to the context, only a property with one of these
// two values. Counting them lets OnContextMenu tell such a group from a selection that gave
// nothing.
std::size_t groupPropertyCount(const QuilloSelectionContextStruct& context) {
  std::size_t count = 0;
  for (const auto& [key, value] : context.properties) {
    std::wstring_view v = bstrView(value.get());
    if (v == L"GROUP" || v == L"ENTERPRISEGROUP") ++count;
  }
  return count;
}

// The high bit means the key is down; the low bit is the toggle state and must not count.
bool keyDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace

// ---- notices and events ----------------------------------------------------------------------

void ContactTree::SendExpandNotice(const std::wstring& groupId) {
  if (auto events = handler()) events->OnGroupExpanded(groupId);
}

void ContactTree::SendCollapseNotice(const std::wstring& groupId) {
  // The message points to a local float, which is valid only until the send returns.
  if (HTUVIWND wnd = GetTreeWindow()) {
    float one = 1.0f;
    tuviSendMessage(wnd, TUVIM_COLLAPSED, 0, reinterpret_cast<LPARAM>(&one));
  }
  if (auto events = handler()) events->OnGroupCollapsed(groupId);
}

void ContactTree::OnItemExpanded(QX::ITVItem* item) {
  CViewItem* row = item ? item->GetViewItem() : nullptr;
  if (isGroupItem(row)) SendExpandNotice(row->GetGroupID());
}

void ContactTree::OnItemCollapsed(QX::ITVItem* item) {
  CViewItem* row = item ? item->GetViewItem() : nullptr;
  if (isGroupItem(row)) SendCollapseNotice(row->GetGroupID());
}

void ContactTree::OnEvent(int code, int subItemId, POINT pt, QX::CViewItem* row) {
  // The toolkit's row events and the kinds the panel's handler knows them by.
  static constexpr std::pair<int, int> kKinds[] = {
      {QX::TVN_TUVI_HOVER, kTreeMouseHover},       {QX::TVN_TUVI_LDOWN, kTreeMouseButtonDown},
      {QX::TVN_TUVI_CLICK, kTreeMouseClick},       {QX::TVN_TUVI_DBLCLK, kTreeMouseDoubleClick},
      {QX::TVN_TUVI_RCLICK, kTreeMouseRightClick}, {QX::TVN_TUVI_KILLFOCUS, kTreeMouseFocusLost},
  };
  int kind = kTreeMouseOther;
  for (const auto& [event, mapped] : kKinds)
    if (event == code) kind = mapped;
  // Recorded ahead of the row and handler check below, so a double click leaves a record even when
  // there is no panel to tell.
  if (kind == kTreeMouseDoubleClick && m_context && m_context->getPluginRuntime()) {
    writeUiActionRecord(m_context->getPluginRuntime(), L"ContactTree::OnEvent", L"COMMAND",
                        GetTreeWindow() ? tuviToHwnd(GetTreeWindow()) : nullptr, kTreeDoubleClickCommandId,
                        L"Double click contact item");
  }
  auto events = handler();
  if (!row || !events) return;
  int codeArgument = subItemId;
  if (isGroupItem(row)) {
    // A click on sub-item 7 of a group row passes 7, while a hover over the same sub-item passes
    // 1.
    codeArgument = kind == kTreeMouseClick ? subItemId : 1;
  } else if (row->GetType() == QX::VIEWITEM_HEADER) {
    codeArgument = 1;
  } else if (row->GetType() == QX::VIEWITEM_DIRECTORY_GROUP_RESULT) {
    codeArgument = 3;
  }
  events->OnMouseEvent(kind, pt.x, pt.y, codeArgument, row);
}

// When the toolkit gives no key, m_selectingKey tells whether HandleKeyDown is moving the
// selection. With no key from either source the handler gets no mouse event, just
// OnSelectionChanged.
void ContactTree::OnSelChanged(QX::ITVItem*, QX::ITVItem* newItem, UINT key) {
  // The rows were told of their selected state by the toolkit as the state bits changed.
  if (key == 0) key = m_selectingKey;
  auto events = handler();
  if (key != 0 && newItem && events) {
    int kind = key == VK_UP ? kTreeMouseKeyUp : (key == VK_DOWN ? kTreeMouseKeyDown : kTreeMouseOther);
    events->OnMouseEvent(kind, 0, 0, 0, newItem->GetViewItem());
  }
  if (events) {
    RefreshPhotoOfSelection();
    events->OnSelectionChanged();
  }
  FollowSelectionWithAlertIcons();
}

// Builds a throwaway context from the selected contact rows and resolves only its first entry, so
// a multiple selection refreshes one photo. A selected group leaves the context without entries
// and ends at the count check.
void ContactTree::RefreshPhotoOfSelection() {
  auto context = std::make_shared<QuilloSelectionContextStruct>(false);
  if (!isGroupItem(GetSelectedViewItem())) FillSelectionContext(context, false);
  if (context->GetEntryCount() == 0) return;
  QuilloSelectionContextEntry* entry = context->GetEntry(0);
  const auto& contact = entry->contact;
  if (!contact || contact->getType() != 0 || !entry->address) return;
  std::wstring address = bstrText(entry->address);
  if (!isValidAddress(address)) return;
  m_resolver.resolve(m_contactService, address, kPhotoRefreshDelayMs);
}

// ---- selection contexts ----------------------------------------------------------------------

void ContactTree::FillSelectionContext(const std::shared_ptr<QuilloSelectionContextStruct>& context, bool groups) {
  // `groups` picks one of two forms: group rows with their members, or the rows that are not
  // groups. Selected rows of the other sort are skipped, so one call never mixes them.
  if (!context) return;
  for (CViewItem* selected : GetSelectedItems(groups)) {
    ContactViewItem* row = contactViewItemOf(selected);
    if (!row) continue;
    if (groups) {
      // The group form lists the members of each selected group row.
      if (!isGroupItem(row)) continue;
      bool directory = row->GetType() == QX::VIEWITEM_DIRECTORY_GROUP;
      const std::wstring& groupId = row->GetGroupID();
      auto group = m_contactService ? m_contactService->findContactGroup(quilloutils::toString(groupId)) : nullptr;
      auto members = group ? group->getContacts() : nullptr;
      if (members) {
        for (const auto& contact : *members) addContactToSelectionContext(groupId, directory, contact, context);
      }
      // Set even when the group is not found or has no members, so the context still names it; the
      // context menu of an empty group depends on this.
      context->SetProperty(groupId.c_str(), directory ? L"ENTERPRISEGROUP" : L"GROUP");
      continue;
    }
    if (isGroupItem(row)) continue;
    if (const auto& contact = row->GetContact()) {
      if (m_modeFlag && contact->getChatAddress().empty()) {
        context->SetProperty(L"NoChatToast", L"NoChatToast");
        QXRectF rect{};
        if (row->GetRect(&rect) && GetTreeWindow()) {
          // The casts drop the fraction before the move to screen coordinates. With the tree's
          // client origin at (200, 100), a corner at (10.6, 40.2) becomes (10, 40) and is stored
          // as the texts 210 and 140.
          POINT topLeft{static_cast<LONG>(rect.left), static_cast<LONG>(rect.top)};
          POINT bottomRight{static_cast<LONG>(rect.right), static_cast<LONG>(rect.bottom)};
          tuviClientToScreenI(GetTreeWindow(), &topLeft);
          tuviClientToScreenI(GetTreeWindow(), &bottomRight);
          context->SetProperty(L"ContactRect.left", std::to_wstring(topLeft.x).c_str());
          context->SetProperty(L"ContactRect.top", std::to_wstring(topLeft.y).c_str());
          context->SetProperty(L"ContactRect.right", std::to_wstring(bottomRight.x).c_str());
          context->SetProperty(L"ContactRect.bottom", std::to_wstring(bottomRight.y).c_str());
        }
      }
      addContactToSelectionContext(row->GetGroupID(), row->GetType() == QX::VIEWITEM_DIRECTORY_CONTACT, contact,
                                   context);
    } else if (const auto& voicemail = row->GetVoicemailContact()) {
      addVoicemailContactToSelectionContext(voicemail, context);
    } else {
      addItemToSelectionContext(row, context);
    }
  }
  // Written even when no row was selected, so having properties is no proof of a selection;
  // callers look at the entry count or the group markers.
  context->SetProperty(L"SourcePlugin", L"ContactSearch");
}

// True only for an item whose data is 1 in a tree owned by a panel other than the contact list. On
// the contact list it is false even with a contact selected, and so it is once the panel is gone.
bool ContactTree::IsSelectedContactItem() {
  ITVItem* item = GetSelectedItem();
  if (!item) return false;
#ifdef CONTACT_TREE_HAS_PANEL
  auto panel = m_ownerPanel.lock();
  if (!panel || panel->GetPanelName() == "ContactListPanel") return false;
  return item->GetItemData() == 1;
#else
  // Without the panel class no owner can say it is not the contact list.
  return false;
#endif
}

// ---- input -----------------------------------------------------------------------------------

bool ContactTree::ModifierDown() const { return keyDown(VK_CONTROL) || keyDown(VK_SHIFT); }

// Answers 0 when the row was selected and -1 when not, which tells OnLButtonDown who finishes the
// press. Only a row with TVIS_TUVI_SELECT set and TVIS_TUVI_SELECTED clear is refused. m_stateCopy
// keeps the state from before the selection changes.
int ContactTree::SelectItemByMouse(QX::ITVItem* item, UINT, POINT) {
  ContactViewItem* row = contactViewItemOf(item);
  if (!row) return -1;
  // The row's sub-items get the press from the toolkit's own handling of the button.
  row->m_stateCopy = item->GetState();
  if (!(row->m_stateCopy & QX::TVIS_TUVI_SELECT) || (item->GetState() & QX::TVIS_TUVI_SELECTED)) {
    SelectItem(item, QX::TVSEL_TUVI_SINGLE);
    return 0;
  }
  return -1;
}

LRESULT ContactTree::OnLButtonDown(UINT msg, WPARAM, LPARAM lParam, BOOL& handled) {
  HTUVIWND wnd = GetTreeWindow();
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // Hit-tested before the focus handling can scroll the list.
  ITVItem* item = GetTVItemByMousePt(pt);
  if (!ModifierDown()) {
    if (wnd) SetFocus(tuviToHwnd(wnd));
    if (SelectItemByMouse(item, msg, pt) == 0) {
      if (m_interactive) SetDragEvent();
      // The toolkit's own handling reports the press and follows it to a click.
      handled = FALSE;
      return 0;
    }
    // Reached when the pointer hit no contact view row or the row refused the selection; the press
    // ends here and the toolkit does not act on it.
    if (item) item->SetState(QX::TVIS_TUVI_SELECT, QX::TVIS_TUVI_SELECT);
    handled = TRUE;
    return 1;
  }
  // Groups and contacts are kept from being selected together, since a context takes one form or
  // the other. With a contact selected, Ctrl and a click on a group leave handled TRUE and the
  // selection as it was.
  ContactViewItem* clicked = contactViewItemOf(item);
  ContactViewItem* selected = GetSelectedViewItem();
  bool mixed = clicked && selected &&
               ((isGroupItem(selected) && isContactItem(clicked)) || (isContactItem(selected) && isGroupItem(clicked)));
  handled = TRUE;
  if (!mixed && m_interactive) handled = FALSE;  // the toolkit extends the selection
  if (m_interactive) SetDragEvent();
  return 0;
}

// Works on the selected row instead of a hit test, so it counts on the press having selected the
// row first. Expand takes the new state and a mask: 0 under the expanded mask clears the bit, the
// flag in both places sets it.
void ContactTree::OnLButtonDblClk() {
  ContactViewItem* row = GetSelectedViewItem();
  ITVItem* item = row ? row->GetTVItem() : nullptr;
  if (!item || !row->GetItemByCtrlID(kSubItemExpandArrow)) return;
  // The toolkit announces the change (the expand or collapse notice).
  if (item->GetState() & QX::TVIS_TUVI_EXPANDED) {
    item->Expand(0, QX::TVIS_TUVI_EXPANDED);
  } else {
    item->Expand(QX::TVIS_TUVI_EXPANDED, QX::TVIS_TUVI_EXPANDED);
  }
}

void ContactTree::OnRButtonDown(LPARAM lParam) {
  if (!m_interactive && ModifierDown()) return;
  // The row under the pointer as the button went down: focusing may select the first row and
  // scroll the list to it.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ITVItem* item = GetTVItemByMousePt(pt);
  if (HTUVIWND wnd = GetTreeWindow()) SetFocus(tuviToHwnd(wnd));
  // A right click inside a multiple selection keeps it.
  if (item && !(item->GetState() & QX::TVIS_TUVI_SELECTED)) SelectItemByMouse(item, WM_RBUTTONDOWN, pt);
}

// Acts on the selected row, not the one at the pointer; for a mouse request OnRButtonDown is what
// selects the clicked row beforehand. The kind of this one row decides whether the context lists
// groups or contacts.
void ContactTree::OnContextMenu(LPARAM lParam, bool fromKeyboard) {
  HTUVIWND wnd = GetTreeWindow();
  if (wnd) SetFocus(tuviToHwnd(wnd));
  int x = GET_X_LPARAM(lParam);
  int y = GET_Y_LPARAM(lParam);
  ITVItem* item = GetSelectedItem();
  if (!item) return;
  item->EnsureVisible();
  if (fromKeyboard || keyDown(VK_APPS) || (keyDown(VK_F10) && keyDown(VK_SHIFT))) {
    QXRectF rect{};
    if (item->GetRect(&rect) && wnd) {
      // A row from (0, 40) to (300, 80) puts the menu at (150, 60), then mapped to the screen.
      POINT centre{static_cast<LONG>((rect.left + rect.right) / 2), static_cast<LONG>((rect.top + rect.bottom) / 2)};
      tuviClientToScreenI(wnd, &centre);
      x = centre.x;
      y = centre.y;
    }
  }
  ContactViewItem* row = contactViewItemOf(item);
  if (!row || row->GetType() == QX::VIEWITEM_HEADER || row->GetType() == QX::VIEWITEM_DIRECTORY_GROUP_RESULT) return;
  auto context = std::make_shared<QuilloSelectionContextStruct>(false);
  FillSelectionContext(context, isGroupItem(row));
  if (context->GetEntryCount() == 0 && groupPropertyCount(*context) == 0) return;
  if (auto events = handler()) events->OnRightClick(context, x, y);
}

void ContactTree::OnSetFocus(UINT msg, WPARAM wParam, LPARAM lParam) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  // An existing selection is kept. An empty tree has no first child and stays without one, yet the
  // handler is told either way.
  if (root && !GetSelectedItem()) {
    if (ITVItem* first = root->GetChild()) SelectItem(first, QX::TVSEL_TUVI_SINGLE);
  }
  if (auto events = handler()) events->OnEnsureSelection(msg, wParam, lParam);
}

void ContactTree::OnItemNotify(WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<ITVItem*>(wParam);
  const auto* record = reinterpret_cast<const TuviOwnerDraw*>(lParam);
  // Both parameters are raw pointers, so the record's kind is checked before the item is used.
  if (!item || !record || record->kind != TUVI_OWNERDRAW_KIND) return;
  ContactViewItem* row = contactViewItemOf(item);
  if (!row || !row->GetContact()) return;
  UpdatePresenceIcon(row, getPresenceCategory(row->GetContact()->getPresence()),
                     (item->GetState() & QX::TVIS_TUVI_SELECTED) != 0);
}

LRESULT ContactTree::HandleKeyDown(UINT msg, WPARAM key, LPARAM lParam, BOOL& handled) {
  // Stays FALSE until a branch takes the key, so an early return that leaves it alone passes the
  // key on.
  handled = FALSE;
  ITVItem* item = GetSelectedItem();
  ContactViewItem* row = contactViewItemOf(item);
  auto events = handler();
  switch (key) {
    case VK_TAB:
      if (row) handled = row->OnKeyDown(VK_TAB);
      return 0;
    case VK_RETURN: {
      if (!item) {
        handled = TRUE;
        return 0;
      }
      // handled is still FALSE here, and neither the row nor the handler is told of Enter.
      if (IsSelectedContactItem()) return 1;
      // Read before the row gets the key, since taking it may move the focus off that sub-item.
      CViewSubItem* focused = row ? row->GetFocusedSubItem() : nullptr;
      if (row && row->OnKeyDown(VK_RETURN)) {
        // The row clicked its focused sub-item; the click is reported as the toolkit would.
        if (focused) OnEvent(QX::TVN_TUVI_CLICK, focused->m_ctrlId, POINT{0, 0}, row);
      } else if (events) {
        events->OnMouseEvent(kTreeMouseEnter, 0, 0, 0, item->GetViewItem());
      }
      handled = TRUE;
      return 0;
    }
    case VK_PRIOR:
    case VK_NEXT:
      handled = ModifierDown() && !m_interactive;
      return 0;
    case VK_UP:
    case VK_DOWN: {
      if ((!m_interactive && ModifierDown()) || !item) return 0;
      ITVItem* target = key == VK_UP ? item->GetPrevVisible() : item->GetNextVisible();
      // Up stops below an item whose data is 0: the selection stays and the key goes on unhandled.
      // Down has no such check.
      if (key == VK_UP && target && target->GetItemData() == 0) return 0;
      // A missing or unselectable neighbour skips only the selection. Down on the last row still
      // sets the focus, calls OnKeyDown and counts as handled.
      if (target && !(target->GetState() & QX::TVIS_TUVI_NOTSELECTABLE)) {
        // OnSelChanged reads the key from here while SelectItem runs. It is cleared right after,
        // or a later selection without a key would be reported as an arrow key.
        m_selectingKey = static_cast<UINT>(key);
        SelectItem(target, QX::TVSEL_TUVI_SINGLE);
        m_selectingKey = 0;
      }
      if (HTUVIWND wnd = GetTreeWindow()) SetFocus(tuviToHwnd(wnd));
      if (events) events->OnKeyDown(msg, key, lParam);
      handled = TRUE;
      return 0;
    }
    case VK_LEFT:
    case VK_RIGHT: {
      // Contact rows leave Left and Right to the toolkit, group rows act below, and the remaining
      // kinds swallow the key.
      if (!row || isContactItem(row)) return 0;
      if (!isGroupItem(row)) {
        handled = TRUE;
        return 0;
      }
      const std::wstring& groupId = row->GetGroupID();
      bool expanded = (item->GetState() & QX::TVIS_TUVI_EXPANDED) != 0;
      // What the toolkit's own Right and Left do. The toolkit announces a change it makes; a
      // group already in that state still gets its notice, once.
      if (key == VK_RIGHT) {
        if (events && events->OnGroupExpandedByKey(groupId)) return 0;
        if (expanded) {
          SendExpandNotice(groupId);
        } else {
          item->Expand(QX::TVIS_TUVI_EXPANDED, QX::TVIS_TUVI_EXPANDED);
        }
        handled = TRUE;
        return 0;
      }
      if (!events || !events->OnGroupCollapsedByKey(groupId)) {
        if (expanded) {
          item->Expand(0, QX::TVIS_TUVI_EXPANDED);
        } else {
          SendCollapseNotice(groupId);
        }
        handled = TRUE;
        return 0;
      }
      // Reached only when the handler claimed Left for this group. If the row's name is that of
      // the service's first group, the handler is asked about each group in turn, and those it
      // does not claim are collapsed. With groups A, B and C and a handler that claims A and B,
      // Left on A collapses only C.
      auto groups = m_contactService ? m_contactService->getContactGroups() : nullptr;
      if (groups && !groups->empty() && groups->front() &&
          toWideString(groups->front()->getName()) == row->GetGroupName()) {
        for (const auto& group : *groups) {
          if (!group) continue;
          std::wstring name = toWideString(group->getName());
          if (events->OnGroupCollapsedByKey(name)) continue;
          SendCollapseNotice(name);
          SetGroupExpanded(name, false);
        }
      }
      return 0;
    }
    case VK_DELETE:
      if (events) events->OnKeyDown(msg, VK_DELETE, lParam);
      return 0;
    case VK_APPS:
      // (-1, -1) is the Win32 mark of a keyboard request; OnContextMenu replaces it with the
      // centre of the selected row.
      OnContextMenu(MAKELPARAM(-1, -1), true);
      handled = TRUE;
      return 0;
    default:
      return 0;
  }
}
