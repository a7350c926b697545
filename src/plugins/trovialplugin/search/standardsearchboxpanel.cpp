// The standard search box: its window, message map, text changes, Enter, Escape, the host's
// pushed text and the activation of a result.
#include "search/standardsearchboxpanel.h"

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/contactphotolistener.h"
#include "contactlist/contacttreepanel.h"
#include "contactlist/contactviewitem.h"
#include "core/serviceaccessors.h"
#include "core/tuvigraphics.h"
#include "host/selectioncontext.h"
#include "ondra/contactservice.h"
#include "ondra/systemservice.h"
#include "plexa/fontutils.h"
#include "plexa/log.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/securestringutils.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "search/overlaywindow.h"
#include "tuvi/messages.h"
#include "win32/hooks.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

constexpr UINT kMessageContactsHeader = 148;
constexpr UINT kMessageDirectoryHeader = 149;
constexpr UINT kMessageAddressBookHeader = 221;
constexpr UINT kMessageRecordVoiceMessage = 293;
constexpr UINT kMessageNavigationHint = 301;
constexpr UINT kMessageTransferTo = 310;
constexpr UINT kAutomationKeyboardMessage = 0x8BBC;

// The comparison is exact, including case. The Transfer area is absent because OnCreate shows its
// call button unconditionally.
bool isAreaWithCallButton(const std::wstring& area) {
  return area == L"HubSearchArea" || area == L"DockWndSearchArea" || area == L"ConversationWindowSearch";
}

}  // namespace

StandardSearchBoxPanel::StandardSearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId, std::wstring areaName,
                                               int areaType, std::wstring promptText,
                                               std::shared_ptr<ResultFilter> filter, bool alternateSearch)
    : SearchBoxPanel(std::move(context), areaId, areaType, std::move(promptText), std::move(filter), alternateSearch),
      m_searchAreaName(std::move(areaName)) {
  m_showContactsAndRecents = true;
  m_showDirectoryContacts = true;
}

StandardSearchBoxPanel::~StandardSearchBoxPanel() {
  // The window's end runs OnDestroy, which takes the hub commands away before the box goes.
  if (m_hWnd) tuviDestroyWindow(m_hWnd);
}

// Returns 0 once the window exists and -1 when there is no parent or the creation fails.
int StandardSearchBoxPanel::Initialize(IPluginRuntime* runtime, HWND parent) {
  PLEXA_LOG_DETAIL(runtime, L"StandardSearchBoxPanel::Initialize", L"SearchBoxPanel - Initialize()");
  m_runtime = runtime;
  auto system = ApiWrappers::getSystemService(m_context);
  // The runtime, the phone mode and the parent must all be set before CreateByObjectID, because
  // OnCreate runs during the creation and reads them to choose between the call and space buttons.
  // Without a system service the box is not in phone mode.
  m_isPhoneOnlyMode = system && quilloutils::caseInsensitiveStringEquals(system->getModeText(), "Phone_Mode");
  m_parentWindow = tuviFromHwnd(parent);
  if (!parent) return -1;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  CreateByObjectID(m_parentWindow, kBoxObjectId, module, GetWindowFactory());
  return m_hWnd ? 0 : -1;
}

HWND StandardSearchBoxPanel::GetHWND() const { return m_hWnd ? tuviGetHWND(m_hWnd) : nullptr; }

// The handle is also checked with the toolkit, as a stored handle alone does not prove that the
// window still exists.
bool StandardSearchBoxPanel::IsCreated() const { return m_hWnd && tuviIsWindow(m_hWnd); }

BOOL StandardSearchBoxPanel::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                                  DWORD mapId) {
  // Only the main message map, id 0, is served here.
  if (mapId != 0) return FALSE;
  BOOL handled = FALSE;
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kCallButtonId) {
        result = OnCallButtonClicked();
        return TRUE;
      }
      break;
    case WM_CREATE:
      result = OnCreate();
      return TRUE;
    case WM_SIZE:
      OnSize();
      return FALSE;
    case WM_SYSKEYDOWN:
      // F4 arrives as a system key when Alt is held. Marking it handled in the docked area keeps
      // the default processing from closing the window from inside the search box.
      if (wParam == VK_F4 && m_searchAreaName == L"DockWndSearchArea") {
        result = 0;
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case kAutomationKeyboardMessage:
      result = 0;
      return TRUE;
    // A child forwards its message here: lParam points to the message and wParam to the child's
    // own handled flag. Only key presses are examined, and FALSE is returned for a key the box
    // does not use, so the child can process it as usual.
    case TUVIM_CHILDMESSAGE: {
      auto* forwarded = reinterpret_cast<const MSG*>(lParam);
      auto* senderHandled = reinterpret_cast<BOOL*>(wParam);
      if (!forwarded || !senderHandled || forwarded->message != WM_KEYDOWN) return FALSE;
      *senderHandled = FALSE;
      OnKeyDown(forwarded->message, forwarded->wParam, forwarded->lParam, *senderHandled);
      if (!*senderHandled) return FALSE;
      result = *senderHandled;
      return TRUE;
    }
    case WM_KEYDOWN:
      OnKeyDown(WM_KEYDOWN, wParam, lParam, handled);
      return handled;
    // Reported as handled without painting, which stops the default background fill.
    case WM_ERASEBKGND:
      result = 0;
      return TRUE;
    default:
      return FALSE;
  }
  // WM_COMMAND from the edit and the other controls. Leaving the edit for a focused action row
  // moves to its next button and keeps the edit focused.
  if (HIWORD(wParam) == EN_KILLFOCUS && m_overlay && m_overlay->IsActionRowFocused()) {
    m_overlay->FocusNextActionButton();
    m_edit.SetFocus();
    result = 0;
    return TRUE;
  }
  return RouteEditCommand(wParam, lParam, result, handled) ? handled : FALSE;
}

// Phone mode overrides whatever the runtime supports, and before Initialize has stored a runtime
// the answer is false.
bool StandardSearchBoxPanel::HasImSupport() const {
  return !m_isPhoneOnlyMode && m_runtime && m_runtime->isImSupported();
}

LRESULT StandardSearchBoxPanel::OnCreate() {
  IPluginRuntime* runtime = LogRuntime();
  PLEXA_LOG_DETAIL(runtime, L"StandardSearchBoxPanel::OnCreate", L"StandardSearchBoxPanel - OnInitDialog()");
  m_promptFont = createDefaultGXFont();
  m_textFont = createDefaultGXFont();
  // The child controls are looked up before anything else uses them; the looks, the overlay and
  // the texts below all work through these members.
  m_edit = CTuviWindow(tuviGetDlgItem(m_hWnd, kEditId));
  m_clearButton = CTuviWindow(tuviGetDlgItem(m_hWnd, kClearButtonId));
  m_frame = CTuviWindow(tuviGetDlgItem(m_hWnd, kFrameElement));
  m_callButton = CTuviWindow(tuviGetDlgItem(m_hWnd, kCallButtonId));
  if (m_searchAreaName == L"Transfer") {
    m_callButton.ShowWindow(TRUE);
  } else {
    const bool im = HasImSupport();
    // The empty text leaves the hint alone, so at this point only the picture changes to the
    // dialpad.
    if (!im && IsHubSearchArea()) SetCallButtonLook(kDialpadPicture, std::wstring(), false);
    if (isAreaWithCallButton(m_searchAreaName)) {
      // The call button and the host's space button are alternatives: with instant messaging the
      // space button shows, without it the call button does.
      m_callButton.ShowWindow(!im);
      // The host's space button follows the box's parent window.
      if (HTUVIWND space = tuviGetWindow(m_parentWindow, TUVI_GW_HWNDNEXT)) {
        ::ShowWindow(tuviToHwnd(space), im ? SW_SHOW : SW_HIDE);
      }
      PLEXA_LOG_DETAIL(runtime, L"StandardSearchBoxPanel::OnCreate",
                       L"Toggle space/call buttons for isPhoneOnlyMode:" << (m_isPhoneOnlyMode ? 1 : 0)
                                                                         << L" IM Support:" << (im ? 1 : 0));
    }
  }
  m_container = CTuviWindow(tuviGetDlgItem(m_hWnd, kContainerId));
  InitializeOverlayWindow();
  if (m_context) {
    m_contactsHeader = m_context->loadWString(kMessageContactsHeader);
    m_directoryHeader = m_context->loadWString(kMessageDirectoryHeader);
    m_addressBookHeader = m_context->loadWString(kMessageAddressBookHeader);
  }
  m_edit.SetHint(m_promptText.c_str());
  m_edit.SendMessage(EM_LIMITTEXT, kMaxSearchLength);
  // The box starts empty, so the clear button stays hidden until OnTextChanged sees some text.
  m_clearButton.ShowWindow(FALSE);
  m_avatarDpi = GetDPI();
  for (const auto& listener : m_photoListeners) listener->SetAvatarDpi(m_avatarDpi, true);
  if (IsHubSearchArea()) {
    AddHubCommands();
    PLEXA_LOG_DETAIL(runtime, L"StandardSearchBoxPanel::OnCreate",
                     L"StandardSearchBoxPanel add HubSearchArea related command");
  }
  // The accessible text joins the full prompt and the navigation hint, and in the Transfer area
  // puts the transfer wording in front. Unlike the visible hint it is not shortened by FitPrompt.
  std::wstring accessible = m_promptText + (m_context ? m_context->loadWString(kMessageNavigationHint) : L"");
  if (m_searchAreaName == L"Transfer" && m_context)
    accessible = m_context->loadWString(kMessageTransferTo) + accessible;
  m_edit.SetAccText(accessible.c_str());
  if (m_context) m_recordVoiceMessageText = m_context->loadWString(kMessageRecordVoiceMessage);
  return 0;
}

// The hint is cut from the complete m_promptText each time, so a box that grows again gets its
// longer prompt back.
void StandardSearchBoxPanel::FitPrompt() {
  if (!m_showPrompt || !m_edit) return;
  QXRectF padding{};
  tuviGetPaddingRect(m_edit, &padding);
  QXRectF margins{};
  m_edit.SendMessage(TUVIM_SETEDITMARGINS, TUVI_EDITMARGINS_GET, reinterpret_cast<LPARAM>(&margins));
  // The room left for text: with padding edges at 0 and 200 and margins of 4 and 24, the prompt
  // may take 200 - 0 - 4 - 24 = 172 pixels.
  const int width = static_cast<int>(padding.right - padding.left - margins.left - margins.right);
  std::wstring shown = plexa::FontUtils::TruncateStringToLength(m_promptText, tuviGetHWND(m_edit), m_promptFont, width);
  m_edit.SetHint(shown.c_str());
}

// The prompt is fitted to the new width, and an overlay shown for the old size is hidden.
void StandardSearchBoxPanel::OnSize() {
  FitPrompt();
  HideOverlay();
}

// The commands refer to the box, so they are removed here while it is still whole; this also runs
// from the destructor through the window's end. The room-chat flag is cleared because the command
// that could change it is gone.
void StandardSearchBoxPanel::OnDestroy() {
  if (IsHubSearchArea()) {
    RemoveHubCommands();
    m_isInRoomChatTab = false;
    PLEXA_LOG_DETAIL(LogRuntime(), L"StandardSearchBoxPanel::OnDestroy",
                     L"StandardSearchBoxPanel remove HubSearchArea related command");
  }
  m_overlay.reset();
}

// Does nothing when an overlay exists already. It calls shared_from_this, so the box must be held
// by a shared pointer before its window is created.
void StandardSearchBoxPanel::InitializeOverlayWindow() {
  if (m_overlay) return;
  // Without a built overlay the box runs on and skips every overlay step.
  auto overlay = OverlayWindow::CreateForBox(shared_from_this(), m_searchAreaName, m_context);
  if (!overlay) return;
  // Stored before HideOverlay, so that the hiding works on the new overlay.
  m_overlay = overlay;
  HideOverlay();
  m_overlay->SetShowActionButtons(m_searchAreaName == L"HubSearchArea" || m_searchAreaName == L"DockWndSearchArea" ||
                                  m_searchAreaName == L"ConversationWindowSearch");
}

void StandardSearchBoxPanel::DoRegisterForServiceEvents() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"StandardSearchBoxPanel::DoRegisterForServiceEvents",
                   L"StandardSearchBoxPanel - RegisterForServiceEvents()");
  if (auto service = ApiWrappers::getContactService(m_context)) {
    service->addContactSearchCompletionCallback(
        std::static_pointer_cast<OndraUnified::ContactSearchCompletionCallback>(shared_from_this()));
  }
}

// Hands over the same object that DoRegisterForServiceEvents added. As shared_from_this needs a
// living shared owner, this has to run before the last owner lets go and cannot be left to the
// destructor.
void StandardSearchBoxPanel::DoUnregisterForServiceEvents() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"StandardSearchBoxPanel::DoUnregisterForServiceEvents",
                   L"StandardSearchBoxPanel - UnregisterForServiceEvents()");
  if (auto service = ApiWrappers::getContactService(m_context)) {
    service->removeContactSearchCompletionCallback(
        std::static_pointer_cast<OndraUnified::ContactSearchCompletionCallback>(shared_from_this()));
  }
}

void StandardSearchBoxPanel::NotifySearchTextChanged() {
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchTextChanged(m_areaId, SharedSearchText()); });
}

// Every edit first closes the hover card and the overlay, which belong to the previous text. The
// new text is then stored, announced to the host and, unless one of the two exceptions below
// applies, passed to the base class for the search.
LRESULT StandardSearchBoxPanel::OnTextChanged(WORD notifyCode, WORD controlId, HWND control, BOOL& handled) {
  ContactCards::hideShownHoverCard();
  HideOverlay();
  std::wstring text = ReadEditText();
  // Judged by the untrimmed text, so blanks alone already bring up the clear button.
  m_clearButton.ShowWindow(!text.empty());
  std::string trimmed = TrimSearchText(text);
  // Stored before the notification, which passes the stored text on to the host.
  m_searchText = ondra::SecureString(trimmed);
  NotifySearchTextChanged();
  // In the room-chat tab the host has been told of the text and the box starts no search of its
  // own.
  if (m_isInRoomChatTab) {
    PLEXA_LOG_DETAIL(LogRuntime(), L"StandardSearchBoxPanel::OnTextChanged", L"OnTextChanged in room chat tab");
  } else if (!CallWithEditKeepsText(text, L"StandardSearchBoxPanel::OnTextChanged",
                                    L"Call with edit mode - not showing overlay window")) {
    SearchBoxPanel::OnTextChanged(notifyCode, controlId, control, handled);
  }
  // Both plain copies are wiped after their last use; the lasting copy is the SecureString in
  // m_searchText.
  quilloutils::secureEraseString(trimmed);
  quilloutils::secureEraseString(text);
  return 0;
}

// Changes only the look of the frame. The edit can keep the keyboard focus while an action row is
// highlighted, and the frame then shows which of the two the keys act on.
void StandardSearchBoxPanel::ShowBoxFocused(bool focused) {
  if (m_container) tuviChangeFrame(m_container, 0);
  m_frame.SetFocusState(focused ? TUVI_FOCUS_FOCUSED : TUVI_FOCUS_NONE);
}

// The name serves the log alone; the host gets the key code and flags. The handled flag is not
// touched, so a forwarded key also continues to the edit.
void StandardSearchBoxPanel::ForwardKeyToHost(const wchar_t* name, UINT key, LPARAM flags) {
  PLEXA_LOG_DETAIL(LogRuntime(), L"StandardSearchBoxPanel::OnKeyDown",
                   L"SearchBox key down :" << name << L" m_isInRoomChatTab:" << (m_isInRoomChatTab ? 1 : 0));
  RaiseEvent([&](IQuilloSearchAreaEvents& events) { events.onSearchBoxKeyDown(m_areaId, key, flags); });
}

// The return value is 0 in every case; whether the key was used is told through handled, which
// starts as FALSE.
LRESULT StandardSearchBoxPanel::OnKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) {
  handled = FALSE;
  // Cleared with each key, so a TRUE left by an earlier activation does not carry over to this
  // one.
  m_itemActivated = false;
  const bool overlayVisible = m_overlay && m_overlay->IsVisible();
  switch (key) {
    case VK_ESCAPE:
      handled = TRUE;
      OnEscape();
      break;
    case VK_SPACE:
      // Space runs an action only while an action row has the focus; in all other cases it stays
      // unhandled and is typed as a character.
      if (overlayVisible && m_overlay->IsActionRowFocused() && m_overlay->ExecuteFocusedAction()) {
        handled = TRUE;
        ShowBoxFocused(true);
      }
      break;
    case VK_RETURN:
      OnEnter(flags, handled);
      break;
    case VK_TAB:
      // Within an action row Tab goes to the next button and is used up. Otherwise it closes a
      // visible overlay but stays unhandled, so the focus can still move on.
      if (overlayVisible && m_overlay->IsActionRowFocused()) {
        m_overlay->FocusNextActionButton();
        handled = TRUE;
      } else if (overlayVisible && !IsSearchTextEmpty()) {
        HideOverlay();
      }
      break;
    case VK_DOWN:
      if (m_isInRoomChatTab) {
        ForwardKeyToHost(L"VK_DOWN", VK_DOWN, flags);
      } else if (overlayVisible) {
        // Down goes through the action rows first and enters the result list only when there is no
        // further row.
        if (m_overlay->FocusNextActionRow()) {
          ShowBoxFocused(false);
        } else {
          MoveIntoList(message, key, flags, handled);
        }
      }
      break;
    case VK_UP:
      if (m_isInRoomChatTab) {
        ForwardKeyToHost(L"VK_UP", VK_UP, flags);
      } else if (overlayVisible) {
        if (m_overlay->IsActionRowFocused()) {
          // Going up from the first action row returns to the box, so its frame is drawn as
          // focused again.
          if (!m_overlay->FocusPreviousActionRow()) ShowBoxFocused(true);
        } else {
          m_overlay->HandleKeyDown(message, key, flags, handled);
        }
      }
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_APPS:
      if (m_isInRoomChatTab) {
        ForwardKeyToHost(L"VK_UPVK_DOWN", static_cast<UINT>(key), flags);
      } else if (overlayVisible) {
        // These keys go straight to the result list, so a highlighted action row has to give up
        // its focus first or Enter would still run its action.
        m_overlay->ResetActionFocus();
        MoveIntoList(message, key, flags, handled);
      }
      break;
    default:
      break;
  }
  return 0;
}

// Enter is offered in a fixed order: a focused action, the host in the room-chat tab, a call to
// the typed text, and last the selected result in the overlay.
void StandardSearchBoxPanel::OnEnter(LPARAM flags, BOOL& handled) {
  // With a Korean keyboard layout the method leaves at once with handled still FALSE, so none of
  // the steps below happens.
  if (isKoreanKeyboardLayout()) return;
  if (m_overlay && m_overlay->IsActionRowFocused() && m_overlay->ExecuteFocusedAction()) {
    handled = TRUE;
    ShowBoxFocused(true);
    return;
  }
  if (m_isInRoomChatTab) {
    ForwardKeyToHost(L"VK_RETURN", VK_RETURN, flags);
    return;
  }
  const bool overlayVisible = m_overlay && m_overlay->IsVisible();
  std::shared_ptr<ContactTreePanel> list = overlayVisible ? GetSearchOverlayPanel() : nullptr;
  ContactViewItem* selected = list ? list->GetSelectedItem() : nullptr;
  // A result counts only if the overlay is visible and the selected item has a contact; an item
  // without one is treated like no selection.
  const bool resultAvailable = selected && selected->GetContact();
  // The typed text is called when no contact is selected. Text that came from call-with-edit is
  // called even if a contact is selected, so the edited number wins over a search match.
  if (m_searchAreaEvents && m_isCallsEnabled && (!resultAvailable || m_stringFromCallWithEdit)) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    // The number travels as a SecureString, so no plain copy of it is made here.
    entry->SetSecureAttribute(L"PhoneNumber", m_searchText);
    selection->AddEntry(std::move(entry));
    m_searchAreaEvents->onSearchItemActivated(m_areaId, selection);
    // Cleared after the host has received the selection, since clearing also affects the search
    // text.
    ClearSearchBox();
  } else {
    if (m_searchAreaEvents && m_isCallsEnabled) {
      PLEXA_LOG_DETAIL(LogRuntime(), L"StandardSearchBoxPanel::OnKeyDown",
                       L"Cannot place a call by entering. itemUnAvailable: 0 m_stringFromCallWithEdit: 0");
    }
    // With calls disabled or a contact selected, Enter belongs to the overlay, which also decides
    // whether it was handled.
    if (overlayVisible && !IsSearchTextEmpty()) m_overlay->HandleKeyDown(WM_KEYDOWN, VK_RETURN, flags, handled);
  }
}

// Escape works in two steps. With text and a visible overlay the first press only closes the
// overlay and reports cleared as false; the next press finds no overlay, empties the box and
// reports true.
void StandardSearchBoxPanel::OnEscape() {
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchBoxEscape(m_areaId); });
  bool cleared = true;
  if (m_overlay && m_overlay->IsVisible() && !IsSearchTextEmpty()) {
    HideOverlay();
    // The focus is put back on the box so that the text that was kept can be edited at once.
    SetFocusToBox(true);
    cleared = false;
  } else {
    ClearSearchBox();
  }
  RaiseEvent([&](IQuilloSearchAreaEvents& events) { events.onSearchBoxStateChanged(m_areaId, cleared); });
}

void StandardSearchBoxPanel::PopulateSearchBox(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  PopulateForCallWithEdit(selection);
}

void StandardSearchBoxPanel::ActivateSelection(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  RaiseEvent([&](IQuilloSearchAreaEvents& events) { events.onSearchItemActivated(m_areaId, selection); });
  std::shared_ptr<SearchBoxPanel> self = shared_from_this();
  // The reset is queued, so the overlay is not reset while the code that activated the result may
  // still be running. The captured shared pointer keeps the box alive until then.
  quilloutils::WindowsMessageQueueHelper::dispatchForExecutionTr1([self] { self->ResetOverlay(); });
  // Set after the event and left standing until the next key press clears it in OnKeyDown.
  m_itemActivated = true;
}

void StandardSearchBoxPanel::GetScreenRect(RECT* rect) const { BoxScreenRect(*this, rect); }

void StandardSearchBoxPanel::GetParentWindow(HTUVIWND* parent) const { BoxParent(*this, parent); }

void StandardSearchBoxPanel::SetBoxRect(const RECT& rect) { MoveBox(*this, rect); }
