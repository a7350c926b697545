/*
 * Moves text between a row's edit, its link and the owner's contact, and keeps the marker and the
 * edit's picture in step with it. InitItem stores the owner, setter and validator and finds the
 * controls; SetValue later fills both the edit and the link. Input comes back through
 * ProcessWindowMessage and OnRowCommand: a change is committed to the contact and may update the
 * owner's count and buttons, and losing focus also validates. Once the owner has gone, the row
 * acts as in the view state and commits nothing.
 */
#include "contactcard/profileitem.h"

#include "contactcard/profileitemowner.h"
#include "contactcard/profileitemvalidator.h"
#include "core/constants.h"
#include "core/mailhelpers.h"
#include "core/serviceaccessors.h"
#include "core/textmeasure.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "ondra/configservice.h"
#include "ondra/contact.h"
#include "peltocoreutils/xmlutils.h"
#include "plexa/fontutils.h"
#include "quilloutils/stringutils.h"
#include "tuvi/app.h"
#include "tuvi/messages.h"
#include "tuvi/skin.h"
#include "win32/messages.h"

namespace {
constexpr int kMarkerId = 3693;
constexpr int kLabelId = 3642;
constexpr int kEditId = 3643;
constexpr int kLinkId = 3654;
constexpr int kLabelAreaId = 3680;
constexpr int kValueAreaId = 3681;
constexpr int kValueFrameId = 11000;
constexpr int kBottomSeparatorId = 3775;
constexpr int kLeftSeparatorId = 3772;
constexpr int kRightSeparatorId = 3773;
constexpr int kPhoneTypeHolderId = 3674;

constexpr UINT kCreateOnlyHintMessage = 270;
constexpr int kNormalEditPicture = 3354;
constexpr int kErrorEditPicture = 3695;
constexpr int kCreateOnlyEditPicture = 3699;
constexpr int kLinkColorIndex = 62;
constexpr int kRequiredColorIndex = 63;
constexpr int kInvalidColorIndex = 64;
// The value column a read-only value is cut to, and the gap between label and value.
constexpr int kTruncatedValueWidth = 300;
constexpr int kLabelValueGap = 19;

// The value is escaped before it goes between the link tags, so an ampersand or angle bracket in
// it is shown as text and not read as markup.
std::wstring linkMarkup(const std::wstring& value) {
  return L"<A href=\"0\">" +
         quilloutils::toWideString(peltocoreutils::XmlUtils::escapeXmlChars(quilloutils::toString(value))) + L"</A>";
}

// Changes the read-only bit alone and keeps the other style bits. IsValueControlActive reads the
// same bit back to decide whether a click counts.
void setReadOnly(const CTuviWindow& edit, bool readOnly) {
  DWORD style = tuviGetStyle(edit);
  tuviSetStyle(edit, readOnly ? style | ES_READONLY : style & ~ES_READONLY);
}
}  // namespace

ProfileItem::ProfileItem() = default;

ProfileItem::~ProfileItem() = default;

// The order matters. The owner and validator are stored before CreateControls, because that call
// already runs a validation pass that reads them, and SetLabel needs the control handles
// CreateControls finds.
void ProfileItem::InitItem(ProfileItemPanel* panel, Setter setter, bool createOnly,
                           std::weak_ptr<ProfileItemOwner> owner, const std::wstring& label, const std::wstring& hint,
                           LinkAction linkAction, std::shared_ptr<ProfileItemValidator> validator) {
  m_panel = panel;
  m_setter = setter;
  m_createOnly = createOnly;
  m_owner = std::move(owner);
  m_linkAction = linkAction;
  m_hasLink = linkAction ? 1 : 0;
  m_validator = std::move(validator);
  CreateControls();
  SetLabel(label);
  // Must follow SetLabel, which gives the edit and the link the bare label as accessible text.
  // With label "Phone" and hint "Work" the edit then reads "Phone Work", while the link keeps
  // "Phone".
  if (!hint.empty()) {
    m_edit.SetHint(hint.c_str());
    m_edit.SetAccText((label + L" " + hint).c_str());
  }
  if (m_showSideSeparators) {
    m_leftSeparator.ShowWindow(TRUE);
    m_rightSeparator.ShowWindow(TRUE);
  }
  if (m_showBottomSeparator) m_bottomSeparator.ShowWindow(TRUE);
}

void ProfileItem::CreateControls() {
  CTuviWindow row(m_rowWnd);
  m_marker = row.GetDlgItem(kMarkerId);
  m_label = row.GetDlgItem(kLabelId);
  m_edit = row.GetDlgItem(kEditId);
  m_link = row.GetDlgItem(kLinkId);
  m_labelArea = row.GetDlgItem(kLabelAreaId);
  m_valueArea = row.GetDlgItem(kValueAreaId);
  m_valueFrame = row.GetDlgItem(kValueFrameId);
  m_bottomSeparator = row.GetDlgItem(kBottomSeparatorId);
  m_leftSeparator = row.GetDlgItem(kLeftSeparatorId);
  m_rightSeparator = row.GetDlgItem(kRightSeparatorId);
  CTuviWindow(row.GetDlgItem(kPhoneTypeHolderId)).ShowWindow(FALSE);
  if (m_context) {
    if (auto config = ApiWrappers::getConfigService(m_context)) {
      if (auto theme = config->getConfigValue(kThemeSchemaKey)) {
        // Disconnected at Uninitialize and by the destructor, before the row ends.
        m_themeConnection.reset(theme->getNotifiers()->valueChanged.connect([this] { OnThemeChanged(); }));
      }
    }
  }
  // Called directly once, with or without a configuration service, so that the link colour and
  // marker are set before any theme change arrives.
  OnThemeChanged();
}

// Validation is repeated because the marker colours are looked up in the skin when the marker is
// drawn up, so a shown marker would otherwise keep the old theme's colour.
void ProfileItem::OnThemeChanged() {
  m_link.SendMessage(TUVIM_RICHCOLOR, 0, static_cast<LPARAM>(QX::SkinColorUtils::GetThemeSkinColor(kLinkColorIndex)));
  UpdateValidationState();
}

void ProfileItem::SetLabel(const std::wstring& label) {
  m_label.SetWindowText(label.c_str());
  SetValueAccText(label);
}

void ProfileItem::SetValueAccText(const std::wstring& text) {
  m_edit.SetAccText(text.c_str());
  m_link.SetAccText(text.c_str());
}

std::wstring ProfileItem::GenerateAccText() const {
  wchar_t buffer[512] = {};
  if (m_edit && tuviGetAccText(m_edit, buffer, 512) > 0) return buffer;
  if (m_link && tuviGetAccText(m_link, buffer, 512) > 0) return buffer;
  return {};
}

// The flag is set first so that a focus loss arriving during teardown is ignored by OnRowCommand.
// The theme connection goes before the base class takes its message hook off the row.
void ProfileItem::Uninitialize() {
  m_uninitialized = true;
  m_themeConnection.reset();
  ProfileItemBase::Uninitialize();
}

BOOL ProfileItem::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD msgMapId) {
  if (msgMapId != 0) return FALSE;
  // The one message this method can finish: in high contrast OnPrintClient reports it handled and
  // TRUE is returned. WM_COMMAND is acted on below but still passed along.
  if (msg == WM_PRINTCLIENT) {
    BOOL handled = FALSE;
    result = OnPrintClient(msg, wParam, lParam, handled);
    return handled;
  }
  if (msg == WM_COMMAND) OnRowCommand(LOWORD(wParam), HIWORD(wParam));
  // The toolkit goes on with every message.
  return FALSE;
}

void ProfileItem::OnRowCommand(WORD id, WORD code) {
  switch (code) {
    case EN_CHANGE:
      if (id == kEditId) OnValueChanged();
      break;
    case EN_KILLFOCUS:
      if (id == kEditId && !m_uninitialized) OnValueKillFocus();
      break;
    case EN_SETFOCUS:
      // The edit may be showing a shortened text, so the full one is put back while it has the
      // focus. OnValueKillFocus relies on this when it reads the edit back into m_fullText.
      if (id == kEditId) SetDisplayedText(m_fullText, false);
      break;
    case 0:
      if (id == kLinkId && m_hasLink) OnLinkClicked();
      break;
    default:
      break;
  }
}

BOOL ProfileItem::OnPrintClient(UINT, WPARAM, LPARAM, BOOL& handled) {
  // In high contrast the row paints plain (the toolkit draws no background picture there).
  handled = QX::CTuviApp::IsHighContrast() ? TRUE : FALSE;
  return 0;
}

bool ProfileItem::IsEditState() const {
  auto owner = LockOwner();
  return owner && owner->IsEditState();
}

// Needs both the row's own flag and an owner in the edit state, so the answer can change without a
// call to SetEditable; ApplyEditState then brings the controls into line.
int ProfileItem::IsEditable() { return m_editable && IsEditState() ? 1 : 0; }

void ProfileItem::SetEditable(bool editable) {
  m_editable = editable ? 1 : 0;
  ApplyEditState();
}

void ProfileItem::SetDisplayedText(const std::wstring& text, bool truncate) {
  m_fullText = text;
  std::wstring shown = text;
  // Rows with a link are left whole because the link actions take their address or number from
  // GetValue, which reads the edit's text.
  if (!m_editable && !IsEditState() && !m_hasLink && truncate && m_labelFont)
    shown = plexa::FontUtils::TruncateStringToLength(text, tuviGetHWND(m_edit), *m_labelFont, kTruncatedValueWidth);
  m_edit.SetWindowText(shown.c_str());
}

void ProfileItem::SetValue(const std::wstring& value) {
  // Opens CommitValue, which does nothing until the row has been given a value.
  m_valueShown = true;
  SetDisplayedText(value, true);
  std::wstring markup = linkMarkup(value);
  if (m_link.GetWindowText() != markup) m_link.SetWindowText(markup.c_str());
  // An empty value hides the row unless it can be edited or is create-only, and a later non-empty
  // value shows it again. The owner lays out the window only when the visibility really changes.
  if (value.empty()) {
    if (!IsEditable() && IsItemShown() && !IsCreateOnly()) {
      ShowItem(false);
      if (auto owner = LockOwner()) owner->UpdateWindowLayout();
    }
  } else if (!IsItemShown()) {
    ShowItem(true);
    if (auto owner = LockOwner()) owner->UpdateWindowLayout();
  }
  if (m_edit && m_edit.HasFocus()) m_edit.SendMessage(EM_SETSEL, 0, -1);
}

std::wstring ProfileItem::GetValue() { return m_edit.GetWindowText(); }

int ProfileItem::GetLabelWidth() {
  return measureTextWidth(tuviGetHWND(m_label), m_label.GetWindowText(), m_labelFont.get());
}

// In the view state the link flag alone picks the visible control, and nothing is validated or
// committed. In the edit state an editable row shows its edit even if it has a link, while a
// read-only row with a link keeps the link.
void ProfileItem::ApplyEditState() {
  setReadOnly(m_edit, !IsEditable());
  if (!IsEditState()) {
    m_edit.ShowWindow(!m_hasLink);
    m_link.ShowWindow(m_hasLink);
    return;
  }
  UpdateValidationState();
  m_edit.ShowWindow(m_editable || !m_hasLink);
  m_link.ShowWindow(!m_editable && m_hasLink);
  CommitValue();
  auto owner = LockOwner();
  // Stays last because it overrides the steps above: an empty create-only row of an existing
  // contact gets a hint, becomes read-only again, and replaces the picture that validation chose.
  if (owner && !owner->IsCreateMode() && IsCreateOnly() && GetValue().empty()) {
    std::wstring hint = m_context ? m_context->loadWString(kCreateOnlyHintMessage) : std::wstring();
    m_edit.SetHint(hint.c_str());
    setReadOnly(m_edit, true);
    SetEditPicture(kCreateOnlyEditPicture);
    m_edit.ShowWindow(TRUE);
    m_link.ShowWindow(FALSE);
  }
}

void ProfileItem::SetEditPicture(int picture) {
  // High contrast draws edits without background pictures.
  int shown = QX::CTuviApp::IsHighContrast() ? 0 : picture;
  m_edit.SendMessage(TUVIM_SETPICTURE, static_cast<WPARAM>(shown),
                     reinterpret_cast<LPARAM>(m_context ? m_context->getModuleInstance() : nullptr));
}

// Sends the edit's text to the owner's contact through the stored member pointer. It is called on
// each change, on focus loss and on entering the edit state, so a row that is read-only or has no
// setter must fall out here.
void ProfileItem::CommitValue() {
  // Before the binding has shown the contact's value the edit is empty, not emptied by the user.
  if (!m_valueShown) return;
  auto owner = LockOwner();
  if (!owner || !IsEditable() || !m_setter) return;
  std::shared_ptr<OndraUnified::Contact> contact = owner->GetContact();
  if (!contact) return;
  (contact.get()->*m_setter)(quilloutils::toString(GetValue()));
}

void ProfileItem::OnValueChanged() {
  CommitValue();
  std::wstring current = GetValue();
  // True only when the text goes from empty to filled or back. Typing "A" into an empty edit adds
  // 1, going on to "AB" changes nothing, and clearing it subtracts 1. The commit above comes
  // first, so the contact is up to date when the buttons are refreshed.
  if (m_previousValue.empty() != current.empty()) {
    if (auto owner = LockOwner()) {
      owner->ChangeFilledItemCount(current.empty() ? -1 : 1);
      if (owner->IsCreateMode()) owner->UpdateCreateButton();
      if (owner->IsEditState()) owner->UpdateSaveButton();
    }
  }
  // Updated even without an owner, so that the next comparison starts from the text last seen.
  m_previousValue = std::move(current);
}

void ProfileItem::OnValueKillFocus() {
  auto owner = LockOwner();
  if (!owner || owner->IsDestroying()) return;
  // Stores the typed text as m_fullText; otherwise the next focus would bring back the value from
  // before the edit.
  SetDisplayedText(GetValue(), true);
  CommitValue();
  UpdateValidationState();
}

// Starts from a hidden marker and shows it again for an invalid or a required value. Invalid wins:
// a required row that fails validation gets the invalid colour and the error picture, not the
// required colour. The error bars are refreshed even for a row without a validator.
void ProfileItem::UpdateValidationState() {
  if (!m_marker || !m_edit) return;
  m_marker.ShowWindow(FALSE);
  if (m_validator && IsEditable()) {
    if (!m_validator->Validate(quilloutils::toString(GetValue()))) {
      m_marker.SendMessage(TUVIM_SETTEXTCOLOR, 0,
                           static_cast<LPARAM>(QX::SkinColorUtils::GetThemeSkinColor(kInvalidColorIndex)));
      m_marker.ShowWindow(TRUE);
      SetEditPicture(kErrorEditPicture);
    } else {
      SetEditPicture(kNormalEditPicture);
      if (m_validator->IsRequired()) {
        m_marker.SendMessage(TUVIM_SETTEXTCOLOR, 0,
                             static_cast<LPARAM>(QX::SkinColorUtils::GetThemeSkinColor(kRequiredColorIndex)));
        m_marker.ShowWindow(TRUE);
      }
    }
  }
  if (auto owner = LockOwner()) owner->RefreshErrorBars();
}

int ProfileItem::IsMarkerShown() { return IsShown(m_marker) ? 1 : 0; }

bool ProfileItem::IsRequired() { return m_validator && m_validator->IsRequired(); }

int ProfileItem::GetErrorCode() { return m_validator ? m_validator->GetErrorCode() : 0; }

void ProfileItem::FocusValue() {
  m_edit.SetFocus();
  if (IsEditable()) {
    m_edit.SendMessage(EM_SETSEL, 0, -1);
  } else {
    // A start of -1 removes the selection, so a read-only value takes the focus without being
    // highlighted.
    m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);
  }
}

void ProfileItem::ShowItem(bool show) {
  Show(m_rowWnd, show);
  m_edit.SendMessage(TUVIM_SHOWEDIT, show ? SW_SHOW : SW_HIDE, 0);
}

// Works from the label's left edge. With the label at 10, a label width of 100 and a value width
// of 200, the label ends at 110, the value controls run from 129 to 329, and the areas become 110
// and 329 wide.
void ProfileItem::SetColumnWidths(int labelWidth, int valueWidth) {
  QXRectF label = RectInParent(m_label);
  const float labelRight = label.left + static_cast<float>(labelWidth);
  SetHorizontalSpan(m_label, label.left, labelRight);
  const float valueLeft = labelRight + kLabelValueGap;
  const float valueRight = valueLeft + static_cast<float>(valueWidth);
  for (const CTuviWindow* control : {&m_edit, &m_link, &m_valueFrame})
    SetHorizontalSpan(*control, valueLeft, valueRight);
  // The two areas start where the label does, so the spans above hold in both.
  QXRectF valueArea = RectInParent(m_valueArea);
  SetHorizontalSpan(m_valueArea, valueArea.left, valueArea.left + valueRight);
  QXRectF labelArea = RectInParent(m_labelArea);
  SetHorizontalSpan(m_labelArea, labelArea.left, labelArea.left + labelRight);
}

// Tests the edit if it is shown and the link otherwise. This class puts the read-only style on the
// edit alone, and a control that was not found counts as inactive.
bool ProfileItem::IsValueControlActive() const {
  const CTuviWindow& visible = IsShown(m_edit) ? m_edit : m_link;
  return visible && (tuviGetStyle(visible) & ES_READONLY) == 0;
}

void ProfileItem::OnLinkClicked() {
  if (IsEditable() || !m_linkAction || !IsValueControlActive()) return;
  (this->*m_linkAction)();
}

void ProfileItem::SendEmailLink() {
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  // The mail does not depend on the owner: without one, the entry carries the address but no
  // contact, and no list panel is passed on.
  auto owner = LockOwner();
  if (owner) entry->SetContact(owner->GetContact());
  selectioncontext_detail::replace(entry->name, L"");
  selectioncontext_detail::replace(entry->email, GetValue().c_str());
  selection->AddEntry(std::move(entry));
  sendEmailToSelection(selection, m_context, owner ? owner->GetContactListPanel() : nullptr);
}

void ProfileItem::StartChatLink() {
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  entry->SetAddress(GetValue().c_str());
  selection->AddEntry(std::move(entry));
  if (IPluginRuntime* runtime = runtimeOf(m_context)) runtime->activateSelection(selection, 0);
}

void ProfileItem::CallLink() {
  // Repeats the check of OnLinkClicked because this method is public and can be called without
  // going through it.
  if (IsEditable()) return;
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  entry->SetAttribute(L"PhoneNumber", GetValue().c_str());
  selection->AddEntry(std::move(entry));
  if (IPluginRuntime* runtime = runtimeOf(m_context)) runtime->activateSelection(selection, 0);
}
