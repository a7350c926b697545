// The details view's buttons: the host's call and chat buttons, the view's own five, the
// keyboard tab-stop mode and what a click does (one UI-action record, then the controller).
#include <string_view>

#include "contactcard/contactdetailsviewimpl.h"
#include "contactcard/icontactcardcontroller.h"
#include "core/uiactionrecord.h"
#include "host/pluginruntime.h"
#include "plexa/log.h"
#include "win32/messages.h"

namespace {

// A single style bit, so setTabStop can set or clear it by mask and leave the button's other
// styles alone.
constexpr DWORD kTabStopStyle = 0x10000;
// Clear the hide-focus state: focus rectangles show.
constexpr WPARAM kShowFocusCues = 0x10002;

// One row per button. onButtonClicked finds the row by id, so a new button needs a row here as
// well as its case under WM_COMMAND in ProcessWindowMessage. The lambdas capture nothing, which
// lets them convert to plain function pointers and keeps the table constexpr.
struct ButtonAction {
  int id;
  const wchar_t* tag;
  const wchar_t* phrase;
  // The controller's operation; the rectangle is the clicked button's on the screen (call, chat
  // and split call), else empty.
  void (*call)(IContactCardController& controller, RECT buttonRect);
  // True makes onButtonClicked measure the button before the call. The rows with false have
  // lambdas that ignore the rectangle, so they are given an all-zero one.
  bool passesRect;
};

// The phrases keep their trailing blanks; the call's has none.
constexpr ButtonAction kButtonActions[] = {
    {ContactDetailsViewImpl::kCallButtonId, L"ContactDetailsViewImpl::onCallButtonClicked", L"Start call with someone.",
     [](IContactCardController& c, RECT r) { c.OnCallClicked(r); }, true},
    {ContactDetailsViewImpl::kChatButtonId, L"ContactDetailsViewImpl::onChatButtonClicked", L"Start chat. ",
     [](IContactCardController& c, RECT r) { c.OnChatClicked(r); }, true},
    {ContactDetailsViewImpl::kSplitCallButtonId, L"ContactDetailsViewImpl::onSplitCallButtonClicked",
     L"Start split call. ", [](IContactCardController& c, RECT r) { c.OnSplitCallClicked(r); }, true},
    {ContactDetailsViewImpl::kViewProfileButtonId, L"ContactDetailsViewImpl::onViewProfileButtonClicked",
     L"View profile. ", [](IContactCardController& c, RECT) { c.OnViewProfileClicked(); }, false},
    {ContactDetailsViewImpl::kMarvistoButtonId, L"ContactDetailsViewImpl::onViewMarvistoProfileButtonClicked",
     L"View marvisto profile. ", [](IContactCardController& c, RECT) { c.OnViewMarvistoProfileClicked(); }, false},
    {ContactDetailsViewImpl::kMeetingButtonId, L"ContactDetailsViewImpl::onMireloMeetingButtonClicked",
     L"Start mirelo meeting. ", [](IContactCardController& c, RECT) { c.OnMireloMeetingClicked(); }, false},
    {ContactDetailsViewImpl::kEmailButtonId, L"ContactDetailsViewImpl::onEmailButtonClicked", L"Click email. ",
     [](IContactCardController& c, RECT) { c.OnEmailClicked(); }, false},
    {ContactDetailsViewImpl::kShareButtonId, L"ContactDetailsViewImpl::OnShareButtonClicked", L"Start share. ",
     [](IContactCardController& c, RECT) { c.OnShareClicked(); }, false},
};

// The whole style value is written back, so the current one is read first and just the tab-stop
// bit changes. An empty handle, as before the window is made, is skipped.
void setTabStop(const CTuviWindow& button, bool on) {
  if (!button) return;
  const DWORD style = tuviGetStyle(button);
  button.SetStyle(on ? style | kTabStopStyle : style & ~kTabStopStyle);
}

}  // namespace

void ContactDetailsViewImpl::setViewProfileButtonEnabled(bool enabled) { m_viewProfileButton.EnableWindow(enabled); }
// updateContactTexts sets this state again from whether the address is empty, so a value given
// here lasts until the next text update.
void ContactDetailsViewImpl::setEmailButtonEnabled(bool enabled) { m_emailButton.EnableWindow(enabled); }
void ContactDetailsViewImpl::setMireloMeetingButtonEnabled(bool enabled) { m_meetingButton.EnableWindow(enabled); }
void ContactDetailsViewImpl::setShareButtonEnabled(bool enabled) { m_shareButton.EnableWindow(enabled); }
// Touches the control alone, not callEnabled. focusFirstEnabledButton goes on reading callEnabled,
// and the next updateToolbarButton with the call shown enables or disables the control from it
// again.
void ContactDetailsViewImpl::setCallButtonEnabled(bool enabled) { m_callButton.EnableWindow(enabled); }
void ContactDetailsViewImpl::setCallSplitButtonEnabled(bool enabled) { m_splitCallButton.EnableWindow(enabled); }

void ContactDetailsViewImpl::setViewProfileButtonTooltip(const std::wstring& tooltip) {
  m_viewProfileButton.SetHint(tooltip.c_str());
}
void ContactDetailsViewImpl::setMarvistoButtonTooltip(const std::wstring& tooltip) {
  m_marvistoButton.SetHint(tooltip.c_str());
}
void ContactDetailsViewImpl::setEmailButtonTooltip(const std::wstring& tooltip) {
  m_emailButton.SetHint(tooltip.c_str());
}
void ContactDetailsViewImpl::setMireloMeetingButtonTooltip(const std::wstring& tooltip) {
  m_meetingButton.SetHint(tooltip.c_str());
}
void ContactDetailsViewImpl::setShareButtonTooltip(const std::wstring& tooltip) {
  m_shareButton.SetHint(tooltip.c_str());
}

// Records the host's wish in the chat or call members and leaves it to updateToolbarButton to
// apply them to the controls. A type other than the three named here changes nothing but is still
// logged.
void ContactDetailsViewImpl::onAddOrUpdateToolbarButton(const wchar_t* buttonType, int enabled,
                                                        const std::wstring& tooltip) {
  // Must stay ahead of the log line, which builds a std::wstring from the pointer; doing that from
  // null is undefined.
  if (!buttonType) return;
  PLEXA_LOG_DETAIL(m_runtime, L"ContactDetailsViewImpl::onAddOrUpdateToolbarButton",
                   L"buttonType: [" + std::wstring(buttonType) + L"] isEnabled: [" + std::to_wstring(enabled) +
                       L"] tooltipText: [" + tooltip + L"]");
  const std::wstring_view type(buttonType);
  if (type == L"ChatButton") {
    m_chatButton.SetHint(tooltip.c_str());
    hideChatButton = 0;
    chatEnabled = enabled;
  } else if (type == L"CallButton" || type == L"CallArrowButton") {
    // The type itself picks which of the two call buttons is in use. "CallArrowButton" with
    // enabled 1 makes this false, puts the hint on the split button and sets callEnabled to 1;
    // updateToolbarButton then shows the split button and hides the plain one.
    contactWithOnePhone = type == L"CallButton";
    (contactWithOnePhone ? m_callButton : m_splitCallButton).SetHint(tooltip.c_str());
    hideCallButton = 0;
    callEnabled = enabled;
  } else {
    return;
  }
  updateToolbarButton();
}

// Both call buttons share one call state: the host taking away its call-options button hides
// them as taking away its call button does.
void ContactDetailsViewImpl::removeToolbarButton(const wchar_t* buttonType, ULONG) {
  if (!buttonType) return;
  const std::wstring_view type(buttonType);
  if (type == L"ChatButton") {
    // The enabled flag goes down together with the hide flag, because focusFirstEnabledButton
    // looks at chatEnabled and not at visibility; left at 1 it would still draw the focus to the
    // chat button.
    chatEnabled = 0;
    hideChatButton = 1;
  } else if (type == L"CallButton" || type == L"CallArrowButton") {
    callEnabled = 0;
    hideCallButton = 1;
  } else {
    return;
  }
  updateToolbarButton();
}

// Brings the three controls in line with the stored flags. It reads nothing from the host, so it
// can be run again after any change of those flags.
void ContactDetailsViewImpl::updateToolbarButton() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactDetailsViewImpl::updateToolbarButton",
                   L"hideChatButton: [" + std::to_wstring(hideChatButton) + L"] hideCallButton: [" +
                       std::to_wstring(hideCallButton) + L"] contactWithOnePhone: [" +
                       (contactWithOnePhone ? L"1" : L"0") + L"] m_tabstopEnabled: [" +
                       (m_tabstopEnabled ? L"1" : L"0") + L"]");
  // With the call taken away the chat button is shown whatever hideChatButton says, so one button
  // stays in place. Right after OnCreate, with both hide flags 1 and chatEnabled 0, that is a
  // visible but disabled chat button.
  if (hideCallButton) {
    m_callButton.ShowWindow(FALSE);
    m_splitCallButton.ShowWindow(FALSE);
    m_chatButton.ShowWindow(TRUE);
    m_chatButton.EnableWindow(chatEnabled != 0);
  } else {
    m_callButton.EnableWindow(callEnabled != 0);
    m_splitCallButton.EnableWindow(callEnabled != 0);
    // The two call buttons share one place in the logic: contactWithOnePhone shows one and hides
    // the other, so both are not visible together.
    m_callButton.ShowWindow(contactWithOnePhone);
    m_splitCallButton.ShowWindow(!contactWithOnePhone);
    m_chatButton.EnableWindow(chatEnabled != 0);
    m_chatButton.ShowWindow(hideChatButton == 0);
  }
  // A button that held the focus may just have been disabled or hidden, so the choice is made
  // anew.
  if (m_tabstopEnabled) focusFirstEnabledButton();
}

void ContactDetailsViewImpl::setTabstopEnabled(bool enabled) {
  // Remembered because updateToolbarButton and updateContactTexts choose the focus again while the
  // mode is on.
  m_tabstopEnabled = enabled;
  // Share and colleague profile keep their markup's tab stops.
  for (const CTuviWindow* button :
       {&m_chatButton, &m_callButton, &m_splitCallButton, &m_meetingButton, &m_emailButton, &m_viewProfileButton})
    setTabStop(*button, enabled);
  if (enabled) focusFirstEnabledButton();
}

// Tries chat, call, meeting and email in that order and falls back to the profile button without
// testing it. Chat and call are judged by the host's flags, meeting and email by the control's own
// state. With chatEnabled 0, callEnabled 1 and contactWithOnePhone false, the split call button
// gets the focus.
void ContactDetailsViewImpl::focusFirstEnabledButton() {
  // The docked pane does not take the focus here; this serves the card, once it has a window.
  if (!m_innerCard || !m_hWnd) return;
  SendMessage(WM_CHANGEUISTATE, kShowFocusCues, 0);
  // The same flag decides which call button updateToolbarButton shows, so the focus goes to that
  // one.
  const CTuviWindow& call = contactWithOnePhone ? m_callButton : m_splitCallButton;
  if (chatEnabled)
    m_chatButton.SetFocus();
  else if (callEnabled)
    call.SetFocus();
  else if (m_meetingButton.IsWindowEnabled())
    m_meetingButton.SetFocus();
  else if (m_emailButton.IsWindowEnabled())
    m_emailButton.SetFocus();
  else
    m_viewProfileButton.SetFocus();
}

RECT ContactDetailsViewImpl::buttonScreenRect(const CTuviWindow& button) const {
  RECT rect{};
  // A missing button or a failed measurement gives the all-zero rectangle, which the controller
  // then receives like any other.
  if (!button || !button.GetClientRect(&rect)) return RECT{};
  button.ClientToScreen(&rect);
  return rect;
}

LRESULT ContactDetailsViewImpl::onButtonClicked(int buttonId) {
  for (const ButtonAction& action : kButtonActions) {
    if (action.id != buttonId) continue;
    // Written before the controller is looked up, so a click is recorded even when the controller
    // is already gone.
    writeUiActionRecord(m_runtime, action.tag, L"COMMAND", getHwnd(), buttonId, action.phrase);
    const RECT rect = action.passesRect ? buttonScreenRect(CTuviWindow(control(buttonId))) : RECT{};
    // The locked pointer keeps the controller alive until its operation returns.
    if (std::shared_ptr<IContactCardController> controller = m_controller.lock()) action.call(*controller, rect);
    return 0;
  }
  // An id without a row is neither recorded nor passed on; the result is the same 0.
  return 0;
}
