// Push buttons, radios and check boxes.
#include "internal.h"
#include "tuvi/messages.h"
#include "win32/window.h"

namespace tuvi::detail {

namespace {

// One class serves three kinds, and m_kind decides what a click does to m_checked. In handle, true
// means the message is finished here and result is its answer. Highlighting and focus messages
// return false even after they changed the node.
class ButtonControl : public Control {
 public:
  explicit ButtonControl(Kind kind) : m_kind(kind) {}

  void applyAttributes(Node&, const Element& e) override {
    if (const std::wstring* a = e.attribute(L"Checked")) m_checked = static_cast<int>(parseNumber(*a));
  }

  bool handle(HWND h, Node& n, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) override {
    result = 0;
    switch (msg) {
      case WM_LBUTTONDOWN:
        return true;
      // The pointer on a push button highlights it (focus state 1) unless it has the keyboard focus.
      case WM_MOUSEMOVE:
        if (m_kind == Kind::PushButton) {
          pointerButton() = h;
          // A button that has the keyboard focus keeps that state, so hovering never overwrites
          // it.
          if (n.focusState == TUVI_FOCUS_NONE) n.focusState = TUVI_FOCUS_FOCUSED;
        }
        return false;
      case WM_MOUSELEAVE:
      case WM_DESTROY:
        // Only the hover state is undone here, so a keyboard-focused button stays marked when the
        // pointer leaves.
        if (n.focusState == TUVI_FOCUS_FOCUSED) n.focusState = TUVI_FOCUS_NONE;
        // Another button may already have registered itself, so the entry is cleared only if it
        // still names this window. On WM_DESTROY this keeps a dead handle from staying behind.
        if (pointerButton() == h) pointerButton() = nullptr;
        return false;
      case WM_LBUTTONUP:
      case BM_CLICK:
        click(h);
        return true;
      case WM_KEYDOWN:
        if (wParam != VK_SPACE && wParam != VK_RETURN) return false;
        click(h);
        return true;
      // The keyboard focus shows in the button's focus state, as the toolkit's buttons do.
      case WM_SETFOCUS:
        n.focusState = TUVI_FOCUS_KEYBOARD;
        n.invalidations++;
        return false;
      case WM_KILLFOCUS:
        if (n.focusState == TUVI_FOCUS_KEYBOARD) n.focusState = 0;
        n.invalidations++;
        return false;
      case BM_GETCHECK:
        result = m_checked;
        return true;
      case BM_SETCHECK:
        // Setting the state by message sends no BN_CLICKED and leaves sibling radios as they are,
        // unlike click.
        m_checked = static_cast<int>(wParam);
        n.invalidations++;
        return true;
      default:
        return false;
    }
  }

  UINT defaultTextFormat() const override { return m_kind == Kind::PushButton ? 0x8825u : 0x8824u; }

  void describe(const Node&, std::wstring& line) const override {
    if (m_checked) line += L" [checked]";
  }

 private:
  // Shared by mouse, keyboard and BM_CLICK, so a disabled button ignores all three.
  void click(HWND h) {
    if (!IsWindowEnabled(h)) return;
    if (m_kind == Kind::Check) m_checked = m_checked ? 0 : 1;
    if (m_kind == Kind::Radio) {
      m_checked = 1;
      // Radios of one parent are exclusive.
      for (HWND sibling : win32::childWindows(GetParent(h))) {
        // Siblings that are not ButtonControls give null here, and push buttons and check boxes
        // are passed over by their kind.
        auto* other = controlOf<ButtonControl>(node(sibling));
        if (other && other != this && other->m_kind == Kind::Radio) other->m_checked = 0;
      }
    }
    // The notification comes last, so a parent that asks for BM_GETCHECK in its handler already
    // gets the new state.
    notifyParent(h, BN_CLICKED);
  }

  Kind m_kind;
  int m_checked = 0;
};

const ControlRegistration push{{Kind::PushButton},
                               [] { return std::unique_ptr<Control>(new ButtonControl(Kind::PushButton)); }};
const ControlRegistration radio{{Kind::Radio}, [] { return std::unique_ptr<Control>(new ButtonControl(Kind::Radio)); }};
const ControlRegistration check{{Kind::Check}, [] { return std::unique_ptr<Control>(new ButtonControl(Kind::Check)); }};

}  // namespace

}  // namespace tuvi::detail
