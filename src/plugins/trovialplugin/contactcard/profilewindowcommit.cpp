// How the profile window ends: Create commits a new custom contact into the chosen group, Save
// commits the edits, Cancel drops them; before a commit every row validates and the error bars
// under the rows name what is wrong.
#include <algorithm>

#include "contactcard/groupprofileitem.h"
#include "contactcard/profilewindow.h"
#include "ondra/contact.h"
#include "ondra/contactgroup.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/systemutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/controls.h"
#include "win32/messages.h"

namespace {

// The bar each error code shows; 0 for a code without one.
int barOfCode(int code) {
  switch (code) {
    case 2:
      return 4411;
    case 3:
      return 4413;
    case 4:
      return 4414;
    case 5:
      return 4415;
    case 6:
      return 4416;
    default:
      return 0;
  }
}

}  // namespace

void ProfileWindow::ShowErrorBars(std::vector<int> codes) {
  m_shownErrorBars = 0;
  CTuviWindow dialog(m_tuviWnd);
  for (int bar : kErrorBarIds) {
    const bool show = std::any_of(codes.begin(), codes.end(), [bar](int code) { return barOfCode(code) == bar; });
    CTuviWindow area(dialog.GetDlgItem(bar));
    area.ShowWindow(show ? TRUE : FALSE);
    if (show) ++m_shownErrorBars;
    QX::CTuviAccessibilityUtils::NotifyScreenReaderToReadAccText(area);
  }
  UpdateWindowLayout();
}

bool ProfileWindow::IsCreateButtonHighlighted() const { return m_createButton.GetFocusState() == TUVI_FOCUS_FOCUSED; }

void ProfileWindow::RefreshErrorBars() {
  // While the pointer rests on Create the bars keep still, so that the button does not move away
  // from under it; Create shows them itself.
  if (IsCreateButtonHighlighted() || !m_panel) return;
  std::vector<int> codes;
  m_panel->getErrorCodes(codes);
  ShowErrorBars(std::move(codes));
}

void ProfileWindow::UpdateCreateButton() {
  const bool enabled = m_panel && m_panel->areRequiredItemsFilled() && m_filledItems > 0;
  m_createButton.EnableWindow(enabled ? TRUE : FALSE);
}

void ProfileWindow::UpdateSaveButton() {
  const bool enabled = m_panel && m_panel->areRequiredItemsFilled() && m_filledItems > 0;
  m_saveButton.EnableWindow(enabled ? TRUE : FALSE);
}

LRESULT ProfileWindow::OnCreateProfile() {
  ActionRecord(L"UNKNOWN", kCreateId, L"add custom contact button is click.");
  if (!m_panel) return 0;
  m_panel->refreshValidation();
  std::vector<int> codes;
  m_panel->getErrorCodes(codes);
  if (!codes.empty()) {
    // The pointer is on Create, so the rows' refresh left the bars alone: they show now.
    ShowErrorBars(codes);
    quilloutils::WindowsMessageQueueHelper::dispatchForExecutionTr1(
        m_panel->safe_bind([](ProfileItemPanel* panel) { panel->focusFirstEditableItem(); }));
    return 0;
  }
  // Without a group nothing could be committed: the typed contact stays, and the group row says
  // what is missing, before anything of the contact changes.
  std::shared_ptr<OndraUnified::ContactGroup> group;
  m_panel->getSelectedGroup(group);
  if (!group) {
    m_panel->markMissingGroup();
    return 0;
  }
  // The window closes with the commit: the contact's changes no longer reach its rows.
  m_phoneListener.reset();
  m_panel->dropEmptyPhoneNumbers();
  ShowErrorBars({});
  if (!m_pendingPicturePath.empty() && m_contact) {
    m_contact->setPhotoFromFile(m_pendingPicturePath);
    m_pendingPicturePath.clear();
  }
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"ProfileWindow::OnCreateProfile",
                   L"call OndraUnified::Contact::CommitChanges to create custom contact : "
                       << (m_contact ? quilloutils::toWideString(m_contact->getId()) : std::wstring(L"NULL")));
  if (m_contact) m_contact->CommitChanges(group);
  DestroyProfileWindow();
  return 0;
}

LRESULT ProfileWindow::OnSaveProfile() {
  if (!m_panel) return 0;
  m_panel->refreshValidation();
  std::vector<int> codes;
  m_panel->getErrorCodes(codes);
  if (!codes.empty()) return 0;
  m_phoneListener.reset();
  m_panel->dropEmptyPhoneNumbers();
  CommitProfileChanges();
  return 0;
}

void ProfileWindow::CommitProfileChanges() {
  if (m_contact && !m_pendingPicturePath.empty() && quilloutils::SystemUtils::isNetworkConnectionAvailable()) {
    m_contact->setPhotoFromFile(m_pendingPicturePath);
    m_pendingPicturePath.clear();
  }
  if (m_contact) m_contact->commitEdit();
  DestroyProfileWindow();
}

LRESULT ProfileWindow::OnCancel(WORD /*code*/, WORD id) {
  ActionRecord(L"COMMAND", id, L"Cancel profile window");
  if (m_contact) m_contact->cancelEdit();
  DestroyProfileWindow();
  return 0;
}
