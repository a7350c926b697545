#include "core/automationwindowtree.h"

#include <algorithm>

namespace plexa::automation {

int objectId(HWND window) { return GetDlgCtrlID(window); }

std::wstring windowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

std::wstring windowHint(HWND /*window*/) { return {}; }

bool isShown(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

bool isEnabled(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_DISABLED) == 0; }

HWND firstChild(HWND window) {
  if (!window) return nullptr;
  auto children = win32::childWindows(window);
  return children.empty() ? nullptr : children.front();
}

std::vector<HWND> selfAndFollowingSiblings(HWND window) {
  if (!window || !IsWindow(window)) return {};
  HWND parent = GetParent(window);
  std::vector<HWND> siblings = parent ? win32::childWindows(parent) : win32::topLevelWindows();
  auto self = std::find(siblings.begin(), siblings.end(), window);
  if (self == siblings.end()) return {window};
  return std::vector<HWND>(self, siblings.end());
}

bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return IsWindow(window) && PostMessageW(window, message, wParam, lParam);
}

std::wstring controlChain(HWND start) {
  std::wstring chain = L"-[";
  for (HWND window = start; window; window = GetParent(window)) {
    std::wstring text = windowText(window);
    if (text.empty()) text = windowHint(window);
    chain += std::to_wstring(objectId(window)) + L":" + text + L";";
  }
  chain += L"]";
  return chain;
}

}  // namespace plexa::automation
