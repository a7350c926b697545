// The contact list's actions as the host and a user drive them: host commands by name, the
// dialogs' search boxes (picking, activating, Escape), a row's activation by double click and
// what the host was asked meanwhile.
#include <string>

#include "host/selectioncontext.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "listrows.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "plexa/commandmanager.h"
#include "quilloutils/stringutils.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"

namespace hostsim {

namespace {

using namespace verbs;

// Only checks that the text is a number; whether such an area exists is left to the plug-in.
std::optional<ULONG> areaOf(const std::string& text) {
  std::optional<long long> area = parseNumber(text, 9);
  if (!area) return std::nullopt;
  return static_cast<ULONG>(*area);
}

IQuilloSearchAreaEvents* pluginSearchEvents(VerbCall& call) { return call.session.plugin().searchAreaEvents(); }

VerbResult command(VerbCall& call) {
  if (!plexa::CommandManager::instance().runCommandByName(call.args[0], nullptr)) {
    return VerbResult::failed("no host command \"" + call.args[0] + "\"");
  }
  call.print("ran " + call.args[0]);
  return VerbResult::ok();
}

// The box of the area shows the people of these addresses as its picked items.
VerbResult pick(VerbCall& call) {
  std::optional<ULONG> area = areaOf(call.args[0]);
  if (!area) return VerbResult::badArguments("\"" + call.args[0] + "\" is not a search area");
  IQuilloSearchAreaEvents* events = pluginSearchEvents(call);
  if (!events) return VerbResult::failed("the plug-in has no search-area events");
  // Shared ownership, since the selection is handed to the plug-in's handler below.
  auto selection = std::make_shared<QuilloSelectionContextStruct>();
  auto& contacts = *call.session.framework().contactService();
  std::string picked;
  // Starts at 1 because argument 0 is the area. With no addresses the selection stays empty and is
  // still sent, which stands for a box with nothing picked and prints "nothing".
  for (std::size_t i = 1; i < call.args.size(); ++i) {
    const std::string& address = call.args[i];
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    entry->SetAddress(quilloutils::toWideString(address).c_str());
    std::string name = address;
    // An address without a known person stays in the selection: its entry has no contact and shows
    // the address as its name.
    if (auto person = contacts.person(address)) {
      entry->SetContact(person);
      name = person->getDisplayName();
    }
    selectioncontext_detail::replace(entry->name, quilloutils::toWideString(name).c_str());
    selection->AddEntry(std::move(entry));
    picked += (picked.empty() ? "" : ", ") + name;
  }
  events->onSearchSelectionChanged(*area, selection);
  call.print("area " + call.args[0] + " picked: " + (picked.empty() ? "nothing" : picked));
  return VerbResult::ok();
}

VerbResult activate(VerbCall& call) {
  std::optional<ULONG> area = areaOf(call.args[0]);
  if (!area) return VerbResult::badArguments("\"" + call.args[0] + "\" is not a search area");
  IQuilloSearchAreaEvents* events = pluginSearchEvents(call);
  if (!events) return VerbResult::failed("the plug-in has no search-area events");
  // The second argument is null: the event names the area but carries no item.
  events->onSearchItemActivated(*area, nullptr);
  call.print("area " + call.args[0] + " activated");
  return VerbResult::ok();
}

VerbResult escape(VerbCall& call) {
  std::optional<ULONG> area = areaOf(call.args[0]);
  if (!area) return VerbResult::badArguments("\"" + call.args[0] + "\" is not a search area");
  IQuilloSearchAreaEvents* events = pluginSearchEvents(call);
  if (!events) return VerbResult::failed("the plug-in has no search-area events");
  // A picking box raises this after an Escape that emptied it.
  events->onSearchBoxStateChanged(*area, TRUE);
  call.print("area " + call.args[0] + " escaped");
  return VerbResult::ok();
}

// A double click on a list row (a contact's, else a group's); the selections handed to the host
// as activated are printed, a line each.
VerbResult doubleclick(VerbCall& call) {
  HWND tree = listTree(call);
  if (!tree) return noList();
  // Contacts are tried before groups, so when both have the same name the contact is clicked.
  auto row = rowNamed(tree, call.args[0], false);
  if (!row) row = rowNamed(tree, call.args[0], true);
  if (!row) return VerbResult::badArguments("no row \"" + call.args[0] + "\" shown in the list");
  const auto& activated = call.session.host().runtime().activatedSelections();
  // The host's list keeps earlier activations, so the size before the click marks where this
  // click's entries begin.
  const std::size_t before = activated.size();
  // May scroll the list, so the point has to be taken before the click and used without moving the
  // list in between.
  POINT pt = pointInView(tree, *row);
  tuvi::doubleClickAt(tuviFromHwnd(tree), pt.x, pt.y);
  call.session.settle();
  call.print("double click on " + nameOf(*row));
  if (activated.size() == before) call.print("nothing activated");
  for (std::size_t i = before; i < activated.size(); ++i) {
    std::string names;
    const auto& context = activated[i];
    // A null selection skips the loop and prints as "no entries", the same as an empty one.
    for (std::size_t e = 0; context && e < context->GetEntryCount(); ++e) {
      BSTR name = context->GetEntry(e)->name;
      // Reads the name by its stored length and not up to a terminator; a null name becomes an
      // empty string.
      names += (e ? ", " : "") + narrow(name ? std::wstring(name, SysStringLen(name)) : std::wstring());
    }
    call.print("activated: " + (names.empty() ? std::string("no entries") : names));
  }
  return VerbResult::ok();
}

// Empties three recorders in a fixed order: toolbar, shell menu, search area. Lines are in order
// within one recorder, but their order across recorders says nothing about which call came first.
VerbResult hostcalls(VerbCall& call) {
  PluginRuntime& runtime = call.session.host().runtime();
  bool any = false;
  for (CallRecorder* recorder : std::initializer_list<CallRecorder*>{
           &runtime.toolbarEvents(), &runtime.shellMenuEvents(), &runtime.searchArea()}) {
    for (const std::wstring& line : recorder->calls()) {
      call.print(narrow(line));
      any = true;
    }
    // Clearing after printing is what makes the next call show only newer lines.
    recorder->clearCalls();
  }
  // The hub search's wrapper compares its output with this exact text, so a change here has to be
  // made there too.
  if (!any) call.print("no host calls");
  return VerbResult::ok();
}

}  // namespace

void registerListActionVerbs(VerbTable& table) {
  table.add({"command", "command NAME", "run a host command by name (AddContact, HideContactCard...)", 1, 1, command});
  table.add({"pick", "pick AREA ADDRESS...",
             "pick people in a dialog's search box (area 3 add contact, 4 directory group)", 1, Verb::kAnyCount, pick});
  table.add({"activate", "activate AREA", "press Enter in a dialog's search box", 1, 1, activate});
  table.add({"escape", "escape AREA", "press Escape in a dialog's emptied search box", 1, 1, escape});
  table.add({"doubleclick", "doubleclick NAME",
             "double-click a row of the contact list (a contact, else a group); prints what the host was handed as "
             "activated",
             1, 1, doubleclick});
  // The hub search verbs later wrap this entry to add chats and spaces, so it has to be registered
  // before them.
  table.add({"hostcalls", "hostcalls",
             "print the toolbar, shell-menu and search-area calls the host saw since the last hostcalls", 0, 0,
             hostcalls});
}

}  // namespace hostsim
