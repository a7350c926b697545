/*
 * Runs the dialog that asks for a name and creates a contact group with it. Messages arrive in
 * ProcessWindowMessage, which passes them to handlers for set-up, keys, the buttons and edits of
 * the name. The Create button and the keyboard meet in OnCreateGroup, which judges the name again
 * and ends the dialog only once the service has been asked to create the group. The dialog ends
 * with 0 after creating and with IDCANCEL when a key cancels it.
 */
#include "contactlist/createnewgroupwindow.h"

#include "core/serviceaccessors.h"
#include "ondra/contactservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"

namespace {
constexpr UINT kCreateGroupTitle = 151;
constexpr UINT kGroupNameAccText = 309;
}  // namespace

BOOL CreateNewGroupWindow::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                                DWORD mapId) {
  // Only the main message map is served here; messages for an alternate map are left to others.
  if (mapId != 0) return FALSE;
  BOOL handled = TRUE;
  switch (msg) {
    case WM_INITDIALOG:
      result = OnInitDialog(msg, wParam, lParam, handled);
      return TRUE;
    case WM_KEYDOWN:
      result = OnKeyDown(wParam, handled);
      // OnKeyDown decides this answer: Tab comes back as not handled, so that it can still be
      // processed elsewhere.
      return handled;
    case WM_COMMAND: {
      WORD id = LOWORD(wParam);
      if (id == kGroupNameOkButtonId) {
        OnCreateGroup();
        result = 0;
        return TRUE;
      }
      if (endOnCancelCommand(*this, id)) {
        result = 0;
        return TRUE;
      }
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

LRESULT CreateNewGroupWindow::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  BeginInitDialog(kCreateGroupTitle, WS_MAXIMIZEBOX | WS_MINIMIZEBOX, L"CreateNewGroupWindow::OnInitDialog",
                  L"CreateNewGroupWindow - OnInitDialog()");
  // The controls have to be bound before the lines below use them.
  m_controls.Bind(m_tuviWnd);
  if (m_context) m_controls.m_errorText.SetWindowText(m_context->loadWString(kGroupExistsMessage).c_str());
  m_controls.m_nameEdit.SetFocus();
  if (m_context) m_controls.m_nameEdit.SetAccText(m_context->loadWString(kGroupNameAccText).c_str());
  return 0;
}

LRESULT CreateNewGroupWindow::OnKeyDown(WPARAM key, BOOL& handled) {
  handled = TRUE;
  switch (key) {
    case VK_TAB:
      handled = FALSE;
      break;
    case VK_ESCAPE:
      EndDialog(IDCANCEL);
      break;
    case VK_RETURN:
      // Enter only creates, and only while Create is enabled.
      if (m_controls.IsOkEnabled()) OnCreateGroup();
      break;
    case VK_SPACE:
      // Space presses whichever button has the focus, and only while that button is enabled. With
      // the focus elsewhere it does nothing here.
      if (m_controls.IsOkEnabled() && m_controls.m_okButton.HasFocus()) {
        OnCreateGroup();
      } else if (m_controls.m_cancelButton && m_controls.m_cancelButton.IsWindowEnabled() &&
                 m_controls.m_cancelButton.HasFocus()) {
        EndDialog(IDCANCEL);
      }
      break;
    default:
      break;
  }
  return 0;
}

void CreateNewGroupWindow::OnCreateGroup() {
  std::wstring name = GetGroupNameText();
  // The name is judged here as well because a click arrives without the enabled check that the
  // keys make. A name that is not valid leaves the dialog open.
  if (judgeGroupName(name, m_context) != GroupNameVerdict::Valid) return;
  std::shared_ptr<OndraUnified::ContactService> service = ApiWrappers::getContactService(m_context);
  if (!service) {
    // No group can be made now; the user may cancel or try again once the service is back.
    PLEXA_LOG_ERROR(GetPluginRuntime(), L"CreateNewGroupWindow::OnCreateGroup",
                    L"No contact service: group not created");
    return;
  }
  service->createContactGroup(quilloutils::toString(name));
  EndDialog(0);
}

LRESULT CreateNewGroupWindow::OnGroupNameChanged() {
  m_controls.ShowVerdict(m_context);
  return 0;
}
