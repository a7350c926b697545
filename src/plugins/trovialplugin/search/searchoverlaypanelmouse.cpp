// SearchOverlayPanel: the pointer on the result rows (hover card, single-click picks), activation,
// the hover toolbar's buttons, the popup menu and the hovered row's bookkeeping.
#include <algorithm>
#include <array>
#include <cwctype>
#include <string_view>

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/icontacttree.h"
#include "core/pluginmanagers.h"
#include "core/popupmenupanelowner.h"
#include "core/rowhelpers.h"
#include "core/selectioncontextbuilders.h"
#include "core/uiactionrecord.h"
#include "host/pluginruntime.h"
#include "host/selectioncontext.h"
#include "host/shellmenu.h"
#include "host/toolbar.h"
#include "plexa/log.h"
#include "quilloutils/automationutils.h"
#include "search/isearchoverlaywindow.h"
#include "search/searchboxpanel.h"
#include "search/searchoverlaypanel.h"
#include "tuvi/tuvi.h"
#include "win32/window.h"

namespace {

using Context = std::shared_ptr<QuilloSelectionContextStruct>;

// Compared through sameAreaName, so case does not matter. The name also stands in the list of
// single-click areas below: there a click on a row picks it, and ShowHoverContactCard returns
// before it builds a context.
constexpr wchar_t kNoHoverCardArea[] = L"InlineContactSearch";
// The avatar square of a result row from the row's top-left corner.
constexpr float kAvatarLeft = 16;
constexpr float kAvatarTop = 9;
// With the offsets above, a row whose corner is at (0, 100) has its avatar at x from 16 up to but
// not including 52, and y from 109 up to but not including 145.
constexpr float kAvatarSide = 36;

// The count is spelled out and has to match the names. A larger count would leave null pointers at
// the end, which sameAreaName would turn into string views.
constexpr std::array<const wchar_t*, 8> kSingleClickPickingAreas = {
    L"SenderContactSearch", L"InlineContactSearch",     L"CreateRoomContactSearch",  L"AddParticipantSearch",
    L"ConferenceWith",      L"AddMembersContactSearch", L"AddParticipantSearchEdit", L"IMAddParticipant"};

Context freshContext() { return std::make_shared<QuilloSelectionContextStruct>(false); }

// Area names are plain ASCII names of the host.
bool sameAreaName(const std::wstring& a, std::wstring_view b) {
  // The four-iterator form compares lengths too, so a prefix is no match: "addparticipantsearch"
  // equals "AddParticipantSearch" but not "AddParticipantSearchEdit".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// Puts the edges in ascending order without moving the rectangle: left 300 and right 100 become
// left 100 and right 300.
RECT normalised(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// A row rectangle of the tree's client area on the screen; empty without the window.
RECT rowOnScreen(HTUVIWND tree, const QXRectF& rect) {
  RECT r{static_cast<LONG>(rect.left), static_cast<LONG>(rect.top), static_cast<LONG>(rect.right),
         static_cast<LONG>(rect.bottom)};
  // The empty rectangle has top 0, which ShowHoverContactCard takes as a reason to show no card.
  if (!tree || !CTuviWindow(tree).ClientToScreen(&r)) return RECT{};
  return normalised(r);
}

}  // namespace

bool SearchOverlayPanel::IsSingleClickPickingArea(const std::wstring& areaName) {
  return std::any_of(kSingleClickPickingAreas.begin(), kSingleClickPickingAreas.end(),
                     [&](const wchar_t* area) { return sameAreaName(areaName, area); });
}

// In screen coordinates; all zeros while the panel has no window.
RECT SearchOverlayPanel::PanelScreenRect() const {
  RECT rect{};
  if (m_hWnd) GetWindowRect(&rect);
  return normalised(rect);
}

void SearchOverlayPanel::OnMouseEvent(int kind, int x, int y, int code, QX::CViewItem* row) {
  // Taken before the base class runs. The row is a raw pointer, so only an unchanged count after
  // that call allows it to be used again below.
  const unsigned letGo = m_hoveredRowLetGoCount;
  ContactTreePanel::OnMouseEvent(kind, x, y, code, row);
  // The host's answer to a hover context or a button may have taken the rows away.
  if (!row || m_hoveredRowLetGoCount != letGo) return;
  const int type = row->GetType();
  if (kind == kTreeMouseHover && isContactItem(row)) {
    ShowHoverContactCard(row, x, y);
  } else if (kind == kTreeMouseHover && (type == QX::VIEWITEM_DIRECTORY_GROUP_RESULT || type == QX::VIEWITEM_HEADER)) {
    ContactCards::hideHoverCardAndTimers();
  } else if (kind == kTreeMouseFocusLost && isContactItem(row)) {
    // The same condition as in ShowHoverContactCard: without toolbar events no card was opened
    // from a hover, so there is none to leave.
    if (m_toolbarEvents) ContactCards::leaveHoverCard();
  } else if (kind == kTreeMouseClick && IsSingleClickPickingArea(m_searchAreaName)) {
    PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchOverlayPanel::OnMouseEvent",
                     L"SearchOverlayPanel - Click to add participant from search chosen - implementing a single click "
                     L"choice");
    // The row is not passed on: OnItemActivated reads the tree's selection, so the clicked row
    // must already be selected here.
    OnItemActivated();
  }
}

// Shows the card only if the pointer is on the part of the row that counts, which is the avatar
// when pictures are shown and the entire row otherwise. The context is filled before the last
// checks, so m_hoverContext changes even when no card follows.
void SearchOverlayPanel::ShowHoverContactCard(QX::CViewItem* row, int x, int y) {
  QXRectF area{};
  const bool hasRect = row->GetRect(&area);
  // With pictures on and no row rectangle this stays false, and the method ends without a card.
  bool onRow = !m_showContactPictures;
  if (!onRow && hasRect) {
    // Half-open, as a rectangle's point test is: the right and bottom edges lie outside.
    const float left = area.left + kAvatarLeft;
    const float top = area.top + kAvatarTop;
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    onRow = px >= left && px < left + kAvatarSide && py >= top && py < top + kAvatarSide;
  }
  if (!m_toolbarEvents || !onRow || sameAreaName(m_searchAreaName, kNoHoverCardArea)) return;
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!contactRow) return;
  // A new object for each hover: whoever still holds the context of the previous row keeps that
  // one unchanged.
  m_hoverContext = freshContext();
  addItemToSelectionContext(contactRow, m_hoverContext);
  const RECT rowRect = rowOnScreen(m_tree ? m_tree->GetTreeWindow() : nullptr, area);
  const RECT panelRect = PanelScreenRect();
  // A row at the very top of the screen is one the toolkit has not placed yet.
  if (!ContactCards::hasHoverCard() || rowRect.top == 0) return;
  // The card gets a weak reference, so it does not keep the panel alive. The flag is false for the
  // pointer; ShowKeyboardContactCard passes true.
  ContactCards::showOverlayHoverCard(contactRow->GetContact(), rowRect, panelRect, m_hoverContext, false,
                                     std::weak_ptr<SearchOverlayPanel>(shared_from_this()));
}

// Hands the tree's current selection to the box, which carries out the choice; without a box
// nothing happens.
void SearchOverlayPanel::OnItemActivated() {
  auto box = m_searchBox.lock();
  if (!box) return;
  Context selection = freshContext();
  FillSelectionContextFromTree(selection, 0);
  box->ActivateSelection(selection);
}

void SearchOverlayPanel::OnToolbarButtonClicked(QX::CViewItem* row, int buttonId) {
  auto box = m_searchBox.lock();
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!m_toolbarEvents || !box || !contactRow) return;
  Context context = freshContext();
  addItemToSelectionContext(contactRow, context);
  context->SetProperty(L"SourcePlugin", L"ContactSearch");
  // Read before the host is called, because its answer may take the row away.
  const RECT rect = GetToolbarButtonRect(row, static_cast<ULONG>(buttonId));
  auto focus = box->GetOverlayFocus();
  // Raised before the call: the action may take the focus from the box and the list, and this flag
  // alone then keeps any() true, so the overlay stays open while the action runs.
  if (focus) focus->overlayActionPending = true;
  m_toolbarEvents->onToolbarButtonClicked(static_cast<ULONG>(buttonId), m_toolbarId, context, rect.left, rect.top,
                                          rect.right, rect.bottom, nullptr, box->GetHWND());
  // Read back from the same context object that was handed to the host, so the answer comes
  // through the shared context and not through a return value.
  if (context->GetProperty(L"ActionNotHandled")) {
    // The host did nothing with it: the overlay stays while the user is in it or in the box.
    auto overlay = m_overlayWindow.lock();
    if ((overlay && overlay->HasFocus()) || (focus && focus->searchBoxFocused)) return;
  }
  OnActionDone();
}

// Ends a toolbar action. The pending flag is lowered first, so that any() no longer reports a
// running action when the box is cleared and the overlay hidden.
void SearchOverlayPanel::OnActionDone() {
  auto box = m_searchBox.lock();
  if (!box) return;
  if (auto focus = box->GetOverlayFocus()) focus->overlayActionPending = false;
  box->ClearSearchBox();
  box->HideOverlay();
}

void SearchOverlayPanel::OnRightClick(const Context& context, int x, int y) {
  if (auto* owner = pluginManager<IPopupMenuPanelOwner>(m_plugin)) owner->SetPopupMenuPanel(shared_from_this());
  HWND window = tuviGetHWND(m_hWnd);
  // The cast to the interface comes first because a base class part can lie at another address
  // than the object. The receiver has to read the value as an IOwnerDrawMenu pointer, and both
  // messages must carry the same one.
  const auto handler = reinterpret_cast<LPARAM>(static_cast<plexa::IOwnerDrawMenu*>(this));
  // Sent, not posted: the window knows the handler before the menu opens. The matching withdrawal
  // follows the menu, so no return may be put between the two.
  if (window) ::SendMessageW(window, kMenuHandlerAnnounce, 0, handler);
  LONG command = ShowPopupMenu(window, 0, x, y, context);
  const LONG menuId = GetPopupMenuId();
  // Under UI automation a command of 0 is replaced by the global menu id, so the code below treats
  // it like a choice made in the menu.
  if (command == 0 && m_runtime && m_runtime->isUiAutomationEnabled()) {
    command = static_cast<LONG>(quilloutils::AutomationUtils::GetGlobalMenuId());
  }
  if (window) ::SendMessageW(window, kMenuHandlerWithdraw, 0, handler);
  writeUiActionRecord(m_runtime, L"SearchOverlayPanel::OnRightClick", L"MENU", nullptr, command,
                      L"Execute button menu " + std::to_wstring(command));
  if (!m_shellMenuEvents) return;
  // Without a command the search text and the overlay stay as they are.
  if (command != 0) {
    if (auto box = m_searchBox.lock()) {
      box->ClearSearchBox();
      box->HideOverlay();
    }
  }
  // Also called with command 0, so the host hears of a menu that ended without a choice.
  m_shellMenuEvents->onShellMenuCommandExecuted(command, menuId, context, nullptr);
}

long SearchOverlayPanel::OnPanelMouseLeave(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  // Both flags are lowered before CheckHoveredItem runs, so it meets the state of a pointer that
  // has already left.
  m_pointerInside = false;
  if (auto focus = OverlayFocus()) focus->overlayListHovered = false;
  ContactCards::unhoverHoverCard();
  CheckHoveredItem();
  return 0;
}

void SearchOverlayPanel::OnGroupItemHovered(QX::CViewItem*) {
  if (!m_hoveredItem) return;
  // The toolbar is removed while m_hoveredItem still names its row; clearing the pointer first
  // would lose it.
  RemoveHoverToolbar(m_hoveredItem);
  m_hoverContext = freshContext();
  m_hoveredItem = nullptr;
}

void SearchOverlayPanel::OnSelectionChanged() {
  // A selection that lands on the hovered row changes nothing for the hover, so it is not checked
  // again.
  if (GetSelectedItem() != m_hoveredItem) CheckHoveredItem();
}

// Keeps a selected row that has a contact. With no selection, or one on a row without a contact,
// the first item is selected instead.
void SearchOverlayPanel::OnEnsureSelection(UINT, WPARAM, LPARAM) {
  ContactViewItem* row = GetSelectedItem();
  if (isContactItem(row) && row->GetContact()) return;
  SelectFirstItem();
}
