// Edits: text with a length limit, a selection and a caret, and the hint as a prompt while empty.
#include <algorithm>

#include "internal.h"
#include "tuvi/messages.h"
#include "win32/hooks.h"
#include "win32/window.h"

namespace tuvi::detail {

namespace {

// The text itself lives in the window and is read back with windowText; this class holds the limit
// and the selection as character offsets into it. m_selStart may lie after m_selEnd, so code that
// edits or moves takes the smaller and larger of the two first.
class EditControl : public Control {
 public:
  void applyAttributes(Node&, const Element& e) override {
    if (const std::wstring* a = e.attribute(L"Limit")) m_limit = static_cast<int>(parseNumber(*a));
  }

  bool showsPrompt() const override { return true; }
  bool editShown() const { return m_shown; }

  bool handle(HWND h, Node& n, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    switch (msg) {
      case WM_SETTEXT:
        // A null pointer sets an empty text.
        setText(h, n, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        result = TRUE;
        return true;
      case WM_SETFOCUS:
        notifyParent(h, EN_SETFOCUS);
        return true;
      case WM_KILLFOCUS:
        notifyParent(h, EN_KILLFOCUS);
        return true;
      case TUVIM_SHOWEDIT:
        m_shown = wParam != SW_HIDE;
        result = TRUE;
        return true;
      case WM_CHAR:
        // Ancestors are asked first, and the character is typed only if none of them keeps it.
        if (!offerToAncestors(h, msg, wParam, lParam)) type(h, n, static_cast<wchar_t>(wParam));
        return true;
      case WM_KEYDOWN:
        if (!offerToAncestors(h, msg, wParam, lParam)) key(h, n, wParam);
        return true;
      case EM_SETSEL: {
        int len = GetWindowTextLengthW(h);
        int a = static_cast<int>(static_cast<INT_PTR>(wParam));
        int b = static_cast<int>(lParam);
        if (a == -1) {
          m_selStart = m_selEnd = len;  // no selection, caret at the end
        } else {
          // A negative or too large end means the end of the text. With 5 characters, (0, -1)
          // selects everything and (2, 9) selects 2 to 5.
          if (b < 0 || b > len) b = len;
          m_selStart = std::clamp(a, 0, len);
          m_selEnd = b;
        }
        return true;
      }
      case EM_GETSEL:
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(m_selStart);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(m_selEnd);
        // The packed result has 16 bits for each offset, while the two optional pointers above
        // receive the full values.
        result = MAKELONG(static_cast<WORD>(m_selStart), static_cast<WORD>(m_selEnd));
        return true;
      case EM_LIMITTEXT:
        // A new limit applies to later input; text already in the edit is not shortened.
        m_limit = static_cast<int>(wParam);
        return true;
      case EM_GETLIMITTEXT:
        result = m_limit;
        return true;
      case EM_REPLACESEL:
        replaceSelection(h, n, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        return true;
      default:
        return false;
    }
  }

 private:
  // Each toolkit ancestor, nearest first, may keep the message (TUVIM_CHILDMESSAGE).
  static bool offerToAncestors(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The MSG and the kept flag live on this stack frame, so an ancestor may use the pointers only
    // during the call.
    MSG forwarded{h, msg, wParam, lParam};
    BOOL kept = FALSE;
    // The walk ends at the first parent without a toolkit node, or as soon as a handler has
    // destroyed the edit.
    for (HWND a = GetParent(h); a && node(a) && IsWindow(h); a = GetParent(a)) {
      SendMessageW(a, TUVIM_CHILDMESSAGE, reinterpret_cast<WPARAM>(&kept), reinterpret_cast<LPARAM>(&forwarded));
      if (kept) return true;
    }
    // A destroyed edit counts as a kept message, so the caller does not go on to use its node.
    return !IsWindow(h);
  }

  void setText(HWND h, Node& n, std::wstring text) {
    if (m_limit > 0 && static_cast<int>(text.size()) > m_limit) text.resize(static_cast<std::size_t>(m_limit));
    // The text goes straight to DefWindowProcW because SetWindowTextW would send WM_SETTEXT back
    // to handle and recurse without end.
    DefWindowProcW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    m_selStart = m_selEnd = static_cast<int>(text.size());
    n.invalidations++;
    notifyParent(h, EN_CHANGE);
  }

  void type(HWND h, Node& n, wchar_t c) {
    if (GetWindowLongW(h, GWL_STYLE) & ES_READONLY) return;
    std::wstring text = windowText(h);
    int len = static_cast<int>(text.size());
    int a = std::clamp(std::min(m_selStart, m_selEnd), 0, len);
    int b = std::clamp(std::max(m_selStart, m_selEnd), 0, len);
    if (c == L'\b') {
      // Without a selection, backspace takes the character before the caret; at position 0 the
      // range stays empty.
      if (a == b && a > 0) --a;
      text.erase(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    } else {
      // Other control characters are dropped here, after backspace has had its turn.
      if (c < 0x20) return;
      // The selected characters are about to go, so they do not count. With limit 5 and a full
      // text, typing over 2 selected characters passes because 5 - 2 is below 5.
      if (m_limit > 0 && len - (b - a) >= m_limit) return;
      text.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), 1, c);
      ++a;
    }
    DefWindowProcW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    m_selStart = m_selEnd = a;
    n.invalidations++;
    notifyParent(h, EN_CHANGE);
  }

  void key(HWND h, Node& n, WPARAM vk) {
    if (vk == VK_RETURN) {
      // Enter is the edit's default command, as in a dialog.
      if (HWND parent = GetParent(h)) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(IDOK, 0), reinterpret_cast<LPARAM>(h));
      }
      return;
    }
    int len = GetWindowTextLengthW(h);
    if (vk == VK_DELETE) {
      if (m_selStart == m_selEnd && m_selEnd < len) ++m_selEnd;
      type(h, n, L'\b');
      return;
    }
    // Left and Right drop the selection and step outwards from its edge: with 2 to 4 selected,
    // Left puts the caret at 1 and Right at 5, within the text.
    if (vk == VK_LEFT) m_selStart = m_selEnd = std::max(0, std::min(m_selStart, m_selEnd) - 1);
    if (vk == VK_RIGHT) m_selStart = m_selEnd = std::min(len, std::max(m_selStart, m_selEnd) + 1);
    if (vk == VK_HOME) m_selStart = m_selEnd = 0;
    if (vk == VK_END) m_selStart = m_selEnd = len;
  }

  void replaceSelection(HWND h, Node& n, const std::wstring& insert) {
    std::wstring text = windowText(h);
    int len = static_cast<int>(text.size());
    int a = std::clamp(std::min(m_selStart, m_selEnd), 0, len);
    int b = std::clamp(std::max(m_selStart, m_selEnd), 0, len);
    text.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), insert);
    setText(h, n, text);
    // setText leaves the caret at the end, so it is moved back behind the insertion. The limit may
    // have cut the text: inserting 3 characters at offset 4 with limit 5 gives min(7, 5) = 5.
    int caret = std::min(a + static_cast<int>(insert.size()), GetWindowTextLengthW(h));
    m_selStart = m_selEnd = caret;
  }

  // 0 means no limit.
  int m_limit = 0;
  int m_selStart = 0;
  int m_selEnd = 0;
  bool m_shown = true;
};

const ControlRegistration registration{{Kind::Edit}, [] { return std::unique_ptr<Control>(new EditControl); }};

}  // namespace

}  // namespace tuvi::detail
