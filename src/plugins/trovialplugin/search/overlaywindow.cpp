// The overlay window itself: making and initialising the dialog, its message map, placement
// under the box, showing and hiding, and the plain operations of the interface.
#include "search/overlaywindow.h"

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/contacttree.h"
#include "core/tuvigraphics.h"
#include "plexa/fontutils.h"
#include "plexa/log.h"
#include "plexa/screenreader.h"
#include "quilloutils/stringutils.h"
#include "search/searchboxpanel.h"
#include "search/searchoverlaypanel.h"
#include "tuvi/app.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

// Runs the popup from creation to destruction. CreateForBox builds the dialog, whose WM_INITDIALOG
// makes the list panel and styles the controls; afterwards messages are passed to the panel or to
// the button code. Showing starts the outside-click listening and the contact watching, and hiding
// ends both. The panel and window handles exist only once the dialog has been created, so the
// methods test them before use.
constexpr const wchar_t* kTag = L"OverlayWindow";
constexpr LPARAM kGreyText = static_cast<LPARAM>(0xFF999999u);
constexpr int kDesignDpi = 96;

}  // namespace

OverlayWindow::OverlayWindow(std::weak_ptr<SearchBoxPanel> ownerBox, std::wstring searchAreaName,
                             std::shared_ptr<ZTContext> context)
    : m_ownerBox(std::move(ownerBox)), m_searchAreaName(std::move(searchAreaName)), m_context(std::move(context)) {}

// The panel stops its contact watching before it is released, and the hook and mouse listener go
// before the window is destroyed, so neither can call into an overlay that is being torn down.
OverlayWindow::~OverlayWindow() {
  if (m_panel) m_panel->stopWatchAllContacts();
  m_panel.reset();
  // Listening ends with the window: no hook or listener may outlive the overlay.
  m_hookMgr.UninstallHook();
  m_mouseListener.reset();
  m_listeningWindow = nullptr;
  if (m_hWnd && IsWindow(m_hWnd)) {
    // The handle is copied before unsubclassing, so the destroy call does not depend on m_tuviWnd
    // still being set.
    HTUVIWND window = m_tuviWnd;
    UnsubclassMgr();
    tuviDestroyWindow(window);
    m_hWnd = nullptr;
    m_tuviWnd = nullptr;
  }
  m_records.clear();
}

std::shared_ptr<OverlayWindow> OverlayWindow::CreateForBox(const std::shared_ptr<SearchBoxPanel>& box,
                                                           const std::wstring& searchAreaName,
                                                           const std::shared_ptr<ZTContext>& context) {
  // A failed Create returns null, and the half-made overlay is freed with this last reference. The
  // panel is made while the dialog initialises, so it can be given its overlay only after Create.
  auto overlay = std::make_shared<OverlayWindow>(box, searchAreaName, context);
  if (!overlay->Create(context ? context->getModuleInstance() : nullptr)) return nullptr;
  if (overlay->m_panel) overlay->m_panel->SetOverlayWindow(overlay);
  return overlay;
}

CTuviWindow OverlayWindow::Control(int id) const {
  // Before the dialog exists this gives an empty wrapper.
  return CTuviWindow(m_tuviWnd ? tuviGetDlgItem(m_tuviWnd, id) : nullptr);
}

BOOL OverlayWindow::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (msg) {
    case WM_INITDIALOG:
      result = OnInitDialog();
      return FALSE;  // the toolkit's own handling follows
    case WM_CLOSE:
      PLEXA_LOG_DETAIL(GetPluginRuntime(), kTag, L"OverlayWindow - onClose()");
      // Closing only hides the popup; the window stays for the next search and is destroyed with
      // the object.
      DisplayWindow(FALSE);
      result = 0;
      return TRUE;
    case WM_SIZE:
      if (m_panel) m_panel->startWatchContact();
      return FALSE;
    case WM_KEYDOWN: {
      BOOL handled = FALSE;
      HandleKeyDown(msg, wParam, lParam, handled);
      result = 0;
      return handled;
    }
    case WM_CHAR:
      // Tab is kept from the list's character handling.
      if (wParam != VK_TAB && m_panel) m_panel->OnListChar(static_cast<UINT>(wParam));
      return FALSE;
    case WM_COMMAND: {
      const WORD id = LOWORD(wParam);
      // This test comes before the one for BN_CLICKED because an automation message carries its
      // own command in the high word, which the click test would otherwise turn away.
      if (id == plexa::kAutomationCommandId) {
        BOOL handled = TRUE;
        result = HandleAutomationCommand(HIWORD(wParam), id, lParam, handled);
        return handled;
      }
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      OnCommand(id);
      result = 0;
      return TRUE;
    }
    case WM_MEASUREITEM:
      if (m_panel) m_panel->Measure(wParam, lParam);
      return FALSE;
    case WM_DRAWITEM:
      if (m_panel) m_panel->DrawItem(wParam, lParam);
      return FALSE;
    default:
      return FALSE;
  }
}

// Four ids have fixed actions. Any other clicked control is passed on as a possible custom button.
void OverlayWindow::OnCommand(WORD id) {
  switch (id) {
    case kAddButtonId:
    case kChatButtonId:
    case kCallButtonId:
    case kJoinButtonId:
      RunButtonAction(id);
      return;
    default:
      OnCustomButtonClicked(id);
      return;
  }
}

LRESULT OverlayWindow::OnInitDialog() {
  // The lookups come first because the panel and the styling below work on these wrappers.
  m_listContainer = Control(kListContainerId);
  m_noResults = Control(kNoResultsId);
  m_refine = Control(kRefineId);
  m_footer = Control(kFooterId);
  m_customBar = Control(kCustomBarId);
  m_customButton1 = Control(kCustomButton1Id);
  m_customButton2 = Control(kCustomButton2Id);
  m_actionContainer = Control(kActionContainerId);
  m_typedAddress = Control(kTypedAddressId);
  m_rowLabel = Control(kRowLabelId);
  m_meetingRow = Control(kMeetingRowId);
  m_meetingAddress = Control(kMeetingAddressId);
  m_callRow = Control(kCallRowId);

  auto tree = std::make_shared<ContactTree>(m_context);
  // The owner box is passed on as a weak reference, so the panel does not keep the box alive
  // through it.
  m_panel = std::make_shared<SearchOverlayPanel>(tree, m_ownerBox, m_searchAreaName, m_context);
  if (m_listContainer) m_panel->Initialize(tuviGetHWND(m_listContainer));

  // The footer, custom bar and no-results line start hidden, so an overlay without results or
  // custom buttons shows none of them.
  m_footer.ShowWindow(FALSE);
  m_customBar.ShowWindow(FALSE);
  m_noResults.SendMessage(TUVIM_SETTEXTCOLOR, 0, kGreyText);
  m_refine.SendMessage(TUVIM_SETTEXTCOLOR, 0, kGreyText);
  m_noResults.ShowWindow(FALSE);

  m_searchAreaEvents = win32::comCast<IQuilloSearchAreaEvents>(GetPluginRuntime());
  m_screenReader = plexa::checkIfScreenReaderIsRunning();

  const int height = plexa::FontUtils::GetValidateFontHeight(12);
  // The controls receive raw pointers to these fonts, so the members hold them for the life of the
  // overlay.
  m_messageFont = plexa::FontUtils::createGXFont(L"Segoe UI", height, false, true, false);
  m_buttonFont = plexa::FontUtils::createGXFont(L"Segoe UI", height, false, false, false);
  for (const CTuviWindow& label : {m_noResults, m_refine}) {
    label.SendMessage(TUVIM_SETFONT, reinterpret_cast<WPARAM>(m_messageFont.get()), 1);
  }
  for (const CTuviWindow& button : {m_customButton1, m_customButton2}) {
    button.SendMessage(TUVIM_SETFONT, reinterpret_cast<WPARAM>(m_buttonFont.get()), 1);
  }
  return 0;
}

// ---- placement, showing and hiding ---------------------------------------------------------

void OverlayWindow::PositionWindow(LONG x, LONG y, LONG width, LONG) {
  const UINT dpi = GetDpi();
  if (m_panel) m_panel->startWatchContact();
  LONG height = m_contentHeight;
  LONG extraWidth = 20;
  if (dpi != kDesignDpi) {
    height = MulDiv(m_contentHeight, static_cast<int>(dpi), kDesignDpi);
    extraWidth = MulDiv(20, static_cast<int>(dpi), kDesignDpi);
  }
  // Goes up to the next multiple of 4, adding a full 4 when the height is one already: 200 and 202
  // both become 204.
  height = height + 4 - (height % 4);
  if (m_actionContainer && m_actionContainer.IsWindowVisible()) {
    RECT client{};
    m_actionContainer.GetClientRect(&client);
    const LONG rows = client.bottom - client.top;
    // The container's height is in 96-DPI units as well, so it is scaled here. A container 52 high
    // adds 78 at 144 DPI.
    height += dpi == kDesignDpi ? rows : MulDiv(rows, static_cast<int>(dpi), kDesignDpi);
  }
  if (m_hWnd) MoveWindow(m_hWnd, x - 10, y - 26, width + extraWidth, height, TRUE);
}

void OverlayWindow::DisplayWindow(BOOL show) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), kTag, L"OverlayWindow - DisplayWindow(), [" << show << L"]");
  std::shared_ptr<SearchBoxPanel> box = m_ownerBox.lock();
  // The host is told before the window changes, and only while the box lives, because the area id
  // comes from it.
  if (box && m_searchAreaEvents) m_searchAreaEvents->onSearchOverlayVisibilityChanged(box->GetAreaId(), show == 1);
  // Neither this call nor the topmost one below activates the popup, so the user can go on typing
  // in the window that is active.
  if (m_hWnd) ShowWindow(m_hWnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
  if (show) {
    if (m_hWnd) SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Set before StartListening; IsListening reports from this handle.
    m_listeningWindow = m_hWnd;
    if (m_listeningWindow) StartListening();
    if (m_panel) m_panel->startWatchContact();
    return;
  }
  // Hiding drops everything that showing or typing set up: the action focus, the listening, the
  // contact watching, the box's subscriptions and an open hover card.
  ResetActionFocus();
  StopListening();
  if (m_panel) m_panel->stopWatchAllContacts();
  if (box) box->ClearContactSubscriptions();
  ContactCards::hideShownHoverCard();
}

// ---- the plain operations -------------------------------------------------------------------

std::shared_ptr<ContactTreePanel> OverlayWindow::GetSearchOverlayPanel() { return m_panel; }

// There is no separate list for bots; both getters return the same panel.
std::shared_ptr<ContactTreePanel> OverlayWindow::GetBotsOverlayPanel() { return m_panel; }

void OverlayWindow::RefreshList() {
  if (m_panel) m_panel->RefreshLayout();
}

void OverlayWindow::UpdateBuddy(const std::wstring& groupName, const std::wstring&,
                                const std::shared_ptr<tagBuddyItemInfo>& record) {
  if (!m_panel) return;
  // A null record updates no item but still has the list laid out again.
  if (record) m_panel->UpdateContactItem(groupName, 0, record, true);
  m_panel->RefreshLayout();
}

// Forgets the kept selection and empties the list as well. ResetSearchState forgets the selection
// too, but leaves the rows in place and marks a new search.
void OverlayWindow::ResetContents() {
  m_selectedGroup.clear();
  m_selectedContact.reset();
  m_selectedVoicemailContact.reset();
  if (!m_panel) return;
  m_panel->ResetContent();
  m_panel->stopWatchAllContacts();
}

void OverlayWindow::ResetSearchState() {
  m_selectedGroup.clear();
  m_selectedContact.reset();
  m_selectedVoicemailContact.reset();
  m_newSearch = true;
}

void OverlayWindow::SetFocusToList() {
  if (m_panel && m_panel->m_hWnd) QX::CTuviApp::instance().SetFocus(m_panel->m_hWnd);
}

bool OverlayWindow::IsVisible() { return m_hWnd && IsWindowVisible(m_hWnd); }

void OverlayWindow::GetWindowRect(RECT* rect) {
  if (m_hWnd && rect) ::GetWindowRect(m_hWnd, rect);
}

// Without a window the answer is 96, which makes PositionWindow skip its scaling.
UINT OverlayWindow::GetDpi() { return m_tuviWnd ? tuviGetDPI(m_tuviWnd) : kDesignDpi; }

void OverlayWindow::HandleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) {
  // Cleared first so that a key counts as unhandled when there is no panel. ProcessWindowMessage
  // returns this value to the toolkit.
  handled = FALSE;
  if (m_panel) m_panel->OnListKeyDown(message, key, flags, handled);
}

void OverlayWindow::SetSearchText(const std::wstring& text) {
  // The focus is dropped while the buttons still match m_focusedButton; UpdateActionRows may show
  // or hide some of them.
  ResetActionFocus();
  // The list gets the text in lower case, while the action rows get it as typed, because they
  // display it and act on it.
  if (m_panel) m_panel->SetSearchText(quilloutils::toLowercase(text));
  UpdateActionRows(text);
}

// Drops only the kept records; rows already in the list stay.
void OverlayWindow::ClearSearchResults() { m_records.clear(); }

bool OverlayWindow::HasFocus() {
  HTUVIWND focused = QX::CTuviApp::instance().GetFocus();
  // Focus on a child control counts as the overlay's own.
  return focused && m_tuviWnd && (focused == m_tuviWnd || tuviIsChild(m_tuviWnd, focused));
}

void OverlayWindow::PostAutomationClick(UINT msg, WPARAM wParam, LPARAM lParam) {
  plexa::postAutomationClickToWindow(m_hWnd, msg, wParam, lParam);
}
