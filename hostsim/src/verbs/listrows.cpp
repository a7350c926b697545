/*
 * Finds rows of the contact list by name and turns them into points that verbs can click. A verb
 * takes the tree from listTree, looks up a row, and passes both to pointInView, which may scroll
 * the tree. Rows are snapshots, so they must be looked up again after a click or scroll. The tree
 * can be swapped through one shared override.
 */
#include "listrows.h"

#include "hostsim/shell/scenariosession.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace hostsim::verbs {

std::string nameOf(const tuvi::TreeRowView& row) { return row.texts.empty() ? std::string() : narrow(row.texts[0]); }

namespace {
HWND g_listTreeOverride = nullptr;
}  // namespace

HWND listTree(VerbCall& call) { return g_listTreeOverride ? g_listTreeOverride : namedWindow(call.session, "list"); }

ScopedListTree::ScopedListTree(HWND tree) : m_previous(g_listTreeOverride) { g_listTreeOverride = tree; }
// Puts back what was there before, not null, so scopes can nest as long as they end in reverse
// order.
ScopedListTree::~ScopedListTree() { g_listTreeOverride = m_previous; }

VerbResult noList() { return VerbResult::failed("the contact list is not open (signin, then show Contacts)"); }

std::optional<tuvi::TreeRowView> rowNamed(HWND tree, const std::string& name, bool group) {
  for (auto& row : tuvi::shownTreeRows(tree)) {
    if (row.expandable == group && equalsIgnoringCase(nameOf(row), name)) return row;
  }
  return std::nullopt;
}

POINT pointInView(HWND tree, const tuvi::TreeRowView& row) {
  HTUVIWND wnd = tuviFromHwnd(tree);
  QXRectF client{};
  tuviGetClientRect(wnd, &client);
  float top = row.rect.top;
  if (row.rect.top < 0 || row.rect.bottom > client.bottom) {
    const float before = tuvi::scrollPositionOf(wnd);
    float pos = before + row.rect.top;
    SendMessageW(tree, TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
    // With position 100, a row at 500 asks for 600; if the list stops at 450, the row ends up at
    // 100 + 500 - 450 = 150.
    top = before + row.rect.top - tuvi::scrollPositionOf(wnd);  // the position is clamped
  }
  return {4, static_cast<LONG>(top + (row.rect.bottom - row.rect.top) / 2)};
}

}  // namespace hostsim::verbs
