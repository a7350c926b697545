// The pointer over the contact list: resting on a row (the host is asked for its hover toolbar),
// the hovered row's toolbar buttons and a click on one, and the row's context menu with the
// user's choice. What the host was told shows in `hostcalls`.
#include <functional>
#include <string>

#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "listrows.h"
#include "plexa/popupmenuhost.h"
#include "quilloutils/stringutils.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;

// A contact row of that name, else a group header.
std::optional<tuvi::TreeRowView> anyRowNamed(HWND tree, const std::string& name) {
  auto row = rowNamed(tree, name, false);
  return row ? row : rowNamed(tree, name, true);
}

VerbResult hover(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  auto row = anyRowNamed(tree, call.args[0]);
  if (!row) return VerbResult::badArguments("no row \"" + call.args[0] + "\" shown in the list");
  POINT pt = pointInView(tree, *row);
  tuvi::mouseMoveTo(tuviFromHwnd(tree), pt.x, pt.y);
  call.session.settle();
  call.print("pointer over " + nameOf(*row));
  return VerbResult::ok();
}

VerbResult rightclick(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  auto row = anyRowNamed(tree, call.args[0]);
  if (!row) return VerbResult::badArguments("no row \"" + call.args[0] + "\" shown in the list");
  plexa::PopupMenuHost::clearChoices();
  if (call.args.size() > 1) plexa::PopupMenuHost::queueChoice(quilloutils::toWideString(call.args[1]));
  POINT pt = pointInView(tree, *row);
  tuvi::rightClickAt(tuviFromHwnd(tree), pt.x, pt.y);
  // The system follows a right button's release with the context-menu message, at screen
  // coordinates.
  POINT screen = pt;
  tuviClientToScreenI(tuviFromHwnd(tree), &screen);
  SendMessageW(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), MAKELPARAM(screen.x, screen.y));
  call.session.settle();
  // A choice left over means no menu was shown.
  const bool shown = call.args.size() < 2 || plexa::PopupMenuHost::pendingChoices() == 0;
  plexa::PopupMenuHost::clearChoices();
  call.print("right click on " + nameOf(*row) + (shown ? "" : ": no menu"));
  return VerbResult::ok();
}

std::string narrow(const std::wstring& text) { return quilloutils::toString(text); }

// A click in the middle of a button the row's hover toolbar shows.
VerbResult hoverclick(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  auto row = anyRowNamed(tree, call.args[0]);
  if (!row) return VerbResult::badArguments("no row \"" + call.args[0] + "\" shown in the list");
  const std::wstring wanted = quilloutils::toWideString(call.args[1]);
  const tuvi::ToolbarButtonView* button = nullptr;
  for (const auto& shown : row->toolbarButtons) {
    if (shown.name == wanted) button = &shown;
  }
  if (!button) return VerbResult::badArguments("no button " + call.args[1] + " on the toolbar of " + nameOf(*row));
  const POINT middle = pointInView(tree, *row);
  const int x = static_cast<int>(row->rect.right) - button->offset - button->width / 2;
  tuvi::clickAt(tuviFromHwnd(tree), x, middle.y);
  call.session.settle();
  call.print("clicked " + call.args[1] + " on " + nameOf(*row));
  return VerbResult::ok();
}

// The row whose toolbar shows (only the hovered row has one), else the row under the pointer.
VerbResult renderHover(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  auto rows = tuvi::shownTreeRows(tree);
  const tuvi::TreeRowView* hovered = nullptr;
  for (const auto& row : rows) {
    if (!row.toolbarButtons.empty()) hovered = &row;
  }
  for (const auto& row : rows) {
    if (!hovered && row.hot) hovered = &row;
  }
  if (!hovered) {
    call.print("no hover");
    return VerbResult::ok();
  }
  if (hovered->toolbarButtons.empty()) {
    call.print("hover " + nameOf(*hovered) + ": no buttons");
    return VerbResult::ok();
  }
  call.print("hover " + nameOf(*hovered));
  for (const auto& button : hovered->toolbarButtons) {
    call.print("  " + (button.name.empty() ? std::string("(no name)") : narrow(button.name)) + " id " +
               std::to_string(button.id) + " offset " + std::to_string(button.offset) + " size " +
               std::to_string(button.width) + "x" + std::to_string(button.height) +
               (button.enabled ? " enabled" : " disabled") + " \"" + narrow(button.accText) + "\"");
  }
  return VerbResult::ok();
}

}  // namespace

void registerHoverVerbs(VerbTable& table) {
  // `render hover` prints the hovered row's toolbar; every other name stays as it was.
  if (const Verb* base = table.find("render")) {
    Verb render = *base;
    std::function<VerbResult(VerbCall&)> previous = base->handler;
    render.handler = [previous](VerbCall& c) {
      return c.args[0] == "hover" && c.args.size() == 1 ? renderHover(c) : previous(c);
    };
    table.add(std::move(render));
  }
  table.add(
      {"hover", "hover NAME", "rest the pointer on a row of the contact list (a contact, else a group)", 1, 1, hover});
  table.add({"hoverclick", "hoverclick NAME BUTTON",
             "click the button named BUTTON (CallButton, ChatButton...) on the hover toolbar of the row NAME", 2, 2,
             hoverclick});
  table.add({"rightclick", "rightclick NAME [COMMAND]",
             "right-click a row of the contact list and choose COMMAND (an item's command name or text) from its "
             "menu, or dismiss it",
             1, 2, rightclick});
}

}  // namespace hostsim
