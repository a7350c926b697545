// The search box base: placing, showing and hiding the overlay, the edit's focus and the delayed
// hide after a focus loss, the clear button, the prompt, and what the module asks of a box.
#include <algorithm>

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/contacttreepanel.h"
#include "core/tuvigraphics.h"
#include "plexa/fontutils.h"
#include "plexa/log.h"
#include "plexa/timerutils.h"
#include "quilloutils/stringutils.h"
#include "search/searchboxpanel.h"
#include "tuvi/app.h"
#include "win32/scopedbstr.h"
#include "win32/window.h"

namespace {

// Grace period between the edit losing focus and the overlay being hidden. Focus that comes back
// within it keeps the overlay open.
constexpr UINT kOverlayHideDelayMs = 200;
constexpr int kKoreanPrimaryLanguage = 0x12;

// Falls back to left-to-right when there is no runtime, the language query fails or the string is
// null, so a caller gets a usable layout without handling errors.
bool isRightToLeftInterface(IPluginRuntime* runtime) {
  if (!runtime) return false;
  win32::ScopedBstr language;
  if (FAILED(runtime->getUiLanguage(language.receive())) || !language.get()) return false;
  return quilloutils::isRightToLeftLanguage(std::wstring(language.get(), SysStringLen(language.get())));
}

}  // namespace

// The low ten bits of a keyboard layout handle hold the primary language and the bits above them
// the sublanguage. Masking with 0x3FF therefore matches every Korean variant: 0x0412 & 0x3FF gives
// 0x12. The argument 0 asks for the layout of the calling thread.
bool isKoreanKeyboardLayout() {
  const auto layout = reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0));
  return static_cast<int>(layout & 0x3FF) == kKoreanPrimaryLanguage;
}

// Computes the overlay's place from the edit's client rectangle and the screen position of its
// lower corner, without touching a window. Where scaling changes nothing, an edit 300 wide
// anchored at (500, 100) with zero offsets gives x = 500 + 2 - 60 = 442, y = 114 and width = 296 +
// 80 = 376. In right-to-left layout x is 500 - 4 - 60 = 436, and a positive first offset moves the
// overlay left instead of right.
SearchBoxPanel::OverlayPlacement SearchBoxPanel::PlaceOverlay(const RECT& editClient, POINT anchor, UINT dpi,
                                                              bool rightToLeft, const LONG offsets[4]) {
  auto s = [dpi](int value) { return static_cast<LONG>(scaleByDpi(value, dpi)); };
  OverlayPlacement placement;
  const LONG x = rightToLeft ? anchor.x - s(4) : anchor.x + s(2);
  LONG width = s(editClient.right) - s(editClient.left) - s(4);
  // The floor applies before the extra 80 and the host's offset are added: an edit 200 wide yields
  // 196, is raised to 213 and ends as 293 unscaled.
  width = std::max(width, s(213));
  placement.x = rightToLeft ? x - s(60) - offsets[0] : x - s(60) + offsets[0];
  placement.y = anchor.y + s(14) + offsets[1];
  placement.width = width + s(80) + offsets[2];
  return placement;
}

// The position is worked out afresh on each call, so a moved edit or changed offsets take effect
// the next time the overlay is shown. Does nothing once the box is destroyed or while the edit or
// overlay is missing.
void SearchBoxPanel::ShowOverlay() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::ShowOverlay", L"SearchBoxPanel - ShowOverlay()");
  if (m_destroyed || !m_edit || !m_overlay) return;
  RECT client{};
  m_edit.GetClientRect(&client);
  UINT dpi = m_overlay->GetDpi();
  // A zero dpi would scale every distance to nothing, so the standard 96 stands in.
  if (dpi == 0) dpi = 96;
  const bool rightToLeft = isRightToLeftInterface(LogRuntime());
  // The anchor is the lower corner on the side where reading starts, which is the side
  // PlaceOverlay measures from.
  QXPointF corner{static_cast<float>(rightToLeft ? client.right : client.left), static_cast<float>(client.bottom)};
  tuviClientToScreen(m_edit, &corner);
  const POINT anchor{static_cast<LONG>(corner.x), static_cast<LONG>(corner.y)};
  OverlayPlacement placement = PlaceOverlay(client, anchor, dpi, rightToLeft, m_overlayOffsets);
  m_overlay->PositionWindow(placement.x, placement.y, placement.width, m_overlayOffsets[3]);
  m_overlay->DisplayWindow(TRUE);
  // Focus goes back to the edit after the overlay is displayed, so that the user can keep typing.
  SetFocusToBox(true);
}

// The hover card is dismissed even when the overlay is missing or already hidden; only the
// overlay's own hiding depends on its visibility.
void SearchBoxPanel::HideOverlay() {
  ContactCards::hideShownHoverCard();
  if (m_overlay && m_overlay->IsVisible()) m_overlay->DisplayWindow(FALSE);
}

void SearchBoxPanel::ResetOverlay() {
  if (!IsCreated()) return;
  PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::ResetOverlay", L"SearchBoxPanel - ResetOverlay()");
  ClearSearchBox();
  HideOverlay();
  SetFocusToBox(true);
}

void SearchBoxPanel::ClearSearchBox() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::ClearSearchBox", L"SearchBoxPanel - ClearSearchBox()");
  // The stored text is emptied directly, so IsSearchTextEmpty holds afterwards even when there is
  // no edit to clear.
  m_searchText = ondra::SecureString("");
  if (m_edit) m_edit.SetWindowText(L"");
  if (IsWindow(GetHWND()) && m_clearButton) m_clearButton.ShowWindow(FALSE);
}

LRESULT SearchBoxPanel::OnSetFocus(WORD, WORD, HWND, BOOL& handled) {
  handled = FALSE;
  m_frame.SetFocusState(TUVI_FOCUS_FOCUSED);
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchBoxFocusChanged(m_areaId, TRUE); });
  if (!m_destroyed && m_container) tuviChangeFrame(m_container, 0);
  // Setting the shared flag is what stops a pending delayed hide: the timer callback reads these
  // flags when it fires, not when it was scheduled.
  m_overlayFocus->searchBoxFocused = true;
  return 0;
}

LRESULT SearchBoxPanel::OnKillFocus(WORD, WORD, HWND, BOOL& handled) {
  handled = FALSE;
  m_frame.SetFocusState(TUVI_FOCUS_NONE);
  OnEditFocusLost();
  if (!m_destroyed && m_container) tuviChangeFrame(m_container, 0);
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchBoxFocusChanged(m_areaId, FALSE); });
  // Must be cleared before the hide is scheduled. With the flag still set, the callback would take
  // the box as focused and leave the overlay open.
  m_overlayFocus->searchBoxFocused = false;
  ScheduleOverlayHide();
  return 0;
}

// Hides nothing at once except the hover card. The overlay stays if focus went to another child of
// the box's parent or into the overlay itself; otherwise the timer decides after the delay, since
// focus may still be on its way to its next window.
void SearchBoxPanel::ScheduleOverlayHide() {
  if (!m_overlay || !m_overlay->IsVisible()) return;
  HTUVIWND focused = QX::CTuviApp::instance().GetFocus();
  HTUVIWND parent = nullptr;
  GetParentWindow(&parent);
  if (focused && parent && tuviIsChild(parent, focused)) return;
  if (m_overlay->HasFocus()) return;
  ContactCards::hideShownHoverCard();
  // Weak references keep a waiting timer from prolonging the box's life. If the box is gone when
  // the timer fires, the callback does nothing.
  std::weak_ptr<SearchBoxPanel> weakBox = weak_from_this();
  std::weak_ptr<SearchPanelOverlayFocused> weakFocus = m_overlayFocus;
  plexa::TimerUtils::SetTimer(
      [weakBox, weakFocus] {
        auto box = weakBox.lock();
        auto focus = weakFocus.lock();
        if (box && focus && !focus->any()) box->HideOverlay();
      },
      kOverlayHideDelayMs, 1, false);
}

// Splits a WM_COMMAND into notification code (high word) and control id (low word). Returns true
// when one of the box's handlers ran and filled in the result; for other codes result and handled
// stay as the caller set them.
bool SearchBoxPanel::RouteEditCommand(WPARAM wParam, LPARAM lParam, LRESULT& result, BOOL& handled) {
  const WORD code = HIWORD(wParam);
  const WORD id = LOWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  switch (code) {
    case EN_SETFOCUS:
      result = OnSetFocus(code, id, control, handled);
      return true;
    case EN_KILLFOCUS:
      result = OnKillFocus(code, id, control, handled);
      return true;
    case EN_CHANGE:
      result = OnTextChanged(code, id, control, handled);
      return true;
    // BN_CLICKED is 0 and the id is not checked here, so commands that merely carry a zero code,
    // such as the IDOK sent for Enter, also arrive at the clear handler. That is why the handler
    // looks at the id.
    case BN_CLICKED:
      result = OnClickClearButton(code, id, control, handled);
      return true;
    default:
      return false;
  }
}

LRESULT SearchBoxPanel::OnClickClearButton(WORD, WORD commandId, HWND, BOOL& handled) {
  handled = FALSE;
  PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::OnClickClearButton", L"SearchBoxPanel - OnClickClearButton()");
  // Enter's default command while a Korean input method composes is not a clear request.
  if (commandId == IDOK && isKoreanKeyboardLayout()) return 0;
  ResetOverlay();
  return 0;
}

// Taking focus away means handing it to the parent window. OnFocusLeftBox runs even when no parent
// is found, but not for a destroyed box or one without an edit.
void SearchBoxPanel::SetFocusToBox(bool focus) {
  if (m_destroyed || !m_edit) return;
  if (m_container) tuviChangeFrame(m_container, 0);
  if (focus) {
    m_edit.SetFocus();
    SetForegroundWindow(tuviGetHWND(m_edit));
    return;
  }
  HTUVIWND parent = nullptr;
  GetParentWindow(&parent);
  if (parent) QX::CTuviApp::instance().SetFocus(parent);
  OnFocusLeftBox();
}

// The edit shows a prompt cut to the room it has, while m_promptText keeps the full string. A
// non-empty hint is set last and so replaces the prompt on screen, even when m_showPrompt is off.
void SearchBoxPanel::SetPromptText(const std::wstring& prompt, const std::string& hint) {
  if (m_destroyed || !m_edit) return;
  if (m_showPrompt) {
    QXRectF padding{};
    tuviGetPaddingRect(m_edit, &padding);
    QXRectF margins{};
    m_edit.SendMessage(TUVIM_SETEDITMARGINS, TUVI_EDITMARGINS_GET, reinterpret_cast<LPARAM>(&margins));
    // Usable text width: a padding rectangle from 0 to 200 with margins of 5 on both sides leaves
    // 190.
    const int width = static_cast<int>(padding.right - padding.left - margins.left - margins.right);
    std::wstring shown = plexa::FontUtils::TruncateStringToLength(prompt, tuviGetHWND(m_edit), m_promptFont, width);
    m_edit.SetHint(shown.c_str());
  }
  m_edit.Invalidate();
  m_promptText = prompt;
  if (!hint.empty()) m_edit.SetHint(quilloutils::toWideString(hint).c_str());
}

// Leaves the rectangle untouched when the box is destroyed or has no edit, so callers should
// initialise it. A client area of 200 by 24 whose origin maps to (500, 300) gives (500, 300, 700,
// 324).
void SearchBoxPanel::GetEditScreenRect(RECT* rect) const {
  if (m_destroyed || !m_edit || !rect) return;
  RECT client{};
  m_edit.GetClientRect(&client);
  POINT origin{0, 0};
  tuviClientToScreenI(m_edit, &origin);
  *rect = {client.left + origin.x, client.top + origin.y, client.right + origin.x, client.bottom + origin.y};
}

void SearchBoxPanel::ResetOverlayContent() {
  if (m_overlay) m_overlay->ResetContents();
}

std::shared_ptr<ContactTreePanel> SearchBoxPanel::GetSearchOverlayPanel() const {
  return m_overlay ? m_overlay->GetSearchOverlayPanel() : nullptr;
}

std::shared_ptr<ContactTreePanel> SearchBoxPanel::GetBotsOverlayPanel() const {
  return m_overlay ? m_overlay->GetBotsOverlayPanel() : nullptr;
}

void SearchBoxPanel::BoxScreenRect(const CTuviWindow& box, RECT* rect) {
  if (!rect || !box) return;
  box.GetWindowRect(rect);
  box.ClientToScreen(rect);
}

// Unlike BoxScreenRect, which leaves its output alone for an empty box, this writes null.
void SearchBoxPanel::BoxParent(const CTuviWindow& box, HTUVIWND* parent) {
  if (!parent) return;
  *parent = box ? tuviGetParent(box) : nullptr;
}

void SearchBoxPanel::MoveBox(const CTuviWindow& box, const RECT& rect) {
  // The overlay is placed only when it is shown and does not follow the box, so it would stay
  // behind at the old position.
  HideOverlay();
  box.SetWindowPos(nullptr, static_cast<float>(rect.left), static_cast<float>(rect.top),
                   static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves keyboard focus from the edit to the result list. The key is passed on only when it still
// has work to do there.
void SearchBoxPanel::MoveIntoList(UINT message, WPARAM key, LPARAM flags, BOOL& handled) {
  if (!m_overlay) return;
  std::shared_ptr<ContactTreePanel> list = GetSearchOverlayPanel();
  const bool hadSelection = list && list->GetSelectedItem();
  m_overlay->SetFocusToList();
  // Focusing the list has just selected an item, and that already answers the key. Forwarding a
  // Down key as well would step past this first selection.
  if (!hadSelection && list && list->GetSelectedItem()) return;
  m_overlay->HandleKeyDown(message, key, flags, handled);
}
