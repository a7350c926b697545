// SearchOverlayPanel: construction, the window and its message map, result rows and selection,
// the keyboard shortcut's button and the paging of people.
#include "search/searchoverlaypanel.h"

#include "contactlist/buddyiteminfo.h"
#include "contactlist/icontacttree.h"
#include "core/configreaders.h"
#include "core/rowhelpers.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "ondra/presenceservice.h"
#include "ondra/systemservice.h"
#include "plexa/log.h"
#include "search/isearchoverlaywindow.h"
#include "search/searchboxpanel.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"

namespace {

constexpr DWORD kTreeStyleBit = 0x20;
constexpr int kHeaderLabelOffset = 28;
constexpr int kNameLabelWidth = 500;
constexpr int kAlignLeft = 1;
constexpr int kAlignCentre = 4;

}  // namespace

SearchOverlayPanel::SearchOverlayPanel(std::shared_ptr<IContactTree> tree, std::weak_ptr<SearchBoxPanel> searchBox,
                                       std::wstring searchAreaName, std::shared_ptr<ZTContext> context)
    : ContactTreePanel(std::move(tree), std::move(context)),
      m_searchBox(std::move(searchBox)),
      m_searchAreaName(std::move(searchAreaName)) {
  // Without a context there is no presence service and both flags stay false; a false
  // m_systemModeFlag also keeps LoadMoreIfScrolledToEnd from asking for pages.
  if (!m_context) return;
  m_presenceService = ApiWrappers::getPresenceService(m_context);
  auto system = ApiWrappers::getSystemService(m_context);
  m_systemModeFlag = system && system->getModeFlag();
  m_showContactPictures = isShowContactPictures(m_context);
}

SearchOverlayPanel::~SearchOverlayPanel() {
  // The window's WM_DESTROY cancels the recomputation and ends the watching while the members
  // still live.
  if (m_hWnd) {
    HTUVIWND window = m_hWnd;
    // Destroying comes before unsubclassing so that WM_DESTROY still reaches this object's
    // handler. The other way round, the timer would not be cancelled there and the contacts would
    // stay watched.
    tuviDestroyWindow(window);
    UnsubclassWindow();
  }
}

IPluginRuntime* SearchOverlayPanel::GetPluginRuntime() const {
  // A runtime set on the panel wins over the context's; the result is null when neither is there.
  if (m_runtime) return m_runtime;
  return m_context ? m_context->getPluginRuntime() : nullptr;
}

int SearchOverlayPanel::Initialize(HWND parent) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchOverlayPanel::Initialize", L"Initialize SearchOverlayPanel");
  if (!parent) return -1;
  if (m_hWnd) {
    PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchOverlayPanel::Initialize", L"SearchOverlayPanel DestroyWindow()");
    HTUVIWND window = m_hWnd;
    // The old window goes through the same WM_DESTROY steps as in the destructor, so its timer,
    // watched contacts and hovered row do not carry over to the new window.
    tuviDestroyWindow(window);
    UnsubclassWindow();
  }
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  CreateByObjectID(tuviFromHwnd(parent), kPanelObjectId, module, GetWindowFactory(), GetPluginRuntime());
  return m_hWnd ? 0 : -1;
}

BOOL SearchOverlayPanel::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                              DWORD msgMapId) {
  if (msgMapId != 0) return FALSE;
  // Creation, destruction and sizing are acted on but returned as unhandled, while the focus
  // messages end here with TRUE. A key press is reported as OnListKeyDown decides.
  switch (msg) {
    case WM_CREATE:
      result = OnCreate();
      return FALSE;
    case WM_DESTROY:
      // Cancelled before the watching ends, so that a pending recomputation cannot start watching
      // contacts again afterwards.
      m_presenceTimer.cancel();
      stopWatchAllContacts();
      // The tree's rows go with the window: the hovered one is not touched again.
      ClearHoverState();
      return FALSE;
    case WM_SIZE:
      // A taller window can bring the end of the list into view without any scrolling, so a resize
      // has to check for paging too.
      LoadMoreIfScrolledToEnd();
      // A resize also changes which rows are visible, so the delay before the presence
      // recomputation starts anew.
      RestartPresenceTimer(ReadScrollState(m_hWnd).position);
      return FALSE;
    case WM_KEYDOWN: {
      BOOL handled = FALSE;
      result = OnListKeyDown(msg, wParam, lParam, handled);
      return handled;
    }
    case WM_CHAR:
      if (wParam != VK_TAB) result = OnListChar(static_cast<UINT>(wParam));
      return FALSE;
    case WM_MOUSEMOVE:
      // Only a move that finds m_pointerInside false marks the list as hovered, so the stream of
      // moves that follows does not lock the box each time.
      if (!m_pointerInside) {
        m_pointerInside = true;
        if (auto focus = OverlayFocus()) focus->overlayListHovered = true;
      }
      return FALSE;
    case WM_MOUSELEAVE: {
      BOOL handled = FALSE;
      result = OnPanelMouseLeave(msg, wParam, lParam, handled);
      return FALSE;
    }
    case WM_SETFOCUS:
      if (auto focus = OverlayFocus()) focus->overlayListFocused = true;
      result = 0;
      return TRUE;
    case WM_KILLFOCUS:
      if (auto box = m_searchBox.lock()) {
        // The flag drops before the hide is scheduled, so that a later look at the shared flags
        // finds the list without focus.
        if (auto focus = box->GetOverlayFocus()) focus->overlayListFocused = false;
        box->ScheduleOverlayHide();
      }
      result = 0;
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT SearchOverlayPanel::OnCreate() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchOverlayPanel::OnCreate", L"SearchOverlayPanel - OnInitDialog");
  HTUVIWND treeWindow = GetDlgItem(kTreeControlId);
  // With no tree or no tree control the window still comes into being, but nothing is bound to it;
  // Initialize then still returns 0.
  if (!m_tree || !treeWindow) return 0;
  m_tree->SubclassWindow(treeWindow);
  // The tree gets weak references because the panel holds the tree by a shared one; strong
  // references both ways would keep the pair alive forever. shared_from_this also means that the
  // panel must already have a shared owner when its window is created.
  m_tree->SetEventHandler(std::weak_ptr<ContactTreeEventHandler>(shared_from_this()));
  m_tree->SetRowLayout(true, kRowHeight);
  m_tree->SetDragEnabled(false);
  // The bit is added to the present style, so the styles set by the markup remain.
  tuviSetStyle(treeWindow, tuviGetStyle(treeWindow) | kTreeStyleBit);
  CTuviWindow(treeWindow).SetWindowText(m_searchAreaName.c_str());
  m_tree->SetOwnerPanel(std::weak_ptr<ContactTreePanel>(shared_from_this()));
  m_isOverlayLayout = true;
  m_tree->InitializeAppearance(TRUE);
  return 0;
}

std::shared_ptr<SearchPanelOverlayFocused> SearchOverlayPanel::OverlayFocus() const {
  auto box = m_searchBox.lock();
  return box ? box->GetOverlayFocus() : nullptr;
}

void SearchOverlayPanel::FocusBack() const {
  if (auto box = m_searchBox.lock()) box->SetFocusToBox(true);
}

void SearchOverlayPanel::SetOverlayWindow(const std::shared_ptr<ISearchOverlayWindow>& overlay) {
  m_overlayWindow = overlay;
}

void SearchOverlayPanel::SetSearchText(const std::wstring& text) {
  if (m_tree) m_tree->SetSearchText(text);
}

void SearchOverlayPanel::SetPagingState(bool searchFinished, bool hasMoreResults) {
  m_searchFinished = searchFinished;
  m_hasMoreResults = hasMoreResults;
  // Partial results of a search still running leave the request pending, so scrolling cannot ask
  // for another page until the search has finished.
  if (m_moreRequested && searchFinished) m_moreRequested = false;
}

bool SearchOverlayPanel::IsPanelWindowVisible() const { return m_hWnd && IsWindowVisible(); }

// ---- rows ---------------------------------------------------------------------------------------

bool SearchOverlayPanel::AddGroupHeader(const std::wstring& name) {
  // The name identifies the group, so a second header of the same name is refused and false is
  // returned.
  if (!m_tree || m_tree->GroupExists(name)) return false;
  CTVItem item = m_tree->AddHeaderItem(name);
  if (!item) return false;
  item.m_pItem->SetHeight(kHeaderHeight);
  auto* row = contactViewItemOf(item.GetViewItem());
  if (!row) return false;
  row->m_rowId = kHeaderRowId;
  QXRectF client{};
  if (HTUVIWND tree = m_tree->GetTreeWindow()) tuviGetClientRect(tree, &client);
  // The label starts 28 in from the left, so its width is cut by as much: a tree 300 wide leaves
  // 272.
  const int width = static_cast<int>(client.right - client.left) - kHeaderLabelOffset;
  if (QX::CViewSubItem* label = m_tree->AddLabelSubItem(row, name, width, kHeaderHeight, kAlignLeft, kAlignCentre,
                                                        kHeaderLabelOffset, kSubItemGroupName, L"")) {
    label->m_offsetX = 5;
    if (auto font = m_tree->GetHeaderFont()) label->m_font = *font;
  }
  return true;
}

void SearchOverlayPanel::AddDirectoryGroupItem(const std::shared_ptr<tagBuddyItemInfo>& record) {
  if (!record || !m_tree) return;
  // A directory group has no contact object: its row is known by its address under its header.
  const bool shown = record->contact
                         ? m_tree->FindContactItemInGroup(record->contact, record->sectionId) != nullptr
                         : !record->jid.empty() && m_tree->GetItemByJidInGroup(record->jid, record->sectionId);
  // The match is by contact or address together with the section, so the same entry can stand
  // under two headers but is not repeated under one. A record with neither contact nor address
  // cannot be matched and goes on to AddUser each time.
  if (shown) return;
  int height = 0;
  ContactViewItem* row =
      m_tree->AddUser(record->contact, record->sectionId, record->sectionId, record->jid, record->unifiedContactId,
                      record->displayName, record->email, record->phoneNumbers, &height, true);
  if (!row) return;
  row->SetType(QX::VIEWITEM_DIRECTORY_GROUP_RESULT);
  row->m_presenceCategory = record->presenceState;
  row->m_spareValue = record->rowTag;
  row->m_spareValue2 = 0;
  AddNameLabel(row, record->displayName, 5);
}

QX::CViewSubItem* SearchOverlayPanel::AddNameLabel(QX::CViewItem* row, const std::wstring& name, int leftOffset) {
  if (!row || !m_tree) return nullptr;
  // Name labels have a fixed width of 500, unlike header labels, whose width comes from the tree's
  // client area.
  QX::CViewSubItem* label = m_tree->AddLabelSubItem(row, name, kNameLabelWidth, kRowHeight, kAlignLeft, kAlignCentre,
                                                    leftOffset, kSubItemName, L"");
  if (label) {
    if (auto font = m_tree->GetNameFont()) label->m_font = *font;
  }
  return label;
}

// ---- selection ----------------------------------------------------------------------------------
// One row at a time: this toolkit's plain select code adds to the selection, so a move selects
// with the single-selection code and clearing uses the clear-only code.

void SearchOverlayPanel::SelectVoicemailContactItem(const std::wstring& groupId,
                                                    const std::shared_ptr<OndraUnified::VoicemailContact>& contact) {
  if (!m_tree) return;
  // When the contact has no row in that group, the current selection stays as it is.
  if (QX::ITVItem* item = m_tree->GetVoicemailContactItemInGroup(contact, groupId))
    m_tree->SelectItem(item, QX::TVSEL_TUVI_SINGLE);
}

void SearchOverlayPanel::SelectContactItem(const std::wstring& groupId,
                                           const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!m_tree) return;
  if (QX::ITVItem* item = m_tree->GetContactItemInGroup(contact, groupId))
    m_tree->SelectItem(item, QX::TVSEL_TUVI_SINGLE);
}

void SearchOverlayPanel::SelectFirstItem() {
  if (!m_tree) return;
  CTVItem root;
  m_tree->GetRootItem(root);
  // The first visible item is normally a group header, so its first child is preferred. For a
  // header with two people below it, the first person is selected; an item without children is
  // selected itself.
  CTVItem first = root.GetNextVisible();
  if (CTVItem child = first.GetChild()) first = child;
  if (first) m_tree->SelectItem(first, QX::TVSEL_TUVI_SINGLE);
}

void SearchOverlayPanel::SelectLastItem() {
  if (!m_tree) return;
  CTVItem root;
  m_tree->GetRootItem(root);
  CTVItem last;
  // Walks all visible items, keeping the latest one, so the cost grows with the length of the
  // list. An empty tree leaves `last` null and the selection alone.
  for (CTVItem item = root.GetNextVisible(); item; item = item.GetNextVisible()) last = item;
  if (last) m_tree->SelectItem(last, QX::TVSEL_TUVI_SINGLE);
}

namespace {

// From the selected item in one direction to the first item with the same item data that is no
// header (this toolkit gives header items no item data of their own).
bool selectAlike(IContactTree* tree, bool forwards) {
  CTVItem selected = tree ? tree->GetSelectedItem() : nullptr;
  // False means that the selection has not moved, either because nothing was selected or because
  // no matching row lies that way; the search does not wrap round.
  if (!selected) return false;
  const LONG_PTR data = selected.GetItemData();
  for (QX::ITVItem* item = forwards ? selected.m_pItem->GetNextVisible() : selected.m_pItem->GetPrevVisible(); item;
       item = forwards ? item->GetNextVisible() : item->GetPrevVisible()) {
    QX::CViewItem* row = item->GetViewItem();
    // Going forwards from a row with data 1 past a header, a row with data 2 and a row with data
    // 1, the first two are skipped and the third is selected.
    if (item->GetItemData() != data || (row && row->GetType() == QX::VIEWITEM_HEADER)) continue;
    tree->SelectItem(item, QX::TVSEL_TUVI_SINGLE);
    return true;
  }
  return false;
}

}  // namespace

bool SearchOverlayPanel::SelectPreviousItem() { return selectAlike(m_tree.get(), false); }

bool SearchOverlayPanel::SelectNextItem() { return selectAlike(m_tree.get(), true); }

void SearchOverlayPanel::ClearSelection() {
  if (m_tree && m_tree->GetSelectedItem()) m_tree->SelectItem(nullptr, QX::TVSEL_TUVI_CLEARONLY);
}

int SearchOverlayPanel::GetItemCount() const {
  if (!m_tree) return 0;
  CTVItem root;
  m_tree->GetRootItem(root);
  int count = 0;
  // Counts with GetNext and not GetNextVisible, so visibility plays no part, and headers count as
  // items: one header with three people gives 4. The root itself is left out.
  for (QX::ITVItem* item = root ? root.m_pItem->GetNext(root) : nullptr; item; item = item->GetNext(root)) ++count;
  return count;
}

CTVItem SearchOverlayPanel::GetSelectedTreeItem() const { return m_tree ? m_tree->GetSelectedItem() : nullptr; }

// ---- the keyboard shortcut's button -------------------------------------------------------------

void SearchOverlayPanel::FocusToolbarButton(const std::wstring& buttonName) {
  if (!m_tree) return;
  // The button needs a row to belong to, so the first one is selected when there is no selection.
  // If the selected row is no contact, the method stops there and the selection remains.
  if (!m_tree->GetSelectedItem()) SelectFirstItem();
  ContactViewItem* row = GetSelectedItem();
  if (!isContactItem(row)) return;
  // Stored before the row is hovered, so the name is already in place for whatever the hover sets
  // off.
  m_focusedToolbarButtonName = buttonName;
  SetHoveredItem(row);
}

// ---- paging -------------------------------------------------------------------------------------

SearchOverlayPanel::ScrollState SearchOverlayPanel::ReadScrollState(HTUVIWND window) {
  // The window fills the three floats through the message's LPARAM, in the order extent, total,
  // position, which must match the fields of ScrollState. The initial zeros are the answer when
  // there is no window.
  float values[3] = {0, 0, 0};
  if (window) tuviSendMessage(window, TUVIM_GETSCROLLSTATE, 0, reinterpret_cast<LPARAM>(values));
  return {values[0], values[1], values[2]};
}

void SearchOverlayPanel::LoadMoreIfScrolledToEnd() {
  // Each condition alone stops paging; m_moreRequested is the one that keeps repeated scroll and
  // size messages from asking for the same page again.
  if (!m_viewMoreMode || !m_systemModeFlag || m_moreRequested || !m_searchFinished || !m_hasMoreResults) return;
  const ScrollState state = ReadScrollState(m_tree ? m_tree->GetTreeWindow() : nullptr);
  // With an extent of 480 and a total of 1440, position 959 gives 1439 and returns, while 960
  // reaches 1440 and loads. A list that fits its window counts as being at its end.
  if (state.extent + state.position < state.total) return;
  // The lock has to last as long as `pages`, which points into the box. If the box has gone, the
  // cast of a null pointer gives null and nothing is asked for.
  auto box = m_searchBox.lock();
  auto* pages = dynamic_cast<INextContactPageSource*>(box.get());
  if (!pages) return;
  pages->SearchNextContactPage();
  // Stays set until SetPagingState reports a finished search.
  m_moreRequested = true;
}
