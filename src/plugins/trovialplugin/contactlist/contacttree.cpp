/*
 * Sets up the roster tree, keeps its fonts, skin and pictures in step with theme and DPI, and
 * routes window messages. Each message goes to the tree's own input code, to the event handler or
 * to both, and then either ends here with a result or continues to the toolkit's tree view. The
 * event handler is held weakly and locked for each message, so the tree also works without one.
 */
#include "contactlist/contacttree.h"

#include "contactlist/contacttreeeventhandler.h"
#include "contactlist/contacttreepictures.h"
#include "core/configreaders.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "ondra/configservice.h"
#include "ondra/systemservice.h"
#include "quilloutils/configutils.h"
#include "quilloutils/stringutils.h"
#include "tuvi/app.h"
#include "tuvi/gx.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"

using namespace ApiWrappers;

// The resolver takes its runtime from the parameter because m_resolver is declared, and so
// initialised, before m_context. Without a context the tree is still its own event sink, but has
// no contact service or theme listener and its flags stay false.
ContactTree::ContactTree(const std::shared_ptr<ZTContext>& context)
    : m_resolver(context ? context->getPluginRuntime() : nullptr),
      m_context(context),
      m_pictures(std::make_unique<ContactTreePictures>()),
      m_alive(std::make_shared<ContactTree*>(this)) {
  SetEventSink(this);
  SetTVEvent(this);
  if (!context) return;
  m_contactService = getContactService(context);
  if (auto system = getSystemService(context)) m_modeFlag = system->getModeFlag();
  if (auto config = getConfigService(context)) {
    auto value = config->getConfigValue(L"ThemeSchema");
    if (value && value->getNotifiers()) {
      // The callback holds a weak pointer to m_alive because shared_from_this cannot be used yet:
      // no shared_ptr owns the tree while its constructor runs.
      m_themeListener.reset(value->getNotifiers()->valueChanged.connect([alive = std::weak_ptr<ContactTree*>(m_alive)] {
        if (auto self = alive.lock()) (*self)->OnThemeChanged();
      }));
    }
  }
  m_presenceEnabled = isPresenceEnabled(context);
}

// The theme listener and the resolver's timer end with their members.
ContactTree::~ContactTree() { UnsubclassWindow(); }

// ---- appearance ------------------------------------------------------------------------------

int ContactTree::InitializeAppearance(DWORD styleBits) {
  // The given bits are added to the window's style; none is cleared.
  if (HTUVIWND wnd = GetTreeWindow()) tuviSetStyle(wnd, tuviGetStyle(wnd) | styleBits);
  m_smallFont = std::make_shared<GXFont>(tuvi::makeFont(L"Segoe UI", 12));
  m_nameFont = std::make_shared<GXFont>(tuvi::makeFont(L"Segoe UI", 14));
  m_headerFont = std::make_shared<GXFont>(tuvi::makeFont(L"Segoe UI Semibold", 14));
  // A repeated call makes new fonts but keeps pictures that are already loaded.
  if (!m_pictures->IsLoaded()) LoadPictures();
  UpdateAvatarSize();
  return 0;
}

// The small font is changed in place, so those who already hold it through GetSmallFont see the
// new size too. The accessible skin is loaded only when the configured value matches, ignoring
// case, and a session exists; the pictures are reloaded in either case.
void ContactTree::OnThemeChanged() {
  // Only the small font follows the theme; the header keeps the size the row layout gave it.
  if (m_smallFont) m_smallFont->size = 12;
  if (auto config = m_context ? getConfigService(m_context) : nullptr) {
    auto value = config->getConfigValue(quilloutils::ConfigUtils::CHSUtils::getAccessiblePresenceKey());
    if (value && quilloutils::caseInsensitiveStringEquals(
                     value->getValue(), quilloutils::ConfigUtils::CHSUtils::getEnableAccessiblePresenceValue())) {
      if (QX::CTuviSession* session = QX::CTuviApp::GetCurrentSession())
        session->LoadResource(m_context->getModuleInstance(), nullptr, L"SKIN_ACCESSIBILITY_ENABLED");
    }
  }
  ReloadPictures();
}

int ContactTree::LoadedPictureId(int pictureId) const { return m_pictures->LoadedId(pictureId); }

// ---- message map -----------------------------------------------------------------------------

BOOL ContactTree::ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD msgMapId) {
  // Only the main message map is served; other map ids are left unhandled.
  if (msgMapId != 0) return FALSE;
  switch (msg) {
    case WM_KEYDOWN: {
      // Starts as FALSE, so a key goes on to the event handler and then the toolkit unless
      // HandleKeyDown claims it.
      BOOL handled = FALSE;
      result = HandleKeyDown(msg, wParam, lParam, handled);
      if (handled) return TRUE;
      if (auto events = handler()) events->OnKeyPressed(msg, wParam, lParam);
      break;
    }
    // Characters end here even when there is no event handler, so the toolkit's view does not get
    // them.
    case WM_CHAR:
      if (auto events = handler()) events->OnChar(static_cast<UINT>(wParam));
      result = 0;
      return TRUE;
    case WM_LBUTTONDOWN: {
      // Starts as TRUE, the reverse of the key case: OnLButtonDown must clear it for the toolkit
      // to see the click.
      BOOL handled = TRUE;
      result = OnLButtonDown(msg, wParam, lParam, handled);
      if (handled) return TRUE;
      break;
    }
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk();
      break;
    case WM_RBUTTONDOWN:
      OnRButtonDown(lParam);
      result = 0;
      return TRUE;
    case WM_MOUSELEAVE:
      if (auto events = handler()) events->OnMouseLeave(msg, wParam, lParam);
      break;
    case WM_SETFOCUS:
      OnSetFocus(msg, wParam, lParam);
      break;
    case WM_CONTEXTMENU:
      OnContextMenu(lParam, false);
      result = 0;
      return TRUE;
    case WM_CREATE:
    // Both messages also go on to the toolkit after the reload.
    case TUVIM_DPICHANGED:
      ReloadPictures();
      break;
    case kTreeMsgItemNotify:
      OnItemNotify(wParam, lParam);
      break;
    case TUVIM_SETSCROLLPOS:
      if (auto events = handler()) events->OnScroll(msg, wParam, lParam);
      break;
    case kTreeMsgGetAccessibleName: {
      std::wstring text = AccessibleNameOf(reinterpret_cast<QX::ITVItem*>(wParam));
      // A row without a name of its own falls through to the toolkit's answer. Otherwise the
      // result is 1, even if no string was passed to fill.
      if (text.empty()) break;
      if (auto* out = reinterpret_cast<std::wstring*>(lParam)) *out = text;
      result = 1;
      return TRUE;
    }
    case kTreeMsgPendingExpand:
    case kTreeMsgPendingExpand2:
    case kTreeMsgConsumed:
    case kTreeMsgConsumed2:
    case kTreeMsgConsumed3:
      result = 0;
      return TRUE;
    case WM_COMMAND:
      // The low word is the control id and the high word the notification code, which is why the
      // automation handler below gets them in swapped order.
      if (LOWORD(wParam) == kTreeDoubleClickCommandId) {
        result = 0;
        return TRUE;
      }
      if (LOWORD(wParam) == plexa::kAutomationCommandId) {
        BOOL handled = TRUE;
        result = HandleAutomationCommand(HIWORD(wParam), LOWORD(wParam), lParam, handled);
        return handled;
      }
      break;
    default:
      break;
  }
  // Every case that breaks out of the switch arrives here, and the toolkit's return value then
  // decides whether the message was handled.
  return QX::CTuviTreeView::ProcessWindowMessage(wnd, msg, wParam, lParam, result, msgMapId);
}
