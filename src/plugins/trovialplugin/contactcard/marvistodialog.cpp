/*
 * Shows a web page in a dialog that does its own border hit testing, sizing cursors and caption
 * handling. onInitDialog creates the browser on a blank page, and the browser events then load the
 * address stored by navigate. A later navigate goes through the blank page again, and
 * OnFrameLoaded follows with the real address. Destroying the window drops the browser and the
 * address, so a window created afterwards needs navigate to supply one again.
 */
#include "contactcard/marvistodialog.h"

#include "core/constants.h"
#include "core/dialogicons.h"
#include "core/moduleglobals.h"
#include "core/tuviwindow.h"
#include "ondra/telemetryservice.h"
#include "quilloutils/stringutils.h"
#include "win32/cursor.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

// Single bits, so a corner is the union of two edges: kTop | kLeft is 5, a value that no single
// edge or other pair produces.
enum Edge { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

// The hit code of a set of edges; a window narrower or lower than two borders has none.
LRESULT hitOfEdges(int edges) {
  switch (edges) {
    case 0:
      return HTCLIENT;
    case kLeft:
      return HTLEFT;
    case kRight:
      return HTRIGHT;
    case kTop:
      return HTTOP;
    case kBottom:
      return HTBOTTOM;
    case kTop | kLeft:
      return HTTOPLEFT;
    case kTop | kRight:
      return HTTOPRIGHT;
    case kBottom | kLeft:
      return HTBOTTOMLEFT;
    case kBottom | kRight:
      return HTBOTTOMRIGHT;
    default:
      return HTNOWHERE;
  }
}

// SC_SIZE's direction for each sizing hit code, HTLEFT to HTBOTTOMRIGHT: left 1, right 2, top 3,
// top-left 4, top-right 5, bottom 6, bottom-left 7, bottom-right 8.
WPARAM sizeDirection(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
      return 1;
    case HTRIGHT:
      return 2;
    case HTTOP:
      return 3;
    case HTTOPLEFT:
      return 4;
    case HTTOPRIGHT:
      return 5;
    case HTBOTTOM:
      return 6;
    case HTBOTTOMLEFT:
      return 7;
    case HTBOTTOMRIGHT:
      return 8;
    default:
      // Zero stands for a hit that does not size, such as HTCLIENT, and makes the WM_NCLBUTTONDOWN
      // handler leave the message alone.
      return 0;
  }
}

}  // namespace

// The marker is lower-cased once here, so OnAddressChange has to convert just the address for a
// comparison that ignores case.
MarvistoDialog::MarvistoDialog(IPluginRuntime* runtime, std::shared_ptr<OndraUnified::TelemetryService> telemetry,
                               std::wstring editorMarker)
    : m_runtime(runtime), m_telemetry(std::move(telemetry)), m_editorMarker(quilloutils::toLowercase(editorMarker)) {}

// DestroyWindow sends WM_DESTROY before it returns. Doing this in the destructor's body means
// onDestroy still finds the members alive.
MarvistoDialog::~MarvistoDialog() {
  if (hasWindow()) ::DestroyWindow(m_hWnd);
}

bool MarvistoDialog::hasWindow() const { return m_hWnd && IsWindow(m_hWnd); }

void MarvistoDialog::createWindow() {
  if (hasWindow() || m_created) return;
  Create(trovialModule().GetResourceInstance());
  // A failed Create leaves the flag false, so the next call tries again; onDestroy clears it so
  // that the dialog can be opened anew.
  m_created = hasWindow();
}

void MarvistoDialog::navigate(const std::wstring& address) {
  m_address = address;
  // Without a browser the address is just kept for OnBrowserReady, and no view-profile event is
  // sent.
  if (!m_browser) return;
  if (std::shared_ptr<Glintview::IFrame> frame = m_browser->GetMainFrame()) frame->LoadURL(kAboutBlankUrl);
  sendTelemetry(MarvistoTelemetryNames::kViewProfile);
}

void MarvistoDialog::sendTelemetry(const char* eventName) {
  if (!m_telemetry) return;
  std::shared_ptr<OndraUnified::TelemetryEventRecord> record = m_telemetry->createEventRecord();
  if (!record) return;
  record->setEventName(eventName, true);
  m_telemetry->submitEvent(MarvistoTelemetryNames::kMarvisto, record);
}

// ---- browser events ------------------------------------------------------------------------------

void MarvistoDialog::OnBrowserReady() {
  if (!m_browser) return;
  m_browserHost = hasWindow() ? CTuviWindow(m_tuviWnd).GetDlgItem(kBrowserHostId) : nullptr;
  // Gives the browser's window handle to the dialog's host element. If the element is not found,
  // the page is loaded all the same.
  if (m_browserHost) {
    CTuviWindow(m_browserHost).SendMessage(TUVIM_HOSTWINDOW, 0, reinterpret_cast<LPARAM>(m_browser->GetWindowHandle()));
  }
  if (std::shared_ptr<Glintview::IFrame> frame = m_browser->GetMainFrame()) frame->LoadURL(m_address);
}

void MarvistoDialog::OnFrameLoaded(std::shared_ptr<Glintview::IFrame> frame) {
  // Testing for the blank page keeps the real page's own load event from starting yet another
  // load.
  if (frame && frame->GetURL() == kAboutBlankUrl) frame->LoadURL(m_address);
}

void MarvistoDialog::OnAddressChange(const std::wstring& url) {
  // The empty test is needed because find returns 0 for an empty marker, which would count each
  // address as an editor page.
  if (!m_editorMarker.empty() && quilloutils::toLowercase(url).find(m_editorMarker) != std::wstring::npos) {
    sendTelemetry(MarvistoTelemetryNames::kEditSelfProfile);
  }
}

// ---- window life ---------------------------------------------------------------------------------

LRESULT MarvistoDialog::onInitDialog() {
  m_rightToLeft = (GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  if (!m_browser) {
    m_browser = Glintview::Cef::createCefBrowser();
    // Registered before CreateBrowser so that events raised during creation already reach the
    // dialog.
    m_browser->RegisterEventHandler(this);
    m_browser->CreateBrowser(m_hWnd, kAboutBlankUrl, 0, 1, nullptr, 0);
  }
  setDialogMainIcons(m_hWnd, m_runtime);
  SetWindowTextW(m_hWnd, L"Marvisto");
  return 0;
}

void MarvistoDialog::onDestroy() {
  m_address.clear();
  m_created = false;
  m_browserHost = nullptr;
  m_browser.reset();
}

// ---- hit test and the title bar -------------------------------------------------------------------

LRESULT MarvistoDialog::hitTest(POINT screen) const {
  RECT window{};
  if (!hasWindow() || !GetWindowRect(m_hWnd, &window)) return HTNOWHERE;
  RECT icon{};
  const CTuviWindow iconWindow(CTuviWindow(m_tuviWnd).GetDlgItem(kWindowIconId));
  // The icon is tested before the borders, so where the two overlap the answer is HTSYSMENU and
  // not a sizing code. Right and bottom are exclusive.
  if (iconWindow && GetWindowRect(tuviGetHWND(iconWindow), &icon) && screen.x >= icon.left && screen.x < icon.right &&
      screen.y >= icon.top && screen.y < icon.bottom) {
    return HTSYSMENU;
  }
  return borderHit(window, screen, CTuviWindow(m_tuviWnd).GetDPI(), m_rightToLeft);
}

LRESULT MarvistoDialog::borderHit(const RECT& window, POINT screen, UINT dpi, bool rightToLeft) {
  // Four pixels at 96 DPI, scaled and cut to a whole number: 96 gives 4.4896, so 4; 144 gives
  // 6.4896, so 6; 108 gives 4.9896 and stays at 4.
  const int border = static_cast<int>(static_cast<double>(dpi) * 4 / 96 + 0.4896);
  int edges = 0;
  if (screen.y < window.top + border) edges |= kTop;
  // `bottom` lies one past the last row: with bottom 600 and a border of 4, rows 596 to 599 belong
  // to the strip.
  if (screen.y >= window.bottom - border) edges |= kBottom;
  const bool left = screen.x < window.left + border;
  const bool right = screen.x >= window.right - border;
  // In a right-to-left layout the window's left edge is its logical right.
  if (left) edges |= rightToLeft ? kRight : kLeft;
  if (right) edges |= rightToLeft ? kLeft : kRight;
  return hitOfEdges(edges);
}

HCURSOR MarvistoDialog::sizingCursor(LRESULT hit) const {
  LPCWSTR name = sizingCursorName(hit, m_rightToLeft);
  // With a null instance LoadCursorW yields shared system cursors, so the handle must not be
  // destroyed.
  return name ? LoadCursorW(nullptr, name) : nullptr;
}

LPCWSTR MarvistoDialog::sizingCursorName(LRESULT hit, bool rightToLeft) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT:
      return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
      return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      // borderHit mirrors left and right, so in a right-to-left window HTTOPLEFT is the corner
      // seen at the top right. That corner stretches along the other diagonal and needs the other
      // cursor.
      return rightToLeft ? IDC_SIZENESW : IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return rightToLeft ? IDC_SIZENWSE : IDC_SIZENESW;
    default:
      return nullptr;
  }
}

void MarvistoDialog::toggleMaximized(bool bySystemCommand) {
  const bool maximized = IsZoomed(m_hWnd);
  if (bySystemCommand) {
    SendMessageW(m_hWnd, WM_SYSCOMMAND, maximized ? SC_RESTORE : SC_MAXIMIZE, 0);
  } else {
    ShowWindow(m_hWnd, maximized ? SW_RESTORE : SW_MAXIMIZE);
  }
}

bool MarvistoDialog::onCaptionMouse(WPARAM element, LPARAM mouseMessage) {
  if (static_cast<int>(element) != kCaptionId) return false;
  if (mouseMessage == WM_LBUTTONDOWN) {
    SendMessageW(m_hWnd, WM_SYSCOMMAND, kMoveByCaption, 0);
    return true;
  }
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    toggleMaximized(true);
    return true;
  }
  return false;
}

// ---- messages -------------------------------------------------------------------------------------

BOOL MarvistoDialog::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD msgMapId) {
  if (msgMapId != 0) return FALSE;
  switch (msg) {
    case WM_INITDIALOG:
      result = onInitDialog();
      return TRUE;
    case WM_DESTROY:
      onDestroy();
      // FALSE despite the cleanup, so the message still counts as unhandled and can be processed
      // further.
      return FALSE;
    case WM_CLOSE:
      ::DestroyWindow(m_hWnd);
      result = 0;
      return TRUE;
    case WM_KEYDOWN:
      // Keys of the dialog's controls and of its browser arrive here; only Escape is the dialog's.
      if (wParam != VK_ESCAPE) return FALSE;
      ::DestroyWindow(m_hWnd);
      result = 0;
      return TRUE;
    case WM_NCHITTEST:
      // The macros keep the sign, which matters on a monitor left of or above the primary one,
      // where screen coordinates are negative.
      result = hitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return TRUE;
    case WM_SETCURSOR: {
      // The low word is the hit code. The cast to SHORT restores negative codes: 65534 becomes -2,
      // which is HTERROR and has no sizing cursor.
      HCURSOR cursor = sizingCursor(static_cast<LRESULT>(static_cast<SHORT>(LOWORD(lParam))));
      if (!cursor) return FALSE;
      SetCursor(cursor);
      result = TRUE;
      return TRUE;
    }
    case WM_NCLBUTTONDOWN: {
      const WPARAM direction = sizeDirection(static_cast<LRESULT>(wParam));
      if (!direction) return FALSE;
      // The direction goes into the low bits of the command: HTBOTTOMRIGHT gives 8, so SC_SIZE + 8
      // is 0xF008. Posting lets this handler return before sizing begins.
      PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_SIZE + direction, lParam);
      result = 0;
      return TRUE;
    }
    case kMouseNotification:
      if (!onCaptionMouse(wParam, lParam)) return FALSE;
      result = 0;
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kMinimizeId:
          ShowWindow(m_hWnd, SW_MINIMIZE);
          break;
        case kMaximizeId:
          toggleMaximized(false);
          break;
        case kCloseId:
          // Posted rather than sent, so the window is destroyed only after the button's command
          // has been fully handled.
          PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
          break;
        default:
          return FALSE;
      }
      result = 0;
      return TRUE;
    default:
      return FALSE;
  }
}
