// The results overlay of a search box as a user and the host see it: `render overlay[-AREA]`,
// the row verbs acting on its list (`... in overlay[-AREA]`, and on the hub search's people and
// bots lists `... in people|bots`), leaving the application, clicks
// elsewhere through the host's pointer, the screen-reader setting, the system sounds played, and
// the host's answer to toolbar clicks.
//
// The host cannot look into the plug-in: an overlay is the shown top-level window of markup
// object 3312 that lies nearest under its box's edit (a hidden one has nothing to show).
#include <cmath>
#include <functional>
#include <limits>

#include "hostsim/pluginruntime.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "listrows.h"
#include "plexa/mouseeventlistener.h"
#include "plexa/screenreader.h"
#include "quilloutils/systemutils.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"
#include "win32/activation.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;

constexpr int kOverlayObject = 3312;
constexpr const char* kOverlayName = "overlay";

// The box's name for an overlay's name: `overlay` is the hub box's, `overlay-AREA` the area's.
std::optional<std::string> boxNameOf(const std::string& overlayName) {
  if (overlayName == kOverlayName) return std::string("searchbox");
  if (overlayName.rfind("overlay-", 0) == 0) return "searchbox-" + overlayName.substr(8);
  return std::nullopt;
}

bool isOverlayName(const std::string& name) { return boxNameOf(name).has_value(); }

// The lists the row verbs act on besides the contact list: an overlay's, or the hub search's
// people and bots lists on its Spaces page.
bool isRowListName(const std::string& name) { return isOverlayName(name) || name == "people" || name == "bots"; }

// The shown overlay under the named box's edit, or null.
HWND shownOverlay(ScenarioSession& session, const std::string& overlayName) {
  auto boxName = boxNameOf(overlayName);
  HWND edit = boxName ? searchBoxEdit(session, *boxName) : nullptr;
  if (!edit) return nullptr;
  RECT editRect{};
  GetWindowRect(edit, &editRect);
  HWND nearest = nullptr;
  double best = std::numeric_limits<double>::max();
  for (HWND top : win32::topLevelWindows()) {
    if (!IsWindowVisible(top) || tuviGetDlgCtrlObjectID(tuviFromHwnd(top)) != kOverlayObject) continue;
    RECT rect{};
    GetWindowRect(top, &rect);
    const double distance = std::hypot(rect.left - editRect.left, rect.top - editRect.bottom);
    if (distance < best) {
      best = distance;
      nearest = top;
    }
  }
  return nearest;
}

HWND descendantOfKind(HWND root, const wchar_t* kind) {
  for (HWND child : win32::childWindows(root)) {
    if (tuvi::kindOf(tuviFromHwnd(child)) == kind) return child;
    if (HWND found = descendantOfKind(child, kind)) return found;
  }
  return nullptr;
}

HTUVIWND item(HWND overlay, int id) { return tuviGetDlgItem(tuviFromHwnd(overlay), id); }
bool shown(HTUVIWND wnd) { return wnd && IsWindowVisible(tuviGetHWND(wnd)); }

std::string textOf(HTUVIWND wnd) {
  wchar_t buffer[256] = {};
  if (wnd) tuviGetWindowText(wnd, buffer, 256);
  return narrow(buffer);
}

std::string focusMark(HTUVIWND wnd) { return wnd && tuvi::focusStateOf(wnd) == 4 ? " [focus]" : ""; }

// One action row: its label, its address, the buttons it shows (each marked when focused).
void printActionRow(VerbCall& call, HWND overlay, int rowId, const std::string& label, int addressId,
                    const std::vector<std::pair<int, const char*>>& buttons) {
  HTUVIWND row = item(overlay, rowId);
  if (!shown(row)) return;
  std::string line = "action " + label + " " + textOf(item(overlay, addressId)) + focusMark(row) + ":";
  for (const auto& [id, name] : buttons) {
    HTUVIWND button = item(overlay, id);
    if (!shown(button)) continue;
    line += std::string(" ") + name + (IsWindowEnabled(tuviGetHWND(button)) ? "" : " (disabled)") + focusMark(button);
  }
  call.print(line);
}

VerbResult renderOverlay(VerbCall& call, const std::function<VerbResult(VerbCall&)>& render) {
  HWND overlay = shownOverlay(call.session, call.args[0]);
  if (!overlay) {
    if (!searchBoxEdit(call.session, *boxNameOf(call.args[0]))) return VerbResult::failed("no " + call.args[0]);
    call.print("overlay is hidden");
    return VerbResult::ok();
  }
  RECT rect{};
  GetWindowRect(overlay, &rect);
  call.print("overlay " + std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) +
             " at " + std::to_string(rect.left) + "," + std::to_string(rect.top));
  if (shown(item(overlay, 8036))) {
    printActionRow(call, overlay, 8043, textOf(item(overlay, 8031)), 8037,
                   {{8038, "add"}, {8039, "chat"}, {8040, "call"}});
    printActionRow(call, overlay, 4427, "Meeting", 4429, {{4433, "join"}});
  }
  if (shown(item(overlay, 3333))) call.print(textOf(item(overlay, 3333)));
  if (HWND tree = descendantOfKind(overlay, L"tree"); tree && !tuvi::shownTreeRows(tree).empty()) {
    ScopedListTree inOverlay(tree);
    std::vector<std::string> list{"list"};
    VerbCall rows{call.session, call.table, list, call.out};
    render(rows);
  }
  if (shown(item(overlay, 3347))) call.print(textOf(item(overlay, 3347)));
  for (int id : {3703, 3746}) {
    if (shown(item(overlay, id))) call.print("custom button \"" + textOf(item(overlay, id)) + "\"");
  }
  return VerbResult::ok();
}

// The tree of a list that `isRowListName` names, while it shows; else null.
HWND rowListTree(ScenarioSession& session, const std::string& name) {
  if (!isOverlayName(name)) return hubSectionTree(session, name);
  HWND overlay = shownOverlay(session, name);
  return overlay ? descendantOfKind(overlay, L"tree") : nullptr;
}

// `VERB ARGS... in overlay[-AREA]|people|bots`: the verb acts on that list.
void wrapInOverlay(VerbTable& table, const std::string& name,
                   std::function<VerbResult(VerbCall&, const std::function<VerbResult(VerbCall&)>&, const std::string&)>
                       act = nullptr) {
  const Verb* base = table.find(name);
  if (!base) return;
  Verb wrapped = *base;
  if (wrapped.maxArgs != Verb::kAnyCount) wrapped.maxArgs += 2;
  wrapped.usage += " [in overlay[-AREA]|people|bots]";
  wrapped.handler = [handler = base->handler, act, baseMax = base->maxArgs](VerbCall& call) {
    const auto& args = call.args;
    if (args.size() < 2 || args[args.size() - 2] != "in" || !isRowListName(args.back())) {
      if (baseMax != Verb::kAnyCount && args.size() > baseMax) return VerbResult::badArguments("too many arguments");
      return handler(call);
    }
    HWND tree = rowListTree(call.session, args.back());
    if (!tree) return VerbResult::failed(args.back() + " is hidden");
    std::vector<std::string> rest(args.begin(), args.end() - 2);
    VerbCall inner{call.session, call.table, rest, call.out};
    ScopedListTree inOverlay(tree);
    VerbResult result = act ? act(inner, handler, args.back()) : handler(inner);
    call.quit = inner.quit;
    return result;
  };
  table.add(std::move(wrapped));
}

// `select NAME in overlay|people|bots`: the click may pick the row (the list then closes); else it
// selects.
VerbResult selectInOverlay(VerbCall& call, const std::function<VerbResult(VerbCall&)>&, const std::string& list) {
  HWND tree = listTree(call);
  auto row = rowNamed(tree, call.args[0], false);
  if (!row) {
    const std::string where = isOverlayName(list) ? "the overlay" : "the " + list + " list";
    return VerbResult::badArguments("no contact \"" + call.args[0] + "\" shown in " + where);
  }
  POINT pt = pointInView(tree, *row);
  tuvi::clickAt(tuviFromHwnd(tree), pt.x, pt.y);
  call.session.settle();
  if (!IsWindowVisible(tree)) {
    call.print("picked " + nameOf(*row));
    return VerbResult::ok();
  }
  row = rowNamed(tree, call.args[0], false);
  if (!row || !row->selected) return VerbResult::failed(call.args[0] + " is not selected");
  call.print("selected " + nameOf(*row));
  return VerbResult::ok();
}

// ---- the host's pointer and the application --------------------------------------------------

// The desktop behind every window: a window of the host's own, made on first use.
HWND desktopWindow() {
  static HWND desktop = nullptr;
  if (!desktop || !IsWindow(desktop)) {
    win32::WindowCreateInfo info;
    info.className = L"QuilloDesktop";
    info.rect = {0, 0, 1920, 1080};
    desktop = win32::createWindow(info);
  }
  return desktop;
}

// A click of the host's pointer at a screen point over a window: what the mouse listeners hear.
void pointerClick(POINT point, HWND window) {
  plexa::MouseEventListener::raiseButtonEvent(WM_LBUTTONDOWN, point, window);
  plexa::MouseEventListener::raiseButtonEvent(WM_LBUTTONUP, point, window);
}

VerbResult clickOutside(VerbCall& call) {
  const std::string& target = call.args[0];
  if (target == "desktop") {
    pointerClick({1900, 1060}, desktopWindow());
  } else if (target == "edit") {
    const std::string box = call.args.size() > 1 ? call.args[1] : "searchbox";
    HWND edit = searchBoxEdit(call.session, box);
    if (!edit) return VerbResult::failed("no search box \"" + box + "\"");
    RECT rect{};
    GetWindowRect(edit, &rect);
    pointerClick({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, edit);
  } else if (target == "card") {
    HWND card = namedWindow(call.session, "card");
    if (!card) return VerbResult::failed("no card shown");
    RECT rect{};
    GetWindowRect(card, &rect);
    pointerClick({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, card);
  } else {
    return VerbResult::badArguments("no place \"" + target + "\" to click (desktop, edit, card)");
  }
  call.session.settle();
  call.print("clicked on " + target);
  return VerbResult::ok();
}

VerbResult deactivate(VerbCall& call) {
  win32::deactivateApplication();
  call.session.settle();
  call.print("application deactivated");
  return VerbResult::ok();
}

std::optional<bool> onOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

VerbResult screenReader(VerbCall& call) {
  auto on = onOff(call.args[0]);
  if (!on) return VerbResult::badArguments("screenreader on|off");
  plexa::setScreenReaderRunning(*on);
  call.print(std::string("screen reader ") + (*on ? "on" : "off"));
  return VerbResult::ok();
}

VerbResult sounds(VerbCall& call) {
  const auto played = quilloutils::SystemUtils::takePlayedSounds();
  if (played.empty()) call.print("sounds: none");
  for (const auto& sound : played) call.print("sound " + narrow(sound));
  return VerbResult::ok();
}

VerbResult toolbar(VerbCall& call) {
  auto on = call.args.size() == 2 ? onOff(call.args[1]) : std::nullopt;
  if (!on) return VerbResult::badArguments("toolbar unhandled on|off");
  call.session.host().runtime().toolbarEvents().setAnswerNotHandled(*on);
  call.print(std::string("toolbar clicks ") + (*on ? "not handled" : "handled") + " by the host");
  return VerbResult::ok();
}

}  // namespace

void registerOverlayVerbs(VerbTable& table) {
  if (const Verb* render = table.find("render")) {
    Verb wrapped = *render;
    wrapped.handler = [window = render->handler](VerbCall& call) {
      if (call.args.size() == 1 && isOverlayName(call.args[0])) return renderOverlay(call, window);
      return window(call);
    };
    table.add(std::move(wrapped));
  }
  wrapInOverlay(table, "select", selectInOverlay);
  for (const char* name : {"hover", "hoverclick", "rightclick", "doubleclick", "render"}) wrapInOverlay(table, name);
  table.add({"deactivate", "deactivate", "the application loses the activation (the user switches to another one)", 0,
             0, deactivate});
  table.add({"clickoutside", "clickoutside desktop | clickoutside edit [searchbox[-AREA]] | clickoutside card",
             "click with the host's pointer on the desktop, inside a search box's edit, or on the shown hover card", 1,
             2, clickOutside});
  table.add({"screenreader", "screenreader on|off", "say whether a screen reader runs (windows ask when made)", 1, 1,
             screenReader});
  table.add({"sounds", "sounds", "print the system sounds played since the last sounds", 0, 0, sounds});
  // `toolbar unhandled on|off` joins the host toolbar verb.
  if (const Verb* base = table.find("toolbar")) {
    Verb wrapped = *base;
    wrapped.usage += " | toolbar unhandled on|off";
    wrapped.help += "; or let the host answer plug-in toolbar clicks with \"ActionNotHandled\" (or handle them)";
    wrapped.handler = [handler = base->handler](VerbCall& call) {
      return call.args[0] == "unhandled" ? toolbar(call) : handler(call);
    };
    table.add(std::move(wrapped));
  }
}

}  // namespace hostsim
