// The host's menus, toolbars, notifications and file dialog as a scenario drives them: a menu is
// updated by the plug-in and printed, an item is chosen, a host toolbar is loaded or its
// selection changes, a notification's buttons are pressed, the next file dialog is answered.
#include <algorithm>
#include <map>

#include "host/selectioncontext.h"
#include "host/shellmenu.h"
#include "host/toolbar.h"
#include "hostsim/pluginsession.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "hostsim/simhost.h"
#include "menuitems.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simservices.h"
#include "plexa/menuitemsstruct.h"
#include "plexa/windowutils.h"
#include "quilloutils/stringutils.h"
#include "verbhelpers.h"
#include "win32/comptr.h"
#include "win32/scopedbstr.h"

namespace hostsim {

namespace {

using namespace verbs;
using Selection = std::shared_ptr<QuilloSelectionContextStruct>;

// Doubles as the base for the ids that menuIdFor hands out to other menus.
constexpr LONG kHubMenuId = PluginSession::kHubMenuId;

// What the host keeps between lines: menu and toolbar ids by name, the open menu.
struct HostMenuState {
  // Only compared with the session's host to notice a new session. Null at first, so the first
  // stateOf call also goes through the reset.
  const SimHost* host = nullptr;
  // Starts with the hub's entry so that the hub keeps its fixed id, and so that the map's size is
  // already 1 when the first new name is numbered.
  std::map<std::wstring, LONG> menuIds{{L"HubWindowMenu", kHubMenuId}};
  std::map<std::wstring, ULONG> toolbarIds;
  // The selection last sent for each toolbar. An entry is a null pointer until a load or select
  // has succeeded for that name.
  std::map<std::wstring, Selection> toolbarSelections;
  // Set by the menu verb and used by invoke when its line has no "in NAME". Empty until a menu has
  // been opened.
  std::wstring openMenu;
  // The selection of the last menu verb. invoke passes this one on even when "in NAME" names
  // another menu.
  Selection openSelection;
};

// One state per session: a new session's host starts from nothing.
HostMenuState& stateOf(ScenarioSession& session) {
  static HostMenuState s;
  if (s.host != &session.host()) {
    // The reset comes before the host is recorded, because the fresh state sets the host pointer
    // back to null.
    s = HostMenuState();
    s.host = &session.host();
  }
  return s;
}

// The result can be null, so callers test it before they raise an event on the plug-in.
template <class Interface>
win32::ComPtr<Interface> pluginInterface(ScenarioSession& s) {
  return win32::comCast<Interface>(s.plugin().plugin());
}

// Appends one person to the selection. The person's id serves both as address and as jid, and the
// person must not be null.
void addEntry(ScenarioSession& s, const std::shared_ptr<ondrasim::SimContact>& person, const Selection& selection) {
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  std::wstring address = quilloutils::toWideString(person->getId());
  entry->name = SysAllocString(quilloutils::toWideString(person->getDisplayName()).c_str());
  entry->SetAddress(address.c_str());
  entry->jid = SysAllocString(address.c_str());
  std::string email = person->getEmail();
  if (!email.empty()) entry->email = SysAllocString(quilloutils::toWideString(email).c_str());
  auto groups = s.framework().contactService()->getContactGroups();
  // A null group list is looped over as an empty one. The members below are handled the same way.
  for (const auto& group : groups ? *groups : std::vector<std::shared_ptr<OndraUnified::ContactGroup>>{}) {
    auto members = group->getContacts();
    for (const auto& member : members ? *members : std::vector<std::shared_ptr<OndraUnified::Contact>>{}) {
      // The first group that holds the person wins. The groupId test keeps a later group from
      // overwriting a string that is already allocated.
      if (member && member->getId() == person->getId() && !entry->groupId)
        entry->groupId = SysAllocString(quilloutils::toWideString(group->getId()).c_str());
    }
  }
  entry->SetAttribute(L"ContactType", L"Default");
  entry->SetContact(person);
  selection->AddEntry(std::move(entry));
}

// SEL: contact A[,B] | group ID | self. Empty when the words make no selection.
std::optional<Selection> parseSelection(ScenarioSession& s, const std::vector<std::string>& args, std::size_t from,
                                        std::string& error) {
  // With no words from index `from` on, this selection is returned without entries. That is a
  // success, unlike nullopt, which comes with a text in `error`.
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  if (args.size() <= from) return selection;
  // `from` is the index of "with", and a kind must follow it. For "menu Chat with self" the
  // arguments are Chat, with, self and `from` is 1, so the size of 3 just meets 1 + 2.
  if (args[from] != "with" || args.size() < from + 2) {
    error = "a selection is \"with contact A[,B]\", \"with group ID\" or \"with self\"";
    return std::nullopt;
  }
  const std::string& kind = args[from + 1];
  auto contacts = s.framework().contactService();
  if (kind == "self") {
    // Without a self contact the selection stays without entries and is still returned as valid.
    if (auto self = contacts->self()) addEntry(s, self, selection);
    return selection;
  }
  // Every kind but self needs a value. This comes before the check of the kind, so an unknown kind
  // without a value is told that it needs one.
  if (args.size() < from + 3) {
    error = "\"" + kind + "\" needs a value";
    return std::nullopt;
  }
  const std::string& value = args[from + 2];
  if (kind == "group") {
    // A group becomes a property of the selection, not entries for its members, and the id is not
    // looked up here.
    selection->SetProperty(quilloutils::toWideString(value).c_str(), L"GROUP");
    return selection;
  }
  if (kind != "contact") {
    error = "no selection kind \"" + kind + "\"";
    return std::nullopt;
  }
  std::size_t start = 0;
  // For "a,b" the first comma is at 1, so "a" is taken and start becomes 2; no comma follows, so
  // "b" is the last. The <= lets an empty address, as after a trailing comma, be looked up too
  // instead of being dropped silently.
  while (start <= value.size()) {
    std::size_t comma = value.find(',', start);
    std::string address = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    auto person = contacts->person(address);
    if (!person) {
      error = "no person \"" + address + "\"";
      // One unknown address rejects the whole selection, including the people already added.
      return std::nullopt;
    }
    addEntry(s, person, selection);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return selection;
}

// Returns the same id for a name throughout a session. A name seen for the first time gets a new
// id and is announced to the plug-in, so even a lookup can raise an event.
LONG menuIdFor(ScenarioSession& s, const std::wstring& name) {
  auto& ids = stateOf(s).menuIds;
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  // Entries are not removed within a session, so the size gives an unused id: with only the hub in
  // the map the first new menu gets kHubMenuId + 1, the next kHubMenuId + 2.
  LONG id = kHubMenuId + static_cast<LONG>(ids.size());
  ids[name] = id;
  // A window menu is announced the first time it opens.
  if (auto events = pluginInterface<IQuilloShellMenuEvents>(s)) {
    win32::ScopedBstr text = win32::ScopedBstr::copyOf(name.c_str());
    events->onShellMenuCreated(id, text.get(), std::make_shared<QuilloSelectionContextStruct>(false));
  }
  return id;
}

VerbResult menuVerb(VerbCall& call) {
  std::string error;
  auto selection = parseSelection(call.session, call.args, 1, error);
  // The selection is checked before any id is given out or menu reset, so a mistyped line leaves
  // the open menu as it was.
  if (!selection) return VerbResult::badArguments(error);
  std::wstring name = quilloutils::toWideString(call.args[0]);
  LONG id = menuIdFor(call.session, name);
  auto events = pluginInterface<IQuilloShellMenuEvents>(call.session);
  if (!events) return VerbResult::badArguments("the plug-in has no shell-menu events");
  // Both menus are reset before the plug-in fills them. invoke also searches the hub menu, so
  // items left there by an earlier update could otherwise be chosen for this one.
  call.session.host().runtime().shellMenu().resetMenu(id);
  call.session.host().runtime().shellMenu().resetMenu(kHubMenuId);
  events->onShellMenuUpdate(id, win32::ScopedBstr::copyOf(name.c_str()).get(), *selection);
  // Recorded only after the update, so a line that failed above leaves the former menu and
  // selection in place for invoke.
  stateOf(call.session).openMenu = name;
  stateOf(call.session).openSelection = *selection;
  std::string rendered = narrow(call.session.host().runtime().shellMenu().menu(id, name).Render());
  call.out += rendered.empty() ? "empty menu\n" : rendered;
  return VerbResult::ok();
}

VerbResult invokeVerb(VerbCall& call) {
  std::wstring item = quilloutils::toWideString(call.args[0]);
  std::wstring name = stateOf(call.session).openMenu;
  // Three words are ITEM in NAME, and NAME then replaces the open menu for this line only.
  if (call.args.size() == 3) {
    if (call.args[1] != "in") return VerbResult::badArguments("expected \"in NAME\"");
    name = quilloutils::toWideString(call.args[2]);
  }
  if (name.empty()) return VerbResult::badArguments("no menu is open (menu NAME first)");
  LONG menuId = menuIdFor(call.session, name);
  auto& shellMenu = call.session.host().runtime().shellMenu();
  // The hub's items sit in the hub menu whichever menu showed them.
  LONG itemId = findMenuItem(shellMenu.menu(menuId, name), item);
  // Id 0 means not found. The hub menu is searched second, so an item of the named menu wins over
  // a hub item with the same name.
  if (!itemId) itemId = findMenuItem(shellMenu.menu(kHubMenuId), item);
  if (!itemId) {
    return VerbResult::badArguments("no item \"" + call.args[0] + "\" in " + narrow(name) +
                                    " (there: " + menuItemsThere(shellMenu.menu(menuId, name), item) + ")");
  }
  auto events = pluginInterface<IQuilloShellMenuEvents>(call.session);
  if (!events) return VerbResult::badArguments("the plug-in has no shell-menu events");
  // The menu id stays that of the named menu even when the item was found in the hub menu. The
  // command is raised before the close event.
  events->onShellMenuCommandExecuted(itemId, menuId, stateOf(call.session).openSelection, nullptr);
  events->onShellMenuClosed(menuId);
  call.print("invoked " + call.args[0]);
  return VerbResult::ok();
}

ULONG toolbarIdFor(ScenarioSession& s, const std::wstring& name) {
  auto& ids = stateOf(s).toolbarIds;
  // The size is read before the insertion, so the first toolbar gets 2000 and the second 2001. For
  // a known name try_emplace changes nothing and the stored id is returned.
  auto [it, added] = ids.try_emplace(name, 2000 + static_cast<ULONG>(ids.size()));
  return it->second;
}

VerbResult toolbarVerb(VerbCall& call) {
  const std::string& action = call.args[0];
  if (call.args.size() < 2) return VerbResult::badArguments("toolbar needs a name");
  std::wstring name = quilloutils::toWideString(call.args[1]);
  ULONG id = toolbarIdFor(call.session, name);
  auto events = pluginInterface<IQuilloToolbarEvents>(call.session);
  if (!events) return VerbResult::badArguments("the plug-in has no toolbar events");
  win32::ScopedBstr text = win32::ScopedBstr::copyOf(name.c_str());
  VerbResult result = VerbResult::ok();
  if (action == "load" || action == "select") {
    std::string error;
    auto selection = parseSelection(call.session, call.args, 2, error);
    if (!selection) {
      result = VerbResult::badArguments(error);
    } else {
      // Created as a null pointer on first use, so a select without an earlier load reports a null
      // previous selection.
      Selection& previous = stateOf(call.session).toolbarSelections[name];
      if (action == "load")
        events->onToolbarLoaded(id, *selection, 0, text.get(), 0);
      else
        events->onToolbarContextChanged(id, text.get(), previous, *selection, 0);
      // Replaced only after the event, because a selection change hands over the old and the new
      // selection together.
      previous = *selection;
      call.print("toolbar " + call.args[1] + (action == "load" ? " loaded" : " selection changed"));
    }
  } else if (action == "click" && call.args.size() == 3) {
    // Stays 0 when no button matches, which the check below takes as not found.
    ULONG buttonId = 0;
    const auto& all = call.session.host().runtime().toolbar().buttons();
    if (auto held = all.find(id); held != all.end()) {
      for (const auto& button : held->second)
        if (narrow(button.name) == call.args[2]) buttonId = button.id;
    }
    if (!buttonId) {
      result = VerbResult::badArguments("no button \"" + call.args[2] + "\" on " + call.args[1]);
    } else {
      events->onToolbarButtonClicked(buttonId, id, stateOf(call.session).toolbarSelections[name], 0, 0, 0, 0, nullptr,
                                     nullptr);
      call.print("clicked " + call.args[2]);
    }
  } else {
    result = VerbResult::badArguments("toolbar load|select NAME [with SEL], or toolbar click NAME BUTTON");
  }
  return result;
}

void renderToolbar(VerbCall& call, const std::string& name) {
  const auto& all = call.session.host().runtime().toolbar().buttons();
  const std::wstring wideName = quilloutils::toWideString(name);
  // A copy, so that buttons can be appended for printing without changing what the host holds.
  std::vector<HostToolbar::Button> shown;
  if (auto it = all.find(toolbarIdFor(call.session, wideName)); it != all.end()) shown = it->second;
  // Buttons given for the toolbar of this name show on it too, once: a button id the toolbar
  // already holds is that same button.
  if (auto it = all.find(HostToolbar::kAnyToolbar); it != all.end()) {
    for (const auto& b : it->second) {
      // The test runs against the growing list, so two any-toolbar entries with the same id also
      // print once.
      bool held = std::any_of(shown.begin(), shown.end(), [&](const HostToolbar::Button& s) { return s.id == b.id; });
      if (b.toolbarName == wideName && !held) shown.push_back(b);
    }
  }
  if (shown.empty()) call.print("no buttons");
  for (const auto& b : shown)
    call.print(narrow(b.name) + " " + std::to_string(b.id) + " " + narrow(b.tooltip) + " " +
               std::to_string(b.pictureId));
}

void renderNotifications(VerbCall& call) {
  const auto& showing = call.session.host().runtime().notifications().showing();
  if (showing.empty()) call.print("no notifications");
  for (const auto& [id, info] : showing)
    call.print(narrow(info->title) + ", " + narrow(info->displayName) + ", " + narrow(info->statusText));
}

VerbResult notificationVerb(VerbCall& call) {
  auto& service = call.session.host().runtime().notifications();
  if (service.showing().empty()) return VerbResult::badArguments("no notification is showing");
  // Acts on the first entry when several show. The emptiness check above must come first, since
  // begin() of an empty container cannot be read.
  LONG id = service.showing().begin()->first;
  const std::string& action = call.args[0];
  if (action == "accept") {
    service.accept(id);
  } else if (action == "dismiss") {
    service.dismiss(id);
  } else if (action == "event" && call.args.size() == 2) {
    std::optional<long long> code = parseNumber(call.args[1], 4);
    // A word that is not a number returns here, before any event is raised.
    if (!code) return VerbResult::badArguments("\"" + call.args[1] + "\" is not a number");
    service.raiseEvent(id, static_cast<LONG>(*code));
  } else {
    return VerbResult::badArguments("notification accept|dismiss|event CODE");
  }
  call.print("notification " + action);
  return VerbResult::ok();
}

}  // namespace

// Takes over a "render" verb that is already in the table, so the window verbs must be registered
// before this runs for their render to stay reachable.
void registerMenuVerbs(VerbTable& table) {
  table.add({"menu", "menu NAME [with SEL]",
             "let the plug-in fill a host menu for a selection (contact A[,B], group ID, self) and print it", 1, 4,
             menuVerb});
  table.add({"invoke", "invoke ITEM [in NAME]",
             "choose a menu item by command name or \"Submenu/Item\" label path; the menu then closes", 1, 3,
             invokeVerb});
  table.add({"toolbar", "toolbar load|select NAME [with SEL] | toolbar click NAME BUTTON",
             "load a host toolbar, change its selection, or click one of its buttons", 2, 5, toolbarVerb});
  table.add({"notification", "notification accept|dismiss|event CODE",
             "press a button of the notification showing, or raise an event on it", 1, 2, notificationVerb});
  table.add({"filedialog", "filedialog PATH|cancel", "answer the next file dialog with a path, or cancel it", 1, 1,
             [](VerbCall& c) {
               // The word "cancel" is reserved and queues an empty answer; any other word is
               // queued as the path.
               if (c.args[0] == "cancel")
                 plexa::WindowUtils::queueFileBrowseAnswer(std::nullopt);
               else
                 plexa::WindowUtils::queueFileBrowseAnswer(quilloutils::toWideString(c.args[0]));
               c.print("the next file dialog answers " + c.args[0]);
               return VerbResult::ok();
             }});
  // `render` also prints a host toolbar's buttons and the notifications showing.
  const Verb* windowRender = table.find("render");
  // The handler is copied out before the table is changed, so the new verb does not depend on the
  // old entry. It stays empty when there was no render verb.
  std::function<VerbResult(VerbCall&)> previous = windowRender ? windowRender->handler : nullptr;
  table.add({windowRender ? windowRender->name : "render", windowRender ? windowRender->usage : "render NAME",
             windowRender ? windowRender->help : "print a window as text", 1, 2, [previous](VerbCall& c) {
               if (c.args[0] == "notifications" && c.args.size() == 1) {
                 renderNotifications(c);
                 return VerbResult::ok();
               }
               if (c.args[0] == "toolbar" && c.args.size() == 2) {
                 renderToolbar(c, c.args[1]);
                 return VerbResult::ok();
               }
               // The limit of two words is there for "render toolbar NAME". Other two-word lines
               // are refused here, before the earlier handler sees them.
               if (c.args.size() != 1 || !previous) return VerbResult::badArguments("render NAME");
               return previous(c);
             }});
}

}  // namespace hostsim
