// What the contact-details pane needs of the shell: selecting several contacts, changing a
// contact as the server would, the host editing a button of a plug-in toolbar, what the shell was
// asked to open, and clicks limited to one window.
#include <algorithm>
#include <string>

#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "hostsim/simhost.h"
#include "listrows.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simservices.h"
#include "quilloutils/stringutils.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"
#include "win32/scopedbstr.h"
#include "win32/shell.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;
namespace P = OndraUnified::ContactPropertyTypeEnum;

// Each name's row clicked, the first alone, the others with Ctrl held.
VerbResult selectMany(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  std::string names;
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    // The false asks for contact rows only, so a group header of the same name does not match. A
    // name that is missing ends the verb here, with the rows before it already clicked.
    auto row = rowNamed(tree, call.args[i], false);
    if (!row) return VerbResult::badArguments("no contact \"" + call.args[i] + "\" shown in the list");
    POINT pt = pointInView(tree, *row);
    // Ctrl is down only around this one click, so it does not leak into the next verb. The first
    // click goes without it and starts a new selection; the later ones add to it.
    if (i > 0) win32::setKeyDown(VK_CONTROL, true);
    tuvi::clickAt(tuviFromHwnd(tree), pt.x, pt.y);
    if (i > 0) win32::setKeyDown(VK_CONTROL, false);
    call.session.settle();
    // The row is a view taken before the click, so it must be fetched again to see the new
    // selected state. Only the row just clicked is checked, not the ones before it.
    row = rowNamed(tree, call.args[i], false);
    if (!row || !row->selected) return VerbResult::failed(call.args[i] + " is not selected");
    names += (names.empty() ? "" : ", ") + nameOf(*row);
  }
  call.print("selected " + names);
  return VerbResult::ok();
}

// The fields `set` changes, each through the sim so that its notifiers fire.
struct Field {
  const char* name;
  // A plain function pointer, so the table's lambdas can't capture anything; all they need comes
  // in as arguments.
  void (*apply)(ondrasim::SimContact& contact, const std::string& value);
};

// Names match exactly, including case. Most entries update a contact property, but outofoffice
// goes to the contact's presence object. A new field needs an entry here and a mention in the
// error text and the verb's help.
const Field kFields[] = {
    {"displayName", [](ondrasim::SimContact& c, const std::string& v) { c.update(P::DisplayName, v); }},
    {"jobTitle", [](ondrasim::SimContact& c, const std::string& v) { c.update(P::JobTitle, v); }},
    {"company", [](ondrasim::SimContact& c, const std::string& v) { c.update(P::Company, v); }},
    {"email", [](ondrasim::SimContact& c, const std::string& v) { c.update(P::EmailAddress, v); }},
    {"marvisto", [](ondrasim::SimContact& c, const std::string& v) { c.setMarvistoAddress(v); }},
    {"outofoffice", [](ondrasim::SimContact& c, const std::string& v) { c.simPresence()->setOutOfOfficeText(v); }},
};

VerbResult set(VerbCall& call) {
  auto person = call.session.framework().contactService()->person(call.args[0]);
  if (!person) return VerbResult::badArguments("nobody has the address " + call.args[0]);
  const std::string& field = call.args[1];
  const std::string& value = call.args[2];
  // "type" is handled apart from kFields because its value must parse as a number; the table's
  // fields take the text as it is.
  if (field == "type") {
    std::optional<long long> type = parseNumber(value, 2);
    if (!type) return VerbResult::badArguments("a type is a number: \"" + value + "\"");
    person->setType(static_cast<int>(*type));
  } else {
    // The comparison is between a std::string and a C string, so it compares the characters and
    // not the pointers.
    auto it = std::find_if(std::begin(kFields), std::end(kFields), [&](const Field& f) { return field == f.name; });
    if (it == std::end(kFields)) {
      return VerbResult::badArguments("no field \"" + field +
                                      "\" (displayName, jobTitle, company, email, marvisto, outofoffice, type)");
    }
    it->apply(*person, value);
  }
  call.session.settle();
  call.print(call.args[0] + " " + field + "=" + value);
  return VerbResult::ok();
}

// The id of the plug-in toolbar of that name; 0 when none was loaded.
ULONG pluginToolbarNamed(const HostToolbar& toolbar, const std::wstring& name) {
  for (const auto& [id, loaded] : toolbar.pluginToolbars())
    if (loaded == name) return id;
  // 0 doubles as "not found", which lets hostbutton test the result as a condition.
  return 0;
}

// Works in three steps: the toolbar's name gives its id, the button's name gives its id within
// that toolbar, then the action is applied to those ids. The action word is checked last, so an
// unknown action on a toolbar that isn't loaded reports the toolbar.
VerbResult hostbutton(VerbCall& call) {
  const std::string& action = call.args[0];
  PluginRuntime& runtime = call.session.host().runtime();
  HostToolbar& toolbar = runtime.toolbar();
  const std::wstring toolbarName = quilloutils::toWideString(call.args[1]);
  const std::wstring buttonName = quilloutils::toWideString(call.args[2]);
  const ULONG toolbarId = pluginToolbarNamed(toolbar, toolbarName);
  if (!toolbarId)
    return VerbResult::failed("no plug-in toolbar \"" + call.args[1] + "\" is loaded (toolbars lists them)");
  ULONG buttonId = 0;
  // Looked up with find, so a toolbar with no buttons recorded leaves buttonId at 0 and not an
  // error. If two buttons share the name, the last one is taken.
  if (auto held = toolbar.buttons().find(toolbarId); held != toolbar.buttons().end()) {
    for (const HostToolbar::Button& b : held->second)
      if (b.name == buttonName) buttonId = b.id;
  }
  if (action == "add") {
    // Adding under a name the toolbar already has reuses that button's id; only a new name takes a
    // fresh one from the runtime.
    if (!buttonId) buttonId = runtime.allocateId();
    ToolbarButtonInfo info;
    // TOOLTIP is optional: without a fourth argument the button's name serves as its tooltip.
    info.tooltip =
        SysAllocString(quilloutils::toWideString(call.args.size() > 3 ? call.args[3] : call.args[2]).c_str());
    info.enabled = 1;
    // Both strings are held until the end of this block, so the pointers stay valid through the
    // addToolbarButton call.
    win32::ScopedBstr name = win32::ScopedBstr::copyOf(buttonName.c_str());
    win32::ScopedBstr ofToolbar = win32::ScopedBstr::copyOf(toolbarName.c_str());
    toolbar.addToolbarButton(toolbarId, ofToolbar.get(), buttonId, 0, name.get(), info, nullptr, 0, 0);
  } else if (action == "remove" || action == "enable" || action == "disable") {
    // Unlike add, these three actions need a button that exists.
    if (!buttonId) return VerbResult::failed("the toolbar has no button " + call.args[2]);
    if (action == "remove")
      toolbar.removeToolbarButton(toolbarId, buttonId);
    else
      toolbar.setToolbarButtonEnabled(toolbarId, buttonId, 0, action == "enable" ? TRUE : FALSE);
  } else {
    return VerbResult::badArguments("hostbutton add, remove, enable or disable, not \"" + action + "\"");
  }
  call.session.settle();
  // Read after the change has settled, so the line shows the toolbar as it is now.
  call.print(toolbarLine(toolbar, toolbarId));
  return VerbResult::ok();
}

VerbResult opened(VerbCall& call) {
  // The records are copied before the list is cleared, so the loop below still has them. Clearing
  // on each call is what makes the next opened report only newer requests.
  auto records = win32::shellExecuteRecords();
  win32::clearShellExecuteRecords();
  if (records.empty()) call.print("opened: none");
  for (const auto& record : records) call.print("opened " + narrow(record.file));
  return VerbResult::ok();
}

// The first descendant with that control id, depth first (the window may be a host window that
// holds toolkit windows).
HWND descendantWithId(HWND window, int id) {
  // Each child is tested before its own descendants, and the starting window itself is not tested.
  // If an id occurs twice, the first in this order wins.
  for (HWND child : win32::childWindows(window)) {
    if (tuviGetDlgCtrlID(tuviFromHwnd(child)) == id) return child;
    if (HWND found = descendantWithId(child, id)) return found;
  }
  return nullptr;
}

// `click ID in WINDOW`: the control of that id inside the named window only.
VerbResult clickIn(VerbCall& call, const Verb& plain) {
  // The one-argument form goes unchanged to the click verb that was registered before.
  if (call.args.size() == 1) return plain.handler(call);
  // The raised maximum of three also lets two arguments through, as in "click 5 in"; those are
  // turned away here.
  if (call.args.size() != 3 || call.args[1] != "in") return VerbResult::badArguments("click ID [in WINDOW]");
  HWND window = namedWindow(call.session, call.args[2]);
  if (!window) return VerbResult::badArguments("no window \"" + call.args[2] + "\" (windows lists them)");
  std::optional<long long> id = parseNumber(call.args[0], 6);
  if (!id) return VerbResult::badArguments("\"" + call.args[0] + "\" is not a control id");
  HWND h = descendantWithId(window, static_cast<int>(*id));
  HTUVIWND control = tuviFromHwnd(h);
  if (!h) return VerbResult::failed("no control #" + call.args[0] + " in " + call.args[2]);
  if (!IsWindowVisible(h)) return VerbResult::failed("#" + call.args[0] + " in " + call.args[2] + " is not shown");
  // Read before the click, because the click may itself change the control's state. A disabled
  // control is still clicked and the output says so, while a hidden one is refused above.
  const bool disabled = !IsWindowEnabled(h);
  tuvi::click(control);
  call.session.settle();
  call.print(std::string(disabled ? "clicked (disabled) #" : "clicked #") + call.args[0] + " in " + call.args[2]);
  return VerbResult::ok();
}

}  // namespace

void registerDetailsVerbs(VerbTable& table) {
  table.add({"select", "select NAME...",
             "click a contact's row in the list (by its name); more names are Ctrl-clicked after the first", 1,
             Verb::kAnyCount, selectMany});
  table.add({"set", "set ADDRESS FIELD VALUE",
             "change a contact as the server would: displayName, jobTitle, company, email, marvisto, outofoffice or "
             "type (a number)",
             3, 3, set});
  table.add({"hostbutton", "hostbutton add|remove|enable|disable TOOLBAR BUTTON [TOOLTIP]",
             "the host edits a button of a plug-in toolbar; prints the toolbar's line as toolbars does", 3, 4,
             hostbutton});
  table.add({"opened", "opened", "print what the shell was asked to open since the last opened (opened TARGET each)", 0,
             0, opened});
  // Extends click only if it is already in the table, so the function that adds it must run before
  // this one.
  if (const Verb* base = table.find("click")) {
    Verb click = *base;
    click.usage = "click ID [in WINDOW]";
    click.help =
        "click a control (by id, in the topmost dialog first) or a named window; in WINDOW (a name windows "
        "lists) searches that window only";
    // Makes room for "ID in WINDOW"; the minimum stays as it was in the copied verb.
    click.maxArgs = 3;
    // The lambda keeps its own copy of the old verb, so clickIn reaches the earlier handler and
    // not this new one, whatever the table holds under "click" by then.
    click.handler = [plain = *base](VerbCall& c) { return clickIn(c, plain); };
    table.add(std::move(click));
  }
}

}  // namespace hostsim
