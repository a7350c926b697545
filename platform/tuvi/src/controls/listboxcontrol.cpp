/*
 * Keeps rows of text with one data value apiece and answers the standard LB_ messages on them.
 * Mouse and keyboard choices go through select, which either notifies the list's own parent or,
 * for a drop-down list, updates and closes the owning combo. Row positions are not stored: hit
 * testing and painting both derive them from itemHeight and the node's scrollPos, so the two must
 * use the same formula. Code that adds or removes rows also has to keep curSel pointing at the
 * same row or set it to -1.
 */
#include "controls/listboxcontrol.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "controls/combocontrol.h"
#include "tuvi/app.h"
#include "tuvi/messages.h"
#include "win32/window.h"

namespace tuvi::detail {

namespace {

const ControlRegistration registration{{Kind::ListBox}, [] { return std::unique_ptr<Control>(new ListBoxControl); }};

}  // namespace

void ListBoxControl::applyAttributes(Node&, const Element& e) {
  if (const std::wstring* a = e.attribute(L"ItemHeight")) itemHeight = static_cast<float>(parseNumber(*a, 20));
}

// An index of -1 clears the selection, and anything outside the rows is ignored. With notify set,
// choosing the row that is already selected notifies again.
void ListBoxControl::select(HWND h, Node& n, int index, bool notify) {
  if (index < -1 || index >= static_cast<int>(rows.size())) return;
  curSel = index;
  n.invalidations++;
  if (!notify) return;
  if (comboOwner) {
    HWND combo = comboOwner;
    if (auto* c = controlOf<ComboControl>(node(combo))) {
      // The combo gets its new text and closed state before CBN_SELENDOK, so the parent's handler
      // sees the finished choice.
      if (index >= 0) SetWindowTextW(combo, rows[static_cast<std::size_t>(index)].text.c_str());
      c->droppedDown = false;
      ShowWindow(h, SW_HIDE);
      notifyParent(combo, CBN_SELENDOK);
    }
    // A drop-down list sends no LBN_SELCHANGE of its own.
    return;
  }
  notifyParent(h, LBN_SELCHANGE);
}

bool ListBoxControl::handle(HWND h, Node& n, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Taken before the message changes the rows, so after an append it is the new row's index, and
  // after a deletion count - 1 is the number left.
  int count = static_cast<int>(rows.size());
  auto at = [&] { return static_cast<int>(static_cast<INT_PTR>(wParam)); };
  auto inRange = [&](int i) { return i >= 0 && i < count; };
  result = 0;
  switch (msg) {
    case LB_ADDSTRING:
      rows.push_back({lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"", 0});
      n.invalidations++;
      result = count;
      return true;
    case LB_INSERTSTRING: {
      int i = at();
      // -1 and positions past the end append.
      if (i < 0 || i > count) i = count;
      rows.insert(rows.begin() + i, ListRow{lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"", 0});
      // Keeps the same row selected: with row 2 selected, an insertion at 1 moves the selection to
      // 3.
      if (curSel >= i) ++curSel;
      n.invalidations++;
      result = i;
      return true;
    }
    case LB_DELETESTRING: {
      int i = static_cast<int>(wParam);
      result = LB_ERR;
      if (!inRange(i)) return true;
      rows.erase(rows.begin() + i);
      if (curSel == i)
        curSel = -1;
      else if (curSel > i)
        --curSel;
      n.invalidations++;
      result = count - 1;
      return true;
    }
    case LB_RESETCONTENT:
      rows.clear();
      curSel = -1;
      hotIndex = -1;
      n.scrollPos = 0;
      n.invalidations++;
      return true;
    case LB_SETCOUNT: {
      const auto wanted = static_cast<std::size_t>(std::max<INT_PTR>(static_cast<INT_PTR>(wParam), 0));
      // Existing rows below the new count keep their text and data; added rows are empty with data
      // 0.
      rows.resize(wanted);
      if (curSel >= static_cast<int>(wanted)) curSel = -1;
      if (hotIndex >= static_cast<int>(wanted)) hotIndex = -1;
      n.invalidations++;
      return true;
    }
    case LB_SETCURSEL: {
      int i = at();
      result = LB_ERR;
      if (i >= count) return true;
      select(h, n, i < 0 ? -1 : i, false);
      // Clearing with -1 succeeds but still answers LB_ERR, as Win32 list boxes do. An index past
      // the end gives the same answer and leaves the selection alone.
      result = i < 0 ? LB_ERR : i;
      return true;
    }
    case LB_GETCURSEL:
      result = curSel;
      return true;
    case LB_GETCOUNT:
      result = count;
      return true;
    case LB_GETTOPINDEX:
      // With a scroll position of 50 and rows of 20 the top row is 2, which is partly scrolled
      // out.
      result = itemHeight > 0 ? static_cast<LRESULT>(n.scrollPos / itemHeight) : 0;
      return true;
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(wParam);
      result = inRange(i) ? static_cast<LRESULT>(rows[static_cast<std::size_t>(i)].text.size()) : LB_ERR;
      return true;
    }
    case LB_GETTEXT: {
      int i = static_cast<int>(wParam);
      result = LB_ERR;
      if (!inRange(i) || !lParam) return true;
      const std::wstring& t = rows[static_cast<std::size_t>(i)].text;
      // The terminator is copied too, so the caller's buffer needs one character more than
      // LB_GETTEXTLEN reports.
      std::wmemcpy(reinterpret_cast<wchar_t*>(lParam), t.c_str(), t.size() + 1);
      result = static_cast<LRESULT>(t.size());
      return true;
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(wParam);
      result = inRange(i) ? rows[static_cast<std::size_t>(i)].data : LB_ERR;
      return true;
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(wParam);
      if (!inRange(i)) {
        result = LB_ERR;
        return true;
      }
      rows[static_cast<std::size_t>(i)].data = lParam;
      return true;
    }
    case LB_SETITEMHEIGHT:
      itemHeight = static_cast<float>(lParam);
      return true;
    case LB_GETITEMHEIGHT:
      result = static_cast<LRESULT>(itemHeight);
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: {
      if (itemHeight <= 0) return true;
      // With y = 45, a scroll position of 30 and rows of 20, 75 / 20 gives row 3. Rounding down
      // rather than towards zero keeps a point just above the first row from counting as row 0.
      int i = static_cast<int>(std::floor((static_cast<float>(GET_Y_LPARAM(lParam)) + n.scrollPos) / itemHeight));
      if (i >= count) i = -1;
      if (msg == WM_MOUSEMOVE) {
        // Repainting is requested only when the pointer reaches another row.
        if (hotIndex != i) n.invalidations++;
        hotIndex = i;
      } else if (i >= 0) {
        select(h, n, i, true);
      }
      return true;
    }
    case WM_MOUSELEAVE:
      hotIndex = -1;
      return true;
    case WM_KEYDOWN:
      // With nothing selected curSel is -1, so Down picks row 0.
      if (wParam == VK_DOWN && curSel + 1 < count) select(h, n, curSel + 1, true);
      if (wParam == VK_UP && curSel > 0) select(h, n, curSel - 1, true);
      if (wParam == VK_RETURN && comboOwner && curSel >= 0) select(h, n, curSel, true);
      return true;
    default:
      return false;
  }
}

void ListBoxControl::renderItems(const Node&, int indent, std::wstring& out) const {
  std::wstring childIndent(static_cast<std::size_t>(indent), L' ');
  for (std::size_t i = 0; i < rows.size(); ++i) {
    out += childIndent + L"- " + rows[i].text;
    if (static_cast<int>(i) == curSel) out += L" [selected]";
    out += L"\n";
  }
}

void ListBoxControl::paintOver(HWND h, Node& n, QX::CTuviDC& dc, const QXRectF& r, QXPointF origin) {
  if (rows.empty() || itemHeight <= 0) return;
  // Only the rows that touch the painted rectangle are visited.
  const float firstRow = std::floor((r.top - origin.y + n.scrollPos) / itemHeight);
  // A painted area that starts above the first row gives a negative number, which must not be
  // turned into an unsigned index.
  const std::size_t first = static_cast<std::size_t>(std::max(0.0f, firstRow));
  for (std::size_t i = first; i < rows.size(); ++i) {
    float top = origin.y + static_cast<float>(i) * itemHeight - n.scrollPos;
    // Rows run downwards, so the first one below the area ends the loop.
    if (top >= r.bottom) break;
    if (top + itemHeight <= r.top) continue;
    TuviOwnerDraw record{TUVI_OWNERDRAW_KIND, 0, static_cast<int>(i), {r.left, top, r.right, top + itemHeight}, &dc};
    if (static_cast<int>(i) == curSel) record.state |= TUVI_ODS_SELECTED;
    if (static_cast<int>(i) == hotIndex) record.state |= TUVI_ODS_HOT;
    // A nonzero answer means the row has been drawn by the receiver; otherwise its plain text is
    // drawn here.
    if (!SendMessageW(h, TUVIM_OWNERDRAW, 0, reinterpret_cast<LPARAM>(&record)))
      dc.DrawText(rows[i].text, record.rect, n.font, n.textColor, 0x8824);
  }
}

std::optional<float> ListBoxControl::scrollTotal(const Node&) const {
  return itemHeight * static_cast<float>(rows.size());
}

}  // namespace tuvi::detail
