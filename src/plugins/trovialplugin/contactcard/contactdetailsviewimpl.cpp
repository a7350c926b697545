/*
 * Runs the window of the details view from creation to destruction, for both the card and the
 * docked pane. create makes the window from one of two templates; during that call WM_CREATE leads
 * to OnCreate, which looks up the controls, resets the toolbar state, loads the pictures and binds
 * the avatar. The controller must be set before that, because its context supplies the mode flag
 * and the contact service. Clicks then reach onButtonClicked through WM_COMMAND, and WM_DESTROY
 * ends the connections before the avatar objects go.
 */
#include "contactcard/contactdetailsviewimpl.h"

#include "contactcard/icontactcardcontroller.h"
#include "core/moduleglobals.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "ondra/systemservice.h"
#include "plexa/tuvicroppedimagebinding.h"
#include "quilloutils/fileutils.h"
#include "tuvi/controls.h"
#include "win32/messages.h"

namespace {

// The one numeric setting the view gives its avatar control.
constexpr int kAvatarSettingId = 36;
constexpr int kAvatarSetting = 36;
constexpr UINT kAvatarSizeClass = 100;

}  // namespace

// innerCard is the role: it picks the template and picture set, allows the focus handling, and
// turns off the placeholder and the width adjustment. No window exists until create.
ContactDetailsViewImpl::ContactDetailsViewImpl(IPluginRuntime* runtime, bool innerCard)
    : m_runtime(runtime), m_innerCard(innerCard) {}

// The closures hold the view weakly, but their code is the module's: the framework's contacts may
// outlive the module, so no connection may outlast the view. They end with the window (OnDestroy);
// here for a view whose window never came.
ContactDetailsViewImpl::~ContactDetailsViewImpl() { endConnections(); }

void ContactDetailsViewImpl::setController(std::shared_ptr<IContactCardController> controller) {
  // Held weakly, since the controller keeps the view and a strong pointer back would keep both
  // alive.
  m_controller = controller;
}

// Null before the window is made, so helpers that take a control must cope with an empty one.
HTUVIWND ContactDetailsViewImpl::control(int id) const { return m_hWnd ? tuviGetDlgItem(m_hWnd, id) : nullptr; }

HWND ContactDetailsViewImpl::getHwnd() { return m_hWnd ? tuviGetHWND(m_hWnd) : nullptr; }

int ContactDetailsViewImpl::getDpi() {
  const UINT dpi = m_hWnd ? tuviGetDPI(m_hWnd) : 0;
  // Falls back to 96 when there is no window or its DPI reads as 0, so callers get a usable scale.
  return dpi ? static_cast<int>(dpi) : 96;
}

void ContactDetailsViewImpl::create(HWND parent) {
  if (m_hWnd) return;
  CreateByObjectID(tuviFromHwnd(parent), m_innerCard ? kCardObjectId : kPaneObjectId,
                   trovialModule().GetResourceInstance(), GetWindowFactory(), m_runtime);
  // OnCreate has already run inside the call above, so the panels can be looked up. In the card
  // role this returns at once.
  static_cast<IContactCardView*>(this)->showPlaceholder();
}

void ContactDetailsViewImpl::destroy() {
  if (m_hWnd) DestroyWindow();
}

// TRUE reports the message as handled, with its result set. FALSE leaves it to further handling.
BOOL ContactDetailsViewImpl::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result,
                                                  DWORD msgMapId) {
  if (msgMapId != 0) return FALSE;
  switch (msg) {
    case WM_CREATE:
      result = OnCreate();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      // Not claimed as handled, although OnDestroy has done its work, so that the usual
      // destruction goes on.
      return FALSE;
    case WM_SIZE:
      if (!m_innerCard) OnSize();
      result = 0;
      return TRUE;
    case WM_COMMAND:
      // The notification code is not looked at.
      switch (LOWORD(wParam)) {
        case kCallButtonId:
        case kChatButtonId:
        case kSplitCallButtonId:
        case kViewProfileButtonId:
        case kMeetingButtonId:
        case kEmailButtonId:
        case kShareButtonId:
        case kMarvistoButtonId:
          result = onButtonClicked(LOWORD(wParam));
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

// The control members are filled first, as updateToolbarButton and the avatar setup below work on
// them.
LRESULT ContactDetailsViewImpl::OnCreate() {
  m_detailBox = CTuviWindow(control(kDetailBoxId));
  m_detailLine1 = CTuviWindow(control(kDetailLine1Id));
  m_detailLine2 = CTuviWindow(control(kDetailLine2Id));
  m_addressLine = CTuviWindow(control(kAddressLineId));
  m_phoneLine = CTuviWindow(control(kPhoneLineId));
  m_name = CTuviWindow(control(kNameId));
  m_presenceLine = CTuviWindow(control(kPresenceLineId));
  m_outOfOfficeLine = CTuviWindow(control(kOutOfOfficeLineId));
  m_viewProfileButton = CTuviWindow(control(kViewProfileButtonId));
  m_emailButton = CTuviWindow(control(kEmailButtonId));
  m_meetingButton = CTuviWindow(control(kMeetingButtonId));
  m_shareButton = CTuviWindow(control(kShareButtonId));
  m_marvistoButton = CTuviWindow(control(kMarvistoButtonId));
  // Stays hidden until updateMarvistoButton finds an address, which happens in the mode flag's
  // case only.
  m_marvistoButton.ShowWindow(FALSE);

  m_avatar = std::make_shared<QX::TuviCroppedImage>(true);
  m_avatar->SubclassWindow(control(kAvatarId));
  m_avatar->setSetting(kAvatarSettingId, kAvatarSetting);

  m_callButton = CTuviWindow(control(kCallButtonId));
  m_chatButton = CTuviWindow(control(kChatButtonId));
  m_splitCallButton = CTuviWindow(control(kSplitCallButtonId));

  // Starts with no call or chat on offer; the host's onAddOrUpdateToolbarButton calls bring the
  // buttons in.
  callEnabled = 0;
  chatEnabled = 0;
  hideChatButton = 1;
  hideCallButton = 1;
  updateToolbarButton();
  contactWithOnePhone = true;
  m_activateOnShow = false;

  const int dpi = static_cast<IContactCardView*>(this)->getDpi();
  // Must precede the default avatar and bot badge below, which take their ids from the loaded
  // pictures.
  loadPictures(dpi ? static_cast<UINT>(dpi) : 96);
  if (m_defaultAvatarPic) m_avatar->setDefaultAvatarImage(m_defaultAvatarPic->GetId());
  const std::string avatarIdentifier =
      quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(tuviGetDPI(m_hWnd), kAvatarSizeClass);

  std::shared_ptr<IContactCardController> controller = m_controller.lock();
  std::shared_ptr<ZTContext> context = controller ? controller->getContext() : nullptr;
  if (context) {
    // Read once per window. connectContact, updatePresenceLine and getPresenceBadge all go by this
    // stored value, so a later change of the service's flag does not reach them.
    if (auto system = ApiWrappers::getSystemService(context)) m_modeFlag = system->getModeFlag();
    if (m_modeFlag && m_botBadgePic) m_avatar->setBotBadge(m_botBadgePic->GetId());
    // The view owns the binding and the binding holds the closures below; a strong pointer in them
    // would form a cycle and keep the view alive.
    std::weak_ptr<ContactDetailsViewImpl> weak = weak_from_this();
    m_avatarBinding = std::make_shared<plexa::bindings::TuviCroppedImageBinding>(
        m_avatar, avatarIdentifier,
        [weak](const std::shared_ptr<OndraUnified::Presence>& presence, bool flag) -> QX::ITuviPic* {
          auto view = weak.lock();
          return view ? view->getPresenceBadge(presence, flag) : nullptr;
        },
        [weak](const std::shared_ptr<OndraUnified::Presence>& presence) -> QX::ITuviPic* {
          auto view = weak.lock();
          return view ? view->getOutOfOfficeOverlay(presence) : nullptr;
        },
        ApiWrappers::getContactService(context));
  }
  // The pane's "Avatar" label; the card's template has none.
  CTuviWindow(control(kAvatarLabelId)).ShowWindow(FALSE);
  return 0;
}

// A change of the contact after this would reach controls that are gone.
void ContactDetailsViewImpl::OnDestroy() {
  // The order runs from users to used: the notifications end first, then the binding goes, then
  // the avatar it shares.
  endConnections();
  m_avatarBinding.reset();
  m_avatar.reset();
}

void ContactDetailsViewImpl::showPlaceholder() {
  // The card has no placeholder, so the call does nothing there or before the window exists.
  if (m_innerCard || !m_hWnd) return;
  CTuviWindow(control(kPlaceholderPanelId)).ShowWindow(TRUE);
  CTuviWindow(control(kContentPanelId)).ShowWindow(FALSE);
  ShowWindow(TRUE);
}

// The position and arrow offset belong to the card window, which places itself.
void ContactDetailsViewImpl::showContent(int, int, int, int, bool hideShare) {
  if (!m_hWnd) return;
  if (!m_innerCard) {
    CTuviWindow(control(kPlaceholderPanelId)).ShowWindow(FALSE);
    CTuviWindow(control(kContentPanelId)).ShowWindow(TRUE);
  }
  ShowWindow(TRUE);
  // Works one way: a false leaves the share button as it is and does not show it again.
  if (hideShare) m_shareButton.ShowWindow(FALSE);
  // Needed here because OnSize returns early while the content panel is hidden; a size change
  // during the placeholder is caught up now.
  OnSize();
}

// Stretches the content panel to the view's full width and keeps its top and height.
void ContactDetailsViewImpl::OnSize() {
  if (m_innerCard) return;
  CTuviWindow content(control(kContentPanelId));
  if (!content.IsWindowVisible()) return;
  QXRectF panel{}, view{};
  if (!tuviGetWindowRect(content, &panel) || !tuviGetWindowRect(m_hWnd, &view)) return;
  // Nothing to do when both edges already match, which spares a needless move.
  if (panel.left == view.left && panel.right == view.right) return;
  // The rectangles share one coordinate system, while the position is relative to the view, hence
  // the subtractions. A view from 100 to 400 with its panel from 100 to 350, 20 below the view's
  // top, gives position 0, 20 and width 300.
  content.SetWindowPos(nullptr, 0, panel.top - view.top, view.right - view.left, panel.bottom - panel.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}
