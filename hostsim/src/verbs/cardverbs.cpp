// The hover card and the colleague profile as a user meets them: the pointer onto and off the
// card and off the list, the card as it shows, the hub's monitor, the colleague profile's browser
// with the pages it loaded and a navigation inside it, and the telemetry the module sent.
#include <map>

#include "glintview/webbrowser.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "listrows.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simtelemetryservice.h"
#include "quilloutils/stringutils.h"
#include "tuvi/render.h"
#include "verbhelpers.h"
#include "win32/messages.h"
#include "win32/monitor.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;

// Control ids of the card's arrows; arrowOf turns whichever is visible into the side it names.
constexpr int kUpArrowId = 6001;
constexpr int kLeftArrowId = 4297;
constexpr int kRightArrowId = 4296;
// Where the pointer goes when it leaves everything: a corner of the hub's monitor.
constexpr POINT kNowhere{1919, 1079};

// A hidden card counts as no card, so callers need only one null check.
HWND shownCard(ScenarioSession& session) {
  HWND card = namedWindow(session, "card");
  return card && IsWindowVisible(card) ? card : nullptr;
}

// The first visible arrow wins, tried in the order top, left, right.
std::string arrowOf(HWND card) {
  for (auto [id, side] : {std::pair{kUpArrowId, "top"}, {kLeftArrowId, "left"}, {kRightArrowId, "right"}}) {
    HWND arrow = GetDlgItem(card, id);
    if (arrow && IsWindowVisible(arrow)) return side;
  }
  return "none";
}

// The pointer onto the middle of the card: the cursor moves first, then the card hears of it.
VerbResult hoverCard(VerbCall& call) {
  HWND card = shownCard(call.session);
  if (!card) return VerbResult::failed("no card is shown");
  RECT rect{};
  GetWindowRect(card, &rect);
  // The cursor takes screen coordinates, while the move below takes half the card's width and
  // height. A card from 100,200 to 300,260 puts the cursor at 200,230 and the move at 100,30.
  SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  tuvi::mouseMoveTo(tuviFromHwnd(card), (rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2);
  // Work that the move set off runs before the line is printed, so the next line sees its result.
  call.session.settle();
  call.print("pointer over card");
  return VerbResult::ok();
}

VerbResult leave(VerbCall& call) {
  const bool card = !call.args.empty();
  if (card && call.args[0] != "card") return VerbResult::badArguments("leave [card]");
  // The cursor moves before the leave message goes out, so code that asks for its position while
  // handling the message finds it in the corner.
  SetCursorPos(kNowhere.x, kNowhere.y);
  if (card) {
    HWND window = shownCard(call.session);
    if (!window) return VerbResult::failed("no card is shown");
    SendMessageW(window, WM_MOUSELEAVE, 0, 0);
  } else {
    HWND tree = listTree(call);
    if (!tree) return noList();
    SendMessageW(tree, WM_MOUSELEAVE, 0, 0);
  }
  call.session.settle();
  call.print(card ? "pointer left the card" : "pointer left the list");
  return VerbResult::ok();
}

VerbResult monitor(VerbCall& call) {
  // The DPI is optional and stays 96 when left out. The verb's limit of five arguments keeps the
  // index below inside the array.
  long long values[5] = {0, 0, 0, 0, 96};
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    std::optional<long long> value = parseNumber(call.args[i], 6, i < 4);
    if (!value) return VerbResult::badArguments("monitor L T R B [DPI]: numbers");
    values[i] = *value;
  }
  // The rectangle needs a positive width and height, so 0 0 0 600 is refused; 96 and 480
  // themselves are accepted.
  if (values[2] <= values[0] || values[3] <= values[1] || values[4] < 96 || values[4] > 480) {
    return VerbResult::badArguments("monitor L T R B [DPI]: a rectangle and a DPI from 96 to 480");
  }
  const RECT bounds{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[2]),
                    static_cast<LONG>(values[3])};
  // The same rectangle fills both places in the layout, whereas SimHost starts with a second one
  // that is 40 pixels shorter.
  win32::setMonitors({win32::MonitorLayout{bounds, bounds, static_cast<UINT>(values[4])}});
  call.print("monitor " + std::to_string(bounds.left) + "," + std::to_string(bounds.top) + " - " +
             std::to_string(bounds.right) + "," + std::to_string(bounds.bottom) + " at " + std::to_string(values[4]) +
             " DPI");
  return VerbResult::ok();
}

// What each session saw last: whether a colleague profile was ever open, and how many
// telemetry events it has printed.
struct SessionMarks {
  // Once true it stays true, which lets browser tell a closed profile from one it has not seen.
  bool colleagueSeen = false;
  // Also the index of the first event not yet printed.
  std::size_t telemetryPrinted = 0;
};

// The first call for a session creates its marks with the defaults. References into a std::map
// survive later insertions, so callers may hold on to the result.
SessionMarks& marksOf(ScenarioSession& session) {
  static std::map<const ScenarioSession*, SessionMarks> marks;
  return marks[&session];
}

VerbResult browser(VerbCall& call) {
  SessionMarks& marks = marksOf(call.session);
  const bool open = namedWindow(call.session, "colleague") != nullptr;
  // Before a profile is seen the answer is none, while its window exists it is open, and after
  // that window has gone it is closed.
  marks.colleagueSeen = marks.colleagueSeen || open;
  call.print(std::string("colleague profile: ") + (open ? "open" : marks.colleagueSeen ? "closed" : "none"));
  for (const std::wstring& address : Glintview::loadedAddresses()) call.print("load " + narrow(address));
  // Cleared after printing, so the next call lists only addresses loaded since this one.
  Glintview::clearLoadedAddresses();
  return VerbResult::ok();
}

VerbResult navigate(VerbCall& call) {
  HWND window = namedWindow(call.session, "browser");
  // A missing window, browser or main frame falls through as null to the single failure below.
  std::shared_ptr<Glintview::IWebBrowser> page = window ? Glintview::browserOfWindow(window) : nullptr;
  std::shared_ptr<Glintview::IFrame> frame = page ? page->GetMainFrame() : nullptr;
  if (!frame) return VerbResult::failed("no colleague profile is open");
  // Noted here too, so that browser can answer closed even if it was not called while the profile
  // was open.
  marksOf(call.session).colleagueSeen = true;
  frame->LoadURL(quilloutils::toWideString(call.args[0]));
  call.session.settle();
  call.print("navigated to " + call.args[0]);
  return VerbResult::ok();
}

VerbResult telemetry(VerbCall& call) {
  const auto& submitted = call.session.framework().telemetryService()->submitted();
  // A reference, so the loop below moves the stored mark. With three events submitted and one
  // printed, it prints the second and third and leaves the mark at 3.
  std::size_t& printed = marksOf(call.session).telemetryPrinted;
  // Tested before the loop, which would otherwise always leave the mark at the end.
  if (printed >= submitted.size()) call.print("telemetry: none");
  for (; printed < submitted.size(); ++printed) call.print(submitted[printed].first + " " + submitted[printed].second);
  return VerbResult::ok();
}

VerbResult colleagueAddress(VerbCall& call) {
  auto person = call.session.framework().contactService()->person(call.args[0]);
  // An unknown person is reported as a bad argument, so the runner adds the usage and, in
  // Mode::Run, ends the run.
  if (!person) return VerbResult::badArguments("no person " + call.args[0] + " in the directory");
  person->setMarvistoAddress(call.args[1]);
  call.print(call.args[0] + " has the colleague profile " + call.args[1]);
  return VerbResult::ok();
}

}  // namespace

// Extends two verbs already in the table, then adds new ones. If hover or render is not there yet,
// its card form is left out without an error.
void registerCardVerbs(VerbTable& table) {
  // `hover card` rests on the card; every other name stays the list's.
  if (const Verb* hover = table.find("hover")) {
    // Works on a copy, since add overwrites the entry that hover points to. The copy keeps the
    // name and argument limits.
    Verb wrapped = *hover;
    wrapped.usage = "hover NAME|card [in overlay[-AREA]|people|bots]";
    wrapped.help =
        "rest the pointer on a row of the contact list (a contact, else a group), on the row's avatar (large rows open "
        "the hover card only there); `card` onto the shown hover card. The cursor moves first";
    // The lambda owns a copy of the old handler, so it still works after the entry is replaced.
    wrapped.handler = [previous = hover->handler](VerbCall& c) {
      // Only the lone word card is taken, so `hover card in people` still goes to the list's
      // handler.
      return c.args.size() == 1 && c.args[0] == "card" ? hoverCard(c) : previous(c);
    };
    table.add(std::move(wrapped));
  }
  // `render card` says where the card stands and where its arrow points, then draws it.
  if (const Verb* render = table.find("render")) {
    Verb wrapped = *render;
    wrapped.handler = [previous = render->handler](VerbCall& c) {
      if (c.args.size() != 1 || c.args[0] != "card") return previous(c);
      HWND card = shownCard(c.session);
      if (!card) {
        // Having no card is a normal answer here that a check can read, whereas hover card fails
        // without one.
        c.print("no card");
        return VerbResult::ok();
      }
      RECT rect{};
      GetWindowRect(card, &rect);
      // Printed before the old handler runs, so the position comes ahead of whatever that handler
      // prints.
      c.print("card at " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " arrow " + arrowOf(card));
      return previous(c);
    };
    table.add(std::move(wrapped));
  }
  // The two numbers in each entry are the fewest and most arguments. The runner enforces them
  // before calling, so navigate and colleagueAddress index their arguments without checking.
  table.add(
      {"leave", "leave [card]", "the pointer leaves the list and the hub; `card`: leaves the hover card", 0, 1, leave});
  table.add({"monitor", "monitor L T R B [DPI]",
             "the hub's one monitor (1920 x 1080 at 96 DPI at the start): its bounds and DPI", 4, 5, monitor});
  table.add({"browser", "browser",
             "`colleague profile: open|closed|none`, then `load ADDRESS` for each address the embedded browser was "
             "asked to load since the last `browser`",
             0, 0, browser});
  table.add({"navigate", "navigate URL", "the colleague profile's page moves to URL, as a link inside it would", 1, 1,
             navigate});
  table.add({"profileaddress", "profileaddress ADDRESS URL",
             "the directory gives the person the colleague-profile address URL, any text", 2, 2, colleagueAddress});
  table.add(
      {"telemetry", "telemetry",
       "`CATEGORY NAME` for each telemetry event the module sent since the last `telemetry`, else `telemetry: none`", 0,
       0, telemetry});
}

}  // namespace hostsim
