/*
 * Runs the rename dialog from its first text to the saved name. OnInitDialog binds the shared
 * controls and fills in the current name, edits go through ShowVerdict, which enables or disables
 * the button, and OnSaveGroupName looks the group up again and renames it. groupsToRename serves
 * both the display and the save, so both resolve the stored text by the same rule.
 */
#include "contactlist/renamegroupwindow.h"

#include <vector>

#include "core/serviceaccessors.h"
#include "ondra/contactgroup.h"
#include "ondra/contactservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "tuvi/types.h"

namespace {
constexpr UINT kRenameTitle = 222;
constexpr UINT kSaveText = 226;
constexpr UINT kGroupGoneMessage = 318;

// The user's groups (not read-only) that the stored text names: the one with that id, else
// every group of exactly that name.
std::vector<std::shared_ptr<OndraUnified::ContactGroup>> groupsToRename(OndraUnified::ContactService& service,
                                                                        const std::string& idOrName) {
  std::vector<std::shared_ptr<OndraUnified::ContactGroup>> byName;
  auto groups = service.getContactGroups();
  if (!groups) return byName;
  for (const auto& group : *groups) {
    if (!group || group->isReadOnly()) continue;
    // An id match wins at once and drops the name matches collected so far: if group A is named
    // "7" and a later group has the id "7", only the later one is returned.
    if (!idOrName.empty() && group->getId() == idOrName) return {group};
    if (group->getName() == idOrName) byName.push_back(group);
  }
  return byName;
}
}  // namespace

BOOL RenameGroupWindow::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                             DWORD mapId) {
  if (mapId != 0) return FALSE;
  BOOL handled = TRUE;
  if (msg == WM_INITDIALOG) {
    result = OnInitDialog(msg, wParam, lParam, handled);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  WORD id = LOWORD(wParam);
  if (id == kGroupNameOkButtonId || id == IDOK) {
    // IDOK can arrive without a click on the button, so the button's state is checked here; a
    // disabled button swallows the command.
    if (m_controls.IsOkEnabled()) OnSaveGroupName();
    result = 0;
    return TRUE;
  }
  if (endOnCancelCommand(*this, id)) {
    result = 0;
    return TRUE;
  }
  if (HIWORD(wParam) == EN_CHANGE) {
    result = OnGroupNameChanged(HIWORD(wParam), id);
    return TRUE;
  }
  return FALSE;
}

LRESULT RenameGroupWindow::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  BeginInitDialog(kRenameTitle, WS_MAXIMIZEBOX | WS_MINIMIZEBOX, L"RenameGroupWindow::OnInitDialog",
                  L"RenameGroupWindow - OnInitDialog()");
  // The controls refer to no window before Bind, so it precedes every other use of m_controls.
  m_controls.Bind(m_tuviWnd);
  m_controls.m_okButton.SendMessage(TUVIM_SETTEXTBYID, kSaveText, 0);
  if (m_context) m_controls.m_errorText.SetWindowText(m_context->loadWString(kGroupExistsMessage).c_str());
  // The stored id is not a name to show: show the group's name when a group has that id.
  std::wstring shown = m_groupName;
  if (auto service = ApiWrappers::getContactService(m_context)) {
    auto found = groupsToRename(*service, quilloutils::toString(m_groupName));
    // Several matches can only come from the name, which is then the stored text itself, so it is
    // shown unchanged.
    if (found.size() == 1) shown = quilloutils::toWideString(found.front()->getName());
  }
  m_controls.m_nameEdit.SetWindowText(shown.c_str());
  // Set after the text is filled in: change notices sent until then are ignored, and the button
  // stays disabled until the user edits the name.
  m_initialised = true;
  return 0;
}

LRESULT RenameGroupWindow::OnGroupNameChanged(WORD, WORD) {
  if (!m_initialised || !IsWindowVisible(m_hWnd)) return 0;
  m_controls.ShowVerdict(m_context);
  return 0;
}

void RenameGroupWindow::OnSaveGroupName() {
  std::wstring name = m_controls.GetGroupNameText();
  // The enabled button reflects the last edit; a group of this name may have appeared since, so
  // the name is judged again.
  if (judgeGroupName(name, m_context) != GroupNameVerdict::Valid) return;
  std::shared_ptr<OndraUnified::ContactService> service = ApiWrappers::getContactService(m_context);
  if (!service) {
    PLEXA_LOG_ERROR(GetPluginRuntime(), L"RenameGroupWindow::OnSaveGroupName",
                    L"No contact service: group not renamed");
    return;
  }
  // Looked up afresh, because the groups may have changed while the dialog was open.
  auto groups = groupsToRename(*service, quilloutils::toString(m_groupName));
  if (groups.empty()) {
    // Ending with 0 here would look like a rename; the user learns that the group has gone.
    PLEXA_LOG_ERROR(GetPluginRuntime(), L"RenameGroupWindow::OnSaveGroupName", L"No group to rename");
    if (m_context) m_controls.ShowError(m_context->loadWString(kGroupGoneMessage));
    // Stays disabled until a further edit gives a valid verdict, which also hides this message.
    m_controls.m_okButton.EnableWindow(FALSE);
    return;
  }
  std::string newName = quilloutils::toString(name);
  // When the stored text matched by name, all groups sharing that name are renamed together.
  for (const auto& group : groups) group->rename(newName);
  EndDialog(0);
}
