// What the create-group and rename-group dialogs share over markup template 3374: the name edit
// (3384), its caption (3379), the error text (3386), the Create / Save button (3383), Cancel
// (3362), the trimmed name and the judgement of a name.
#pragma once

#include <string>

#include "contactlist/ztdialog.h"

// A trimmed name is empty, would duplicate a group (one of the user's groups in any letter case,
// or exactly the name of the group of contacts without a group), or is valid.
enum class GroupNameVerdict { Empty, Duplicate, Valid };
GroupNameVerdict judgeGroupName(const std::wstring& trimmedName, const std::shared_ptr<ZTContext>& context);

inline constexpr int kGroupNameEditId = 3384;
inline constexpr int kGroupNameCaptionId = 3379;
inline constexpr int kGroupNameErrorId = 3386;
inline constexpr int kGroupNameOkButtonId = 3383;
inline constexpr int kGroupNameCancelButtonId = 3362;
inline constexpr UINT kGroupExistsMessage = 150;

class GroupNameControls {
 public:
  // Binds the controls of the dialog's window; the button starts disabled, the error text hidden.
  void Bind(HTUVIWND dialog);
  // The edit's text without leading and trailing white space (PeltoCoreUtils trim).
  std::wstring GetGroupNameText() const;
  // Shows the verdict of the current name: the error text only for a duplicate, the button
  // enabled only for a valid name.
  GroupNameVerdict ShowVerdict(const std::shared_ptr<ZTContext>& context) const;
  bool IsOkEnabled() const { return m_okButton && m_okButton.IsWindowEnabled(); }
  void ShowError(const std::wstring& text) const;

  CTuviWindow m_nameEdit;
  CTuviWindow m_nameCaption;
  CTuviWindow m_errorText;
  CTuviWindow m_okButton;
  CTuviWindow m_cancelButton;
};

// Cancel (3362) and IDCANCEL end the dialog with the command id while its toolkit window exists.
template <class T>
bool endOnCancelCommand(ZTDialog<T>& dialog, WORD id) {
  if (id != kGroupNameCancelButtonId && id != IDCANCEL) return false;
  if (dialog.m_tuviWnd) dialog.EndDialog(id);
  return true;
}
