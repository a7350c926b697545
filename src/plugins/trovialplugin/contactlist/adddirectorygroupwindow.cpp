/*
 * Lets the user add directory groups, either picked in a search box or typed by name, depending on
 * whether the contact service offers directory search. RegisterListeners obtains the search area
 * and subscribes to group, error and presence notifications, and OnInitDialog then shows the
 * matching input. Add sends the requests and leaves the dialog open; the notifications decide what
 * follows. Groups reported as added leave the selection, and the dialog closes when none remain or
 * the typed name has arrived, while errors replace the hint text. CloseDialog drops the
 * subscriptions before it posts the end.
 */
#include "contactlist/adddirectorygroupwindow.h"

#include <vector>

#include "core/bstrtext.h"
#include "core/safecallbacks.h"
#include "core/serviceaccessors.h"
#include "host/selectioncontext.h"
#include "ondra/contact.h"
#include "ondra/contactgroup.h"
#include "ondra/contactservice.h"
#include "ondra/presence.h"
#include "ondra/systemservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/types.h"

namespace {
constexpr UINT kTitleMessage = 208;
constexpr UINT kSearchPromptMessage = 209;
constexpr UINT kHintMessage = 210;
constexpr UINT kEnterNameMessage = 280;
constexpr UINT kNoSuchGroupMessage = 281;
constexpr UINT kTooManyContactsMessage = 284;
constexpr int kGroupNameEditId = 3859;
constexpr int kSearchFrameId = 3569;
constexpr int kSearchHostId = 3571;
constexpr int kHintLabelId = 3577;
constexpr LONG kDirectoryGroupSearchBox = 4;
constexpr int kWatchedServerKind = 10;
constexpr int kServerReady = 1;
constexpr int kContactServiceEvents = 1100;
constexpr DWORD kHintColor = 0xFF999999;
constexpr DWORD kErrorColor = 0xFFC90050;

}  // namespace

AddDirectoryGroupWindow::AddDirectoryGroupWindow(std::shared_ptr<ZTContext> context) : ZTDialog(std::move(context)) {}

AddDirectoryGroupWindow::~AddDirectoryGroupWindow() = default;

// Must run after a shared_ptr owns the object, since weak_from_this is empty until then, and
// before the dialog is shown, since CreateSearchBox does nothing without an obtained area.
void AddDirectoryGroupWindow::RegisterListeners() {
  if (IsDirectoryGroupSearchAvailable()) m_searchArea.Obtain(GetPluginRuntime());
  std::weak_ptr<AddDirectoryGroupWindow> self = weak_from_this();
  auto contacts = ApiWrappers::getContactService(m_context);
  if (contacts) {
    if (auto notifiers = contacts->getNotifiers()) {
      // The callbacks are bound to a weak pointer, so a subscription does not keep the dialog
      // alive. The connection members hold the subscriptions until CloseDialog resets them.
      m_groupsConnection.reset(
          notifiers->contactGroups.connect(bindWeakMember(self, &AddDirectoryGroupWindow::OnDirectoryGroupsChanged)));
    }
  }
  if (auto system = ApiWrappers::getSystemService(m_context)) {
    if (auto notifiers = system->getNotifiers()) {
      m_errorsConnection.reset(
          notifiers->serviceEvents.connect(bindWeakMember(self, &AddDirectoryGroupWindow::OnErrorRecieved)));
    }
    if (auto servers = system->getServerHealthInformation()) {
      // The first server of the watched kind is kept and later asked for its current status. If
      // none is listed, m_serverHealth stays null and IsServerReady answers false.
      for (const auto& server : *servers) {
        if (server && server->getServerKind() == kWatchedServerKind) {
          m_serverHealth = server;
          break;
        }
      }
    }
  }
  if (contacts) {
    // The user's own presence serves as a signal to look again: OnSelfPresenceChanged reads the
    // server's health, not the presence value.
    auto self_contact = contacts->getSelfContact();
    auto presence = self_contact ? self_contact->getPresence() : nullptr;
    auto notifiers = presence ? presence->getNotifiers() : nullptr;
    if (notifiers) {
      m_presenceConnection.reset(
          notifiers->presence.connect(bindWeakMember(self, &AddDirectoryGroupWindow::OnSelfPresenceChanged)));
    }
  }
}

BOOL AddDirectoryGroupWindow::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result,
                                                   DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (msg) {
    case WM_INITDIALOG:
      result = OnInitDialog();
      return TRUE;
    case WM_DESTROY:
      m_searchArea.RemoveBox();
      return FALSE;
    case WM_KEYUP:
      if (wParam == VK_TAB && m_searchContainer.HasFocus()) m_searchArea.Focus();
      return FALSE;
    case WM_COMMAND: {
      WORD id = LOWORD(wParam);
      if (id == kCancelButtonId || id == IDCANCEL) {
        CloseDialog();
        result = 0;
        return TRUE;
      }
      if (id == kAddButtonId) {
        // Disabled before the requests go out, so a second click cannot repeat them. It can come
        // on again after an edit of the name, a change of the selection or the server's return.
        m_addButton.EnableWindow(FALSE);
        AddDirectoryGroups();
        result = 0;
        return TRUE;
      }
      // The notification code alone is tested, not the control's id, so an edit control added to
      // this dialog would also end up in OnGroupNameChanged.
      if (HIWORD(wParam) == EN_CHANGE) {
        result = OnGroupNameChanged();
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

LRESULT AddDirectoryGroupWindow::OnInitDialog() {
  BeginInitDialog(kTitleMessage, WS_MAXIMIZEBOX, L"AddDirectoryGroupWindow::OnInitDialog", nullptr);
  CTuviWindow dialog(m_tuviWnd);
  m_searchContainer = dialog.GetDlgItem(kSearchFrameId);
  m_groupNameEdit = dialog.GetDlgItem(kGroupNameEditId);
  m_hintLabel = dialog.GetDlgItem(kHintLabelId);
  ShowHint();
  m_addButton = dialog.GetDlgItem(kAddButtonId);
  m_cancelButton = dialog.GetDlgItem(kCancelButtonId);
  m_addButton.EnableWindow(FALSE);
  // Exactly one of the two inputs is visible. ShowError relies on this visibility to decide where
  // the focus goes.
  if (IsDirectoryGroupSearchAvailable()) {
    m_searchContainer.ShowWindow(TRUE);
    m_groupNameEdit.ShowWindow(FALSE);
    CreateSearchBox(tuviGetHWND(dialog.GetDlgItem(kSearchHostId)));
  } else {
    m_searchContainer.ShowWindow(FALSE);
    m_groupNameEdit.ShowWindow(TRUE);
    if (m_context) m_groupNameEdit.SetHint(m_context->loadWString(kEnterNameMessage).c_str());
  }
  return 0;
}

void AddDirectoryGroupWindow::CreateSearchBox(HWND host) {
  if (!m_searchArea || !m_context) return;
  m_searchArea.InsertBox(host, L"AddDirectoryGroupSearch", m_context->loadWString(kSearchPromptMessage),
                         kDirectoryGroupSearchBox);
}

void AddDirectoryGroupWindow::ShowHint() {
  m_hintLabel.SendMessage(TUVIM_SETTEXTCOLOR, 0, static_cast<LPARAM>(kHintColor));
  if (m_context) m_hintLabel.SetWindowText(m_context->loadWString(kHintMessage).c_str());
}

LRESULT AddDirectoryGroupWindow::OnGroupNameChanged() {
  m_groupName = m_groupNameEdit.GetWindowText();
  // Typing replaces an error message with the normal hint again, as a new selection does in the
  // search box.
  ShowHint();
  if (m_addButton) m_addButton.EnableWindow(!m_groupName.empty() && IsServerReady());
  return 0;
}

void AddDirectoryGroupWindow::OnSearchSelectionChanged(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  m_selectionContext = std::move(selection);
  ShowHint();
  // While the server is not ready the button is left as it is; OnSelfPresenceChanged settles its
  // state when the server is back.
  if (m_addButton && IsServerReady()) m_addButton.EnableWindow(SelectedCount() > 0);
}

// Reacts to the server going away and coming back, not to every presence change. For the sequence
// not ready, ready, ready, the first call disables Add, the second evaluates the input again, and
// the third returns early, so it cannot re-enable a button that a click on Add has just disabled.
void AddDirectoryGroupWindow::OnSelfPresenceChanged() {
  if (!IsServerReady()) {
    m_waitingForServer = true;
    m_addButton.EnableWindow(FALSE);
    return;
  }
  if (!m_waitingForServer) return;
  m_waitingForServer = false;
  // The condition groups as search available and selection present, then the count; in the
  // remaining cases the typed name decides.
  bool input = IsDirectoryGroupSearchAvailable() && m_selectionContext ? SelectedCount() > 0 : !m_groupName.empty();
  m_addButton.EnableWindow(input);
}

void AddDirectoryGroupWindow::AddDirectoryGroups() {
  auto service = ApiWrappers::getContactService(m_context);
  if (!service) {
    PLEXA_LOG_ERROR(GetPluginRuntime(), L"AddDirectoryGroupWindow::AddDirectoryGroups",
                    L"No contact service: no group added");
    return;
  }
  if (!IsDirectoryGroupSearchAvailable()) {
    // A typed name is sent without an address, whereas a picked entry supplies both.
    service->addDirectoryGroup(quilloutils::toString(m_groupName), std::string());
    return;
  }
  if (!m_selectionContext) return;
  // Copied first: the service may report the groups, and the box change, within the calls.
  std::vector<std::pair<std::string, std::string>> requests;
  for (const auto& entry : m_selectionContext->entries) {
    requests.emplace_back(quilloutils::toString(bstrText(entry->name)),
                          quilloutils::toString(bstrText(entry->address)));
  }
  for (const auto& [name, address] : requests) service->addDirectoryGroup(name, address);
}

void AddDirectoryGroupWindow::OnDirectoryGroupsChanged(bool, OndraUnified::SharedList<OndraUnified::ContactGroup> added,
                                                       OndraUnified::SharedList<OndraUnified::ContactGroup>) {
  // Changes that bring no added groups are of no interest here; the flag and the last list are
  // ignored.
  if (!added) return;
  PLEXA_LOG_DETAIL(
      GetPluginRuntime(), L"AddDirectoryGroupWindow::OnDirectoryGroupsChanged",
      L"AddDirectoryGroupWindow::OnDirectoryGroupsChanged - DirectoryGroups Added [" << added->size() << L"]");
  bool search = IsDirectoryGroupSearchAvailable();
  for (const auto& group : *added) {
    // Directory groups are recognised by being read-only, so a writable group of the same name
    // does not count as the one requested.
    if (!group || !group->isReadOnly()) continue;
    if (!search) {
      if (quilloutils::caseInsensitiveStringEquals(group->getName(), quilloutils::toString(m_groupName))) {
        CloseDialog();
        return;
      }
      continue;
    }
    // Several groups can be pending in search mode, so each reported one is taken out and the
    // dialog stays until the count reaches zero. With two picked and one reported, one remains and
    // the dialog stays open.
    RemoveAddedGroup(group->getName());
    if (SelectedCount() == 0) {
      CloseDialog();
      return;
    }
  }
}

// Takes the first entry with this name, ignoring case, out of the selection and shows the rest in
// the box. A name that matches nothing still refills the box with the unchanged entries.
void AddDirectoryGroupWindow::RemoveAddedGroup(const std::string& name) {
  if (m_selectionContext) {
    for (const auto& entry : m_selectionContext->entries) {
      if (quilloutils::caseInsensitiveStringEquals(quilloutils::toString(bstrText(entry->name)), name)) {
        m_selectionContext->RemoveEntry(entry.get());
        // The loop has to stop here, because removing the entry changes the container being walked
        // and ends the life of the entry referred to.
        break;
      }
    }
  }
  // The box receives clones, so it shares no entry objects with m_selectionContext.
  auto remaining = std::make_shared<QuilloSelectionContextStruct>();
  if (m_selectionContext) {
    for (const auto& entry : m_selectionContext->entries) remaining->AddEntry(entry->Clone());
  }
  m_searchArea.Populate(remaining);
  if (!m_lastError.empty()) {
    std::weak_ptr<AddDirectoryGroupWindow> self = weak_from_this();
    std::wstring error = m_lastError;
    // If refilling the box leads to OnSearchSelectionChanged, the hint overwrites the error.
    // Posting the error again puts it back after that has happened.
    quilloutils::WindowsMessageQueueHelper::dispatchForExecution([self, error] {
      if (auto dialog = self.lock()) dialog->ShowError(error);
    });
  }
}

void AddDirectoryGroupWindow::OnErrorRecieved(bool, OndraUnified::SharedList<OndraUnified::ServiceEvent> added,
                                              OndraUnified::SharedList<OndraUnified::ServiceEvent>) {
  if (!added) return;
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"AddDirectoryGroupWindow::OnErrorRecieved", L"OnErrorRecieved");
  for (const auto& event : *added) {
    // Events of other services arrive through the same notifier and are skipped.
    if (!event || event->getServiceId() != kContactServiceEvents) continue;
    switch (event->getErrorCode()) {
      case 10:
        if (m_context) ShowError(m_context->loadWString(kNoSuchGroupMessage));
        break;
      case 27: {
        auto service = ApiWrappers::getContactService(m_context);
        if (m_context && service) {
          // The message takes two numbers in this order: the largest contact count allowed, then
          // the excess.
          ShowError(m_context->loadWString(
              kTooManyContactsMessage,
              {std::to_wstring(service->getMaxContactCount()), std::to_wstring(service->getExcessContactCount())}));
        }
        break;
      }
      case 28:
        // This code is handled as groups that are present already: the search selection loses
        // those found in the contact list and the dialog closes if nothing is left, while a typed
        // name closes it at once.
        if (IsDirectoryGroupSearchAvailable()) {
          DropGroupsAlreadyAdded();
          if (SelectedCount() == 0) CloseDialog();
        } else {
          CloseDialog();
        }
        break;
      case 29:
        ShowError(event->getErrorText());
        break;
      default:
        break;
    }
  }
}

void AddDirectoryGroupWindow::DropGroupsAlreadyAdded() {
  if (!m_selectionContext) return;
  // The names are copied first because RemoveAddedGroup removes entries from the selection while
  // this method is still going through them.
  std::vector<std::string> names;
  for (const auto& entry : m_selectionContext->entries) names.push_back(quilloutils::toString(bstrText(entry->name)));
  auto service = ApiWrappers::getContactService(m_context);
  if (!service) return;
  for (const std::string& name : names) {
    auto groups = service->getContactGroups();
    if (!groups) continue;
    for (const auto& group : *groups) {
      if (IsAddedDirectoryGroup(group, name)) {
        RemoveAddedGroup(name);
        break;
      }
    }
  }
}

bool AddDirectoryGroupWindow::IsAddedDirectoryGroup(const std::shared_ptr<OndraUnified::ContactGroup>& group,
                                                    const std::string& name) {
  // The comparison here is exact, case included, unlike the one in OnDirectoryGroupsChanged.
  return group && group->getName() == name && group->isReadOnly();
}

void AddDirectoryGroupWindow::ShowError(const std::wstring& text) {
  m_hintLabel.SendMessage(TUVIM_SETTEXTCOLOR, 0, static_cast<LPARAM>(kErrorColor));
  m_hintLabel.SetWindowText(text.c_str());
  // Focus returns to whichever input is in use, so the user can correct the entry straight away.
  if (m_groupNameEdit.IsWindowVisible()) {
    m_groupNameEdit.SetFocus();
  } else if (m_searchContainer.IsWindowVisible()) {
    m_searchArea.Focus();
  }
  // Kept so that RemoveAddedGroup can show the message again after it refills the box.
  m_lastError = text;
}

// The connections are reset at once, so later notifications do not reach a dialog that is waiting
// to end. The end itself is posted, because callers may be in the middle of a notification or a
// loop over its groups.
void AddDirectoryGroupWindow::CloseDialog() {
  m_searchArea.RemoveBox();
  m_groupsConnection.reset();
  m_errorsConnection.reset();
  m_presenceConnection.reset();
  std::weak_ptr<AddDirectoryGroupWindow> self = weak_from_this();
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution([self] {
    if (auto dialog = self.lock()) dialog->EndDialogWithResult(0);
  });
}

void AddDirectoryGroupWindow::EndDialogWithResult(int result) {
  // CloseDialog may have posted more than one end; a call that finds the window gone does nothing.
  if (windowLives()) EndDialog(result);
}

bool AddDirectoryGroupWindow::IsDirectoryGroupSearchAvailable() const {
  // The service is asked each time instead of the answer being stored. Without a service the
  // dialog falls back to the typed name.
  auto service = ApiWrappers::getContactService(m_context);
  return service && service->isDirectoryGroupSearchAvailable();
}

bool AddDirectoryGroupWindow::IsServerReady() const {
  return m_serverHealth && m_serverHealth->getHealthStatus() == kServerReady;
}

std::size_t AddDirectoryGroupWindow::SelectedCount() const {
  // A missing selection counts as zero entries, so callers need no null check of their own.
  return m_selectionContext ? m_selectionContext->GetEntryCount() : 0;
}
