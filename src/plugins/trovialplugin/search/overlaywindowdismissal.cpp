// Closing the overlay from outside: while it is shown it listens for pointer clicks elsewhere
// (the mouse listener) and for the application losing activation (a call-window-procedure hook
// on the overlay's thread).
#include "contactcard/icontactcardcontroller.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "search/overlaywindow.h"
#include "search/searchboxpanel.h"
#include "win32/messages.h"
#include "win32/window.h"

void OverlayWindow::StartListening() {
  if (!m_mouseListener) m_mouseListener = std::make_shared<plexa::MouseEventListener>(shared_from_this());
  m_hookMgr.InstallHook(this, GetWindowThreadProcessId(m_hWnd, nullptr));
}

void OverlayWindow::StopListening() {
  if (!m_listeningWindow) return;
  m_listeningWindow = nullptr;
  m_hookMgr.UninstallHook();
  m_mouseListener.reset();
}

void OverlayWindow::OnHookMessage(const MSG& msg) {
  if (msg.message != WM_ACTIVATEAPP || msg.wParam != 0 || !IsVisible()) return;
  // Inside another window's dispatch: hide now, and leave the rest (the host told, the hook and
  // the listener removed) to a later turn, which must not happen within this hook.
  ShowWindow(m_hWnd, SW_HIDE);
  std::shared_ptr<OverlayWindow> self = shared_from_this();
  quilloutils::WindowsMessageQueueHelper::dispatchForExecutionTr1([self] { self->DisplayWindow(FALSE); });
}

void OverlayWindow::OnOutsideMouseEvent(UINT message, POINT point, HWND window) {
  if (!IsVisible() || !window) return;
  if (message != WM_NCLBUTTONDOWN && message != WM_LBUTTONUP && message != WM_RBUTTONUP) return;
  std::shared_ptr<SearchBoxPanel> box = m_ownerBox.lock();
  if (!box) return;
  RECT edit{};
  box->GetEditScreenRect(&edit);
  if (point.x >= edit.left && point.x < edit.right && point.y >= edit.top && point.y < edit.bottom) return;
  if (window == m_hWnd || IsChild(m_hWnd, window)) return;
  // Without a card controller the box's own focus rule closes the overlay; a click on the card
  // keeps it.
  if (!ContactCards::hoverCardExists() || window == ContactCards::hoverCardWindow()) return;
  ContactCards::hideShownHoverCard();
  DisplayWindow(FALSE);
}
