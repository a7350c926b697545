/*
 * Runs a contact's profile dialog from its setup to its destruction. Initialise looks up the
 * controls, creates the row panel and enters view or edit state; later commands switch state
 * through SetEditMode, which begins or cancels the contact's edit and picks the buttons to show.
 * Each switch ends in UpdateWindowLayout, which sizes the window from the rows the panel has just
 * laid out. Teardown cancels an open edit and unbinds the rows before the window itself is
 * destroyed. A short timer, known by its id with -1 for none, puts the focus on the first row.
 */
#include "contactcard/profilewindow.h"

#include "contactlist/ztdialog.h"
#include "core/configreaders.h"
#include "core/serviceaccessors.h"
#include "core/uiactionrecord.h"
#include "ondra/configservice.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "ondra/systemservice.h"
#include "plexa/log.h"
#include "plexa/timerutils.h"
#include "quilloutils/stringutils.h"
#include "tuvi/app.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"
#include "win32/oleauto.h"
#include "win32/window.h"

namespace {

constexpr UINT kFocusTimerDelayMs = 10;
constexpr int kContentPadding = 40;
constexpr int kMinContentWidth = 250;
constexpr int kContentHeightExtra = 204;
constexpr int kMinContentHeight = 150;

}  // namespace

// Members are initialised in the order of their declaration, not of this list. m_panel must be
// declared before m_context, because it copies the context that m_context then moves away.
ProfileWindow::ProfileWindow(std::shared_ptr<ZTContext> context, std::shared_ptr<IContactListPanel> contactListPanel)
    : m_panel(std::make_unique<ProfileItemPanel>(context)),
      m_context(std::move(context)),
      m_contactListPanel(contactListPanel) {}

ProfileWindow::~ProfileWindow() {
  if (m_focusTimer != -1) plexa::TimerUtils::EndTimer(static_cast<UINT>(m_focusTimer));
  // DestroyProfileWindow may have unbound the rows already, so unbindAll has to bear a second
  // call.
  if (m_panel) m_panel->unbindAll();
}

// Without a window, or when the toolkit reports 0, the answer is 96, at which sizes stay unscaled.
UINT ProfileWindow::Dpi() const {
  UINT dpi = m_tuviWnd ? tuviGetDPI(m_tuviWnd) : 0;
  return dpi ? dpi : 96;
}

void ProfileWindow::DisplayRecord(bool windowOn, const wchar_t* text) const {
  writeUiDisplayRecord(GetPluginRuntime(), L"ProfileWindow", windowOn, std::to_wstring(kWindowId), text);
}

void ProfileWindow::ActionRecord(const wchar_t* category, long controlId, const wchar_t* phrase) const {
  writeUiActionRecord(GetPluginRuntime(), L"ProfileWindow", category, m_hWnd, controlId, phrase);
}

void ProfileWindow::Initialise(OndraUnified::ServiceFactory* factory, std::shared_ptr<OndraUnified::Contact> contact,
                               bool edit, bool create) {
  DisplayRecord(true, L"Profile window created");
  m_contact = std::move(contact);
  m_filledItems = 0;
  m_editState = 0;
  m_createMode = create ? 1 : 0;
  m_openedForEdit = edit;
  // The factory only decides whether the setting is read; the service comes from the context. If
  // the value is missing or empty, m_serverTypeFlag keeps what it had.
  if (factory) {
    auto config = ApiWrappers::getConfigService(m_context);
    auto value = config ? config->getConfigValue(L"PresenceServerType") : nullptr;
    if (value && !value->getValue().empty())
      m_serverTypeFlag = quilloutils::caseInsensitiveStringEquals(value->getValue(), std::wstring(L"Kpr"));
  }
  // WM_INITDIALOG must have been handled by now, since it sets the m_botBadge used below.
  CTuviWindow dialog(m_tuviWnd);
  m_rowsArea = dialog.GetDlgItem(kRowsAreaId);
  m_changeAvatarButton = dialog.GetDlgItem(kChangeAvatarId);
  m_editButton = dialog.GetDlgItem(kEditId);
  m_saveButton = dialog.GetDlgItem(kSaveId);
  m_createButton = dialog.GetDlgItem(kCreateId);
  m_cancelButton = dialog.GetDlgItem(kCancelId);
  m_changeAvatarButton.ShowWindow(FALSE);
  m_avatarImage = std::make_shared<QX::TuviCroppedImage>(true);
  if (HTUVIWND host = dialog.GetDlgItem(kAvatarId)) m_avatarImage->SubclassWindow(host);
  // The image has no bot flag of its own: only a bot's picture carries the badge.
  m_avatarImage->setBotBadge(m_contact && m_contact->isBot() ? m_botBadge : 0);
  m_avatarImage->setSetting(30, 30);
  // The window owns the panel, so the panel gets a weak pointer back; a strong one would keep both
  // alive. shared_from_this needs a shared_ptr that already owns the window, so this cannot move
  // into the constructor.
  if (m_panel)
    m_panel->create(GetPluginRuntime(), std::weak_ptr<ProfileItemOwner>(shared_from_this()),
                    dialog.GetDlgItem(kRowsListId));
  SetMainIcon();
  // Begun ahead of SetEditMode, so that when edit is set, clearing the name and CustomizeWindow
  // already meet an open edit. SetEditMode then calls beginEdit a second time.
  if (edit) {
    m_editState = 1;
    if (m_contact) m_contact->beginEdit();
  }
  if (create && m_contact) m_contact->setDisplayName("");
  CustomizeWindow();
  SetEditMode(edit);
  ShowErrorBars({});
  CTuviWindow(dialog.GetDlgItem(kAvatarStaticId)).ShowWindow(FALSE);
}

void ProfileWindow::SetMainIcon() { setDialogMainIcons(m_hWnd, GetPluginRuntime()); }

BOOL ProfileWindow::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (msg) {
    // Returning FALSE after OnDestroy lets the default handling of the message go on; the DPI
    // change below does the same.
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_INITDIALOG:
      result = OnInitDialog();
      return TRUE;
    case TUVIM_DPICHANGED:
      OnDpiNotification();
      return FALSE;
    case WM_COMMAND:
      break;
    default:
      return FALSE;
  }
  const WORD id = LOWORD(wParam);
  switch (id) {
    case kChangeAvatarId:
      result = OnChangeAvatar();
      return TRUE;
    case kCreateId:
      result = OnCreateProfile();
      return TRUE;
    case kEditId:
      SetEditMode(true);
      result = 0;
      return TRUE;
    case kSaveId:
      result = OnSaveProfile();
      return TRUE;
    // A dialog turns Escape into IDCANCEL, so the key takes the same path as the Cancel button.
    case kCancelId:
    case IDCANCEL:
      result = OnCancel(HIWORD(wParam), id);
      return TRUE;
    case plexa::kAutomationCommandId: {
      // The handler may clear this, and the command then counts as not handled.
      BOOL handled = TRUE;
      result = HandleAutomationCommand(HIWORD(wParam), id, lParam, handled);
      return handled;
    }
    default:
      return FALSE;
  }
}

LRESULT ProfileWindow::OnInitDialog() {
  // The toolkit centres the dialog over its owner as it opens; the badge is kept for the image.
  m_botBadge = kBotBadgePicture;
  return 0;
}

void ProfileWindow::SetEditMode(bool edit) {
  // Set before CanEditProfile is asked below. That method answers false in edit state, so a stale
  // value would hide the Edit button on the way back to viewing.
  m_editState = edit ? 1 : 0;
  // Leaving edit mode cancels the contact's edit, so changes worth keeping must be committed
  // before SetEditMode(false).
  if (m_contact) {
    if (edit)
      m_contact->beginEdit();
    else
      m_contact->cancelEdit();
  }
  m_createButton.ShowWindow(FALSE);
  // Create mode shows the Create button alone, whatever the value of edit.
  if (IsCreateMode()) {
    m_createButton.ShowWindow(TRUE);
    m_editButton.ShowWindow(FALSE);
    m_saveButton.ShowWindow(FALSE);
    UpdateCreateButton();
  } else if (m_contact && m_contact->isInContactList() && !isPhoneMode(m_context)) {
    m_editButton.ShowWindow(edit ? FALSE : TRUE);
    m_saveButton.ShowWindow(edit ? TRUE : FALSE);
    if (edit) UpdateSaveButton();
  } else {
    m_editButton.ShowWindow(FALSE);
    m_saveButton.ShowWindow(FALSE);
  }
  // The branch above shows Edit without asking about permission, so outside edit mode the button
  // is taken away again when the profile may not be edited.
  if (edit)
    RebuildPhoneItems();
  else if (!CanEditProfile())
    m_editButton.ShowWindow(FALSE);
  // Comes after the phone rows are rebuilt, so that new rows take on the edit state too.
  if (m_panel) m_panel->refreshEditState();
  const bool pictureEditable =
      m_contact && m_contact->isPropertyEditable(OndraUnified::ContactPropertyTypeEnum::Picture);
  m_changeAvatarButton.ShowWindow(pictureEditable ? TRUE : FALSE);
  UpdateWindowLayout();
}

// The first matching rule decides. A custom contact can be edited. The user's own needs the mode
// flag, or else server type 0 together with user editing. Another contact needs user editing, and
// then server type 0 or a cleared flag; with user editing allowed, another server type and the
// flag set, the answer is false.
bool ProfileWindow::CanEditProfile() const {
  if (IsEditState() || !m_contact) return false;
  if (m_contact->isCustomContact()) return true;
  auto system = ApiWrappers::getSystemService(m_context);
  const bool modeFlag = system && system->getModeFlag();
  auto service = ApiWrappers::getContactService(m_context);
  auto self = service ? service->getSelfContact() : nullptr;
  if (self && self->getId() == m_contact->getId()) {
    if (modeFlag) return true;
    return isPresenceServerTypeZero(m_context) == 1 && isUserEditableProfile(m_context);
  }
  if (!isUserEditableProfile(m_context)) return false;
  if (isPresenceServerTypeZero(m_context) == 1) return true;
  return !modeFlag;
}

// At 144 DPI 250 by 150 becomes 375 by 225; a DPI of 0 or 96 leaves the size as it is.
SIZE ProfileWindow::ScaledClientSize(int width, int height, UINT dpi) {
  if (dpi != 0 && dpi != 96) {
    width = MulDiv(width, static_cast<int>(dpi), 96);
    height = MulDiv(height, static_cast<int>(dpi), 96);
  }
  return SIZE{width, height};
}

void ProfileWindow::UpdateWindowLayout() {
  if (!windowLives()) return;
  int panelHeight = 0;
  int width = kMinContentWidth;
  if (m_panel) {
    // Must run before the height and column widths are read, as they describe the rows just laid
    // out. Columns of 90 and 200 give a width of 90 + 40 + 200 = 330, while 50 and 100 give 190
    // and fall back to 250.
    m_panel->layoutItems();
    panelHeight = m_panel->getContentHeight();
    width =
        std::max(kMinContentWidth, m_panel->getLabelColumnWidth() + kContentPadding + m_panel->getValueColumnWidth());
  }
  const int height = std::max(kMinContentHeight, panelHeight + kContentHeightExtra + ErrorBarsHeight(m_shownErrorBars));
  CTuviWindow dialog(m_tuviWnd);
  float widthValues[4] = {static_cast<float>(width), 0, 0, 0};
  dialog.SendMessage(TUVIM_SETSIZE, 1, reinterpret_cast<LPARAM>(widthValues));
  float heightValues[4] = {-1, -1, static_cast<float>(height), 0};
  dialog.SendMessage(TUVIM_SETSIZE, 4, reinterpret_cast<LPARAM>(heightValues));
  const UINT dpi = Dpi();
  // The toolkit took the unscaled size above and is scaled by ScaleToDpi, while the native window
  // takes scaled pixels. Both use the same dpi value, so the two sizes agree.
  SIZE client = ScaledClientSize(width, height, dpi);
  SetWindowPos(m_hWnd, nullptr, 0, 0, client.cx, client.cy, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  dialog.ScaleToDpi(dpi);
}

void ProfileWindow::StartFirstItemFocusTimer() {
  // Ends an earlier timer first, so that at most one is pending and its id is not lost.
  if (m_focusTimer != -1) plexa::TimerUtils::EndTimer(static_cast<UINT>(m_focusTimer));
  // A pending timer holds only this weak pointer, so it neither keeps the window alive nor reaches
  // one that is gone.
  std::weak_ptr<ProfileWindow> weak = weak_from_this();
  UINT id = plexa::TimerUtils::SetTimer(
      [weak] {
        if (auto self = weak.lock()) self->OnFirstItemFocusTimer();
      },
      kFocusTimerDelayMs, 1, false);
  // An id of 0 means that no timer was set.
  m_focusTimer = id ? static_cast<int>(id) : -1;
}

bool ProfileWindow::IsFocusTimerPending() const {
  return m_focusTimer != -1 && plexa::TimerUtils::IsTimerPending(static_cast<UINT>(m_focusTimer));
}

void ProfileWindow::OnFirstItemFocusTimer() {
  // Forgotten before anything else, so that later code does not end a timer that has already
  // fired.
  m_focusTimer = -1;
  if (!m_panel) {
    PLEXA_LOG_DETAIL(GetPluginRuntime(), L"ProfileWindow::onFirstItemFocusTimer", L"The profile pannel is null.");
    return;
  }
  m_panel->setFirstItemFocus();
}

void ProfileWindow::OnDestroy() {
  if (m_focusTimer != -1) plexa::TimerUtils::EndTimer(static_cast<UINT>(m_focusTimer));
  // Keeps the destructor from ending the same timer again.
  m_focusTimer = -1;
  if (plexa::ITrindle* trindle = plexa::Trindle::GetInterface()) trindle->unregisterWindow(m_windowName);
  DisplayRecord(false, L"Profile window destroyed");
}

void ProfileWindow::DestroyProfileWindow(bool /*closeWindow*/) {
  IPluginRuntime* runtime = GetPluginRuntime();
  PLEXA_LOG_DETAIL(runtime, L"ProfileWindow::DestroyProfileWindow", L"Destroying ProfileWindow, closeWindow: 1");
  // Held for the whole call: the manager may drop its reference while the window goes.
  std::shared_ptr<ProfileWindow> keep = shared_from_this();
  m_destroying = true;
  // A window closed by another's opening or at log-out drops its uncommitted edits, so that they
  // do not come back in the contact's next edit.
  if (m_contact && IsEditState() && m_contact->isEditing()) m_contact->cancelEdit();
  // The callback is removed by the pointer it is known by, hence the shared pointer to this
  // window.
  if (m_contact) m_contact->removePhotoCallback(keep);
  m_phoneListener.reset();
  // The rows are unbound while their controls still exist; after the next step a binding would
  // have no control to write to.
  if (m_panel) m_panel->unbindAll();
  // Destroying the window brings WM_DESTROY and with it OnDestroy, so the members used there must
  // still be intact.
  if (windowLives()) CTuviWindow(m_tuviWnd).DestroyWindow();
  m_destroying = false;
  PLEXA_LOG_DETAIL(runtime, L"ProfileWindow::DestroyProfileWindow", L"Exit: DestroyProfileWindow...");
}
