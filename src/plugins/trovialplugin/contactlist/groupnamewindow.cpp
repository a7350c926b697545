/*
 * Judges a typed group name and shows the outcome in the controls that two dialogs share. Bind
 * fetches the controls from the dialog; after that each ShowVerdict reads the trimmed edit text,
 * passes it to judgeGroupName and sets the error text and the button from the verdict.
 */
#include "contactlist/groupnamewindow.h"

#include "core/grouphelpers.h"
#include "core/serviceaccessors.h"
#include "peltocoreutils/stringutils.h"
#include "quilloutils/stringutils.h"

GroupNameVerdict judgeGroupName(const std::wstring& trimmedName, const std::shared_ptr<ZTContext>& context) {
  if (trimmedName.empty()) return GroupNameVerdict::Empty;
  if (isExistingGroupName(trimmedName, context)) return GroupNameVerdict::Duplicate;
  // The groupless group's name counts only exactly as it is written.
  if (context && quilloutils::toString(trimmedName) == ApiWrappers::getGrouplessGroupName(context)) {
    return GroupNameVerdict::Duplicate;
  }
  return GroupNameVerdict::Valid;
}

void GroupNameControls::Bind(HTUVIWND dialog) {
  CTuviWindow window(dialog);
  m_nameEdit = window.GetDlgItem(kGroupNameEditId);
  m_nameCaption = window.GetDlgItem(kGroupNameCaptionId);
  m_errorText = window.GetDlgItem(kGroupNameErrorId);
  m_okButton = window.GetDlgItem(kGroupNameOkButtonId);
  m_cancelButton = window.GetDlgItem(kGroupNameCancelButtonId);
  m_okButton.EnableWindow(FALSE);
  m_errorText.ShowWindow(FALSE);
}

// Judging and saving both read the name here, so "  Team " is checked and stored as "Team".
std::wstring GroupNameControls::GetGroupNameText() const { return peltocoreutils::trim(m_nameEdit.GetWindowText()); }

GroupNameVerdict GroupNameControls::ShowVerdict(const std::shared_ptr<ZTContext>& context) const {
  GroupNameVerdict verdict = judgeGroupName(GetGroupNameText(), context);
  if (verdict == GroupNameVerdict::Duplicate && context) {
    // Set again each time because ShowError may have left a different message in the control.
    m_errorText.SetWindowText(context->loadWString(kGroupExistsMessage).c_str());
  }
  // An empty name hides the error too, yet leaves the button disabled.
  m_errorText.ShowWindow(verdict == GroupNameVerdict::Duplicate);
  m_okButton.EnableWindow(verdict == GroupNameVerdict::Valid);
  return verdict;
}

void GroupNameControls::ShowError(const std::wstring& text) const {
  m_errorText.SetWindowText(text.c_str());
  m_errorText.ShowWindow(TRUE);
}
