/*
 * Runs the hover card's window and leaves its content to the inner view. After create, setContact
 * and showContent bring the card up: the window is placed first, then the inner view shows its
 * content, and only then is the frame sized around it. Window messages travel the other way, to
 * the controller, through a weak reference. hide may refuse or postpone: it weighs the cursor, the
 * focus and a menu marker in the controller's selection context, and a timer repeats a postponed
 * attempt.
 */
#include "contactcard/contactcarddialogview.h"

#include <string>

#include "contactcard/contactdetailsviewimpl.h"
#include "contactcard/icontactcardcontrollerimpl.h"
#include "core/bstrtext.h"
#include "core/moduleglobals.h"
#include "core/tuvigraphics.h"
#include "core/tuviwindow.h"
#include "host/selectioncontext.h"
#include "tuvi/controls.h"
#include "win32/messages.h"
#include "win32/oleauto.h"
#include "win32/window.h"

namespace {

constexpr int kInnerViewMargin = 10;
constexpr wchar_t kPopupMenuValue[] = L"PopupMenu";
constexpr wchar_t kMenuWindowClass[] = L"#32768";

// The right and bottom edges lie outside, as usual for a RECT: with left 0 and right 100, x 99 is
// inside and x 100 is not.
bool contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The class compared with is the system's own for menus. A longer class name is cut to 15
// characters and still cannot match, and a failed call leaves the name empty, which does not match
// either.
bool isMenuWindow(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, name, -1, kMenuWindowClass, -1) == CSTR_EQUAL &&
         (GetWindowLongW(window, GWL_STYLE) & WS_POPUP);
}

}  // namespace

// The inner view object lives from here to the destructor, so the forwarding methods need no null
// check; its window comes only with create.
ContactCardDialogView::ContactCardDialogView(IPluginRuntime* runtime)
    : m_runtime(runtime), m_innerView(std::make_shared<ContactDetailsViewImpl>(runtime, true)) {}

ContactCardDialogView::~ContactCardDialogView() {
  m_rehideTimer.cancel();
  m_innerView.reset();
  UnsubclassMgr();
}

// IsWindow rejects a handle whose window is already gone, so a leftover m_hWnd counts as no
// window.
bool ContactCardDialogView::hasWindow() const { return m_hWnd && IsWindow(m_hWnd); }

HWND ContactCardDialogView::getHwnd() { return hasWindow() ? m_hWnd : nullptr; }

int ContactCardDialogView::getDpi() {
  return static_cast<int>(CTuviWindow(hasWindow() ? m_tuviWnd : nullptr).GetDPI());
}

// Placement takes the card's width from here; without a window the size is 0 by 0.
SIZE ContactCardDialogView::getSize() {
  RECT client{};
  if (hasWindow()) GetClientRect(m_hWnd, &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

void ContactCardDialogView::setController(std::shared_ptr<IContactCardController> controller) {
  // Held weakly, because the controller is given the view as a shared pointer and a strong
  // reference back could keep both alive.
  m_controller = controller;
  m_innerView->setController(std::move(controller));
}

template <class Call>
void ContactCardDialogView::toController(Call&& call) const {
  // The locked reference keeps the controller alive until the call returns, even if the call drops
  // its last other owner.
  if (std::shared_ptr<IContactCardController> controller = m_controller.lock()) call(*controller);
}

// ---- window life ------------------------------------------------------------------------------

void ContactCardDialogView::create(HWND) {
  if (hasWindow()) return;
  Create(trovialModule().GetResourceInstance());
  if (!hasWindow()) return;
  // The inner window goes into an element of the dialog, so the dialog must exist first; when
  // Create fails, neither window is made.
  m_innerView->create(tuviGetHWND(CTuviWindow(m_tuviWnd).GetDlgItem(kInnerViewHostId)));
}

void ContactCardDialogView::destroy() {
  if (!hasWindow()) return;
  // The inner window goes first, as it lives inside the window destroyed next; DestroyWindow then
  // sends WM_DESTROY, which runs onDestroy.
  m_innerView->destroy();
  ::DestroyWindow(m_hWnd);
}

// Reached through WM_DESTROY, so the cleanup also happens when the window goes without a call to
// destroy. After destroy, the handle check avoids destroying an inner window twice.
void ContactCardDialogView::onDestroy() {
  m_rehideTimer.cancel();
  // The inner view's own WM_DESTROY handling runs as its window goes.
  if (m_innerView->getHwnd()) m_innerView->destroy();
  m_innerView->UnsubclassWindow();
}

// ---- show and hide ------------------------------------------------------------------------------

void ContactCardDialogView::showContent(int x, int y, int arrowOffsetX, int arrowOffsetY, bool hideShare) {
  if (!hasWindow()) return;
  CTuviWindow host = CTuviWindow(m_tuviWnd).GetDlgItem(kInnerViewHostId);
  QX::CTuviAccessibilityUtils::NotifyScreenReaderToReadAccText(host);
  UINT flags = SWP_NOSIZE | SWP_SHOWWINDOW;
  // Without this flag a mere hover would take the focus away from the window the user is working
  // in.
  if (!m_activateOnShow) flags |= SWP_NOACTIVATE;
  SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, 0, 0, flags);
  m_innerView->showContent(x, y, arrowOffsetX, arrowOffsetY, hideShare);
  showArrows();
  // Measures the inner window, so it has to follow the inner view's showContent; SetWindowPos
  // above left the size alone.
  fitToInnerView();
}

void ContactCardDialogView::showArrows() {
  const CTuviWindow card(m_tuviWnd);
  // The numbers are the card sides that calculatedContactCard sets. At most one arrow shows: side
  // 2 shows the left one, and the initial side 0 hides all three.
  for (auto [id, side] : {std::pair{kUpArrowId, 1}, {kLeftArrowId, 2}, {kRightArrowId, 3}})
    CTuviWindow(card.GetDlgItem(id)).ShowWindow(m_cardSide == side);
}

// The inner view's rectangle in its host, in 96-DPI units, plus the margin on the right and below.
void ContactCardDialogView::fitToInnerView() {
  HWND inner = m_innerView->getHwnd();
  if (!inner) return;
  const CTuviWindow innerWindow(tuviFromHwnd(inner));
  const CTuviWindow host = CTuviWindow(m_tuviWnd).GetDlgItem(kInnerViewHostId);
  RECT innerRect{}, hostRect{};
  innerWindow.GetWindowRect(&innerRect);
  host.GetWindowRect(&hostRect);
  const UINT dpi = static_cast<UINT>(getDpi());
  // The margin is added before scaling, so it grows with the DPI: an inner right edge 310 units
  // from the host's left gives 320, which is 480 pixels at 144 DPI.
  const int right = static_cast<int>(innerRect.right - hostRect.left) + kInnerViewMargin;
  const int bottom = static_cast<int>(innerRect.bottom - hostRect.top) + kInnerViewMargin;
  ResizeClient(m_hWnd, scaleByDpi(right, dpi), scaleByDpi(bottom, dpi), TRUE);
}

// An ended controller, one of another type, a missing context and a missing property all count as
// no open menu.
bool ContactCardDialogView::isPopupMenuOpen() const {
  std::shared_ptr<IContactCardController> controller = m_controller.lock();
  auto* impl = dynamic_cast<IContactCardControllerImpl*>(controller.get());
  std::shared_ptr<QuilloSelectionContextStruct> context = impl ? impl->getSelectionContext() : nullptr;
  if (!context) return false;
  // The handle's number in decimal: a window handle of 0x1A2B gives the key "6699".
  const std::wstring key = std::to_wstring(reinterpret_cast<std::intptr_t>(m_hWnd));
  BSTR value = context->GetProperty(key.c_str());
  if (!value) return false;
  win32::ScopedBstr popup = bstrCopy(kPopupMenuValue);
  // VarBstrCmp answers 1 for equal and 0 for less, so the result must be compared with VARCMP_EQ
  // and not tested as a truth value.
  return VarBstrCmp(value, popup.get(), LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

bool ContactCardDialogView::isCursorInside(bool popupMenuOpen) const {
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT card{};
  if (GetWindowRect(m_hWnd, &card) && contains(card, cursor)) return true;
  if (!popupMenuOpen) return false;
  // A menu is a top-level window of its own and may reach beyond the card, so the card's rectangle
  // alone would miss a cursor resting on it.
  for (HWND top : win32::topLevelWindows()) {
    RECT menu{};
    if (isMenuWindow(top) && GetWindowRect(top, &menu) && contains(menu, cursor)) return true;
  }
  return false;
}

// Has three outcomes for a visible card: postponed while a menu is open and the cursor is on card
// or menu, refused while the cursor is on a card that has the focus, and hidden otherwise. A new
// call replaces a pending repeat.
void ContactCardDialogView::hide(std::shared_ptr<OndraUnified::Contact> contact) {
  m_rehideTimer.cancel();
  if (!hasWindow() || !IsWindowVisible(m_hWnd)) return;
  const bool popupMenuOpen = isPopupMenuOpen();
  HWND focus = GetFocus();
  const bool inside = isCursorInside(popupMenuOpen);
  if (inside && popupMenuOpen) {
    // The repeat runs all the checks again, so the card is tried every 2500 ms until the menu
    // closes or the cursor leaves. The weak reference keeps the timer from prolonging the card's
    // life.
    m_rehideTimer.start(kRehideDelayMs, [self = weak_from_this()] {
      if (auto card = self.lock(); card && card->hasWindow()) card->hide(nullptr);
    });
    return;
  }
  // No timer is started here: the card stays until something calls hide again.
  if (inside && focus && (focus == m_hWnd || IsChild(m_hWnd, focus))) return;
  ShowWindow(m_hWnd, SW_HIDE);
  m_innerView->hide(std::move(contact));
}

// ---- messages -----------------------------------------------------------------------------------

LRESULT ContactCardDialogView::onKeyDown(WPARAM key, BOOL& handled) {
  switch (key) {
    case VK_TAB:
    case VK_SPACE:
    case VK_RETURN:
      // Left unhandled so that the default processing still gets these keys; the other keys,
      // Escape included, end here as handled.
      handled = FALSE;
      return 0;
    case VK_ESCAPE:
      toController([](IContactCardController& c) { c.OnEscapePressed(); });
      break;
    default:
      break;
  }
  handled = TRUE;
  return 0;
}

BOOL ContactCardDialogView::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result,
                                                 DWORD msgMapId) {
  if (msgMapId != 0) return FALSE;
  switch (msg) {
    case WM_INITDIALOG:
      // Every new window starts as non-activating, so setActivateOnShow must come after create or
      // its value is lost.
      m_activateOnShow = false;
      result = 0;
      return TRUE;
    case WM_DESTROY:
      onDestroy();
      // FALSE lets the default handling of the message go on after the cleanup.
      return FALSE;
    case WM_MOUSEMOVE:
      toController([](IContactCardController& c) { c.OnContactCardMouseMove(); });
      return FALSE;
    case WM_MOUSELEAVE:
      toController([](IContactCardController& c) { c.OnContactCardMouseLeave(); });
      result = 0;
      return TRUE;
    case WM_KEYDOWN: {
      BOOL handled = TRUE;
      result = onKeyDown(wParam, handled);
      return handled;
    }
    case WM_KILLFOCUS:
      // Goes through the controller and not straight to hide, because the shown state is kept
      // there.
      toController([](IContactCardController& c) { c.hideContactCardWindow(); });
      result = 0;
      return TRUE;
    case kSwallowedMessage:
      result = 0;
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- forwarded to the inner view ------------------------------------------------------------------

void ContactCardDialogView::setContact(std::shared_ptr<OndraUnified::Contact> contact,
                                       std::shared_ptr<ZTContext> context) {
  m_innerView->setContact(std::move(contact), std::move(context));
}
// The card keeps no copy of the button states and tooltips; they go straight through to the inner
// view.
void ContactCardDialogView::setViewProfileButtonEnabled(bool on) { m_innerView->setViewProfileButtonEnabled(on); }
void ContactCardDialogView::setEmailButtonEnabled(bool on) { m_innerView->setEmailButtonEnabled(on); }
void ContactCardDialogView::setMireloMeetingButtonEnabled(bool on) { m_innerView->setMireloMeetingButtonEnabled(on); }
void ContactCardDialogView::setShareButtonEnabled(bool on) { m_innerView->setShareButtonEnabled(on); }
void ContactCardDialogView::setCallButtonEnabled(bool on) { m_innerView->setCallButtonEnabled(on); }
void ContactCardDialogView::setCallSplitButtonEnabled(bool on) { m_innerView->setCallSplitButtonEnabled(on); }
void ContactCardDialogView::setTabstopEnabled(bool on) { m_innerView->setTabstopEnabled(on); }
void ContactCardDialogView::setViewProfileButtonTooltip(const std::wstring& t) {
  m_innerView->setViewProfileButtonTooltip(t);
}
void ContactCardDialogView::setMarvistoButtonTooltip(const std::wstring& t) {
  m_innerView->setMarvistoButtonTooltip(t);
}
void ContactCardDialogView::setEmailButtonTooltip(const std::wstring& t) { m_innerView->setEmailButtonTooltip(t); }
void ContactCardDialogView::setMireloMeetingButtonTooltip(const std::wstring& t) {
  m_innerView->setMireloMeetingButtonTooltip(t);
}
void ContactCardDialogView::setShareButtonTooltip(const std::wstring& t) { m_innerView->setShareButtonTooltip(t); }
void ContactCardDialogView::onAddOrUpdateToolbarButton(const wchar_t* type, int enabled, const std::wstring& tooltip) {
  m_innerView->onAddOrUpdateToolbarButton(type, enabled, tooltip);
}
void ContactCardDialogView::removeToolbarButton(const wchar_t* type, ULONG id) {
  m_innerView->removeToolbarButton(type, id);
}
