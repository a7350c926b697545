// The profile windows as a user sees and fills them: each window's rows, buttons and error bars
// as text, typing into a row as a user does, choosing a phone type or a group, the sim's record
// of a contact, the network switch, and the host's chat and call activations in `hostcalls`.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/selectioncontext.h"
#include "hostsim/pluginruntime.h"
#include "hostsim/programfiles.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "hostsim/simhost.h"
#include "ondra/contactgroup.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simservices.h"
#include "plexa/trindle.h"
#include "plexa/windowutils.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/systemutils.h"
#include "tuvi/messages.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"
#include "win32/imaging.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;

// Ids of the profile window's template and of its rows.
constexpr int kRowsList = 3631;
// The group row has its own marker and label ids; readRow uses the presence of the group label to
// tell the two row layouts apart.
constexpr int kMarker = 3693, kGroupMarker = 3692;
constexpr int kLabel = 3642, kGroupLabel = 3663;
constexpr int kEdit = 3643, kLink = 3654;
constexpr int kPhoneTypeHolder = 3674, kPhoneTypeCombo = 3675;
constexpr int kGroupCombo = 3664, kNewGroupButton = 3677;
constexpr int kTabButtons[] = {3856, 3857};
// The order here and in kErrorBars is the order in which printWindow lists them.
constexpr int kButtons[] = {3647, 3672, 3650, 3651, 3652};
constexpr int kErrorBars[] = {4411, 4413, 4414, 4415, 4416};
constexpr int kErrorBarText = 3686;
// In pixels at 96 dpi; chooseEntry scales it to the list's dpi.
constexpr int kDropDownItemHeight = 32;

// Shown with all its parents.
bool shown(HWND h) {
  // A null or destroyed handle counts as not shown, so the result of a lookup can be passed in
  // without a test of its own.
  if (!h || !IsWindow(h)) return false;
  for (HWND w = h; w; w = GetParent(w))
    if (!(GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE)) return false;
  return true;
}

std::string textOf(HWND h) {
  if (!h) return {};
  const int length = GetWindowTextLengthW(h);
  if (length <= 0) return {};
  // One extra character makes room for the terminator; the string is then cut to the count
  // GetWindowTextW really copied.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(h, text.data(), length + 1)));
  return narrow(text);
}

// The first descendant of that id, depth first, a shown one before a hidden one.
HWND childWithId(HWND parent, int id) {
  // Remembers the first hidden match while the search for a shown one goes on. Because that hidden
  // one is returned in the end, a non-null result does not mean the control is visible, and
  // callers test shown() as well.
  HWND hidden = nullptr;
  for (HWND child : win32::childWindows(parent)) {
    if (GetDlgCtrlID(child) == id) {
      if (shown(child)) return child;
      if (!hidden) hidden = child;
    }
    HWND found = childWithId(child, id);
    if (found && shown(found)) return found;
    if (found && !hidden) hidden = found;
  }
  return hidden;
}

// A link's text without its markup.
std::string plainText(const std::string& markup) {
  // "<a>Call</a>" becomes "Call". The flag is cleared after the test for output, so the closing
  // bracket is dropped too; a '>' outside a tag is kept.
  std::string out;
  bool inTag = false;
  for (char c : markup) {
    if (c == '<') inTag = true;
    if (!inTag) out += c;
    if (c == '>') inTag = false;
  }
  return out;
}

// Used on both the typed and the shown label, so "Email" and "Email:" name the same row. One colon
// is removed at most.
std::string withoutColon(std::string label) {
  if (!label.empty() && label.back() == ':') label.pop_back();
  return label;
}

// The open profile windows, oldest first: those registered under a profile window's name.
std::vector<HWND> profileWindows() {
  std::vector<HWND> out;
  for (const auto& [name, window] : plexa::Trindle::registeredWindows())
    if (name.rfind(L"ViewProfileWindow_", 0) == 0 && shown(window)) out.push_back(window);
  return out;
}

// A snapshot of one row at the time readRow looked at it. The handles are borrowed and may be dead
// after a click or typing, so the verbs read the row anew before printing it.
struct Row {
  HWND window = nullptr;
  std::string label;
  std::string value;
  bool marker = false;
  // Not enough by itself for typing: a group row is editable, yet its edit stays null.
  bool editable = false;
  bool phone = false;
  bool group = false;
  bool tabs = false;
  // Set when the row shows an edit, even a read-only one; null for tab, group and link rows.
  HWND edit = nullptr;
};

// Decides the kind of row by which controls exist, in a fixed order: tab button, then group label,
// then an ordinary or phone row. Existence is enough for the first two, since childWithId returns
// hidden controls as well.
Row readRow(HWND rowWindow) {
  Row row;
  row.window = rowWindow;
  if (HWND first = childWithId(rowWindow, kTabButtons[0])) {
    row.tabs = true;
    for (int id : kTabButtons) {
      HWND button = id == kTabButtons[0] ? first : childWithId(rowWindow, id);
      if (!shown(button)) continue;
      const bool checked = SendMessageW(button, BM_GETCHECK, 0, 0) != 0;
      // With two tabs A and B and the second checked, the value becomes "A | B [selected]"; a
      // hidden tab is left out along with its separator.
      row.value += (row.value.empty() ? "" : " | ") + textOf(button) + (checked ? " [selected]" : "");
    }
    row.label = "tabs";
    return row;
  }
  if (HWND groupLabel = childWithId(rowWindow, kGroupLabel)) {
    row.group = true;
    row.label = textOf(groupLabel);
    row.marker = shown(childWithId(rowWindow, kGroupMarker));
    HWND combo = childWithId(rowWindow, kGroupCombo);
    // The combo's text is the value while the combo is shown; otherwise the text of the new-group
    // button stands in for it.
    row.value = shown(combo) ? textOf(combo) : textOf(childWithId(rowWindow, kNewGroupButton));
    row.editable = true;
    return row;
  }
  row.marker = shown(childWithId(rowWindow, kMarker));
  HWND typeCombo = childWithId(rowWindow, kPhoneTypeCombo);
  // The holder decides whether this is a phone row, not the combo, because the combo is hidden
  // when the type cannot be chosen. Phone rows therefore count the same in both states.
  row.phone = shown(childWithId(rowWindow, kPhoneTypeHolder));
  // While the type can be chosen, the chosen type serves as the label; otherwise the plain label
  // control does.
  row.label = shown(typeCombo) ? textOf(typeCombo) : textOf(childWithId(rowWindow, kLabel));
  HWND edit = childWithId(rowWindow, kEdit);
  HWND link = childWithId(rowWindow, kLink);
  if (shown(edit)) {
    row.edit = edit;
    row.value = textOf(edit);
    // A read-only edit still supplies its text as the value but gets no "[edit]", and typeInto
    // refuses it.
    row.editable = (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) == 0;
  } else if (shown(link)) {
    row.value = plainText(textOf(link));
  }
  return row;
}

std::vector<Row> visibleRows(HWND window) {
  std::vector<Row> rows;
  HWND list = childWithId(window, kRowsList);
  if (!list) return rows;
  // Child order need not match the order on screen, so the rows are sorted by their top edge. The
  // sort is stable: rows with equal tops keep their child order.
  std::vector<std::pair<float, HWND>> placed;
  for (HWND child : win32::childWindows(list)) {
    if (!shown(child)) continue;
    QXRectF rect{};
    tuviGetWindowRect(tuviFromHwnd(child), &rect);
    placed.emplace_back(rect.top, child);
  }
  // In the order the list shows them, top down.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [top, child] : placed) rows.push_back(readRow(child));
  return rows;
}

// A marked, editable row with label "Name:" and value "Ann" gives "* Name: Ann [edit]"; empty
// parts leave no gap.
std::string rowLine(const Row& row) {
  std::string line = std::string(row.marker ? "* " : "") + row.label;
  if (!row.value.empty()) line += " " + row.value;
  if (row.editable) line += " [edit]";
  return line;
}

VerbResult noProfileWindow() { return VerbResult::failed("no profile window is open"); }

// Prints the window's title, then its rows, buttons and error bars, indented by two spaces. Hidden
// controls are skipped, so a missing line means the user does not see that control.
void printWindow(VerbCall& call, HWND window) {
  call.print(textOf(window));
  for (const Row& row : visibleRows(window)) call.print("  " + rowLine(row));
  for (int id : kButtons) {
    HWND button = childWithId(window, id);
    if (shown(button)) call.print("  button " + textOf(button) + (IsWindowEnabled(button) ? "" : " [disabled]"));
  }
  for (int id : kErrorBars) {
    HWND bar = childWithId(window, id);
    if (shown(bar)) call.print("  bar " + textOf(childWithId(bar, kErrorBarText)));
  }
}

VerbResult renderProfile(VerbCall& call) {
  auto windows = profileWindows();
  // Having no window is a printed result here, not a failure, unlike in the verbs that act on a
  // window.
  if (windows.empty()) call.print("no profile window");
  for (HWND window : windows) printWindow(call, window);
  return VerbResult::ok();
}

// Prints the row after the user's action; phone rows may have been rebuilt since.
void printRowAgain(VerbCall& call, HWND window, HWND rowWindow) {
  // Reads all rows again and looks for the same handle. The old handle is merely compared, never
  // used, so it does no harm if the row was destroyed meanwhile.
  auto rows = visibleRows(window);
  auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.window == rowWindow; });
  call.print(it != rows.end() ? rowLine(*it) : "the phone rows were rebuilt");
}

// Focuses the row's edit as a user's click does (the pointer moves onto it, the previous row
// loses the focus), selects its text and types one character at a time.
VerbResult typeInto(VerbCall& call, HWND window, const Row& row, const std::string& text) {
  // The first test catches link, tab and group rows, the second read-only edits.
  if (!row.edit || !row.editable) return VerbResult::failed("the row " + row.label + " cannot be edited");
  HTUVIWND edit = tuviFromHwnd(row.edit);
  tuvi::mouseMoveTo(edit, 1, 1);
  SetFocus(row.edit);
  // Selecting from 0 to -1 covers the whole text, so the first typed character replaces it. This
  // has to come after SetFocus and before the typing, or the new text would join the old.
  SendMessageW(row.edit, EM_SETSEL, 0, -1);
  tuvi::typeText(edit, quilloutils::toWideString(text));
  // Settles before the row is read back, so the printed line includes what the window made of the
  // input.
  call.session.settle();
  printRowAgain(call, window, row.window);
  return VerbResult::ok();
}

VerbResult field(VerbCall& call) {
  HWND window = newestProfileWindow();
  if (!window) return noProfileWindow();
  const std::string wanted = withoutColon(call.args[0]);
  for (const Row& row : visibleRows(window)) {
    // Phone, group and tab rows are left out because they have verbs of their own or take no text.
    // The comparison is case-sensitive, and the first match from the top is used.
    if (!row.phone && !row.group && !row.tabs && withoutColon(row.label) == wanted)
      return typeInto(call, window, row, call.args[1]);
  }
  return VerbResult::badArguments("no row \"" + call.args[0] + "\" is shown");
}

// Clicks the link of the first shown row of that label (a phone row by its type's label).
VerbResult link(VerbCall& call) {
  HWND window = newestProfileWindow();
  if (!window) return noProfileWindow();
  const std::string wanted = withoutColon(call.args[0]);
  for (const Row& row : visibleRows(window)) {
    // Unlike in field, phone rows take part here. The first row with the label decides: if its
    // link is hidden the verb fails and no later row is tried.
    if (withoutColon(row.label) != wanted) continue;
    HWND control = childWithId(row.window, kLink);
    if (!shown(control)) return VerbResult::failed("the row " + row.label + " shows no link");
    tuvi::click(tuviFromHwnd(control));
    call.session.settle();
    // The label comes from the snapshot, so it can be printed even if the click closed or rebuilt
    // the row.
    call.print("clicked the link of " + row.label);
    return VerbResult::ok();
  }
  return VerbResult::badArguments("no row \"" + call.args[0] + "\" is shown");
}

// The N-th shown phone row (from 1).
const Row* phoneRow(const std::vector<Row>& rows, const std::string& n, std::string& error) {
  // Text that is no number and numbers below 1 are refused before any row is counted.
  std::optional<long long> index = parseNumber(n, 2);
  if (!index || *index < 1) {
    error = "a phone row is numbered from 1: \"" + n + "\"";
    return nullptr;
  }
  // Other rows do not advance the count: with rows tabs, phone, name, phone, the number 2 picks
  // the fourth. The returned pointer refers to the caller's vector, which must outlive it.
  long long seen = 0;
  for (const Row& row : rows)
    if (row.phone && ++seen == *index) return &row;
  error = "no phone row " + n + " is shown";
  return nullptr;
}

// Acts on the phone row that the verb's first word numbers, in the newest window.
VerbResult withPhoneRow(VerbCall& call, const std::function<VerbResult(HWND window, const Row& row)>& act) {
  HWND window = newestProfileWindow();
  if (!window) return noProfileWindow();
  // Held in a local because the row handed to act points into it; a temporary would be gone by
  // then.
  auto rows = visibleRows(window);
  std::string error;
  const Row* row = phoneRow(rows, call.args[0], error);
  if (!row) return VerbResult::badArguments(error);
  return act(window, *row);
}

VerbResult phone(VerbCall& call) {
  return withPhoneRow(call, [&](HWND window, const Row& row) { return typeInto(call, window, row, call.args[1]); });
}

// Opens the drop-down and clicks the entry of that text, as a user does.
bool chooseEntry(HWND combo, const std::string& text) {
  // Reads the entries through the list window before anything is opened, so a name that matches
  // nothing returns false and leaves the drop-down untouched.
  HTUVIWND comboWnd = tuviFromHwnd(combo);
  HTUVIWND list = reinterpret_cast<HTUVIWND>(SendMessageW(combo, TUVIM_GETCOMBOLIST, 0, 0));
  if (!list) return false;
  HWND listWindow = tuviGetHWND(list);
  const int count = static_cast<int>(SendMessageW(listWindow, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t buffer[512] = {};
    SendMessageW(listWindow, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    // "Mobile" names "Mobile phone" too.
    const std::string entry = narrow(buffer);
    // The second test compares the entry's first word: "Mobile phone" is cut at position 6 to
    // "Mobile". Without a space the whole entry is compared again. The first entry that passes
    // either test wins, so a shorter name may pick an earlier, longer entry.
    if (!equalsIgnoringCase(entry, text) && !equalsIgnoringCase(entry.substr(0, entry.find(' ')), text)) continue;
    // Opens the drop-down; the click on the entry has to follow it.
    tuvi::click(comboWnd);
    // At 144 dpi this gives 32 * 144 / 96 = 48 pixels.
    const int itemHeight = MulDiv(kDropDownItemHeight, static_cast<int>(tuviGetDPI(list)), 96);
    // Aims a third of the way into the entry, away from its borders: for i = 2 and a height of 48,
    // y = 96 + 16 = 112, inside the third entry's 96 to 143. This relies on equal heights and on
    // the list standing at its top.
    tuvi::clickAt(list, 5, itemHeight * i + itemHeight / 3);
    return true;
  }
  return false;
}

VerbResult phonetype(VerbCall& call) {
  return withPhoneRow(call, [&](HWND window, const Row& row) {
    HWND combo = childWithId(row.window, kPhoneTypeCombo);
    // The row still counts as a phone row without a visible combo, so this case needs a message of
    // its own.
    if (!shown(combo)) return VerbResult::failed("the phone type cannot be chosen in the view state");
    if (!chooseEntry(combo, call.args[1])) return VerbResult::badArguments("no phone type \"" + call.args[1] + "\"");
    call.session.settle();
    // Choosing a type can make the window rebuild its phone rows; then printRowAgain says so in
    // place of the row.
    printRowAgain(call, window, row.window);
    return VerbResult::ok();
  });
}

VerbResult group(VerbCall& call) {
  HWND window = newestProfileWindow();
  if (!window) return noProfileWindow();
  for (const Row& row : visibleRows(window)) {
    if (!row.group) continue;
    HWND combo = childWithId(row.window, kGroupCombo);
    HWND button = childWithId(row.window, kNewGroupButton);
    // The button is tried first and needs its exact text, including case. Other names go to the
    // combo, where chooseEntry ignores case and accepts a first word.
    if (shown(button) && textOf(button) == call.args[0]) {
      tuvi::click(tuviFromHwnd(button));
    } else if (!shown(combo) || !chooseEntry(combo, call.args[0])) {
      return VerbResult::badArguments("no group \"" + call.args[0] + "\" to choose");
    }
    call.session.settle();
    // Reads the same row window again, since the snapshot still holds the value from before the
    // choice.
    call.print(rowLine(readRow(row.window)));
    return VerbResult::ok();
  }
  return VerbResult::failed("the profile window has no group row");
}

std::string photoText(const ondrasim::SimContact& contact) {
  const auto& bytes = contact.photoBytes();
  // Three outcomes: "none" without bytes, the size such as "400x300" if the picture decodes, or
  // the byte count if it does not.
  if (bytes.empty()) return "none";
  // Decoded from a file of its own: the bitmap reads files and streams only.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("quillo-host-photo-" + std::to_string(::getpid()));
  {
    // The inner block closes the stream, which flushes it, before the bitmap opens the file. The
    // process id in the name keeps programs running side by side from overwriting each other's
    // picture.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  auto bitmap = CWicBitmap::create();
  const bool decoded = SUCCEEDED(bitmap->createFromFile(file.wstring()));
  // With an error code remove does not throw, so a file that cannot be deleted does not fail the
  // verb.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (decoded) return std::to_string(bitmap->getWidth()) + "x" + std::to_string(bitmap->getHeight());
  return std::to_string(bytes.size()) + " bytes";
}

VerbResult contact(VerbCall& call) {
  auto service = call.session.framework().contactService();
  // A lookup without side effects: an unknown address is reported and not added to the directory.
  auto person = service->person(call.args[0]);
  if (!person) return VerbResult::badArguments("nobody has the address " + call.args[0]);
  call.print("name=" + person->getDisplayName());
  call.print("email=" + person->getEmailAddress());
  call.print("company=" + person->getCompany());
  // Indexed by the number's type: 0 is work, 1 home, 2 mobile. Values outside that range print as
  // "other".
  static const char* const kTypes[] = {"work", "home", "mobile"};
  const auto numbers = person->getPhoneNumbers();
  for (const auto& number : *numbers) {
    const int type = number->getType();
    call.print(std::string("phone=") + (type >= 0 && type < 3 ? kTypes[type] : "other") + ":" + number->getNumber());
  }
  std::string groups;
  const auto allGroups = service->getContactGroups();
  for (const auto& g : *allGroups) {
    // Groups without a member list are skipped. Membership is decided by equal ids, so it does not
    // matter whether the group holds the same object as person.
    auto members = g->getContacts();
    if (!members) continue;
    if (std::any_of(members->begin(), members->end(),
                    [&](const auto& c) { return c && c->getId() == person->getId(); }))
      groups += (groups.empty() ? "" : ",") + g->getName();
  }
  call.print("groups=" + groups);
  call.print("photo=" + photoText(*person));
  call.print(std::string("editing=") + (person->isEditing() ? "yes" : "no"));
  return VerbResult::ok();
}

VerbResult network(VerbCall& call) {
  const std::string& state = call.args[0];
  if (state != "on" && state != "off") return VerbResult::badArguments("network on|off, not \"" + state + "\"");
  // A static switch, not tied to the session of this call, so it stays as set until it is changed
  // again.
  quilloutils::SystemUtils::setNetworkConnectionAvailable(state == "on");
  call.print("network " + state);
  return VerbResult::ok();
}

std::string bstrText(BSTR text) { return text ? narrow(std::wstring(text, SysStringLen(text))) : std::string(); }

// An entry by its name, else its address, else its phone number.
std::string entryName(const QuilloSelectionContextEntry& entry) {
  for (BSTR text : {entry.name, entry.address, entry.GetAttribute(L"PhoneNumber")})
    if (std::string t = bstrText(text); !t.empty()) return t;
  return "(empty)";
}

// `hostcalls` also lists the selections the host was asked to activate (chat and call links).
void wrapHostcalls(VerbTable& table) {
  // Needs "hostcalls" to be registered already; otherwise the selections are not listed anywhere.
  const Verb* base = table.find("hostcalls");
  if (!base) return;
  Verb wrapped = *base;
  wrapped.help += "; activateSelection NAMES for each selection the host was asked to activate";
  wrapped.handler = [previous = base->handler](VerbCall& call) {
    // Empties call.out for the earlier handler, takes what it printed into theirs, then puts the
    // previous output back. This way its text can be examined apart from anything printed before.
    std::string before;
    std::swap(before, call.out);
    VerbResult result = previous(call);
    std::string theirs;
    std::swap(theirs, call.out);
    call.out = before;
    // Kept across calls, so an activation is listed once, by the first hostcalls after it
    // happened.
    static std::size_t seen = 0;
    const auto& activated = call.session.host().runtime().activatedSelections();
    // A list shorter than the count must be a new one, so counting restarts: with seen at 5 and 2
    // selections present, both are listed.
    if (seen > activated.size()) seen = 0;
    std::vector<std::string> lines;
    for (; seen < activated.size(); ++seen) {
      std::string names;
      const auto& context = activated[seen];
      // The test of context inside the condition lets a null selection through as a line without
      // names.
      for (std::size_t e = 0; context && e < context->GetEntryCount(); ++e)
        names += (e ? ", " : "") + entryName(*context->GetEntry(e));
      lines.push_back("activateSelection " + names);
    }
    // The earlier handler's "no host calls" would contradict the lines that follow, so it is
    // dropped when there are some. The comparison includes the newline that ends the text.
    if (!lines.empty() && theirs == "no host calls\n") theirs.clear();
    call.out += theirs;
    for (const auto& line : lines) call.print(line);
    return result;
  };
  table.add(std::move(wrapped));
}

}  // namespace

// Looks the windows up afresh on each call, so a window closed or hidden since the last verb is
// not returned; null means none is shown.
HWND verbs::newestProfileWindow() {
  auto windows = profileWindows();
  return windows.empty() ? nullptr : windows.back();
}

// The wrapped verbs render, windows, hostcalls and filedialog are extended only if already in the
// table, so this has to run after their registration.
void registerProfileVerbs(VerbTable& table) {
  // `render profile`: the profile windows as text; any other name renders as before.
  if (const Verb* base = table.find("render")) {
    // Works on a copy, whose argument counts and name stay those of the base verb; the handler
    // captures the earlier one by value.
    Verb render = *base;
    render.help += "; profile prints the open profile windows (rows, buttons, error bars)";
    render.handler = [previous = base->handler](VerbCall& call) {
      if (call.args.size() == 1 && call.args[0] == "profile") return renderProfile(call);
      return previous(call);
    };
    table.add(std::move(render));
  }
  if (const Verb* base = table.find("windows")) {
    Verb windows = *base;
    // Nothing but the help text changes here; the handler is the copied one.
    windows.help += "; profile names the newest profile window";
    table.add(std::move(windows));
  }
  table.add({"field", "field LABEL TEXT",
             "type into the first shown row of that label in the newest profile window (its text replaced); prints "
             "the row",
             2, 2, field});
  table.add({"link", "link LABEL",
             "click the link (chat, e-mail or call) of the first shown row of that label in the newest profile window",
             1, 1, link});
  table.add({"phone", "phone N TEXT", "type into the N-th phone row of the newest profile window; prints the row", 2, 2,
             phone});
  table.add(
      {"phonetype", "phonetype N NAME", "choose the type of the N-th phone row (Work, Home, Mobile)", 2, 2, phonetype});
  table.add({"group", "group NAME",
             "choose the group of a new custom contact (\"New group\" opens the create-group dialog); prints the row",
             1, 1, group});
  table.add({"contact", "contact ADDRESS",
             "print the sim's record of a contact: name, email, company, phones, groups, photo, editing", 1, 1,
             contact});
  table.add(
      {"network", "network on|off", "switch the machine's network connection as the module sees it", 1, 1, network});
  wrapHostcalls(table);
  // `filedialog pictures/NAME` answers with a sample picture shipped beside the program.
  if (const Verb* base = table.find("filedialog")) {
    Verb filedialog = *base;
    filedialog.help += " (a shipped sample such as pictures/wide-400x300.jpg is found beside the program)";
    filedialog.handler = [previous = base->handler](VerbCall& call) {
      // "cancel" keeps its earlier meaning. Other names do not reach the earlier handler: they are
      // resolved by findProgramFile and queued as the answer.
      if (call.args[0] == "cancel") return previous(call);
      plexa::WindowUtils::queueFileBrowseAnswer(quilloutils::toWideString(findProgramFile(call.args[0], ".")));
      call.print("the next file dialog answers " + call.args[0]);
      return VerbResult::ok();
    };
    table.add(std::move(filedialog));
  }
}

}  // namespace hostsim
