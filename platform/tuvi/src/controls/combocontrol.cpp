/*
 * Runs a combo as a window with a separate list box as its child. Markup items wait in m_items
 * until onCreated builds the list and moves them over, and from then on the list holds the rows
 * and the selection. Clicks and keys open or close it through TUVIM_SHOWDROPDOWN, while a choice
 * made in the list comes back through comboOwner, which resets droppedDown.
 */
#include "controls/combocontrol.h"

#include "controls/listboxcontrol.h"
#include "tuvi/messages.h"
#include "win32/window.h"

namespace tuvi::detail {

namespace {

const ControlRegistration registration{{Kind::Combo}, [] { return std::unique_ptr<Control>(new ComboControl); }};

}  // namespace

// The list starts at the combo's lower edge and is 160 high: a combo of 200 by 32 gets the
// rectangle {0, 32, 200, 192}.
void ComboControl::onCreated(HWND h, Node& n) {
  // The drop-down list: a hidden list owned by the combo.
  HWND list =
      createControl(h, L"listbox", 4291,
                    {0, n.rect.bottom - n.rect.top, n.rect.right - n.rect.left, n.rect.bottom - n.rect.top + 160},
                    WS_CHILD, n.module);
  if (auto* l = controlOf<ListBoxControl>(node(list))) {
    l->comboOwner = h;
    l->itemHeight = 32;
    for (std::wstring& item : m_items) l->addItem(std::move(item));
  }
  m_items.clear();
  dropList = list;
}

bool ComboControl::handle(HWND h, Node&, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (msg) {
    case TUVIM_GETCOMBOLIST:
      result = reinterpret_cast<LRESULT>(dropList);
      return true;
    case TUVIM_ISDROPPEDDOWN:
      result = droppedDown ? TRUE : FALSE;
      return true;
    case TUVIM_SHOWDROPDOWN:
      if (!dropList) return true;
      droppedDown = wParam != 0;
      // SW_SHOWNA shows the list without activating it.
      ShowWindow(dropList, droppedDown ? SW_SHOWNA : SW_HIDE);
      result = TRUE;
      return true;
    case WM_LBUTTONUP:
      if (!IsWindowEnabled(h)) return true;
      SendMessageW(h, TUVIM_SHOWDROPDOWN, droppedDown ? FALSE : TRUE, 0);
      return true;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE || wParam == VK_F4) SendMessageW(h, TUVIM_SHOWDROPDOWN, droppedDown ? FALSE : TRUE, 0);
      // The two toggle keys are kept from the list, and other keys reach it only while it is open.
      if (droppedDown && dropList && wParam != VK_SPACE && wParam != VK_F4)
        result = SendMessageW(dropList, msg, wParam, lParam);
      return true;
    default:
      return false;
  }
}

void ComboControl::describe(const Node&, std::wstring& line) const {
  if (droppedDown) line += L" [open]";
}

}  // namespace tuvi::detail
