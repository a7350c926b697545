// The standard box's call button: a call request, or in the hub without instant messaging the
// host's dialpad and voicemail recording; its enabling and its looks.
#include "core/uiactionrecord.h"
#include "host/selectioncontext.h"
#include "plexa/commandmanager.h"
#include "search/standardsearchboxpanel.h"

namespace {

constexpr UINT kMessageDialpad = 315;
constexpr UINT kMessageCloseDialpad = 316;

// The flag travels in a fresh selection context. An asynchronous call returns before the command
// has necessarily run, so callers update the box's own state themselves.
void runHostCommand(const char* name, bool flag, bool async) {
  auto context = std::make_shared<QuilloSelectionContextStruct>(flag);
  if (async) {
    plexa::CommandManager::instance().runCommandByNameAsync(name, std::move(context));
  } else {
    plexa::CommandManager::instance().runCommandByName(name, std::move(context));
  }
}

}  // namespace

// The picture number is looked up in the plugin's own module. An empty text leaves the hint and
// accessible text untouched, which OnCreate uses to set only the picture.
void StandardSearchBoxPanel::SetCallButtonLook(int picture, const std::wstring& text, bool clearMargins) const {
  if (!m_callButton) return;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  m_callButton.SendMessage(TUVIM_SETPICTURE, static_cast<WPARAM>(picture), reinterpret_cast<LPARAM>(module));
  if (clearMargins) m_callButton.ClearMargins();
  if (!text.empty()) {
    m_callButton.SetHint(text.c_str());
    m_callButton.SetAccText(text.c_str());
  }
}

LRESULT StandardSearchBoxPanel::OnCallButtonClicked() {
  if (IsHubSearchArea() && !HasImSupport()) {
    // The dialpad is open but another tab is in front: the click brings its tab back and leaves
    // the dialpad open.
    if (m_isDialpadOpen && !m_isDialpadTabActive) {
      UpdateDialpadIcon();
      runHostCommand("SelectCallHisotryTab", false, false);
    } else if (m_isDialpadOpen) {
      // The tab is selected synchronously, so it is in front before the queued dialpad command
      // runs. The true flag goes with closing, false with opening.
      runHostCommand("SelectCallHisotryTab", false, false);
      runHostCommand("CallHistoryDialpadCommand", true, true);
      // Changed before UpdateDialpadIcon, which picks the picture from this flag.
      m_isDialpadOpen = false;
      UpdateDialpadIcon();
    } else if (m_isVoicemailMode) {
      runHostCommand("CreateVoicemailCommand", false, true);
    } else {
      runHostCommand("SelectCallHisotryTab", false, false);
      runHostCommand("CallHistoryDialpadCommand", false, true);
      m_isDialpadOpen = true;
      UpdateDialpadIcon();
    }
    return 0;
  }
  if (m_runtime) {
    writeUiActionRecord(m_runtime, L"StandardSearchBoxPanel::OnCallButtonClicked", L"UNKNOWN", GetHWND(), kCallButtonId,
                        L"Call button on search panel clicked");
  }
  // The event carries the search text, so it has to be raised before ClearSearchBox empties the
  // box.
  RaiseEvent(
      [this](IQuilloSearchAreaEvents& events) { events.onSearchCallButtonClicked(m_areaId, SharedSearchText()); });
  ClearSearchBox();
  return 0;
}

// Outside the hub the button needs two things, the host's permission and calls being enabled.
// Either may arrive first: each is remembered, and the later one enables the window.
void StandardSearchBoxPanel::AllowCallButton() {
  m_isCallButtonAllowed = true;
  if (m_isCallsEnabled && !IsHubSearchArea()) m_callButton.EnableWindow(TRUE);
}

void StandardSearchBoxPanel::DisallowCallButton() {
  // The hub's button is the dialpad's as much as the call's: the host's permission leaves it be.
  if (IsHubSearchArea()) return;
  m_isCallButtonAllowed = false;
  m_callButton.EnableWindow(FALSE);
}

void StandardSearchBoxPanel::EnableCalls() {
  m_isCallsEnabled = true;
  if (m_overlay) m_overlay->EnableCallButton();
  // In the hub the host's permission is not required, matching DisallowCallButton, which ignores
  // the hub.
  if (m_isCallButtonAllowed || IsHubSearchArea()) m_callButton.EnableWindow(TRUE);
}

void StandardSearchBoxPanel::DisableCalls() {
  m_isCallsEnabled = false;
  if (m_overlay) m_overlay->DisableCallButton();
  // While the dialpad is open the same button closes it, so it stays usable even with calls
  // disabled.
  if (!m_isDialpadOpen) m_callButton.EnableWindow(FALSE);
}

// The look shows what the next click does: an open dialpad gets the close picture, a closed one
// the dialpad picture.
void StandardSearchBoxPanel::UpdateDialpadIcon() {
  if (!m_context) return;
  if (m_isDialpadOpen) {
    SetCallButtonLook(kDialpadClosePicture, m_context->loadWString(kMessageCloseDialpad), true);
  } else {
    SetCallButtonLook(kDialpadPicture, m_context->loadWString(kMessageDialpad), true);
  }
}

// Only the box's own state and look are reset; no host command is run.
void StandardSearchBoxPanel::ResetDialpadIcon() {
  m_isDialpadOpen = false;
  if (m_context) SetCallButtonLook(kDialpadPicture, m_context->loadWString(kMessageDialpad), true);
}

void StandardSearchBoxPanel::SetDialpadTabActive(bool active) {
  m_isDialpadTabActive = active;
  if (active) {
    UpdateDialpadIcon();
  } else if (m_context) {
    // Leaving the tab shows the plain dialpad picture but keeps m_isDialpadOpen, so coming back
    // with active set restores the close picture for a dialpad still open.
    SetCallButtonLook(kDialpadPicture, m_context->loadWString(kMessageDialpad), true);
  }
}

void StandardSearchBoxPanel::ToggleVoicemailMode() {
  m_isVoicemailMode = !m_isVoicemailMode;
  // Looked up again: the host may have rebuilt the box's controls.
  m_callButton = CTuviWindow(tuviGetDlgItem(m_hWnd, kCallButtonId));
  if (m_isVoicemailMode) {
    SetCallButtonLook(kVoicemailPicture, m_recordVoiceMessageText, false);
    // Entering voicemail mode applies the last value given to SetVoicemailEnabled, even if it came
    // before the switch.
    m_callButton.EnableWindow(m_isVoicemailEnabled);
  } else {
    SetCallButtonLook(kDialpadPicture, m_context ? m_context->loadWString(kMessageDialpad) : L"", false);
    m_callButton.EnableWindow(TRUE);
  }
}

// The permission concerns only voicemail mode. Granting it outside that mode changes no window,
// and withdrawing it disables the button in that mode but leaves it enabled otherwise.
void StandardSearchBoxPanel::SetVoicemailEnabled(bool enabled) {
  m_isVoicemailEnabled = enabled;
  CTuviWindow button(tuviGetDlgItem(m_hWnd, kCallButtonId));
  if (enabled) {
    if (m_isVoicemailMode) button.EnableWindow(TRUE);
  } else {
    button.EnableWindow(!m_isVoicemailMode);
  }
}
