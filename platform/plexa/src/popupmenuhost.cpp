#include "plexa/popupmenuhost.h"

namespace plexa {

void MenuHost::Measure(WPARAM wParam, LPARAM lParam) { m_ownerDrawCalls.push_back({true, wParam, lParam}); }

void MenuHost::DrawItem(WPARAM wParam, LPARAM lParam) { m_ownerDrawCalls.push_back({false, wParam, lParam}); }

}  // namespace plexa
