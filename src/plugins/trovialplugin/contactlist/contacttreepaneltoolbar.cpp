// ContactTreePanel: the hover toolbar, the host's buttons on the hovered row.
#include <algorithm>

#include "contactlist/contacttreepanel.h"
#include "contactlist/icontacttree.h"
#include "core/bstrtext.h"
#include "core/rowhelpers.h"
#include "core/selectioncontextbuilders.h"
#include "core/tuvigraphics.h"
#include "core/tuviwindow.h"
#include "host/selectioncontext.h"
#include "plexa/log.h"
#include "tuvi/tuvi.h"

namespace {

// Pixels kept free at the right end for the alert-when-available icon alone.
constexpr int kAlertIconReserve = 21;
// The status label counts as under a button from this far left of it to this far right.
constexpr float kStatusSlackLeft = 7;
constexpr float kStatusSlackRight = 3;

// Where the buttons of a row's toolbar go, measured from the row's right end (96 DPI).
struct ToolbarGeometry {
  int size;          // width and height
  int newestOffset;  // of the newest button
  int gap;           // between two buttons
  int reserveBase;   // the reserve beyond the buttons and their gaps

  // Counts places from the right end. On a group row the newest button is at 15, the one before it
  // at 15 + 30 = 45 and the next at 75.
  int offset(std::size_t fromNewest) const { return newestOffset + static_cast<int>(fromNewest) * (size + gap); }
  // There is one gap fewer than there are buttons: two on a group row need 30 + 52 + 4 = 86, one
  // on a compact row 23 + 24 = 47. A row without buttons reserves nothing, not even the base.
  int reserve(std::size_t count) const {
    if (count == 0) return 0;
    const int n = static_cast<int>(count);
    return reserveBase + size * n + gap * (n - 1);
  }
};

// The reserve base exceeds the newest button's offset by 15 on group rows and by 7 on the others.
// That difference is what stays free between the oldest button and the labels, however many
// buttons there are.
constexpr ToolbarGeometry kGroupRowToolbar{26, 15, 4, 30};
constexpr ToolbarGeometry kLargeRowToolbar{32, 16, 3, 23};
constexpr ToolbarGeometry kCompactRowToolbar{24, 16, 3, 23};

// Group rows have one size whatever the layout; the other rows follow the large or compact
// setting.
const ToolbarGeometry& geometryFor(QX::CViewItem* row, bool largeRows) {
  if (isGroupItem(row)) return kGroupRowToolbar;
  return largeRows ? kLargeRowToolbar : kCompactRowToolbar;
}

// found is taken from the raw pointer before the conversion, so that a caller can tell a missing
// property from an empty one.
std::wstring propertyText(const QuilloSelectionContextStruct& context, const wchar_t* key, bool& found) {
  BSTR value = context.GetProperty(key);  // owned by the context
  found = value != nullptr;
  return bstrText(value);
}

// A group row without a display name falls back to its group name. A contact row without one, or a
// row that is no ContactViewItem, gives an empty text.
std::wstring displayNameOf(QX::CViewItem* row) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!contactRow) return {};
  return contactRow->m_displayName.empty() && isGroupItem(row) ? row->GetGroupName() : contactRow->m_displayName;
}

}  // namespace

// The names are matched exactly, and any other name gives an empty text. For a row named Ann the
// chat button reads "press enter to chat with Ann".
std::wstring ContactTreePanel::ToolbarButtonAccText(const std::wstring& buttonName, const std::wstring& displayName) {
  if (buttonName == L"AddContactButton") return L"press enter to add " + displayName + L" to contact list";
  if (buttonName == L"ChatButton") return L"press enter to chat with " + displayName;
  if (buttonName == L"CallButton") return L"press enter to call with " + displayName;
  return {};
}

// A new id gets its entry here, so picture, text and name can arrive in any order. Nothing on a
// row changes until UpdateToolbarButton copies the stored values to the button.
void ContactTreePanel::SetToolbarButtonState(ULONG buttonId, UINT pictureId, HINSTANCE resourceModule) {
  HoverToolbarButton& button = m_hoverButtons[buttonId];
  button.pictureId = pictureId;
  button.resourceModule = resourceModule;
}

// This text becomes the button's hint. The m_accText of the button is composed by
// ToolbarButtonAccText from the button's name instead.
void ContactTreePanel::SetToolbarButtonAccText(ULONG buttonId, BSTR text) {
  m_hoverButtons[buttonId].accText = bstrText(text);
}

void ContactTreePanel::SetToolbarButtonName(ULONG buttonId, BSTR name) {
  m_hoverButtons[buttonId].name = bstrText(name);
}

// Tells whether the host's answer is about the row that is hovered now. A group row is matched by
// its group, a contact row by its address.
bool ContactTreePanel::IsHoveredItemInContext(const std::shared_ptr<QuilloSelectionContextStruct>& context) const {
  if (!m_hoveredItem || !context) return false;
  bool found = false;
  if (isGroupItem(m_hoveredItem)) {
    // The value of this property is compared with the group id, not with the name shown in the
    // header.
    std::wstring groupId = propertyText(*context, L"CurrentHoveredItemGroupName", found);
    return found && groupId == m_hoveredItem->GetGroupID();
  }
  std::wstring jid = propertyText(*context, L"CurrentHoveredItemJid", found);
  // Testing found keeps a context without an address property from matching a row whose own
  // address is empty.
  if (!found || jid != getItemJid(contactViewItemOf(m_hoveredItem))) return false;
  // A group header's context carries an empty address too: it names no contact row.
  return propertyText(*context, L"CurrentHoveredItemGroupName", found).empty();
}

// Looks in the list of the current toolbar, not in m_hoverButtons, where an id can be stored
// without being on a row.
bool ContactTreePanel::IsOnToolbar(ULONG buttonId) const {
  return std::find(m_toolbarButtonIds.begin(), m_toolbarButtonIds.end(), static_cast<int>(buttonId)) !=
         m_toolbarButtonIds.end();
}

// The button id doubles as the control id of the sub-item. Null for a null row, for an id the row
// lacks and for a sub-item of another class.
QX::CViewSubItemToolbarButton* ContactTreePanel::ToolbarButtonOf(QX::CViewItem* row, ULONG buttonId) const {
  return row ? dynamic_cast<QX::CViewSubItemToolbarButton*>(row->GetItemByCtrlID(static_cast<int>(buttonId))) : nullptr;
}

// The width depends on the ids in m_toolbarButtonIds, not on which buttons the row has. With no
// ids, only a contact row whose m_alertFlag is set keeps room, for its icon.
int ContactTreePanel::GetToolbarWidth(QX::CViewItem* row) const {
  if (m_toolbarButtonIds.empty()) {
    ContactViewItem* contactRow = contactViewItemOf(row);
    return isContactItem(row) && contactRow && contactRow->m_alertFlag ? kAlertIconReserve : 0;
  }
  const ToolbarGeometry& geometry = geometryFor(row, IsLargeRowLayout());
  return geometry.reserve(m_toolbarButtonIds.size());
}

// Walks the ids backwards because the newest is at the end of the list. An id without a button on
// this row still takes up its place, in agreement with GetToolbarWidth, which counts ids too.
void ContactTreePanel::LayoutToolbarButtons(QX::CViewItem* row) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!contactRow) return;
  const ToolbarGeometry& geometry = geometryFor(row, IsLargeRowLayout());
  std::size_t fromNewest = 0;
  for (auto it = m_toolbarButtonIds.rbegin(); it != m_toolbarButtonIds.rend(); ++it, ++fromNewest) {
    if (QX::CViewSubItemToolbarButton* button = ToolbarButtonOf(row, static_cast<ULONG>(*it))) {
      button->m_width = geometry.size;
      button->m_height = geometry.size;
      button->m_offsetX = geometry.offset(fromNewest);
    }
  }
  contactRow->m_reservedRightWidth = GetToolbarWidth(row);
  FitLabelWidths(row);
}

// The picture is loaded for the DPI of the tree's window, so nothing happens without one. When
// loading gives no picture the button gets id 0 and does not keep its old one.
void ContactTreePanel::ApplyButtonPicture(QX::CViewSubItemToolbarButton* button, UINT pictureId,
                                          HINSTANCE resourceModule) {
  if (!button || !m_tree || !m_tree->GetTreeWindow()) return;
  TuviPicPtr picture;
  loadTuviPic(picture, static_cast<int>(pictureId), tuviGetDPI(m_tree->GetTreeWindow()), resourceModule);
  button->SetBKPic(picture ? picture->GetId() : 0);
}

// Both rectangles are computed within the tree's hot item, so without one the answer is false.
// Only the left edge of the status counts: for a button from 200 to 224 it has to lie between 193
// and 227, both excluded.
bool ContactTreePanel::IsStatusUnderButton(QX::CViewSubItem* status, QX::CViewSubItem* button) const {
  QX::ITVItem* hot = m_tree ? m_tree->GetHotItem() : nullptr;
  QXRectF rowRect{};
  if (!status || !button || !hot || !hot->GetRect(&rowRect)) return false;
  const QXRectF statusRect = status->CalculateRectByAlignment(rowRect);
  const QXRectF buttonRect = button->CalculateRectByAlignment(rowRect);
  return statusRect.left > buttonRect.left - kStatusSlackLeft && statusRect.left < buttonRect.right + kStatusSlackRight;
}

// Hides the label but never shows it; HideToolbarButton brings it back.
void ContactTreePanel::HideStatusUnderButton(QX::CViewSubItem* button) {
  QX::CViewSubItem* status = m_hoveredItem ? m_hoveredItem->GetItemByCtrlID(kSubItemStatus) : nullptr;
  if (status && IsStatusUnderButton(status, button)) status->m_visible = false;
}

// Does not look for an existing button: UpdateToolbarButton calls this only when the row has none
// with the id. Rows that are neither contact nor group are refused.
void ContactTreePanel::CreateToolbarButton(QX::CViewItem* row, ULONG buttonId, bool enabled) {
  if (!m_tree || (!isContactItem(row) && !isGroupItem(row))) return;
  const HoverToolbarButton& stored = m_hoverButtons[buttonId];
  const int newestOffset = geometryFor(row, IsLargeRowLayout()).newestOffset;
  QX::CViewSubItemToolbarButton* button = m_tree->AddToolbarButtonSubItem(
      row, QX::SUBITEM_ALIGN_RIGHT, QX::SUBITEM_ALIGN_CENTER, newestOffset, static_cast<int>(stored.pictureId),
      stored.resourceModule, static_cast<int>(buttonId), 1, enabled, stored.accText);
  if (!button) return;
  button->m_name = stored.name;
  button->m_accText = ToolbarButtonAccText(stored.name, displayNameOf(row));
  // The older buttons move one place to the left.
  m_toolbarButtonIds.push_back(static_cast<int>(buttonId));
  // The layout finds buttons through the id list, so the id has to be in it by now. The overlap
  // test follows because it needs the button's final place.
  LayoutToolbarButtons(row);
  HideStatusUnderButton(button);
}

void ContactTreePanel::UpdateToolbarButton(ULONG buttonId, BOOL enabled,
                                           std::shared_ptr<QuilloSelectionContextStruct> context) {
  // The state is stored for a known id even if the checks below drop the answer.
  if (auto it = m_hoverButtons.find(buttonId); it != m_hoverButtons.end()) it->second.enabled = enabled != 0;
  // The host may answer for a row the pointer has already left.
  if (buttonId == 0 || !m_hoveredItem || !IsHoveredItemInContext(context)) return;
  QX::CViewItem* row = m_hoveredItem;
  QX::CViewSubItemToolbarButton* button = ToolbarButtonOf(row, buttonId);
  const HoverToolbarButton stored = m_hoverButtons[buttonId];
  if (!button) {
    CreateToolbarButton(row, buttonId, enabled != 0);
    // CreateToolbarButton reports no result, so a second lookup tells whether there is a button
    // now.
    button = ToolbarButtonOf(row, buttonId);
    if (!button) return;
  } else {
    // HideToolbarButton leaves its button on the row, so a row hovered again reuses it. All its
    // values are set anew, as they may have changed in the meantime.
    button->m_visible = true;
    ApplyButtonPicture(button, stored.pictureId, stored.resourceModule);
    button->SetButtonEnable(enabled != 0);
    button->m_hint = stored.accText;
    button->m_name = stored.name;
    button->m_accText = ToolbarButtonAccText(stored.name, displayNameOf(row));
    // The id left the list when the toolbar was removed. Adding it only when absent keeps repeated
    // updates from giving the button a second place.
    if (!IsOnToolbar(buttonId)) m_toolbarButtonIds.push_back(static_cast<int>(buttonId));
    LayoutToolbarButtons(row);
    HideStatusUnderButton(button);
  }
  // Keyboard navigation from a shortcut asked for this button.
  button->m_tabStop = !m_focusedToolbarButtonName.empty();
  // Focus goes only to the button whose name was asked for, and only on a contact row; the others
  // just become tab stops.
  if (isContactItem(row) && !m_focusedToolbarButtonName.empty() && m_focusedToolbarButtonName == stored.name) {
    row->SetFocusedSubItem(button);
    CTuviWindow(m_tree->GetTreeWindow()).SetFocus();
  }
  row->Invalidate();
}

// Changes the button on the hovered row alone. The stored picture stays, and the next
// UpdateToolbarButton applies that one again.
void ContactTreePanel::SetToolbarButtonImage(ULONG buttonId, UINT pictureId, HINSTANCE resourceModule) {
  if (!m_tree || !m_tree->GetTreeWindow() || !IsOnToolbar(buttonId)) return;
  ApplyButtonPicture(ToolbarButtonOf(m_hoveredItem, buttonId), pictureId, resourceModule);
}

// The state of a known id is kept even while its button is not on the toolbar; an unknown id gets
// no entry.
void ContactTreePanel::EnableToolbarButton(ULONG buttonId, BOOL enabled) {
  if (auto it = m_hoverButtons.find(buttonId); it != m_hoverButtons.end()) it->second.enabled = enabled != 0;
  if (!IsOnToolbar(buttonId)) return;
  if (QX::CViewSubItemToolbarButton* button = ToolbarButtonOf(m_hoveredItem, buttonId))
    button->SetButtonEnable(enabled != 0);
}

void ContactTreePanel::RemoveToolbarButton(QX::CViewItem* row, ULONG buttonId) {
  if (row && buttonId) HideToolbarButton(row, buttonId);
  // The host names the row it knows (the selected one, or none); the toolbar's button is on the
  // hovered row and must not outlive its id there.
  QX::CViewItem* hovered = m_hoveredItem;
  // Has to be read before the id is erased from the list below.
  const bool onHovered = hovered && IsOnToolbar(buttonId);
  if (onHovered && hovered != row) HideToolbarButton(hovered, buttonId);
  // Erased before the layout so that the places are counted without it. With ids 1, 2, 3 on a
  // compact row, removing 2 moves button 1 from offset 70 to 43.
  std::erase(m_toolbarButtonIds, static_cast<int>(buttonId));
  m_hoverButtons.erase(buttonId);
  // The buttons left close up and keep their room.
  if (hovered && (onHovered || row == hovered) && !m_toolbarButtonIds.empty()) LayoutToolbarButtons(hovered);
}

// Hides the button without deleting it and leaves the id lists to the caller.
void ContactTreePanel::HideToolbarButton(QX::CViewItem* row, ULONG buttonId) {
  QX::CViewSubItemToolbarButton* button = ToolbarButtonOf(row, buttonId);
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!button || !contactRow) return;
  button->m_visible = false;
  // This is the reserve of a row with no toolbar at all, so a caller that keeps other buttons has
  // to run LayoutToolbarButtons afterwards.
  contactRow->m_reservedRightWidth = isContactItem(row) && contactRow->m_alertFlag ? kAlertIconReserve : 0;
  FitLabelWidths(row);
  if (QX::CViewSubItem* status = row->GetItemByCtrlID(kSubItemStatus)) status->m_visible = true;
  row->Invalidate();
}

// Forgets which ids are on the toolbar but keeps m_hoverButtons, so pictures, names and texts are
// still there for the next hovered row.
void ContactTreePanel::RemoveHoverToolbar(QX::CViewItem* row) {
  if (!row) return;
  for (int id : m_toolbarButtonIds) HideToolbarButton(row, static_cast<ULONG>(id));
  m_toolbarButtonIds.clear();
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (m_showAlertIcon && m_tree && contactRow && contactRow->GetContact()) m_tree->ShowAlertIcon(row, true);
}

// Gives screen coordinates, with fractions cut off by the casts. Every failure returns an all-zero
// rectangle; only a missing button is logged.
RECT ContactTreePanel::GetToolbarButtonRect(QX::CViewItem* row, ULONG buttonId) const {
  QX::CViewSubItemToolbarButton* button = ToolbarButtonOf(row, buttonId);
  if (!button) {
    PLEXA_LOG_WARNING(m_runtime, L"ContactTreePanel::GetToolbarButtonRect", L"Failed to get subItem " << buttonId);
    return RECT{};
  }
  QXRectF laidOut{};
  if (!m_tree || !button->GetButtonRect(&laidOut)) return RECT{};
  RECT rect{static_cast<LONG>(laidOut.left), static_cast<LONG>(laidOut.top), static_cast<LONG>(laidOut.right),
            static_cast<LONG>(laidOut.bottom)};
  if (!CTuviWindow(m_tree->GetTreeWindow()).ClientToScreen(&rect)) return RECT{};
  return rect;
}
