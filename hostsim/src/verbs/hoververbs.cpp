// The pointer over the contact list: resting on a row (the host is asked for its hover toolbar),
// the hovered row's toolbar buttons and a click on one, and the row's context menu with the
// user's choice. What the host was told shows in `hostcalls`.
#include <functional>
#include <optional>
#include <string>

#include "hostsim/pluginruntime.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "listrows.h"
#include "menuitems.h"
#include "plexa/popupmenuhost.h"
#include "quilloutils/stringutils.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"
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

// Inside the avatar of a row in both layouts.
constexpr int kAvatarX = 30;

VerbResult hover(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  auto row = anyRowNamed(tree, call.args[0]);
  if (!row) return VerbResult::badArguments("no row \"" + call.args[0] + "\" shown in the list");
  // On the row's avatar: large rows open the hover card only there. The cursor moves first.
  POINT pt = pointInView(tree, *row);
  pt.x = kAvatarX;
  POINT screen = pt;
  tuviClientToScreenI(tuviFromHwnd(tree), &screen);
  SetCursorPos(screen.x, screen.y);
  tuvi::mouseMoveTo(tuviFromHwnd(tree), pt.x, pt.y);
  call.session.settle();
  call.print("pointer over " + nameOf(*row));
  return VerbResult::ok();
}

// Hears the row's popup menu once it is filled: prints it and picks the item asked for (an item
// id, so that a "Submenu/Item" path chooses as invoke does). Stops listening when it ends.
class PopupMenuWatch {
 public:
  PopupMenuWatch(VerbCall& call, std::optional<std::wstring> wanted)
      : m_call(call), m_runtime(call.session.host().runtime()), m_wanted(std::move(wanted)) {
    plexa::PopupMenuHost::clearChoices();
    m_runtime.shellMenuEvents().setFilledObserver([this](LONG menuId) { filled(menuId); });
  }
  ~PopupMenuWatch() {
    m_runtime.shellMenuEvents().setFilledObserver(nullptr);
    plexa::PopupMenuHost::clearChoices();
  }
  PopupMenuWatch(const PopupMenuWatch&) = delete;
  PopupMenuWatch& operator=(const PopupMenuWatch&) = delete;

  bool shown() const { return m_shown; }
  // The items where the wanted one was looked for and not found; empty when it was found.
  const std::string& missedAmong() const { return m_missedAmong; }

 private:
  void filled(LONG menuId) {
    m_shown = true;
    const plexa::MenuHost& menu = m_runtime.shellMenu().menu(menuId);
    auto name = m_runtime.shellMenuEvents().announcedMenus().find(menuId);
    m_call.print("menu " + narrow(name->second) + ":");
    std::string rendered = narrow(menu.Render());
    if (rendered.empty()) m_call.print("  (no items)");
    for (std::size_t at = 0; at < rendered.size();) {
      std::size_t end = rendered.find('\n', at);
      m_call.print("  " + rendered.substr(at, end - at));
      at = end == std::string::npos ? rendered.size() : end + 1;
    }
    if (!m_wanted) {
      m_call.print("dismissed");
      return;
    }
    if (LONG id = findMenuItem(menu, *m_wanted)) {
      plexa::PopupMenuHost::queueChoice(id);
      m_call.print("chose " + narrow(*m_wanted));
    } else {
      m_missedAmong = menuItemsThere(menu, *m_wanted);
    }
  }

  VerbCall& m_call;
  PluginRuntime& m_runtime;
  std::optional<std::wstring> m_wanted;
  bool m_shown = false;
  std::string m_missedAmong;
};

VerbResult rightclick(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  auto row = anyRowNamed(tree, call.args[0]);
  if (!row) return VerbResult::badArguments("no row \"" + call.args[0] + "\" shown in the list");
  call.print("right click on " + nameOf(*row));
  std::optional<std::wstring> wanted;
  if (call.args.size() > 1) wanted = quilloutils::toWideString(call.args[1]);
  PopupMenuWatch watch(call, wanted);
  POINT pt = pointInView(tree, *row);
  tuvi::rightClickAt(tuviFromHwnd(tree), pt.x, pt.y);
  // The system follows a right button's release with the context-menu message, at screen
  // coordinates.
  POINT screen = pt;
  tuviClientToScreenI(tuviFromHwnd(tree), &screen);
  SendMessageW(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), MAKELPARAM(screen.x, screen.y));
  call.session.settle();
  if (!watch.shown()) {
    call.print("no menu");
  } else if (!watch.missedAmong().empty()) {
    return VerbResult::failed("no item \"" + call.args[1] + "\" in the menu (there: " + watch.missedAmong() + ")");
  }
  return VerbResult::ok();
}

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
