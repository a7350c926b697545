// The contact list as a user reads and moves it: its groups and rows, the contacts it watches,
// scrolling, expanding and collapsing groups, selecting a row.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "hostsim/importreport.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "listrows.h"
#include "ondra/sim/simservices.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;

// What the row draws besides its texts: its presence picture and its avatar.
std::string pictureState(const tuvi::TreeRowView& row) {
  // Collects names in drawing order and skips repeats, so a picture painted twice is told once. A
  // picture with an id is named by it; one without an id is told by its text, and if that is empty
  // too it is left out.
  std::vector<std::string> parts;
  for (const auto& call : row.drawing) {
    if (call.kind != tuvi::DrawCall::Kind::Picture) continue;
    std::string part;
    if (call.picture != 0) {
      part = presencePictureName(call.picture);
    } else if (!call.text.empty()) {
      part = narrow(call.text);  // "photo" (undecoded bytes) or "avatar WxH" (a decoded bitmap)
    }
    if (!part.empty() && std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
  }
  std::string out;
  for (const auto& part : parts) out += (out.empty() ? "" : ", ") + part;
  // A fixed phrase stands in for an empty result, so the brackets in the list's output are not
  // left blank.
  return out.empty() ? "no picture" : out;
}

// Joins the texts from the given index on; an index past the end gives an empty string, which the
// caller uses to leave out the separator.
std::string joinTexts(const std::vector<std::wstring>& texts, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < texts.size(); ++i) {
    out += (out.empty() ? "" : " | ") + printableText(narrow(texts[i]));
  }
  return out;
}

VerbResult renderList(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  auto rows = tuvi::shownTreeRows(tree);
  if (rows.empty()) call.print("the list is empty");
  for (const auto& row : rows) {
    // Two spaces for each level, so a contact at level 1 lines up under its group's name.
    std::string pad(static_cast<std::size_t>(2 * row.level), ' ');
    std::string selected = row.selected ? " [selected]" : "";
    if (row.expandable) {
      // A directory group shows its count as its second text; the count printed is the rows'.
      call.print(pad + (row.expanded ? "v " : "> ") + printableText(nameOf(row)) + " (" +
                 std::to_string(row.childCount) + ")" + selected);
      continue;
    }
    // Text 0 is the name, printed separately, so joining starts at 1.
    std::string presence = joinTexts(row.texts, 1);
    call.print(pad + "- " + printableText(nameOf(row)) + (presence.empty() ? "" : " | " + presence) + "  [" +
               pictureState(row) + "]" + selected);
  }
  return VerbResult::ok();
}

VerbResult setExpanded(VerbCall& call, bool expand) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  // Passing true looks only at expandable rows, so a contact with the group's name is not hit.
  auto row = rowNamed(tree, call.args[0], true);
  if (!row) return VerbResult::badArguments("no group \"" + call.args[0] + "\" in the list");
  const char* state = expand ? "expanded" : "collapsed";
  // A double click toggles the group, so one already in the wanted state must not be clicked, or
  // it would flip to the other. The verb then just reports the state, which makes repeating it
  // harmless.
  if (row->expanded != expand) {
    POINT pt = pointInView(tree, *row);
    tuvi::doubleClickAt(tuviFromHwnd(tree), pt.x, pt.y);
    call.session.settle();
    // The row found earlier is a copy from before the click. It is read again so that success is
    // reported only if the tree really changed.
    row = rowNamed(tree, call.args[0], true);
    if (!row || row->expanded != expand) return VerbResult::failed("group " + call.args[0] + " is not " + state);
  }
  call.print("group " + nameOf(*row) + " " + state);
  return VerbResult::ok();
}

VerbResult select(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  // Groups are left out, and so are contacts inside a collapsed group, since only shown rows are
  // searched.
  auto row = rowNamed(tree, call.args[0], false);
  if (!row) return VerbResult::badArguments("no contact \"" + call.args[0] + "\" shown in the list");
  POINT pt = pointInView(tree, *row);
  tuvi::clickAt(tuviFromHwnd(tree), pt.x, pt.y);
  call.session.settle();
  // Looks the row up anew for its current selection; the older copy would still show the state
  // before the click.
  row = rowNamed(tree, call.args[0], false);
  if (!row || !row->selected) return VerbResult::failed(call.args[0] + " is not selected");
  call.print("selected " + nameOf(*row));
  return VerbResult::ok();
}

VerbResult scroll(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  std::optional<long long> position = parseNumber(call.args[0], 7);
  if (!position) return VerbResult::badArguments("\"" + call.args[0] + "\" is not a position in pixels");
  float pos = static_cast<float>(*position);
  SendMessageW(tree, TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
  char text[32];
  // The position is read back from the list, which keeps it within its range, so the printed
  // number may differ from the one asked for. It is rounded to whole pixels.
  std::snprintf(text, sizeof text, "%.0f", tuvi::scrollPositionOf(tuviFromHwnd(tree)));
  call.print(std::string("list scrolled to ") + text);
  return VerbResult::ok();
}

VerbResult watched(VerbCall& call) {
  // Watched contacts and subscribed addresses are separate lists and are printed one after the
  // other; "none" appears only when both are empty.
  const auto& presence = *call.session.framework().presenceService();
  auto ids = presence.watchedContactIds();
  auto subscribed = presence.subscribedPresenceIds();
  if (ids.empty() && subscribed.empty()) call.print("watched: none");
  for (const auto& id : ids) call.print("watched " + id);
  for (const auto& address : subscribed) call.print("subscribed " + address);
  return VerbResult::ok();
}

}  // namespace

void registerListVerbs(VerbTable& table) {
  // `render list` is the list's own rendering; every other name stays the window's.
  if (const Verb* base = table.find("render")) {
    // Works on a copy, so usage and argument limits stay as they were. The window verbs must be
    // registered earlier, or `render` is not extended at all.
    Verb render = *base;
    render.help =
        "print a window as text: list (groups with their row counts and expansion, rows with name, presence and "
        "pictures), tab, any name windows lists, or dialog (the topmost modal dialog)";
    render.handler = [window = base->handler](VerbCall& c) { return c.args[0] == "list" ? renderList(c) : window(c); };
    table.add(std::move(render));
  }
  table.add({"watched", "watched",
             "print the contacts whose presence is watched (watched ADDRESS each), then the addresses subscribed to "
             "(subscribed ADDRESS each)",
             0, 0, watched});
  // Takes exactly one argument here; the hub search verbs later wrap it and use a second argument
  // to recognise their own lists.
  table.add({"scroll", "scroll POSITION", "scroll the contact list to POSITION pixels from its top", 1, 1, scroll});
  // Both verbs share setExpanded and differ only in the state they ask for.
  table.add({"expand", "expand GROUP", "expand a group of the contact list", 1, 1,
             [](VerbCall& c) { return setExpanded(c, true); }});
  table.add({"collapse", "collapse GROUP", "collapse a group of the contact list", 1, 1,
             [](VerbCall& c) { return setExpanded(c, false); }});
  table.add({"select", "select NAME", "click a contact's row in the list (by its name)", 1, 1, select});
}

}  // namespace hostsim
