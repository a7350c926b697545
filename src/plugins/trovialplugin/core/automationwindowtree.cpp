/*
 * Reads the toolkit's window tree for the command walk and writes a window's place in it as a
 * control chain. Window lists come from the system and are then reduced to toolkit windows, while
 * texts, styles and ids are asked of the toolkit through the handle converted from the HWND.
 */
#include "core/automationwindowtree.h"

#include <algorithm>

#include "tuvi/tuvi.h"

namespace plexa::automation {
namespace {

bool isToolkitWindow(HWND window) { return window && tuviIsWindow(tuviFromHwnd(window)); }

// A toolkit text read through the length-then-copy calls.
template <class Getter>
std::wstring readText(HWND window, Getter getter) {
  const HTUVIWND wnd = tuviFromHwnd(window);
  const int length = getter(wnd, nullptr, 0);
  if (length <= 0) return {};
  // One character more than the length leaves room for the terminator, which the resize below
  // drops again. The clamp covers a text that changed between the two calls: a negative count
  // gives an empty text.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = getter(wnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::clamp(copied, 0, length)));
  return text;
}

std::vector<HWND> toolkitOnly(std::vector<HWND> windows) {
  windows.erase(std::remove_if(windows.begin(), windows.end(), [](HWND w) { return !isToolkitWindow(w); }),
                windows.end());
  return windows;
}

}  // namespace

int objectId(HWND window) { return tuviGetDlgCtrlObjectID(tuviFromHwnd(window)); }

std::wstring windowText(HWND window) { return readText(window, tuviGetWindowText); }

std::wstring windowHint(HWND window) { return readText(window, tuviGetHint); }

bool isShown(HWND window) { return (tuviGetStyle(tuviFromHwnd(window)) & WS_VISIBLE) != 0; }

bool isEnabled(HWND window) {
  // The window test comes first because a style of 0 has no WS_DISABLED bit and would otherwise
  // count as enabled.
  return isToolkitWindow(window) && (tuviGetStyle(tuviFromHwnd(window)) & WS_DISABLED) == 0;
}

HWND firstChild(HWND window) {
  if (!isToolkitWindow(window)) return nullptr;
  // Native children are dropped before the first is taken, so one in front does not hide the
  // toolkit child behind it.
  auto children = toolkitOnly(win32::childWindows(window));
  return children.empty() ? nullptr : children.front();
}

std::vector<HWND> selfAndFollowingSiblings(HWND window) {
  if (!isToolkitWindow(window)) return {};
  HWND parent = GetParent(window);
  std::vector<HWND> siblings = parent ? win32::childWindows(parent) : win32::topLevelWindows();
  auto self = std::find(siblings.begin(), siblings.end(), window);
  // GetParent answers the owner for an owned popup, so the list may lack the window itself; it
  // then stands alone.
  if (self == siblings.end()) return {window};
  return toolkitOnly(std::vector<HWND>(self, siblings.end()));
}

bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return tuviPostMessage(tuviFromHwnd(window), message, wParam, lParam) != FALSE;
}

std::wstring controlChain(HWND start) {
  std::wstring chain = L"-[";
  // Climbs from the start window to the top, giving for example "-[12:OK;3:Main;]": the target
  // comes first, the order in which a command's control path is read.
  for (HWND window = isToolkitWindow(start) ? start : nullptr; window;
       window = tuviGetHWND(tuviGetParent(tuviFromHwnd(window)))) {
    std::wstring text = windowText(window);
    if (text.empty()) text = windowHint(window);
    chain += std::to_wstring(objectId(window)) + L":" + text + L";";
  }
  chain += L"]";
  return chain;
}

}  // namespace plexa::automation
