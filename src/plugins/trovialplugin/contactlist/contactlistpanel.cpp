#include "contactlist/contactlistpanel.h"

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/icontacttree.h"
#include "core/ztcontext.h"
#include "plexa/log.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/tuvi.h"

ContactListPanel::ContactListPanel(std::shared_ptr<IContactTree> tree, std::shared_ptr<ZTContext> context,
                                   std::shared_ptr<quilloutils::WindowsMessageQueueHelperWrapper> messageQueueHelper)
    : ContactTreePanel(std::move(tree), std::move(context)), m_messageQueueHelper(std::move(messageQueueHelper)) {
  m_hasHoverToolbar = true;
}

// The window base lets the panel window go (unsubclassing it).
ContactListPanel::~ContactListPanel() = default;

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
  if (m_tree) m_tree->ResetContent();
  HTUVIWND window = m_hWnd;
  UnsubclassWindow();
  return tuviDestroyWindow(window) == 0 ? 0 : -1;
}

void ContactListPanel::DestroyWindows() {
  ContactCards::destroyControllers();
  if (m_hWnd) DestroyPanelWindow();
  DestroyPopupMenuHost();
}

void ContactListPanel::Login() {
  // Loading the groups and subscribing to their changes comes with the roster code.
  PLEXA_LOG_INFO(m_runtime, L"ContactListPanel::Login", L"Login");
  m_isLoggedIn = true;
}

void ContactListPanel::Logout() {
  PLEXA_LOG_INFO(m_runtime, L"ContactListPanel::Logout", L"Logout");
  m_isLoggedIn = false;
}

void ContactListPanel::OnTabShown() {
  m_isTabVisible = true;
  for (const auto& listener : m_tabListeners) {
    if (listener) listener->OnTabShown();
  }
}

void ContactListPanel::OnTabHidden() {
  m_isTabVisible = false;
  for (const auto& listener : m_tabListeners) {
    if (listener) listener->OnTabHidden();
  }
}

void ContactListPanel::AddTabListener(std::shared_ptr<IContactCardController> listener) {
  if (listener) m_tabListeners.push_back(std::move(listener));
}

bool ContactListPanel::AddContacts(std::shared_ptr<QuilloSelectionContextStruct>, const std::wstring&) { return false; }

int ContactListPanel::SetFocus() {
  if (!m_hWnd) return 0;
  CTuviWindow::SetFocus();
  return 1;
}

void ContactListPanel::SetLargeRowLayout(bool large) {
  m_isLargeRowLayout = large;
  if (m_tree) m_tree->SetRowLayout(large, large ? 60 : 32);
}

void ContactListPanel::ReDrawContactList() {
  if (m_hWnd) tuviInvalidateRect(m_hWnd, nullptr, TRUE);
}

void ContactListPanel::SortGroupContacts(const std::wstring& groupId) {
  if (m_tree) m_tree->SortGroup(groupId);
}

void ContactListPanel::DeleteContact(std::shared_ptr<QuilloSelectionContextStruct>) {}
void ContactListPanel::ShowRemoveGroupDialog(std::shared_ptr<QuilloSelectionContextStruct>) {}
void ContactListPanel::MoveContactsToGroup(std::shared_ptr<QuilloSelectionContextStruct>, const std::string&) {}
void ContactListPanel::CopyContactsToGroup(std::shared_ptr<QuilloSelectionContextStruct>, const std::string&) {}
