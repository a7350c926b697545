// The hub search of team-messaging mode as a user sees it: `host hubsearch messaging|standard`,
// the result view's tabs (`page`), the Spaces page's "More" and "Back" (`more`, `back`), a row of
// a list clicked (`open LIST N`), a list scrolled (`scroll LIST end|PIXELS`), the view as
// text (`render hubsearch`), and the chats started and spaces opened in `hostcalls`. The lists
// are `people`, `spaces`, `bots` (the Spaces page), `messages` and `files` (their pages).
#include <cmath>
#include <map>
#include <variant>

#include "hostsim/hub.h"
#include "hostsim/pluginruntime.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/siminstantmessageservice.h"
#include "quilloutils/stringutils.h"
#include "tuvi/draw.h"
#include "tuvi/messages.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;

// Ids looked up downwards: the view is searched for under the hub's result area, and the Spaces
// page under the view.
constexpr int kViewId = 5013;
constexpr int kPageId = 5020;
constexpr const char* kHubSearchName = "hubsearch";
// The rows of the owner-drawn result lists (spaces, messages, files).
constexpr float kListRowHeight = 56.0f;

std::string narrowText(const std::wstring& text) { return quilloutils::toString(text); }

// A null window gives an empty string, so a failed lookup can be passed in. The buffer holds 256
// characters with the terminator, so longer texts are cut at 255.
std::wstring textOf(HWND window) {
  wchar_t text[256] = {};
  if (window) GetWindowTextW(window, text, 256);
  return text;
}

// Searches depth first: a child is tested, then its whole subtree, then its next sibling, and the
// first match wins. An id used twice therefore resolves to the earlier one in that order, which is
// why callers start from the narrowest parent they have. A null root answers null, so lookups can
// be chained without a check at each step.
HWND firstWithId(HWND root, int id) {
  if (!root) return nullptr;
  for (HWND child : win32::childWindows(root)) {
    if (GetDlgCtrlID(child) == id) return child;
    if (HWND found = firstWithId(child, id)) return found;
  }
  return nullptr;
}

// Null unless messaging mode is switched on. Since firstWithId accepts null, the lookups built on
// this then come out null too, and the verbs report a closed hub search instead of acting on a
// hidden view.
HWND resultArea(ScenarioSession& session) {
  return session.host().runtime().settings().hubSearchMessaging ? session.host().runtime().hub().hubResultArea()
                                                                : nullptr;
}
HWND resultArea(VerbCall& call) { return resultArea(call.session); }

HWND viewWindow(ScenarioSession& session) { return firstWithId(resultArea(session), kViewId); }
HWND viewWindow(VerbCall& call) { return viewWindow(call.session); }

// Null counts as not visible, so callers test for existence and visibility in one step.
bool visible(HWND window) { return window && IsWindowVisible(window); }

VerbResult noHubSearch() {
  return VerbResult::failed("the hub search is not open (host hubsearch messaging, then type)");
}

// ---- render hubsearch ------------------------------------------------------------------------

// An owner-drawn list's rows on screen as drawn: texts of a row joined with " | ", touching runs
// joined, bold between "*", pictures "[pic ID]", photos "[photo]"; then "rows A-B of N".
void renderOwnerDrawnRows(VerbCall& call, HWND list, const std::string& indent) {
  const tuvi::DisplayList drawing = tuvi::paintWindow(tuviFromHwnd(list));
  // Rows are drawn where they lie in the scrolled list: a row cut at the top is on screen too.
  float state[3] = {0, 0, 0};
  // The third value is the scroll position, used below to turn tops in the window into tops in the
  // list. The first two, visible and total height, matter only to `scroll LIST end`.
  SendMessageW(list, TUVIM_GETSCROLLSTATE, 0, reinterpret_cast<LPARAM>(state));
  std::map<int, std::string> rows;
  std::map<int, float> lastRight;
  for (const auto& c : drawing) {
    // Adding the scroll position gives the place in the whole list, and floor gives the row
    // counted from 0. Scrolled by 100, a text drawn at top 20 is at 120, and 120 / 56 = 2.14 makes
    // it row 2; one at top -10 is at 90 and belongs to row 1. The result depends on kListRowHeight
    // matching the height the lists draw with.
    const int row = static_cast<int>(std::floor((c.rect.top + state[2]) / kListRowHeight));
    // The entry is made before the kind of drawing is known, so a row that draws neither text nor
    // pictures still prints as an empty line and counts in the range below.
    std::string& line = rows[row];
    std::string piece;
    if (c.kind == tuvi::DrawCall::Kind::Picture) {
      piece = c.text.empty() ? "[pic " + std::to_string(c.picture) + "]" : "[" + narrowText(c.text) + "]";
    } else if (c.kind == tuvi::DrawCall::Kind::Text) {
      std::string text;
      for (wchar_t ch : c.text)
        text += ch < 0x20 ? "\\x" + std::to_string(static_cast<int>(ch)) : narrowText(std::wstring(1, ch));
      piece = (c.font.style & GXFONT_BOLD) ? "*" + text + "*" : text;
    } else {
      continue;
    }
    // A text run continues the previous one only if it starts exactly where that one ended: runs
    // 10-40 and 40-60 join, while a run starting at 48 is set off with " | ". This keeps a word
    // whose middle is bold in one piece.
    const bool touching = lastRight.count(row) && c.kind == tuvi::DrawCall::Kind::Text && c.rect.left == lastRight[row];
    line += line.empty() || touching ? piece : " | " + piece;
    // A picture stores -1 in place of its right edge, so a text drawn flush against it is still
    // separated from it.
    lastRight[row] = c.kind == tuvi::DrawCall::Kind::Text ? c.rect.right : -1;
  }
  // The map is ordered by row index, so lines come out from top to bottom whatever order the rows
  // were painted in.
  for (const auto& [index, line] : rows) call.print(indent + line);
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  // Without items or without drawn rows there is no range to tell, so the last line is left out.
  if (count == 0 || rows.empty()) return;
  const int first = rows.empty() ? 0 : rows.begin()->first;
  const int last = rows.empty() ? 0 : rows.rbegin()->first;
  // Indexes count from 0 and the printed rows from 1, as `open LIST N` expects them: first 2 and
  // last 7 in a list of 40 print "rows 3-8 of 40".
  call.print(indent + "rows " + std::to_string(first + 1) + "-" + std::to_string(last + 1) + " of " +
             std::to_string(count));
}

void renderSection(VerbCall& call, HWND page, const char* title, int section, int searching, int noResult, int list,
                   int more, int back, bool ownerDrawn) {
  // The ints are control ids, all looked up inside the page. A hidden section prints nothing, not
  // even its title, so a section missing from the output means it was not on screen.
  HWND s = firstWithId(page, section);
  if (!visible(s)) return;
  std::string line = std::string(title) + ":";
  if (visible(firstWithId(page, more))) line += " [More]";
  if (visible(firstWithId(page, back))) line += " [Back]";
  call.print(line);
  if (visible(firstWithId(page, searching))) call.print("  Searching...");
  if (visible(firstWithId(page, noResult))) call.print("  No Result");
  // The list is checked apart from the messages above: a section may show its title and
  // "Searching..." while its list is still hidden.
  HWND l = firstWithId(page, list);
  if (!visible(l)) return;
  if (ownerDrawn) {
    renderOwnerDrawnRows(call, l, "  ");
    return;
  }
  // For the tree sections the id names a host window, and the rows live in the tree inside it.
  HWND tree = firstWithId(l, 3108);
  if (!tree) return;
  for (const auto& row : tuvi::shownTreeRows(tree)) {
    std::string text;
    for (const auto& t : row.texts) text += (text.empty() ? "" : " | ") + narrowText(t);
    // Only two depths are told apart: level 0 is indented by two spaces, anything deeper by four.
    call.print(std::string(row.level > 0 ? "    " : "  ") + text + (row.selected ? " [selected]" : ""));
  }
}

// Prints from the outside in: whether the view shows at all, the overview, the action bar, the
// tabs, then the pages. A hidden view is a valid answer and not an error, so a scenario can check
// that the search has closed.
VerbResult renderHubSearch(VerbCall& call) {
  HWND view = viewWindow(call);
  if (!visible(view) || !visible(resultArea(call))) {
    call.print("hubsearch is hidden");
    return VerbResult::ok();
  }
  // While the overview is up nothing else is read. The line is a fixed text, not the window's own,
  // so it shows only that the overview is visible.
  if (visible(firstWithId(view, 8009))) {
    call.print("overview: Dial a number or search for contacts, messages, and files.");
    return VerbResult::ok();
  }
  HWND bar = firstWithId(view, 8000);
  if (visible(bar)) {
    std::string line = "action bar: " + narrowText(textOf(firstWithId(view, 5068))) + " " +
                       narrowText(textOf(firstWithId(view, 8001)));
    if (visible(firstWithId(view, 5077))) line += " [Add to contact]";
    if (visible(firstWithId(view, 5078))) line += " [Start chat]";
    HWND callButton = firstWithId(view, 5079);
    if (visible(callButton)) line += IsWindowEnabled(callButton) ? " [Place call]" : " [Place call disabled]";
    call.print(line);
  }
  // The checked tab is put in brackets, for example "tabs: [Spaces] Messages Files".
  std::string tabs = "tabs:";
  for (auto [id, name] : {std::pair{5050, "Spaces"}, {5051, "Messages"}, {5052, "Files"}}) {
    const bool checked = SendMessageW(firstWithId(view, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    tabs += checked ? std::string(" [") + name + "]" : std::string(" ") + name;
  }
  call.print(tabs);
  HWND page = firstWithId(view, kPageId);
  if (visible(page)) {
    // The ids go in as section, searching, no result, list, More, Back. Of the three only Spaces
    // draws its own rows; People and Bots are trees and pass false.
    renderSection(call, page, "People", 5021, 8016, 5043, 5054, 5061, 5067, false);
    renderSection(call, page, "Spaces", 5025, 8021, 5042, 5039, 5062, 5066, true);
    renderSection(call, page, "Bots", 5026, 9104, 5040, 5041, 9101, 9103, false);
  }
  for (auto [id, searching, none, list, name] :
       {std::tuple{5045, 8027, 8014, 5046, "Messages"}, std::tuple{5048, 8024, 8015, 5049, "Files"}}) {
    HWND other = firstWithId(view, id);
    if (!visible(other)) continue;
    call.print(std::string(name) + ":");
    if (visible(firstWithId(other, searching))) call.print("  Searching...");
    if (visible(firstWithId(other, none))) call.print("  No Result");
    if (HWND rows = firstWithId(other, list); visible(rows)) renderOwnerDrawnRows(call, rows, "  ");
  }
  return VerbResult::ok();
}

// ---- acting on the view ------------------------------------------------------------------------

VerbResult clickIn(VerbCall& call, HWND window, int id, const std::string& done) {
  // A null window means the view or page was not found, which is reported as a closed hub search;
  // a button that is missing or hidden gets its own message. Callers can thus pass a lookup's
  // result unchecked.
  if (!window) return noHubSearch();
  HWND button = firstWithId(window, id);
  if (!visible(button)) return VerbResult::failed("that button is not shown");
  // Sends the parent the notification a clicked button would send, with the button as its source,
  // so no mouse position is needed. Settling afterwards lets the work this starts finish before
  // the next verb looks at the view.
  SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  call.session.settle();
  call.print(done);
  return VerbResult::ok();
}

VerbResult pageVerb(VerbCall& call) {
  static const std::map<std::string, int> tabs{{"spaces", 5050}, {"messages", 5051}, {"files", 5052}};
  // The name is checked before the view, so a misspelt page is reported as a bad argument even
  // while the hub search is closed.
  auto tab = tabs.find(call.args[0]);
  if (tab == tabs.end()) return VerbResult::badArguments("no page \"" + call.args[0] + "\"");
  HWND view = viewWindow(call);
  if (!visible(view)) return noHubSearch();
  SendMessageW(view, WM_COMMAND, MAKEWPARAM(tab->second, BN_CLICKED), 0);
  call.session.settle();
  call.print("page " + call.args[0]);
  return VerbResult::ok();
}

VerbResult moreVerb(VerbCall& call) {
  static const std::map<std::string, int> buttons{{"people", 5061}, {"spaces", 5062}, {"bots", 9101}};
  auto button = buttons.find(call.args[0]);
  if (button == buttons.end()) return VerbResult::badArguments("no section \"" + call.args[0] + "\"");
  // With the hub search closed both lookups give null, and clickIn turns that into the right
  // message.
  return clickIn(call, firstWithId(viewWindow(call), kPageId), button->second, "more " + call.args[0]);
}

VerbResult backVerb(VerbCall& call) {
  HWND page = firstWithId(viewWindow(call), kPageId);
  // The Back buttons of People, Spaces and Bots, tried in that order; the first one shown is
  // clicked. If the page is missing all three lookups fail, and the answer is that no Back button
  // is shown.
  for (int id : {5067, 5066, 9103}) {
    if (visible(firstWithId(page, id))) return clickIn(call, page, id, "back");
  }
  return VerbResult::failed("no Back button is shown");
}

// The hub's result lists by name: the page that holds each, and the list (a section's host
// holds its tree).
struct HubList {
  const char* name;
  // Used only in the error message; the page itself is found by pageId.
  const char* page;
  int pageId;
  int listId;
  // True when listId names a host window, so one more step down to the tree is needed.
  bool tree;
};
constexpr HubList kHubLists[] = {
    {"people", "Spaces", kPageId, 5054, true}, {"spaces", "Spaces", kPageId, 5039, false},
    {"bots", "Spaces", kPageId, 5041, true},   {"messages", "Messages", 5045, 5046, false},
    {"files", "Files", 5048, 5049, false},
};
// Repeats the names in kHubLists for error and usage texts; a list added to the table has to be
// added here as well.
constexpr const char* kListNames = "people|spaces|bots|messages|files";

// The match is exact, case included. The pointer goes into a constant table, so it stays valid for
// the whole run.
const HubList* hubListNamed(const std::string& name) {
  for (const auto& list : kHubLists) {
    if (name == list.name) return &list;
  }
  return nullptr;
}

// The shown list of that name, or the error that says why there is none.
std::variant<HWND, VerbResult> shownHubList(ScenarioSession& session, const std::string& name) {
  // The checks go from name to view to page to list, and the first that fails decides the message.
  // Asking for "files" while the Spaces page is up answers "the Files page is not shown".
  const HubList* known = hubListNamed(name);
  if (!known) return VerbResult::badArguments("no hub list \"" + name + "\" (" + kListNames + ")");
  HWND view = viewWindow(session);
  if (!visible(view)) return noHubSearch();
  HWND page = firstWithId(view, known->pageId);
  if (!visible(page)) return VerbResult::failed(std::string("the ") + known->page + " page is not shown");
  HWND list = firstWithId(page, known->listId);
  if (known->tree) list = firstWithId(list, 3108);
  if (!visible(list)) return VerbResult::failed("the " + name + " list is not shown");
  return list;
}

VerbResult openVerb(VerbCall& call) {
  static const std::map<std::string, std::string> rowNames{
      {"spaces", "space"}, {"messages", "message"}, {"files", "file"}};
  auto rowName = rowNames.find(call.args[0]);
  // People and bots are refused here because their lists are trees, and the LB_ messages below are
  // meant for the owner-drawn lists.
  if (rowName == rowNames.end()) return VerbResult::badArguments("open spaces|messages|files N");
  auto shown = shownHubList(call.session, call.args[0]);
  if (auto* error = std::get_if<VerbResult>(&shown)) return *error;
  HWND list = std::get<HWND>(shown);
  auto row = parseNumber(call.args[1], 10);
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  // Rows run from 1 to the item count, so an empty list rejects every number; text that does not
  // parse is rejected by the same test.
  if (!row || *row < 1 || *row > count) return VerbResult::badArguments("no row " + call.args[1]);
  // The row is made current first, then the button release is sent without a position. The row is
  // thus chosen by index, 3 becoming 2, and need not be scrolled into view.
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(*row - 1), 0);
  SendMessageW(list, WM_LBUTTONUP, 0, 0);
  call.session.settle();
  call.print("opened " + rowName->second + " row " + call.args[1]);
  return VerbResult::ok();
}

// `scroll LIST end|PIXELS` acts on a hub list; `scroll POSITION` stays the contact list's.
void wrapScroll(VerbTable& table) {
  const Verb* base = table.find("scroll");
  // Without an earlier `scroll` the verb is still added, with an empty handler that the wrapper
  // checks for before calling.
  Verb wrapped = base ? *base : Verb{"scroll", "", "", 1, 2, nullptr};
  const std::string usage = std::string("scroll ") + kListNames + " end|PIXELS";
  wrapped.usage = base ? base->usage + " | " + usage : usage;
  // The table's limit must let two arguments through, or the LIST form would never reach the
  // handler.
  wrapped.maxArgs = std::max<std::size_t>(wrapped.maxArgs, 2);
  wrapped.handler = [window = base ? base->handler : nullptr](VerbCall& call) {
    // The argument count alone tells the forms apart: two mean a hub list, anything else goes to
    // the earlier handler.
    if (call.args.size() != 2) {
      return window ? window(call) : VerbResult::badArguments("scroll LIST end|PIXELS");
    }
    auto shown = shownHubList(call.session, call.args[0]);
    if (auto* error = std::get_if<VerbResult>(&shown)) return *error;
    HWND list = std::get<HWND>(shown);
    float state[3] = {0, 0, 0};
    SendMessageW(list, TUVIM_GETSCROLLSTATE, 0, reinterpret_cast<LPARAM>(state));
    float position = 0;
    if (call.args[1] == "end") {
      // The furthest position is total height less visible height: 560 in a view of 300 gives 260.
      // A list shorter than its view would give a negative number, hence the floor of 0.
      position = std::max(0.0f, state[1] - state[0]);
    } else if (auto pixels = parseNumber(call.args[1], 10)) {
      position = static_cast<float>(*pixels);
    } else {
      return VerbResult::badArguments("scroll LIST end|PIXELS");
    }
    SendMessageW(list, TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
    call.session.settle();
    call.print("scrolled " + call.args[0] + " to " + std::to_string(static_cast<int>(position)));
    return VerbResult::ok();
  };
  table.add(std::move(wrapped));
}

void wrapRender(VerbTable& table) {
  const Verb* base = table.find("render");
  if (!base) return;
  Verb wrapped = *base;
  // The earlier handler is captured by value, so the wrapper does not depend on the table's old
  // entry once add has run.
  wrapped.handler = [window = base->handler](VerbCall& call) {
    if (!call.args.empty() && call.args[0] == kHubSearchName) return renderHubSearch(call);
    return window(call);
  };
  table.add(std::move(wrapped));
}

// `host hubsearch messaging|standard`; the other forms stay as they are.
void wrapHost(VerbTable& table) {
  const Verb* base = table.find("host");
  if (!base) return;
  Verb wrapped = *base;
  wrapped.usage += " | host hubsearch messaging|standard";
  wrapped.handler = [window = base->handler](VerbCall& call) {
    if (call.args[0] != "hubsearch") return window(call);
    if (call.args.size() != 2 || (call.args[1] != "messaging" && call.args[1] != "standard")) {
      return VerbResult::badArguments("host hubsearch messaging|standard");
    }
    // Only the setting changes here. resultArea reads it at each lookup, so the other hub verbs
    // follow the new mode from the next call.
    call.session.host().runtime().settings().hubSearchMessaging = call.args[1] == "messaging";
    call.print("host hubsearch set");
    return VerbResult::ok();
  };
  table.add(std::move(wrapped));
}

// `hostcalls` adds the chats started and the spaces opened since the last call.
void wrapHostcalls(VerbTable& table) {
  const Verb* base = table.find("hostcalls");
  if (!base) return;
  Verb wrapped = *base;
  wrapped.handler = [window = base->handler](VerbCall& call) {
    // What was shown already, counted for the framework of the session that showed it.
    static std::weak_ptr<ondrasim::SimInstantMessageService> shownFor;
    // The counters are static and so shared by all sessions; the weak pointer beside them tells
    // whose counts they are without keeping that session's service alive.
    static std::size_t chatsShown = 0;
    static std::size_t spacesShown = 0;
    std::string before;
    // The output so far is set aside so that the earlier handler writes into an empty string, and
    // its text can be compared on its own below.
    std::swap(before, call.out);
    VerbResult result = window(call);
    std::string theirs;
    std::swap(theirs, call.out);
    call.out = before;
    std::vector<std::string> lines;
    auto im = call.session.framework().instantMessageService();
    // Another session, or one whose service is gone, no longer matches, and counting starts again
    // from 0.
    if (shownFor.lock() != im) {
      shownFor = im;
      chatsShown = 0;
      spacesShown = 0;
    }
    const auto& chats = im->startedChats();
    const auto& spaces = im->openedSpaces();
    // Starts after what was printed before: with 2 shown and 5 started, entries 2 to 4 are
    // printed.
    for (std::size_t i = chatsShown; i < chats.size(); ++i) lines.push_back("startChat " + chats[i]);
    for (std::size_t i = spacesShown; i < spaces.size(); ++i) lines.push_back("openSpace " + spaces[i]);
    chatsShown = chats.size();
    spacesShown = spaces.size();
    // Drops the earlier verb's "no host calls" when there is something to add. The text must stay
    // equal to what that verb prints, line end included.
    if (!lines.empty() && theirs == "no host calls\n") theirs.clear();
    call.out += theirs;
    for (const auto& line : lines) call.print(line);
    return result;
  };
  table.add(std::move(wrapped));
}

}  // namespace

namespace verbs {

// Only the two tree sections are accepted, and the reason for a failure is dropped: a hidden tree
// and an unknown section both give null.
HWND hubSectionTree(ScenarioSession& session, const std::string& section) {
  if (section != "people" && section != "bots") return nullptr;
  auto shown = shownHubList(session, section);
  return std::holds_alternative<HWND>(shown) ? std::get<HWND>(shown) : nullptr;
}

}  // namespace verbs

// The wrappers look up verbs already in the table, so those must be registered first. If they are
// not, `host`, `render` and `hostcalls` are silently left without their hub forms.
void registerHubSearchVerbs(VerbTable& table) {
  wrapHost(table);
  wrapRender(table);
  wrapScroll(table);
  wrapHostcalls(table);
  table.add({"page", "page spaces|messages|files", "click a tab of the hub search", 1, 1, pageVerb});
  table.add({"more", "more people|spaces|bots", "click a section's More on the hub's Spaces page", 1, 1, moreVerb});
  table.add({"back", "back", "click the Back button shown on the hub's Spaces page", 0, 0, backVerb});
  table.add({"open", "open spaces|messages|files N", "click row N (from 1) of a hub result list", 2, 2, openVerb});
}

}  // namespace hostsim
