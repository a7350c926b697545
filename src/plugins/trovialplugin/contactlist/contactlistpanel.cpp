// ContactListPanel: construction, the window and its three views, the message map, the tab.
#include "contactlist/contactlistpanel.h"

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/icontacttree.h"
#include "core/configreaders.h"
#include "core/iviewprofilewindowmanager.h"
#include "core/pluginmanagers.h"
#include "core/selectioncontextbuilders.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "ondra/contactservice.h"
#include "ondra/systemservice.h"
#include "plexa/fontutils.h"
#include "plexa/log.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/gx.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"

namespace {

constexpr UINT kProgressSetPosition = 1026;
constexpr int kLargeRowHeight = 60;
constexpr int kCompactRowHeight = 32;

}  // namespace

unsigned ContactListPanel::s_loginDeferralCount = 0;

ContactListPanel::ContactListPanel(std::shared_ptr<IContactTree> tree, std::shared_ptr<ZTContext> context,
                                   std::shared_ptr<quilloutils::WindowsMessageQueueHelperWrapper> messageQueueHelper)
    : ContactTreePanel(std::move(tree), std::move(context)), m_messageQueueHelper(std::move(messageQueueHelper)) {
  m_hasHoverToolbar = true;
  m_showAlertIcon = true;
}

ContactListPanel::~ContactListPanel() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::~ContactListPanel", L"ContactListPanel::ContactListPanel");
  DisconnectGroupContactsConnections();
}

// The parent check comes first, so a null parent leaves an existing window and the stored ids as
// they were. When the toolkit fails later, the old window is already gone and the new ids stay
// stored.
int ContactListPanel::CreatePanelWindow(HWND parent, int hubId, int tabId) {
  if (!parent) return -1;
  if (m_hWnd) DestroyPanelWindow();
  m_hubId = hubId;
  m_tabId = tabId;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  IPluginRuntime* runtime = m_context ? m_context->getPluginRuntime() : nullptr;
  HTUVIWND made = CreateByObjectID(tuviFromHwnd(parent), kPanelObjectId, module, GetWindowFactory(), runtime);
  return made ? 0 : -1;
}

int ContactListPanel::DestroyPanelWindow() {
  if (!m_hWnd) return 0;
  // The rows go with the window: the hovered one is forgotten first. A window made again while
  // logged in loads the groups again.
  ContactTreePanel::ResetContent();
  // m_selectedRows holds raw row pointers, so it is read anew from the tree after the reset,
  // before the window goes.
  RefreshSelectedRows();
  m_isFillPending = m_isLoggedIn;
  // The handle is kept in a local because the destroy call comes after the panel has detached
  // itself and must not depend on m_hWnd. If the toolkit then refuses, -1 is returned with the
  // panel already detached.
  HTUVIWND window = m_hWnd;
  UnsubclassWindow();
  return tuviDestroyWindow(window) == 0 ? 0 : -1;
}

void ContactListPanel::DestroyWindows() {
  ContactCards::destroyControllers();
  if (m_hWnd) DestroyPanelWindow();
  DestroyPopupMenuHost();
}

// Only the three button commands return TRUE and so count as consumed. Create, size and DPI
// changes set a result but return FALSE, which leaves the message open to further handling.
// Message maps other than 0 are declined outright.
BOOL ContactListPanel::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result,
                                            DWORD msgMapId) {
  if (msgMapId != 0) return FALSE;
  switch (msg) {
    case WM_CREATE:
      result = OnCreate();
      return FALSE;
    case WM_SIZE:
      OnSize();
      result = 0;
      return FALSE;
    case kDpiChangedMessage:
      result = onZoomed();
      return FALSE;
    case WM_COMMAND:
      // The notification code is not looked at.
      if (LOWORD(wParam) == kGetMyContactsButtonId) {
        StartMigrateContacts();
        result = 0;
        return TRUE;
      }
      if (LOWORD(wParam) == kAddContactButtonId) {
        OpenAddContactWindow();
        result = 0;
        return TRUE;
      }
      if (LOWORD(wParam) == kNewCustomContactButtonId) {
        OnNewCustomContact();
        result = 0;
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// Works in a fixed order: the child controls are looked up and the views hidden, the tree is bound
// to its control, and only then are pending groups inserted, since rows need a tree that has its
// window. All three views start hidden, so without rows the panel stays blank until something
// picks a view.
LRESULT ContactListPanel::OnCreate() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::OnCreate", L"ContactListPanel::OnInitDialog");
  m_treeWindow = CTuviWindow(GetDlgItem(kTreeControlId));
  m_treeWindow.ShowWindow(FALSE);
  m_emptyView = CTuviWindow(GetDlgItem(kEmptyViewId));
  m_emptyView.ShowWindow(FALSE);
  m_migrationView = CTuviWindow(GetDlgItem(kMigrationViewId));
  m_migrationView.ShowWindow(FALSE);
  m_migrationTitle = CTuviWindow(GetDlgItem(kMigrationTitleId));
  m_migratingText = CTuviWindow(GetDlgItem(kMigratingTextId));
  m_getMyContactsButton = CTuviWindow(GetDlgItem(kGetMyContactsButtonId));
  m_migrationProgress = GetDlgItem(kMigrationProgressId);
  m_addContactButton = CTuviWindow(GetDlgItem(kAddContactButtonId));
  m_newCustomContactButton = CTuviWindow(GetDlgItem(kNewCustomContactButtonId));

  auto system = m_context ? ApiWrappers::getSystemService(m_context) : nullptr;
  const bool modeFlag = system && system->getModeFlag();
  // Either condition is enough to show the button. Without a context both are false and its
  // visibility is left untouched.
  if ((m_context && isPresenceServerTypeZero(m_context) == 0) || modeFlag) m_newCustomContactButton.ShowWindow(TRUE);

  if (m_tree && m_treeWindow) {
    m_tree->SubclassWindow(m_treeWindow);
    // shared_from_this() needs an existing shared owner, so this binding cannot move into the
    // constructor. The tree gets weak pointers and therefore does not keep the panel alive.
    m_tree->SetEventHandler(std::weak_ptr<ContactTreeEventHandler>(shared_from_this()));
    SetLargeRowLayout(m_context && isShowContactPictures(m_context));
    m_tree->InitializeAppearance(TRUE);
    m_tree->SetOwnerPanel(std::weak_ptr<ContactTreePanel>(shared_from_this()));
  }
  m_modeFlag = modeFlag;
  m_groupHeaderFont = plexa::FontUtils::createGXFont(L"Segoe UI", 14, false, true, false);
  m_groupTextFont =
      plexa::FontUtils::createGXFont(L"Segoe UI", plexa::FontUtils::GetValidateFontHeight(12), false, false, false);
  if (m_hWnd) tuviGetClientRect(m_hWnd, &m_clientRect);
  // Later photo requests use the window's size class.
  SetPhotoListenersDpi(PanelDpi());

  // A log-in before the window found no tree window to build rows in: build them now.
  if (m_isFillPending && HasTreeWindow()) {
    m_isFillPending = false;
    auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr;
    auto groups = service ? service->getContactGroups() : nullptr;
    // The whole group list is passed as added, with nothing removed, so the first fill takes the
    // same path as a later change.
    if (groups && !groups->empty()) OnContactGroupsChanged(false, groups, nullptr);
  }
  // Rows that are already there are shown; a groups change decides the view from then on.
  CTVItem root;
  if (m_tree) m_tree->GetRootItem(root);
  if (root.GetChild()) ShowTreeView();
  return 0;
}

void ContactListPanel::OnSize() {
  if (m_hWnd) tuviGetClientRect(m_hWnd, &m_clientRect);
  RefitContactRows();
  // Runs after the refit because a new size can change which rows lie in the visible band.
  UpdateWatchedContacts();
}

LRESULT ContactListPanel::onZoomed() {
  const UINT dpi = m_hWnd ? GetDPI() : 96;
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::onZoomed", L"OnDpiChanged new dpi = " << dpi);
  RequestPhotosForDpi(dpi);
  return 0;
}

// The root item stands in for the window: it stays unset when there is no tree, or when the tree
// has no root to give, and both read as false.
bool ContactListPanel::HasTreeWindow() const {
  CTVItem root;
  if (m_tree) m_tree->GetRootItem(root);
  return static_cast<bool>(root);
}

void ContactListPanel::ShowTreeView() {
  m_treeWindow.ShowWindow(TRUE);
  m_emptyView.ShowWindow(FALSE);
  m_migrationView.ShowWindow(FALSE);
}

// Swaps the title and button for the text and progress bar, or back; the migration view itself
// must be shown elsewhere. For (true, 40) the title and button hide, the text and bar show, and
// the bar moves to 40. The position is sent in the other direction too, so the hidden bar also
// takes the value passed.
void ContactListPanel::SetMigrationState(bool migrating, int progress) {
  m_migrationTitle.ShowWindow(migrating ? FALSE : TRUE);
  m_getMyContactsButton.ShowWindow(migrating ? FALSE : TRUE);
  m_migratingText.ShowWindow(migrating ? TRUE : FALSE);
  if (m_migrationProgress) {
    CTuviWindow(m_migrationProgress).ShowWindow(migrating ? TRUE : FALSE);
    tuviSendMessage(m_migrationProgress, kProgressSetPosition, static_cast<WPARAM>(progress), 0);
  }
}

// The flag is stored even without a tree. Large rows are 60 high and compact ones 32.
void ContactListPanel::SetLargeRowLayout(bool large) {
  m_isLargeRowLayout = large;
  if (m_tree) m_tree->SetRowLayout(large, large ? kLargeRowHeight : kCompactRowHeight);
}

void ContactListPanel::OnNewCustomContact() {
  auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr;
  auto contact = service ? service->createCustomContact() : nullptr;
  if (!contact) return;
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  addContactToSelectionContext(L"", false, contact, selection);
  auto* profiles = pluginManager<IViewProfileWindowManager>(m_plugin);
  // The window opens only if the new contact really became an entry of the selection.
  if (selection->GetEntryCount() > 0 && profiles) profiles->OpenProfileWindow(selection, true, true);
}

void ContactListPanel::OnTabShown() {
  // Set before the update below, because rows are watched only while the tab shows.
  m_isTabVisible = true;
  UpdateWatchedContacts();
  // A listener must not call AddTabListener from this callback: push_back may reallocate the
  // vector while the loop runs over it.
  for (const auto& listener : m_tabListeners) {
    if (listener) listener->OnTabShown();
  }
}

void ContactListPanel::OnTabHidden() {
  m_isTabVisible = false;
  // Uses the mode flag as OnCreate read it; a later change in the system service is not noticed
  // until the window is made again.
  if (m_modeFlag) stopWatchingAllContacts();
  for (const auto& listener : m_tabListeners) {
    if (listener) listener->OnTabHidden();
  }
}

void ContactListPanel::AddTabListener(std::shared_ptr<IContactCardController> listener) {
  if (listener) m_tabListeners.push_back(std::move(listener));
}

void ContactListPanel::OnItemHoverEnded(QX::CViewItem* row, bool shown) {
  // Only a row that has the group-count sub-item is changed; a null row or one without it is left
  // alone.
  if (QX::CViewSubItem* count = row ? row->GetItemByCtrlID(kSubItemGroupCount) : nullptr) count->m_visible = shown;
}

int ContactListPanel::SetFocus() {
  if (!m_hWnd) return 0;
  // The qualified name matters: a plain SetFocus() would call this override again without end.
  CTuviWindow::SetFocus();
  return 1;
}
