// The windows as a user sees them: listed by name, rendered as text, clicked, typed into, keys
// pressed, focus moved.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "glintview/webbrowser.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "quilloutils/stringutils.h"
#include "tuvi/render.h"
#include "verbhelpers.h"
#include "win32/dialog.h"
#include "win32/messages.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;

struct NamedWindow {
  std::string name;
  HWND window = nullptr;
};

// The toolkit's own kind wins; a window for which it answers an empty kind goes by its window
// class, cut at 127 characters by the buffer.
std::string kindOf(HWND h) {
  std::string kind = narrow(tuvi::kindOf(tuviFromHwnd(h)));
  if (!kind.empty()) return kind;
  wchar_t name[128] = {};
  GetClassNameW(h, name, 128);
  return narrow(name);
}

// Tests the window's own WS_VISIBLE bit and not its parents', so a control inside a hidden view
// still passes.
bool isVisible(HWND h) { return IsWindow(h) && (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE); }

// Appends depth first, each parent before its children, and leaves out the root; callers that want
// the root put it in the list first.
void descendants(HWND root, std::vector<HWND>& out) {
  for (HWND child : win32::childWindows(root)) {
    out.push_back(child);
    descendants(child, out);
  }
}

HWND firstOfKind(HWND root, const std::string& kind) {
  std::vector<HWND> all;
  descendants(root, all);
  auto it = std::find_if(all.begin(), all.end(), [&](HWND h) { return isVisible(h) && kindOf(h) == kind; });
  return it == all.end() ? nullptr : *it;
}

// Compared with the ids of top-level windows in namedWindows; if they differ from what those
// windows carry, the windows fall through to KIND-N names.
constexpr int kCardObjectId = 3861;
constexpr int kColleagueObjectId = 5111;

// Unlike firstOfKind, this accepts hidden windows too.
HWND firstOfClass(HWND root, const wchar_t* className) {
  std::vector<HWND> all;
  descendants(root, all);
  for (HWND h : all) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    if (std::wstring(name) == className) return h;
  }
  return nullptr;
}

// The newest open dialog while a modal loop runs (handles grow and are never reused).
HWND topmostDialog() {
  // Without a running modal loop the answer is null, even if a window of kind "dialog" is open.
  if (win32::UiLoop::instance().modalDepth() == 0) return nullptr;
  std::vector<HWND> all;
  for (HWND top : win32::topLevelWindows()) {
    all.push_back(top);
    descendants(top, all);
  }
  HWND found = nullptr;
  for (HWND h : all) {
    // A module's dialog is a "manage" window of its markup; what makes it a dialog is its modal run.
    bool dialog = kindOf(h) == "dialog" || win32::modalLoopOf(h) != nullptr;
    // The largest handle wins: with visible dialogs 40 and 52 the answer is 52, in whatever order
    // they were gathered.
    if (isVisible(h) && dialog && (!found || h > found)) found = h;
  }
  return found;
}

// The hub's windows by role, then every other open top-level window as KIND-N.
std::vector<NamedWindow> namedWindows(ScenarioSession& session) {
  std::vector<NamedWindow> out;
  Hub& hub = session.host().runtime().hub();
  HWND hubWindow = hub.openHubWindow();
  if (hubWindow) out.push_back({"hub", hubWindow});
  for (const auto& tab : hub.tabs()) {
    HWND area = hub.openTabArea(tab.tabId);
    if (!area) continue;
    bool contactList = tab.tabType == L"ContactList";
    // A tab of type "Abc" becomes "tab-Abc". Tabs of one type share a name, and windowNamed then
    // answers the first.
    out.push_back({contactList ? "tab" : "tab-" + narrow(tab.tabType), area});
    if (HWND tree = contactList ? firstOfKind(area, "tree") : nullptr) out.push_back({"list", tree});
  }
  if (HWND details = hub.openDetailsArea()) out.push_back({"details", details});
  // Numbers run per kind from 1, in enumeration order: two "menu" windows and one "tip" give
  // menu-1, menu-2 and tip-1. The list is rebuilt on each call, so a number can pass to another
  // window once an earlier one closes.
  std::map<std::string, int> counts;
  for (HWND top : win32::topLevelWindows()) {
    if (top == hubWindow || !isVisible(top)) continue;
    // The module's own top-level windows by role: the hover card and the colleague profile with
    // its browser.
    if (GetDlgCtrlID(top) == kCardObjectId) {
      out.push_back({"card", top});
      continue;
    }
    if (GetDlgCtrlID(top) == kColleagueObjectId) {
      out.push_back({"colleague", top});
      if (HWND browser = firstOfClass(top, Glintview::kBrowserWindowClass)) out.push_back({"browser", browser});
      continue;
    }
    std::string kind = kindOf(top);
    out.push_back({kind + "-" + std::to_string(++counts[kind]), top});
  }
  if (HWND profile = newestProfileWindow()) out.push_back({"profile", profile});
  return out;
}

// "dialog" is resolved apart because namedWindows gives no window that bare name.
HWND windowNamed(ScenarioSession& session, const std::string& name) {
  if (name == "dialog") return topmostDialog();
  for (const auto& named : namedWindows(session)) {
    if (named.name == name) return named.window;
  }
  return nullptr;
}

// A control by its id: in the topmost dialog first, then in every open window; a window name
// serves too.
HWND findControl(ScenarioSession& session, const std::string& idOrName) {
  // Text that parses as a number is taken as an id and does not fall back to window names.
  std::optional<long long> id = parseNumber(idOrName, 9, true);
  if (!id) return windowNamed(session, idOrName);
  std::vector<HWND> roots;
  // Going first gives the dialog priority when an id occurs elsewhere too. It may be searched
  // again under its top-level window, which does no harm.
  if (HWND dialog = topmostDialog()) roots.push_back(dialog);
  for (HWND top : win32::topLevelWindows()) roots.push_back(top);
  for (HWND root : roots) {
    std::vector<HWND> all{root};
    descendants(root, all);
    for (HWND h : all) {
      if (isVisible(h) && GetDlgCtrlID(h) == *id) return h;
    }
  }
  return nullptr;
}

// Gives a line such as button #12 "OK"; a zero id and an empty text are left out.
std::string describe(HWND h) {
  std::string line = kindOf(h);
  if (int id = GetDlgCtrlID(h)) line += " #" + std::to_string(id);
  int length = GetWindowTextLengthW(h);
  if (length > 0) {
    // One place more than the length, for the terminating null; the resize then cuts the string to
    // the count actually copied. "OK" takes 3 places and ends as 2 characters.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(h, text.data(), length + 1)));
    line += " \"" + narrow(text) + "\"";
  }
  return line;
}

// The toolkit renders its own windows; a host window is one line over its children.
std::string render(HWND h, int indent = 0) {
  std::string pad(static_cast<std::size_t>(indent), ' ');
  if (!tuvi::kindOf(tuviFromHwnd(h)).empty()) {
    std::string text = narrow(tuvi::renderText(h));
    if (indent == 0) return text;
    std::string out;
    std::size_t pos = 0;
    // The toolkit's text carries no outer indent, so each line is padded here, and a last line
    // without a newline gains one: "a" and "b" at indent 2 each come out with two leading spaces.
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      out += pad + text.substr(pos, end - pos) + "\n";
      pos = end + 1;
    }
    return out;
  }
  // A hidden host window drops its whole subtree; at the outermost level the empty text makes
  // renderVerb report it as hidden.
  if (!isVisible(h)) return {};
  std::string out = pad + describe(h) + "\n";
  for (HWND child : win32::childWindows(h)) out += render(child, indent + 2);
  return out;
}

VerbResult windows(VerbCall& call) {
  auto named = namedWindows(call.session);
  if (named.empty()) call.print("no windows");
  for (const auto& w : named) call.print(w.name + "  " + describe(w.window));
  if (HWND dialog = topmostDialog()) call.print("dialog  " + describe(dialog));
  return VerbResult::ok();
}

VerbResult renderVerb(VerbCall& call) {
  HWND h = windowNamed(call.session, call.args[0]);
  // Having no dialog is an ordinary answer, so the verb succeeds; any other unknown name is a bad
  // argument.
  if (!h && call.args[0] == "dialog") {
    call.print("no dialog");
    return VerbResult::ok();
  }
  if (!h) return VerbResult::badArguments("no window \"" + call.args[0] + "\" (windows lists them)");
  std::string text = render(h);
  call.out += text.empty() ? call.args[0] + " is hidden\n" : text;
  return VerbResult::ok();
}

// The shared path of click, type and focus. The description is taken after the action, so the
// printed line shows the control as the action left it.
VerbResult withControl(VerbCall& call, const std::function<void(HWND)>& act, const char* done) {
  HWND h = findControl(call.session, call.args[0]);
  if (!h) return VerbResult::failed("no open window #" + call.args[0]);
  act(h);
  call.print(std::string(done) + " " + describe(h));
  return VerbResult::ok();
}

struct KeyName {
  const char* name;
  int key;
};

constexpr KeyName kKeys[] = {
    {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},       {"Backspace", VK_BACK}, {"Space", VK_SPACE},
    {"Up", VK_UP},        {"Down", VK_DOWN},     {"Left", VK_LEFT},     {"Right", VK_RIGHT},    {"Home", VK_HOME},
    {"End", VK_END},      {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT}, {"Delete", VK_DELETE},  {"Menu", VK_APPS},
    {"F4", VK_F4},        {"F10", VK_F10},
};

// Table names match in any case. A letter or digit has its upper-case character as its virtual-key
// code, so "a" gives 65 and "7" gives 55.
std::optional<int> keyOf(const std::string& name) {
  for (const auto& k : kKeys) {
    if (equalsIgnoringCase(name, k.name)) return k.key;
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    return std::toupper(static_cast<unsigned char>(name[0]));
  }
  return std::nullopt;
}

VerbResult press(VerbCall& call) {
  std::string rest = call.args[0];
  std::vector<int> modifiers;
  // Each prefix is tried once, in this order: "Ctrl+Shift+Tab" leaves "Tab" with two modifiers,
  // while "Shift+Ctrl+Tab" leaves "Ctrl+Tab", which keyOf does not know.
  for (auto [prefix, key] : {std::pair{"Ctrl+", VK_CONTROL}, {"Shift+", VK_SHIFT}, {"Alt+", VK_MENU}}) {
    std::string p = prefix;
    if (rest.size() > p.size() && equalsIgnoringCase(rest.substr(0, p.size()), p)) {
      modifiers.push_back(key);
      rest = rest.substr(p.size());
    }
  }
  std::optional<int> key = keyOf(rest);
  if (!key) return VerbResult::badArguments("no key \"" + call.args[0] + "\"");
  HWND target = call.args.size() > 1 ? findControl(call.session, call.args[1]) : GetFocus();
  if (!target) {
    return call.args.size() > 1 ? VerbResult::failed("no open window #" + call.args[1])
                                : VerbResult::failed("no window has the focus");
  }
  // The modifiers must be down while the key is delivered and released afterwards, or later verbs
  // would run with them still held.
  for (int m : modifiers) win32::setKeyDown(m, true);
  tuvi::keyPress(tuviFromHwnd(target), *key);
  for (int m : modifiers) win32::setKeyDown(m, false);
  call.print("pressed " + call.args[0] + " in " + describe(target));
  return VerbResult::ok();
}

}  // namespace

HWND verbs::namedWindow(ScenarioSession& session, const std::string& name) { return windowNamed(session, name); }

// The two numbers in each entry are the fewest and most arguments. Handlers read the required ones
// without checking, so they depend on these limits; press tests for its optional second itself.
void registerWindowVerbs(VerbTable& table) {
  table.add({"windows", "windows",
             "list the open windows by name (hub, tab, list, details, card, colleague, browser, dialog, KIND-N)", 0, 0,
             windows});
  table.add({"render", "render NAME",
             "print a window as text: tab, list, any name windows lists, or dialog (the topmost modal dialog)", 1, 1,
             renderVerb});
  table.add({"click", "click ID", "click a control (by id, in the topmost dialog first) or a named window", 1, 1,
             [](VerbCall& c) {
               // A control whose view is hidden cannot be clicked; a disabled one takes the click
               // and does nothing, which the line says.
               HWND h = findControl(c.session, c.args[0]);
               // IsWindowVisible also takes the parents into account, which findControl does not,
               // so this catches a control in a hidden view. A null handle passes on to
               // withControl, which reports it.
               if (h && !IsWindowVisible(h)) return VerbResult::failed(describe(h) + " is not shown");
               // Read before the click, which may itself change the state.
               const bool disabled = h && !IsWindowEnabled(h);
               return withControl(
                   c, [](HWND w) { tuvi::click(tuviFromHwnd(w)); }, disabled ? "clicked (disabled)" : "clicked");
             }});
  table.add({"type", "type ID TEXT", "give a control the focus and type text into it", 2, 2, [](VerbCall& c) {
               std::wstring text = quilloutils::toWideString(c.args[1]);
               return withControl(
                   c,
                   [&](HWND h) {
                     SetFocus(h);
                     tuvi::typeText(tuviFromHwnd(h), text);
                   },
                   "typed into");
             }});
  table.add({"press", "press [Ctrl+][Shift+][Alt+]KEY [ID]",
             "press a key (Enter, Escape, Tab, Up, Down, a letter...) in the focused window or the one given", 1, 2,
             press});
  table.add({"focus", "focus ID", "give a control the focus", 1, 1, [](VerbCall& c) {
               return withControl(
                   c, [](HWND h) { SetFocus(h); }, "focus in");
             }});
}

}  // namespace hostsim
