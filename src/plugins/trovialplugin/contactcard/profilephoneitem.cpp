/*
 * Keeps one phone number of a contact in step with a row of controls. The model publishes the type
 * names and the number's type to the row, either at initialisation or when the row first becomes
 * editable, and the row fills its drop-down from them. Typing and type choices run the other way:
 * the command handler passes them to the model, which writes number and type together into the
 * contact. Requests that add or drop rows are posted to the panel, so the set of rows does not
 * change inside a row's own event handler.
 */
#include "contactcard/profilephoneitem.h"

#include <algorithm>

#include "contactcard/profileitemowner.h"
#include "contactcard/profileitempanel.h"
#include "core/configreaders.h"
#include "core/serviceaccessors.h"
#include "core/textmeasure.h"
#include "ondra/contact.h"
#include "ondra/phonenumber.h"
#include "ondra/systemservice.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/localization.h"
#include "tuvi/messages.h"
#include "win32/messages.h"

namespace {
constexpr int kTypeComboId = 3675;
constexpr int kTypeHolderId = 3674;
constexpr int kLinkId = 3654;
constexpr int kEditId = 3643;
constexpr UINT kTypeAccTextMessage = 311;
constexpr UINT kWorkPhoneMessage = 242;
constexpr UINT kMobilePhoneMessage = 243;
constexpr UINT kHomePhoneMessage = 244;
// The drop-down's arrow beside the widest type name, and the gaps around the value.
constexpr int kTypeArrowWidth = 18;
constexpr int kHolderRightGap = 12;
constexpr int kValueGap = 7;

// Folds a type outside 0, 1 and 2 to 0, so the search in the type table finds an entry. A stored
// type of 7 shows as 0, and the next store writes it back as 0.
int knownType(int type) { return type == 0 || type == 1 || type == 2 ? type : 0; }
}  // namespace

// A null context answers false, which leaves phone editing on. A missing system service counts as
// a cleared mode flag, so with server type 0 the answer is then true.
bool isPhoneEditingOff(const std::shared_ptr<ZTContext>& context) {
  if (!context || isPresenceServerTypeZero(context) != 1) return false;
  auto system = ApiWrappers::getSystemService(context);
  return !(system && system->getModeFlag());
}

// ---- model ----------------------------------------------------------------------------------

void ProfilePhoneItemModel::Initialize(ProfilePhoneItemModelEvents* events, const std::string& workName,
                                       const std::string& mobileName, const std::string& homeName, bool loadNow,
                                       std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber,
                                       std::shared_ptr<OndraUnified::Contact> contact) {
  m_emptied = 0;
  m_contact = std::move(contact);
  m_phoneNumber = std::move(phoneNumber);
  // Not owned. The row passes itself and holds the model as a member, so the pointer stays valid
  // as long as the model does.
  m_events = events;
  m_number = m_phoneNumber ? m_phoneNumber->getNumber() : std::string();
  m_currentType = m_phoneNumber ? knownType(m_phoneNumber->getType()) : 0;
  m_typeIds.assign(std::begin(kTypeIds), std::end(kTypeIds));
  m_typeNames = {workName, mobileName, homeName};
  m_typesLoaded = loadNow;
  if (loadNow) PublishTypes();
}

void ProfilePhoneItemModel::PublishTypes() {
  if (!m_events) return;
  // The names must go first, because filling the list selects entry 0; the index sent afterwards
  // then picks the real type. In the table {0, 2, 1} type 2 stands at index 1, the mobile name.
  m_events->OnPhoneTypesChanged(m_typeNames);
  // A type outside the table shows as the first entry (work).
  int type = m_phoneNumber ? knownType(m_phoneNumber->getType()) : 0;
  auto it = std::find(m_typeIds.begin(), m_typeIds.end(), type);
  if (it != m_typeIds.end()) m_events->OnPhoneTypeSelected(static_cast<int>(it - m_typeIds.begin()));
}

void ProfilePhoneItemModel::SetNumber(const std::string& number) {
  if (!m_phoneNumber || !m_phoneNumber->isEditable()) return;
  // Compared with the previous text, so only the step from empty to filled counts: "" to "5"
  // raises the event, "5" to "55" does not. The check above comes first, so a number that cannot
  // be edited does not ask for another row.
  if (m_number.empty() && !number.empty() && m_events) m_events->OnPhoneItemFilled();
  m_emptied = !m_number.empty() && number.empty() ? 1 : 0;
  // The binding shows the number it read, which is no change to write back.
  if (number == m_number) return;
  m_number = number;
  StoreNumber();
}

// Number and type go in one call, so a new type resends the present number and a new number
// resends the present type.
void ProfilePhoneItemModel::StoreNumber() {
  if (m_contact && m_phoneNumber) m_contact->updatePhoneNumber(m_phoneNumber, m_currentType, m_number);
}

// The lower bound catches the -1 a list box gives for no selection. Index 2 gives type 1. Only the
// choice is recorded here; the caller stores it.
bool ProfilePhoneItemModel::SelectTypeIndex(int index) {
  if (index < 0 || index >= static_cast<int>(m_typeIds.size())) return false;
  m_currentType = m_typeIds[static_cast<std::size_t>(index)];
  return true;
}

// ---- row ------------------------------------------------------------------------------------

ProfilePhoneItem::ProfilePhoneItem() = default;

ProfilePhoneItem::~ProfilePhoneItem() = default;

void ProfilePhoneItem::InitPhoneItem(ProfileItemPanel* panel, std::weak_ptr<ProfileItemOwner> owner,
                                     std::shared_ptr<OndraUnified::Contact> contact,
                                     std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber, LinkAction linkAction,
                                     std::shared_ptr<ProfileItemValidator> validator) {
  InitItem(panel, nullptr, false, std::move(owner), L"", L"", linkAction, std::move(validator));
  m_phoneNumber = std::move(phoneNumber);
  m_contact = std::move(contact);
  CTuviWindow row(m_rowWnd);
  m_typeHolder = row.GetDlgItem(kTypeHolderId);
  m_typeCombo = CTuviComboButtonExt(row.GetDlgItem(kTypeComboId));
  // Hidden until OnPhoneTypesChanged shows it, so a row that never becomes editable keeps its
  // plain label.
  m_typeCombo.ShowWindow(FALSE);
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  m_typeCombo.SetAccText(QX::TuviLocalizationHelper::GetLocalizedCString(module, kTypeAccTextMessage).c_str());
  auto load = [this](UINT id) { return m_context ? m_context->loadString(id) : std::string(); };
  // Publishing at once needs both an editable number and an editable row; otherwise ApplyEditState
  // does it later.
  bool loadNow = m_phoneNumber && m_phoneNumber->isEditable() && IsEditable();
  // This may call back into OnPhoneTypesChanged and OnPhoneTypeSelected before it returns, so the
  // combo and its holder must have been looked up by now.
  m_model.Initialize(this, load(kWorkPhoneMessage), load(kMobilePhoneMessage), load(kHomePhoneMessage), loadNow,
                     m_phoneNumber, m_contact);
  m_labelArea.EnableWindow(TRUE);
}

void ProfilePhoneItem::RemovePhoneNumber() {
  // The row keeps its own pointer, so GetPhoneNumber still returns the number after the contact
  // has dropped it.
  if (m_contact && m_phoneNumber) m_contact->removePhoneNumber(m_phoneNumber);
}

void ProfilePhoneItem::OnRowCommand(WORD id, WORD code) {
  // Unlike plain rows, a phone row does not show an untruncated text on focus.
  if (id == kEditId && code == EN_CHANGE) {
    OnNumberChanged();
  } else if (id == kEditId && code == EN_KILLFOCUS) {
    if (!m_uninitialized) OnValueKillFocus();
  } else if (id == kLinkId && code == 0) {
    if (IsValueControlActive()) CallLink();
  } else if (id == kTypeComboId && code == CBN_SELENDOK) {
    // CBN_SELENDOK means a choice was accepted; a list closed by cancelling leaves the stored type
    // alone.
    OnTypeComboSelected();
  }
}

void ProfilePhoneItem::OnNumberChanged() {
  OnValueChanged();
  m_model.SetNumber(quilloutils::toString(GetValue()));
}

void ProfilePhoneItem::OnTypeComboSelected() {
  int index = CTuviListBoxT<>(m_typeCombo.GetComboListWindow()).GetCurSel();
  // An index outside the table stores nothing, but the shown text is still refreshed below.
  if (m_model.SelectTypeIndex(index)) m_model.StoreNumber();
  m_label.SendMessage(TUVIM_SETTEXTBYID, 0, 0);
  ShowComboSelection(m_typeCombo);
  UpdateTypeAccText();
}

void ProfilePhoneItem::ApplyEditState() {
  ProfileItem::ApplyEditState();
  // Runs once per row. Publishing again would refill the list and reset the selection.
  if (!m_model.AreTypesLoaded() && IsEditable()) {
    m_model.PublishTypes();
    m_model.SetTypesLoaded();
  }
}

// Type names 40, 52 and 38 wide give 52 + 18 = 70. A row that has received no names has no
// drop-down and asks for 0.
int ProfilePhoneItem::GetLabelWidth() {
  int widest = 0;
  for (const std::string& name : m_typeNames)
    widest =
        std::max(widest, measureTextWidth(tuviGetHWND(m_label), quilloutils::toWideString(name), m_labelFont.get()));
  return m_typeNames.empty() ? 0 : widest + kTypeArrowWidth;
}

// With the label at 10, the label area at 0 and widths 100 and 200, labelRight is 110. The holder
// spans 10 to 98, the combo 0 to 88 inside it, and the value area 129 to 329, since 110 + 12 + 7 =
// 129.
void ProfilePhoneItem::SetColumnWidths(int labelWidth, int valueWidth) {
  QXRectF label = RectInParent(m_label);
  const float labelRight = label.left + static_cast<float>(labelWidth);
  SetHorizontalSpan(m_label, label.left, labelRight);
  SetHorizontalSpan(m_typeHolder, label.left, labelRight - kHolderRightGap);
  SetHorizontalSpan(m_typeCombo, 0, labelRight - kHolderRightGap - label.left);
  // The value area spans the value column itself; its controls fill it.
  const float valueLeft = labelRight + kHolderRightGap + kValueGap;
  const float valueWidthF = static_cast<float>(valueWidth);
  QXRectF labelArea = RectInParent(m_labelArea);
  SetHorizontalSpan(m_valueArea, labelArea.left + valueLeft, labelArea.left + valueLeft + valueWidthF);
  for (const CTuviWindow* control : {&m_edit, &m_link, &m_valueFrame}) SetHorizontalSpan(*control, 0, valueWidthF);
  SetHorizontalSpan(m_labelArea, labelArea.left, labelArea.left + labelRight);
}

void ProfilePhoneItem::OnPhoneTypesChanged(const std::vector<std::string>& typeNames) {
  // Leaving here keeps the label visible and m_typeNames empty, so GetLabelWidth stays 0.
  if (isPhoneEditingOff(m_context)) return;
  m_label.ShowWindow(FALSE);
  m_typeHolder.ShowWindow(TRUE);
  m_typeCombo.ShowWindow(TRUE);
  m_typeCombo.EnableWindow(TRUE);
  CTuviListBoxT<> list(m_typeCombo.GetComboListWindow());
  list.ResetContent();
  for (const std::string& name : typeNames) list.AddString(quilloutils::toWideString(name).c_str());
  list.SetCurSel(0);
  ShowComboSelection(m_typeCombo);
  m_label.SetWindowText(L"");
  UpdateTypeAccText();
  m_typeNames = typeNames;
}

void ProfilePhoneItem::OnPhoneTypeSelected(int index) {
  // With phone editing off the list was not filled, so there is no entry to select.
  if (isPhoneEditingOff(m_context)) return;
  CTuviListBoxT<>(m_typeCombo.GetComboListWindow()).SetCurSel(index);
  ShowComboSelection(m_typeCombo);
  UpdateTypeAccText();
}

// Reads the combo's window text, so each caller runs ShowComboSelection first.
void ProfilePhoneItem::UpdateTypeAccText() { SetValueAccText(m_typeCombo.GetWindowText()); }

void ProfilePhoneItem::OnPhoneItemFilled() { PostToPanel(&ProfileItemPanel::onPhoneItemFilled); }

void ProfilePhoneItem::OnPhoneItemEmptied() { PostToPanel(&ProfileItemPanel::removePhoneItem); }

void ProfilePhoneItem::PostToPanel(void (ProfileItemPanel::*operation)(ProfilePhoneItem*)) {
  auto owner = LockOwner();
  // These checks hold only at the moment of posting. The call runs later from the message queue,
  // when the row may be gone, so the operation must find the pointer among the panel's rows before
  // using it.
  if (!owner || owner->IsDestroying() || !tuviIsWindow(owner->GetOwnerWindow()) || !m_panel) return;
  // The panel checks that the row is still one of its phone rows when the call runs.
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution(
      m_panel->safe_bind([operation, row = this](ProfileItemPanel* panel) { (panel->*operation)(row); }));
}
