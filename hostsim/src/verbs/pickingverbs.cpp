// The picking boxes as a user and the host see them: the chips a box shows (in `render
// searchbox-AREA`), a click on a chip's toggle, and the selection each area handed the host.
#include <algorithm>

#include "host/selectioncontext.h"
#include "hostsim/hostinterfaces.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "listrows.h"
#include "quilloutils/stringutils.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "tuvi/stackpanel.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;

// These ids are matched against GetDlgCtrlID. In the two arrays the order is the order of trial in
// firstPart, so the contact chip's id is looked for before the voicemail chip's.
constexpr int kChipPanelId = 3512;
constexpr int kPresenceIconId = 3401;
// The label and the toggle of the contact chip, then of the voicemail chip.
constexpr int kLabelIds[] = {3398, 4236};
constexpr int kToggleIds[] = {3506, 4234};

// The length comes from SysStringLen, so a value with an embedded zero is not cut short; a null
// BSTR reads as empty text.
std::string text(BSTR value) { return value ? narrow(std::wstring(value, SysStringLen(value))) : std::string(); }

// Searches depth first and tests a child before its own descendants. Visibility plays no part, so
// callers that care must ask for it themselves, as chipLine does for the icon.
HWND descendantWithId(HWND root, int id) {
  for (HWND child : win32::childWindows(root)) {
    if (GetDlgCtrlID(child) == id) return child;
    if (HWND found = descendantWithId(child, id)) return found;
  }
  return nullptr;
}

// Plain "searchbox" stands for the hub's area; "searchbox-X" takes X as the area name. The result
// points into the host's own list, so use it before that list can change.
const HostSearchArea::AreaWindow* areaNamed(ScenarioSession& session, const std::string& boxName) {
  std::wstring area;
  if (boxName == "searchbox") {
    area = L"HubSearchArea";
  } else if (boxName.rfind("searchbox-", 0) == 0) {
    // "searchbox-" has 10 characters, so "searchbox-Foo" leaves "Foo".
    area = quilloutils::toWideString(boxName.substr(10));
  } else {
    return nullptr;
  }
  const auto& windows = session.host().runtime().searchArea().areaWindows();
  // Walks from the back, so of several entries with the same name the last added wins, and entries
  // whose window is already destroyed are passed over.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (it->name == area && IsWindow(it->parent)) return &*it;
  }
  return nullptr;
}

// The area whose window holds the focus.
const HostSearchArea::AreaWindow* focusedArea(ScenarioSession& session) {
  HWND focus = GetFocus();
  for (const auto& w : session.host().runtime().searchArea().areaWindows()) {
    // IsChild is false for the window itself, hence the separate comparison with the parent;
    // without a focus window nothing matches.
    if (focus && IsWindow(w.parent) && (w.parent == focus || IsChild(w.parent, focus))) return &w;
  }
  return nullptr;
}

std::vector<HWND> chipsOf(HWND area) {
  HWND panel = descendantWithId(area, kChipPanelId);
  return panel ? win32::childWindows(panel) : std::vector<HWND>{};
}

HWND firstPart(HWND chip, const int (&ids)[2]) {
  for (int id : ids) {
    if (HWND part = descendantWithId(chip, id)) return part;
  }
  return nullptr;
}

std::string labelOf(HWND chip) {
  HWND label = firstPart(chip, kLabelIds);
  // Zero-filled, so a chip without a label part reads as empty text rather than as stray
  // characters.
  wchar_t shown[512] = {};
  if (label) tuviGetWindowText(tuviFromHwnd(label), shown, 512);
  return narrow(shown);
}

// "chip LABEL [selected] [current] PRESENCE", the presence as `render list` names its picture.
std::string chipLine(HWND chip) {
  std::string line = "chip " + labelOf(chip);
  // The chip's tag carries its stack panel record. A chip with a null tag still gets its line,
  // just without the two flags.
  if (const auto* record = reinterpret_cast<const QX::TuviStackPanelItem*>(tuviGetTag(tuviFromHwnd(chip)))) {
    if (record->m_selected) line += " [selected]";
    if (record->m_current) line += " [current]";
  }
  if (HWND icon = descendantWithId(chip, kPresenceIconId)) {
    const int picture = tuvi::pictureOf(tuviFromHwnd(icon));
    // Being hidden outranks the picture: a hidden icon prints "(no icon)" whatever it holds, while
    // a visible one with picture 0 prints "(no presence)".
    if (!IsWindowVisible(icon)) {
      line += " (no icon)";
    } else {
      line += picture ? " (" + presencePictureName(picture) + ")" : " (no presence)";
    }
  }
  return line;
}

// Does nothing if "render" is not in the table yet, so that verb has to be registered first. The
// earlier handler is captured by value and does not depend on the table entry afterwards.
void wrapRender(VerbTable& table) {
  const Verb* render = table.find("render");
  if (!render) return;
  Verb wrapped = *render;
  wrapped.handler = [window = render->handler](VerbCall& call) {
    VerbResult result = window(call);
    // Names that areaNamed refuses, or whose area has no live window, get the earlier handler's
    // output and nothing more.
    if (const auto* area = areaNamed(call.session, call.args[0])) {
      const std::vector<HWND> chips = chipsOf(area->parent);
      if (chips.empty()) call.print("chips: none");
      for (HWND chip : chips) call.print(chipLine(chip));
    }
    return result;
  };
  table.add(std::move(wrapped));
}

// ---- selection -------------------------------------------------------------------------------

VerbResult selectionVerb(VerbCall& call) {
  // AREA may be a number, taken as the id without looking for a window, or a name, where the first
  // entry in the list wins. There is no IsWindow test, so the last selection of a closed area can
  // still be printed while its entry is listed.
  std::optional<ULONG> id;
  if (auto number = parseNumber(call.args[0], 10)) id = static_cast<ULONG>(*number);
  for (const auto& w : call.session.host().runtime().searchArea().areaWindows()) {
    if (!id && narrow(w.name) == call.args[0]) id = w.id;
  }
  if (!id) return VerbResult::failed("no search area \"" + call.args[0] + "\"");
  auto selection = call.session.host().runtime().searchAreaEvents().lastSelection(*id);
  if (!selection) {
    call.print("selection: none");
    return VerbResult::ok();
  }
  call.print(std::to_string(selection->GetEntryCount()) + " entries");
  for (const auto& entry : selection->entries) {
    std::string address = text(entry->address);
    // Entries without an address show voicemailDetail1 in its place.
    if (address.empty()) address = text(entry->voicemailDetail1);
    const bool temporary = text(entry->GetAttribute(L"Temporary JID VCard")) == "True";
    call.print("  " + text(entry->name) + " | " + address + (temporary ? " temporary" : ""));
  }
  if (const std::string typed = text(selection->GetProperty(L"TEMP_INVALID_VCARD")); !typed.empty()) {
    call.print("TEMP_INVALID_VCARD=" + typed);
  }
  return VerbResult::ok();
}

// ---- chip ------------------------------------------------------------------------------------

VerbResult chipVerb(VerbCall& call) {
  // "chip Anna Berg in searchbox" arrives as four words: the last names the box, "in" is dropped,
  // and "Anna Berg" remains. At least three words are required so that one is left for the label.
  std::vector<std::string> words = call.args;
  const HostSearchArea::AreaWindow* area = nullptr;
  if (words.size() >= 3 && words[words.size() - 2] == "in") {
    area = areaNamed(call.session, words.back());
    if (!area) return VerbResult::failed("no search box \"" + words.back() + "\"");
    words.resize(words.size() - 2);
  } else {
    area = focusedArea(call.session);
    if (!area) return VerbResult::failed("no search box has the focus (name one: chip LABEL in BOX)");
  }
  std::string label;
  for (const auto& w : words) label += (label.empty() ? "" : " ") + w;
  for (HWND chip : chipsOf(area->parent)) {
    std::string shown = labelOf(chip);
    // A trailing separator is taken off the shown text, so "Anna Berg;" on screen answers to "Anna
    // Berg".
    if (!shown.empty() && shown.back() == ';') shown.pop_back();
    if (!equalsIgnoringCase(shown, label)) continue;
    HWND toggle = firstPart(chip, kToggleIds);
    if (!toggle) return VerbResult::failed("the chip \"" + label + "\" has no toggle");
    // The function returns after this click without touching the gathered chip handles again,
    // since the click may change the panel's children.
    tuvi::click(tuviFromHwnd(toggle));
    call.session.settle();
    call.print("clicked chip " + label);
    return VerbResult::ok();
  }
  return VerbResult::failed("no chip \"" + label + "\"");
}

}  // namespace

void registerPickingVerbs(VerbTable& table) {
  wrapRender(table);
  table.add({"selection", "selection AREA",
             "print the selection the area's box handed the host last: its entries (name | address, temporary), "
             "then the typed text it carries",
             1, 1, selectionVerb});
  // The upper count is open because a label may consist of several words, which chipVerb joins
  // with single spaces.
  table.add({"chip", "chip LABEL [in BOX]",
             "click the selection toggle of the chip LABEL in the box BOX (searchbox-AREA), else in the box with the "
             "focus",
             1, Verb::kAnyCount, chipVerb});
}

}  // namespace hostsim
