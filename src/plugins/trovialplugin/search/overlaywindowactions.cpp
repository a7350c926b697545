// The action rows above the results: call, add or chat with a typed number or address, and join
// a meeting at a typed meeting address; the keyboard focus the box moves through the rows and
// their buttons; and what each button does.
#include "core/configreaders.h"
#include "core/serviceaccessors.h"
#include "core/servicefactorywrapper.h"
#include "host/selectioncontext.h"
#include "ondra/contactservice.h"
#include "ondra/conversation.h"
#include "ondra/telephonyservice.h"
#include "plexa/commandmanager.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/stringutils.h"
#include "search/overlaywindow.h"
#include "search/searchboxpanel.h"
#include "tuvi/controls.h"
#include "tuvi/skin.h"

namespace {

// Turns the typed text into action rows, moves a drawn focus through them and runs their buttons.
// UpdateActionRows classifies the text and stores it in the m_typedAddress control, from which the
// button handlers read it back. The focus is the pair m_focusedRow and m_focusedButton, where
// button -1 means the row itself. Mouse clicks and the keyboard end in the same handlers, which
// start a command or a chat and then clear and hide the owner box.
constexpr UINT kCallLabel = 295;
constexpr UINT kContactLabel = 296;
constexpr UINT kJoinMeetingIn = 317;
constexpr LONG kContainerLeft = 10;
constexpr LONG kContainerTop = 10;
constexpr LONG kContainerRight = 288;
// Measured from kContainerTop, the container is 103 high with the meeting row and 52 without it.
// PositionWindow adds that height to the popup.
constexpr LONG kBottomWithMeeting = 113;
constexpr LONG kBottomWithoutMeeting = 62;
constexpr int kFocusedState = 4;

enum class AddressKind { None, PhoneNumber, Address };

AddressKind kindOf(const std::string& text) {
  // The phone test runs first, so text that passes both tests is treated as a number and gets the
  // call label.
  if (quilloutils::isValidPhoneNumber(text)) return AddressKind::PhoneNumber;
  if (quilloutils::isValidSipUri(text) || quilloutils::isValidSipUriWithDTMF(text)) return AddressKind::Address;
  return AddressKind::None;
}

// One entry in a new selection context, as the host's commands take it.
std::shared_ptr<QuilloSelectionContextStruct> commandContext(std::unique_ptr<QuilloSelectionContextEntry> entry) {
  // The entry is moved in, so the context owns it. The context is shared so that an asynchronous
  // command can hold it after the button handler has returned.
  auto context = std::make_shared<QuilloSelectionContextStruct>(false);
  context->AddEntry(std::move(entry));
  return context;
}

}  // namespace

// ---- the rows --------------------------------------------------------------------------------

void OverlayWindow::UpdateActionRows(const std::wstring& text) {
  if (!m_showActionRows) return;
  const std::string narrow = quilloutils::toString(text);
  const AddressKind kind = narrow.empty() ? AddressKind::None : kindOf(narrow);
  if (kind == AddressKind::None) {
    // Emptied along with the hiding so that no handler can read an address from earlier text.
    m_typedAddress.SetWindowText(L"");
    m_actionContainer.ShowWindow(FALSE);
    return;
  }
  // Add and chat need a valid email outside phone mode; for a plain number both stay hidden and
  // the call button is what remains.
  bool canAdd = false;
  bool canChat = false;
  if (!isPhoneMode(m_context) && quilloutils::isValidEmail(narrow)) {
    IPluginRuntime* runtime = GetPluginRuntime();
    canChat = runtime && runtime->isImSupported();
    if (auto contacts = ApiWrappers::getContactService(m_context)) {
      // The add checks work on a contact object, so one is found or created for the typed address
      // even before the user presses anything.
      if (auto contact = contacts->findOrCreateContact(narrow)) {
        canAdd = canAddContact(m_context, contact) || canAddAsCustomContact(m_context, contact);
      }
    }
  }
  if (m_context) {
    m_rowLabel.SetWindowText(
        m_context->loadWString(kind == AddressKind::PhoneNumber ? kCallLabel : kContactLabel).c_str());
  }
  m_rowLabel.ShowWindow(TRUE);
  m_typedAddress.SetWindowText(text.c_str());
  m_actionContainer.ShowWindow(TRUE);
  Control(kChatButtonId).ShowWindow(canChat);
  Control(kAddButtonId).ShowWindow(canAdd);
  if (auto telephony = ApiWrappers::getTelephonyService(m_context)) {
    LONG bottom = kBottomWithoutMeeting;
    if (telephony->isMeetingAddress(narrow)) {
      m_meetingAddress.SetWindowText(text.c_str());
      m_meetingAddress.SetHint(text.c_str());
      m_meetingRow.ShowWindow(TRUE);
      bottom = kBottomWithMeeting;
    } else {
      m_meetingRow.ShowWindow(FALSE);
    }
    // The bottom edge follows the meeting row, so a hidden row leaves no gap above the results.
    m_actionContainer.MoveWindow(RECT{kContainerLeft, kContainerTop, kContainerRight, bottom});
  }
}

// Both tests are needed: the flag says whether rows are wanted, the window whether the present
// text has given them something to show.
bool OverlayWindow::ActionRowsShown() const { return m_showActionRows && m_actionContainer.IsWindowVisible(); }

// Only stores the flag; the rows appear at the next UpdateActionRows with suitable text.
void OverlayWindow::SetShowActionButtons(bool show) { m_showActionRows = show; }

void OverlayWindow::EnableCallButton() { Control(kCallButtonId).EnableWindow(TRUE); }

void OverlayWindow::DisableCallButton() { Control(kCallButtonId).EnableWindow(FALSE); }

// ---- focus -----------------------------------------------------------------------------------

std::vector<int> OverlayWindow::GetActionRowButtons() const {
  // The list is built anew from what is visible, in the order the focus moves. With add hidden,
  // chat is 0 and call is 1; with both shown, call is 2. An index therefore holds only for the
  // present visibility, and callers check it against the size.
  std::vector<int> buttons;
  if (m_focusedRow == kCallRow) {
    for (int id : {kAddButtonId, kChatButtonId}) {
      if (Control(id).IsWindowVisible()) buttons.push_back(id);
    }
    buttons.push_back(kCallButtonId);
  } else if (m_focusedRow == kMeetingRow) {
    buttons.push_back(kJoinButtonId);
  }
  return buttons;
}

// Changes the look and tells the screen reader; m_focusedButton is left to the callers.
void OverlayWindow::SetButtonFocusLook(int buttonId, bool focused) {
  CTuviWindow button = Control(buttonId);
  button.SetFocusRectPic(focused ? QX::SkinColorUtils::GetCurFocusRectanglePic() : 0);
  button.SendMessage(TUVIM_SETFOCUSSTATE, focused ? kFocusedState : 0);
  if (focused) QX::CTuviAccessibilityUtils::NotifyScreenReaderToReadAccText(button);
}

void OverlayWindow::SetFocusedActionRow(int row) {
  // Focusing the same row again changes nothing, so a focused button keeps its focus and a reset
  // without focus costs nothing.
  if (row == m_focusedRow) return;
  // Taken before m_focusedRow changes, since the old button index belongs to the old row's
  // buttons.
  const std::vector<int> buttons = GetActionRowButtons();
  if (m_focusedButton >= 0 && m_focusedButton < static_cast<int>(buttons.size())) {
    SetButtonFocusLook(buttons[static_cast<std::size_t>(m_focusedButton)], false);
  }
  m_focusedButton = -1;
  const CTuviWindow previous = m_focusedRow == kCallRow      ? m_callRow
                               : m_focusedRow == kMeetingRow ? m_meetingRow
                                                             : CTuviWindow();
  previous.SetFocusRectPic(0);
  previous.SetFocusState(0);
  m_focusedRow = row;
  if (row == kNoRow) return;
  const CTuviWindow focused = row == kCallRow ? m_callRow : m_meetingRow;
  focused.SetFocusRectPic(QX::SkinColorUtils::GetCurFocusRectanglePic());
  focused.SetFocusState(kFocusedState);
  std::wstring accText;
  if (row == kCallRow) {
    accText = m_rowLabel.GetWindowText() + L" " + m_typedAddress.GetWindowText();
  } else if (m_context) {
    accText = m_context->loadWString(kJoinMeetingIn) + m_meetingAddress.GetWindowText();
  }
  // Set before the notification, because this is the text the screen reader is then asked to read.
  focused.SetAccText(accText.c_str());
  QX::CTuviAccessibilityUtils::NotifyScreenReaderToReadAccText(focused);
}

// Moves down and returns false when no row has the focus afterwards. With both rows visible,
// repeated calls give the call row, the meeting row, then none with false; one more call starts at
// the call row again.
bool OverlayWindow::FocusNextActionRow() {
  switch (m_focusedRow) {
    case kNoRow:
      if (!ActionRowsShown()) return false;
      SetFocusedActionRow(kCallRow);
      return true;
    case kCallRow:
      if (m_meetingRow.IsWindowVisible()) {
        SetFocusedActionRow(kMeetingRow);
        return true;
      }
      SetFocusedActionRow(kNoRow);
      return false;
    default:
      SetFocusedActionRow(kNoRow);
      return false;
  }
}

// Moves up. From the call row the focus leaves the rows and the answer is false; with no row
// focused nothing changes.
bool OverlayWindow::FocusPreviousActionRow() {
  switch (m_focusedRow) {
    case kCallRow:
      SetFocusedActionRow(kNoRow);
      return false;
    case kMeetingRow:
      SetFocusedActionRow(kCallRow);
      return true;
    default:
      return false;
  }
}

bool OverlayWindow::FocusLastActionRow() {
  if (!ActionRowsShown()) return false;
  // Takes the lower of the visible rows.
  SetFocusedActionRow(m_meetingRow.IsWindowVisible() ? kMeetingRow : kCallRow);
  return true;
}

// Steps through the row's buttons and back to the row itself. With chat and call visible the index
// goes from -1 to 0, to 1, and then to 2, which is past the end and becomes -1 again. It returns
// false only when no row is focused or the row has no buttons.
bool OverlayWindow::FocusNextActionButton() {
  if (m_focusedRow == kNoRow) return false;
  const std::vector<int> buttons = GetActionRowButtons();
  if (buttons.empty()) return false;
  const int count = static_cast<int>(buttons.size());
  if (m_focusedButton >= 0 && m_focusedButton < count) {
    SetButtonFocusLook(buttons[static_cast<std::size_t>(m_focusedButton)], false);
  }
  ++m_focusedButton;
  const CTuviWindow row = m_focusedRow == kCallRow ? m_callRow : m_meetingRow;
  if (m_focusedButton >= count) {
    // Past the last button the row itself has the focus again.
    m_focusedButton = -1;
    row.SetFocusRectPic(QX::SkinColorUtils::GetCurFocusRectanglePic());
    row.SetFocusState(kFocusedState);
    QX::CTuviAccessibilityUtils::NotifyScreenReaderToReadAccText(row);
    return true;
  }
  // The row gives up its focus look so that only one element shows it.
  row.SetFocusRectPic(0);
  row.SetFocusState(0);
  SetButtonFocusLook(buttons[static_cast<std::size_t>(m_focusedButton)], true);
  return true;
}

// On the meeting row this joins whichever button index is set. On the call row the row itself
// means call, and a button index runs that button.
bool OverlayWindow::ExecuteFocusedAction() {
  if (m_focusedRow == kNoRow) return false;
  const std::vector<int> buttons = GetActionRowButtons();
  const int index = m_focusedButton;
  if (m_focusedRow == kMeetingRow) {
    OnJoinClicked();
  } else if (index < 0) {
    OnCallClicked();
  } else if (index < static_cast<int>(buttons.size())) {
    RunButtonAction(buttons[static_cast<std::size_t>(index)]);
  }
  // Hiding the overlay inside the action may already have reset the focus; this call then returns
  // at once.
  SetFocusedActionRow(kNoRow);
  return true;
}

bool OverlayWindow::IsActionRowFocused() { return m_focusedRow != kNoRow; }

void OverlayWindow::ResetActionFocus() { SetFocusedActionRow(kNoRow); }

// ---- the buttons -----------------------------------------------------------------------------

void OverlayWindow::RunButtonAction(int buttonId) {
  switch (buttonId) {
    case kAddButtonId:
      OnAddClicked();
      break;
    case kChatButtonId:
      OnChatClicked();
      break;
    case kCallButtonId:
      OnCallClicked();
      break;
    case kJoinButtonId:
      OnJoinClicked();
      break;
    default:
      break;
  }
}

// An empty search text makes UpdateActionRows clear m_typedAddress, so the handlers read the
// address first and call this last. Once the box is gone it does nothing.
void OverlayWindow::ClearAndHideOwnerBox() {
  if (auto box = m_ownerBox.lock()) {
    box->ClearSearchBox();
    box->HideOverlay();
  }
}

void OverlayWindow::OnAddClicked() {
  const std::wstring address = m_typedAddress.GetWindowText();
  const std::string narrow = quilloutils::toString(address);
  auto contacts = quilloutils::isValidEmail(narrow) ? ApiWrappers::getContactService(m_context) : nullptr;
  // Returns before the box is cleared, so the typed text stays when there is nothing to add.
  if (!contacts) return;
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  entry->SetContact(contacts->findOrCreateContact(narrow));
  entry->SetAddress(address.c_str());
  // The email and jid fields get the same typed address as the entry's address.
  selectioncontext_detail::replace(entry->email, address.c_str());
  selectioncontext_detail::replace(entry->jid, address.c_str());
  entry->SetAttribute(L"ContactType", L"Default");
  plexa::CommandManager::instance().runCommandByNameAsync("AddContact", commandContext(std::move(entry)));
  ClearAndHideOwnerBox();
}

void OverlayWindow::OnChatClicked() {
  const std::string narrow = quilloutils::toString(m_typedAddress.GetWindowText());
  if (quilloutils::isValidEmail(narrow)) {
    auto contacts = ApiWrappers::getContactService(m_context);
    auto factory = m_context ? m_context->getServiceFactory() : nullptr;
    auto chats = factory ? factory->getInstantMessageConversationService() : nullptr;
    // The chat starts only when both services and a contact are there. The box is cleared and
    // hidden in either case.
    if (contacts && chats) {
      if (auto contact = contacts->findOrCreateContact(narrow)) chats->startChatWithContact(contact);
    }
  }
  ClearAndHideOwnerBox();
}

void OverlayWindow::OnCallClicked() {
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  // The text goes to the command just as it stands in the row, with no number check at this point.
  entry->SetAttribute(L"PhoneNumber", m_typedAddress.GetWindowText().c_str());
  plexa::CommandManager::instance().runCommandByNameAsync("makeCall", commandContext(std::move(entry)));
  ClearAndHideOwnerBox();
}

void OverlayWindow::OnJoinClicked() {
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  // The typed address serves here because UpdateActionRows writes the same text into
  // m_typedAddress and m_meetingAddress.
  entry->SetAttribute(L"webJoinVmskMeeting", m_typedAddress.GetWindowText().c_str());
  plexa::CommandManager::instance().runCommandByNameAsync("webJoinVmskMeeting", commandContext(std::move(entry)));
  ClearAndHideOwnerBox();
}
