// The search boxes as a user and the host see them: the hub's box and scenario-opened areas by
// name, typing and keys in their edit, their buttons, the host's search-area requests, the
// searches the framework was asked, the host's and the framework's switches that the boxes read,
// and the host's events and commands in `hostcalls`.
#include <algorithm>
#include <functional>
#include <map>

#include "host/selectioncontext.h"
#include "hostsim/hostinterfaces.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simsystemservice.h"
#include "plexa/commandmanager.h"
#include "quilloutils/stringutils.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"
#include "win32/scopedbstr.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;

// The wrapped verbs find a box's edit by this control id alone, so it must equal the id the edit
// is created with. Without a match the edit lookup gives null, and the verb falls through to its
// window form.
constexpr int kEditId = 3304;
// Serves both as the full name of the hub's box and, in wrapForSearchBox, as the prefix that marks
// a name as meant for a search box.
constexpr const char* kHubBoxName = "searchbox";

std::wstring wide(const std::string& text) { return quilloutils::toWideString(text); }

// The host's window of a search area by the name `searchbox` (the hub's) or `searchbox-AREA`.
HWND areaWindowNamed(ScenarioSession& session, const std::string& name) {
  // Stays empty for the bare name `searchbox-`, which then matches only an area whose own name is
  // empty.
  std::wstring area;
  if (name == kHubBoxName) {
    area = L"HubSearchArea";
  } else if (name.rfind("searchbox-", 0) == 0) {
    // Ten is the length of `searchbox-`, so `searchbox-People` looks for the area `People`, with
    // its case kept.
    area = wide(name.substr(10));
  } else {
    // Null here means the name has no search-box form, while null at the end means the form fits
    // but no such box is open. Callers that must tell the two apart test the prefix themselves.
    return nullptr;
  }
  // The newest area of the name: a scenario may open another hub area after closing the first.
  const auto& windows = session.host().runtime().searchArea().areaWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    // The list may still hold an area whose parent window is gone, so a record counts only while
    // its window exists.
    if (it->name == area && IsWindow(it->parent)) return it->parent;
  }
  return nullptr;
}

// Searches depth first: each child is tested before its own descendants, and the first match ends
// the search. The root itself is not tested.
HWND descendantWithId(HWND root, int id) {
  for (HWND child : win32::childWindows(root)) {
    if (GetDlgCtrlID(child) == id) return child;
    if (HWND found = descendantWithId(child, id)) return found;
  }
  return nullptr;
}

// The box's edit, when the name is a search box's.
HWND searchEditNamed(ScenarioSession& session, const std::string& name) {
  HWND area = areaWindowNamed(session, name);
  return area ? descendantWithId(area, kEditId) : nullptr;
}

// An area by its name or id among the areas the host made.
std::optional<ULONG> areaIdOf(ScenarioSession& session, const std::string& text) {
  // Digits are read as an id before names are tried, so an area named `12` cannot be reached by
  // name. The id is not looked up among the open areas; whoever receives it deals with an unknown
  // one. Ten digits are enough for the largest ULONG, 4294967295.
  if (auto id = parseNumber(text, 10)) return static_cast<ULONG>(*id);
  for (const auto& w : session.host().runtime().searchArea().areaWindows()) {
    if (w.name == wide(text)) return w.id;
  }
  return std::nullopt;
}

// A selection as words: ADDRESS an entry, KEY=VALUE a property, `flag` the context flag, `none`
// no context at all. With a session, an entry of a known person also carries the person's
// contact, as the host's contexts of a contact do.
std::shared_ptr<QuilloSelectionContextStruct> selectionOf(const std::vector<std::string>& words, std::size_t from,
                                                          ScenarioSession* session = nullptr) {
  // `none` has this meaning only as the first selection word; later on it would be taken for an
  // address. No words at all give a context without entries, which differs from the null returned
  // here.
  if (from < words.size() && words[from] == "none") return nullptr;
  // The flag is a constructor argument, so the words are scanned for it before the selection is
  // built, and `flag` may stand anywhere among them. The min keeps the start iterator inside the
  // vector when `from` lies past its end.
  bool flag =
      std::find(words.begin() + static_cast<long>(std::min(from, words.size())), words.end(), "flag") != words.end();
  auto selection = std::make_shared<QuilloSelectionContextStruct>(flag);
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "flag") continue;
    // The first `=` splits the word, so `a=b=c` sets property `a` to `b=c`. A word with an `=` can
    // therefore never be an address.
    if (auto eq = word.find('='); eq != std::string::npos) {
      selection->SetProperty(wide(word.substr(0, eq)).c_str(), wide(word.substr(eq + 1)).c_str());
      continue;
    }
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    entry->SetAddress(wide(word).c_str());
    // Only `command` passes a session. The search-area operations leave it out, so their entries
    // carry the bare address.
    if (session) entry->SetContact(session->framework().contactService()->person(word));
    selection->AddEntry(std::move(entry));
  }
  return selection;
}

// Wraps a window verb: a search box's name stands for its edit (as its first argument, or as
// the second of `press`).
void wrapForSearchBox(VerbTable& table, const std::string& name, std::size_t nameArgument,
                      std::function<VerbResult(VerbCall&, HWND edit)> act) {
  // The window verb has to be in the table already. If it is not, nothing is added and search
  // boxes get no such verb either.
  const Verb* base = table.find(name);
  if (!base) return;
  // Usage, help and argument limits are kept from the window verb; only the handler changes.
  Verb wrapped = *base;
  // The old handler is captured by value, so the fallback does not depend on the table entry that
  // `base` points to once the wrapped verb has been added.
  wrapped.handler = [window = base->handler, nameArgument, act](VerbCall& call) {
    if (call.args.size() > nameArgument) {
      if (HWND edit = searchEditNamed(call.session, call.args[nameArgument])) return act(call, edit);
      // A name that begins like a search box but has no open area fails here with its own message,
      // rather than being handed to the window verb as an unknown window. Names such as `list` go
      // on to the window verb.
      if (areaWindowNamed(call.session, call.args[nameArgument]) == nullptr &&
          call.args[nameArgument].rfind(kHubBoxName, 0) == 0) {
        return VerbResult::failed("no search box \"" + call.args[nameArgument] + "\"");
      }
    }
    return window(call);
  };
  table.add(std::move(wrapped));
}

std::string describeButton(HWND button) {
  HTUVIWND wnd = tuviFromHwnd(button);
  // Zeroed so that the hint reads as empty text if none is written to it.
  wchar_t hint[128] = {};
  tuviGetHint(wnd, hint, 128);
  // A button with id 7, picture 3 and the hint Call that is out of sight gives `button #7 pic=3
  // hint="Call" hidden`. IsWindowVisible also looks at the parents, so a button inside a hidden
  // parent counts as hidden even when its own style says visible.
  return "button #" + std::to_string(GetDlgCtrlID(button)) + " pic=" + std::to_string(tuvi::pictureOf(wnd)) +
         " hint=\"" + narrow(hint) + "\"" + (IsWindowVisible(button) ? "" : " hidden") +
         (IsWindowEnabled(button) ? "" : " disabled");
}

// Appends in tree order, a button before anything nested in it, and does not clear `out`. The
// printed order of the buttons follows from this.
void buttonsOf(HWND root, std::vector<HWND>& out) {
  for (HWND child : win32::childWindows(root)) {
    if (tuvi::kindOf(tuviFromHwnd(child)) == L"pushbutton") out.push_back(child);
    buttonsOf(child, out);
  }
}

VerbResult renderSearchBox(VerbCall& call, HWND area) {
  // Each direct child of the area is rendered as text first; the button lines after it add the
  // ids, pictures and hints.
  for (HWND box : win32::childWindows(area)) call.out += narrow(tuvi::renderText(box));
  std::vector<HWND> buttons;
  buttonsOf(area, buttons);
  for (HWND button : buttons) call.print(describeButton(button));
  // Compares window handles, not names, so a scenario area opened under the hub's area name gets
  // no space button line. A space button that does not exist is reported as hidden.
  if (area == call.session.host().runtime().hub().hubSearchArea()) {
    HWND space = call.session.host().runtime().hub().spaceButton();
    call.print(std::string("space button ") + (space && IsWindowVisible(space) ? "shown" : "hidden"));
  }
  return VerbResult::ok();
}

// ---- area ------------------------------------------------------------------------------------

struct AreaOperation {
  const char* name;
  // When true, areaVerb resolves the first word after the operation to an area id and removes it,
  // so `args` starts at the operation's own first argument. When false, the id passed is 0 and
  // `args` holds all the words.
  bool needsArea;
  std::function<HRESULT(IQuilloSearchArea&, ULONG area, const std::vector<std::string>& args)> call;
};

// A missing or malformed argument reads as 0 instead of failing, so trailing arguments can be left
// out: `area redrawSearchBox hub 1 2` passes 1, 2, 0, 0. Negative numbers are accepted.
LONG numberAt(const std::vector<std::string>& args, std::size_t i) {
  auto n = i < args.size() ? parseNumber(args[i], 10, true) : std::nullopt;
  return n ? static_cast<LONG>(*n) : 0;
}

const std::vector<AreaOperation>& areaOperations() {
  // Built once, on first use. Names are matched exactly, case included, so `SetSearchBoxFocus` and
  // `hideSearchOverlay` must be typed as they stand here.
  static const std::vector<AreaOperation> operations = {
      {"hideSearchOverlay", true, [](IQuilloSearchArea& a, ULONG id, const auto&) { return a.hideSearchOverlay(id); }},
      {"populateSearchBox", true,
       [](IQuilloSearchArea& a, ULONG id, const auto& args) { return a.populateSearchBox(id, selectionOf(args, 0)); }},
      {"SetSearchBoxFocus", true,
       [](IQuilloSearchArea& a, ULONG id, const auto& args) { return a.SetSearchBoxFocus(id, numberAt(args, 0)); }},
      {"SetSearchBoxPromptText", true,
       [](IQuilloSearchArea& a, ULONG id, const auto& args) {
         std::string text;
         // The prompt arrives split into words and is joined again with single spaces: `Find` and
         // `people` become `Find people`. No words give an empty prompt.
         for (const auto& w : args) text += (text.empty() ? "" : " ") + w;
         // The BSTR belongs to this scope and is freed when the lambda returns, after the call has
         // finished.
         win32::ScopedBstr prompt = win32::ScopedBstr::copyOf(wide(text).c_str());
         return a.SetSearchBoxPromptText(id, prompt.get(), std::string());
       }},
      {"redrawSearchBox", true,
       [](IQuilloSearchArea& a, ULONG id, const auto& args) {
         return a.redrawSearchBox(id, numberAt(args, 0), numberAt(args, 1), numberAt(args, 2), numberAt(args, 3));
       }},
      {"setSearchBoxTypingEnabled", true,
       [](IQuilloSearchArea& a, ULONG id, const auto& args) {
         return a.setSearchBoxTypingEnabled(id, numberAt(args, 0));
       }},
      // The host's custom overlay buttons: button id, text, hint (messages of the module), skip, name.
      {"addSearchOverlayButton", true,
       [](IQuilloSearchArea& a, ULONG id, const auto& args) {
         return a.addSearchOverlayButton(id, numberAt(args, 0), numberAt(args, 1), numberAt(args, 2), numberAt(args, 3),
                                         numberAt(args, 4));
       }},
      {"removeSearchOverlayButton", true,
       [](IQuilloSearchArea& a, ULONG id, const auto& args) {
         return a.removeSearchOverlayButton(id, numberAt(args, 0));
       }},
      {"enableSearchBoxCallButton", false,
       [](IQuilloSearchArea& a, ULONG, const auto&) { return a.enableSearchBoxCallButton(); }},
      {"disableSearchBoxCallButton", false,
       [](IQuilloSearchArea& a, ULONG, const auto&) { return a.disableSearchBoxCallButton(); }},
      {"enableSearchCalls", false, [](IQuilloSearchArea& a, ULONG, const auto&) { return a.enableSearchCalls(); }},
      {"disableSearchCalls", false, [](IQuilloSearchArea& a, ULONG, const auto&) { return a.disableSearchCalls(); }},
      {"activateSearchBoxSelection", true,
       [](IQuilloSearchArea& a, ULONG id, const auto& args) {
         // The selection starts at index 0 because the area word has already been removed. `none`
         // passes a null context to the plug-in.
         return a.activateSearchBoxSelection(id, selectionOf(args, 0));
       }},
  };
  return operations;
}

// Scenario-opened areas get ids from 200 up; each sits in a host window of its own.
std::map<ULONG, HWND>& openedAreaWindows() {
  // A function static, so the entries last as long as the process and not just one session. The
  // key is the area id and the value is the outer host window.
  static std::map<ULONG, HWND> windows;
  return windows;
}

VerbResult areaOpen(VerbCall& call) {
  if (call.args.size() < 3) return VerbResult::badArguments("area open NAME TYPE [ID]");
  auto type = parseNumber(call.args[2], 10, true);
  if (!type) return VerbResult::badArguments("no area type \"" + call.args[2] + "\"");
  // Without an ID the first id from 200 up that has no box is used: with 200 and 201 taken, the
  // area becomes 202. An ID given in the words is used as it stands, below 200 too.
  ULONG id = 200;
  if (call.args.size() > 3) {
    auto given = parseNumber(call.args[3], 10);
    if (!given) return VerbResult::badArguments("no area id \"" + call.args[3] + "\"");
    id = static_cast<ULONG>(*given);
  } else {
    while (call.session.host().runtime().searchArea().hasBox(id)) ++id;
  }
  win32::WindowCreateInfo info;
  info.className = L"QuilloSearchAreaWindow";
  info.style = WS_VISIBLE;
  info.rect = {0, 600, 320, 640};
  HWND window = win32::createWindow(info);
  // The copy keeps the class name. The outer window plays the host's frame, and the child made
  // from this copy is what the search box gets as its parent.
  win32::WindowCreateInfo area = info;
  area.parent = window;
  area.style = WS_VISIBLE | WS_CHILD;
  area.rect = {0, 0, 300, 34};
  HWND parent = win32::createWindow(area);
  // Only the outer window is remembered, because destroying it destroys its child as well.
  openedAreaWindows()[id] = window;
  // Both strings stay alive until areaOpen returns, which is after the session has settled.
  win32::ScopedBstr name = win32::ScopedBstr::copyOf(wide(call.args[1]).c_str());
  win32::ScopedBstr prompt = win32::ScopedBstr::copyOf(L"Search");
  call.session.host().runtime().searchArea().InsertSearchBox(
      id, parent, name.get(), prompt.get(), static_cast<LONG>(*type), FALSE, nullptr, nullptr, window, FALSE);
  call.session.settle();
  call.print("area " + std::to_string(id) + " " + call.args[1] + " type " + call.args[2]);
  return VerbResult::ok();
}

VerbResult areaVerb(VerbCall& call) {
  // The table registers `area` with at least one argument, so this read needs no check of its own.
  const std::string& what = call.args[0];
  if (what == "open") return areaOpen(call);
  if (what == "close") {
    if (call.args.size() != 2) return VerbResult::badArguments("area close AREA");
    auto id = areaIdOf(call.session, call.args[1]);
    if (!id) return VerbResult::failed("no search area \"" + call.args[1] + "\"");
    // The box is taken out while its windows still exist, and only then is the outer window
    // destroyed.
    call.session.host().runtime().searchArea().RemoveSearchBox(*id);
    // An area that `area open` did not make, such as the hub's, has no entry here: its box is
    // removed but its windows are left alone. Erasing the entry keeps a later close of the same id
    // from using a dead handle.
    if (auto it = openedAreaWindows().find(*id); it != openedAreaWindows().end()) {
      DestroyWindow(it->second);
      openedAreaWindows().erase(it);
    }
    call.session.settle();
    call.print("area " + std::to_string(*id) + " closed");
    return VerbResult::ok();
  }
  auto op = std::find_if(areaOperations().begin(), areaOperations().end(),
                         [&](const AreaOperation& o) { return what == o.name; });
  if (op == areaOperations().end()) return VerbResult::badArguments("no search-area operation \"" + what + "\"");
  // `open` and `close` act on the host's side; every other operation goes to the plug-in's own
  // interface, which may be absent.
  IQuilloSearchArea* plugin = call.session.plugin().searchArea();
  if (!plugin) return VerbResult::failed("the plug-in has no search area");
  ULONG id = 0;
  // A copy without the operation's name, so that the area word can be removed as well without
  // touching the call's arguments.
  std::vector<std::string> rest(call.args.begin() + 1, call.args.end());
  if (op->needsArea) {
    if (rest.empty()) return VerbResult::badArguments("area " + what + " AREA ...");
    auto found = areaIdOf(call.session, rest.front());
    if (!found) return VerbResult::failed("no search area \"" + rest.front() + "\"");
    id = *found;
    rest.erase(rest.begin());
  }
  HRESULT h = op->call(*plugin, id, rest);
  call.session.settle();
  // A failing HRESULT is printed, for example `redrawSearchBox failed: 0x80004005`, yet the verb
  // itself succeeds. A scenario can thus go on and show a refusal as an expected result.
  call.print(what + (SUCCEEDED(h) ? " done" : " failed: " + hex(h)));
  return VerbResult::ok();
}

// ---- searches --------------------------------------------------------------------------------

std::string stateText(const ondrasim::SimFramework::SearchRecord& record) {
  using State = ondrasim::SimFramework::SearchRecord::State;
  switch (record.state) {
    case State::Pending:
      return "pending";
    case State::Dropped:
      return "dropped";
    case State::Failed:
      return "failed";
    case State::Delivered:
      // A delivered search is shown by its number of results, so `results=0` means it was answered
      // with nothing found, unlike `failed` or `dropped`.
      break;
  }
  return std::to_string(record.results);
}

VerbResult searchesVerb(VerbCall& call) {
  static std::size_t shown = 0;
  const auto& log = call.session.framework().searchLog();
  if (shown > log.size()) shown = 0;  // a new session
  // Pending searches are shown again once they settle.
  std::size_t first = shown;
  while (first > 0 && log[first - 1].state == ondrasim::SimFramework::SearchRecord::State::Pending) --first;
  if (first == log.size()) call.print("searches: none");
  for (std::size_t i = first; i < log.size(); ++i) {
    const auto& r = log[i];
    std::string line = r.operation + " kind=" + std::to_string(r.kind) + " count=" + std::to_string(r.count);
    // Operations that begin with `more ` are printed without a query; for the others the query is
    // printed even when it is empty.
    if (r.operation.rfind("more ", 0) != 0) line += " query=" + r.query;
    call.print(line + " results=" + stateText(r));
  }
  shown = log.size();
  return VerbResult::ok();
}

// ---- the host's and the framework's switches ------------------------------------------------

VerbResult hostVerb(VerbCall& call) {
  // A reference into the running host, so each assignment below takes effect in place.
  HostSettings& settings = call.session.host().runtime().settings();
  const std::string& what = call.args[0];
  // Form and value are tested together, so `host im` or `host im maybe` matches no branch and ends
  // in the usage error with nothing changed. Mode and language texts are taken unchecked.
  if (what == "im" && call.args.size() == 2 && (call.args[1] == "on" || call.args[1] == "off")) {
    settings.imSupported = call.args[1] == "on";
  } else if (what == "mode" && call.args.size() == 2) {
    settings.productMode = wide(call.args[1]);
  } else if (what == "language" && call.args.size() == 2) {
    settings.uiLanguage = wide(call.args[1]);
  } else if (what == "filter") {
    // Each `host filter` replaces the whole list, and one without addresses empties it.
    settings.refusedResults.clear();
    for (std::size_t i = 1; i < call.args.size(); ++i) settings.refusedResults.push_back(wide(call.args[i]));
  } else {
    return VerbResult::badArguments("no host setting \"" + what + "\" of that form");
  }
  call.print("host " + what + " set");
  return VerbResult::ok();
}

VerbResult frameworkVerb(VerbCall& call) {
  auto& system = *call.session.framework().systemService();
  const std::string& what = call.args[0];
  // The table admits exactly two arguments, which makes reading the second one valid here and in
  // the error text. Another value for `modeflag` falls through to that error.
  if (what == "modeflag" && (call.args[1] == "on" || call.args[1] == "off")) {
    system.setModeFlag(call.args[1] == "on");
  } else if (what == "modetext") {
    system.setModeText(call.args[1]);
  } else {
    return VerbResult::badArguments("no framework switch \"" + what + " " + call.args[1] + "\"");
  }
  call.session.settle();
  call.print("framework " + what + " set");
  return VerbResult::ok();
}

VerbResult keyboardVerb(VerbCall& call) {
  if (call.args[0] == "korean") {
    // HKL is a handle type, so the number is widened to pointer size before it is cast.
    win32::setKeyboardLayout(reinterpret_cast<HKL>(static_cast<std::uintptr_t>(0x04120412)));
  } else if (call.args[0] == "default") {
    win32::setKeyboardLayout(nullptr);
  } else {
    return VerbResult::badArguments("no keyboard layout \"" + call.args[0] + "\"");
  }
  call.print("keyboard " + call.args[0]);
  return VerbResult::ok();
}

// ---- hostcalls and command -------------------------------------------------------------------

void wrapHostcalls(VerbTable& table) {
  const Verb* base = table.find("hostcalls");
  if (!base) return;
  Verb wrapped = *base;
  wrapped.handler = [window = base->handler](VerbCall& call) {
    std::string before;
    // Empties the output for the inner call so that the window verb's text can be examined apart
    // from what was printed before. The earlier text is put back right after it.
    std::swap(before, call.out);
    VerbResult result = window(call);
    std::string theirs;
    std::swap(theirs, call.out);
    call.out = before;
    std::vector<std::string> lines;
    HostSearchAreaEvents& events = call.session.host().runtime().searchAreaEvents();
    for (const auto& line : events.calls()) lines.push_back(narrow(line));
    // Cleared once copied, as the runs are below, so the next `hostcalls` reports only what
    // happened in between.
    events.clearCalls();
    auto& commands = plexa::CommandManager::instance();
    for (const auto& run : commands.runs()) {
      std::string line = "run " + run.name + (run.async ? " async" : "");
      if (run.context) {
        for (const auto& [key, value] : run.context->properties) {
          // Either string may be a null BSTR, which prints as empty text. SysStringLen gives the
          // stored length, so the text is not cut at an embedded null character.
          BSTR k = key.get();
          BSTR v = value.get();
          line += " " + narrow(k ? std::wstring(k, SysStringLen(k)) : L"") + "=" +
                  narrow(v ? std::wstring(v, SysStringLen(v)) : L"");
        }
      }
      // A run without a context prints no properties and `flag=0`. With one, a line may read `run
      // AddContact async ContactRect.noTimer=1 flag=1`.
      lines.push_back(line + " flag=" + (run.context && run.context->constructionFlag ? "1" : "0"));
    }
    commands.clearRuns();
    // The window verb's notice that nothing happened would contradict the lines gathered here, so
    // it is dropped. The comparison is with its exact text, which must change together with that
    // verb.
    if (!lines.empty() && theirs == "no host calls\n") theirs.clear();
    call.out += theirs;
    for (const auto& line : lines) call.print(line);
    // The window verb's own outcome is returned, even when it failed; the lines gathered here are
    // printed either way.
    return result;
  };
  table.add(std::move(wrapped));
}

void wrapCommand(VerbTable& table) {
  const Verb* base = table.find("command");
  if (!base) return;
  Verb wrapped = *base;
  wrapped.usage = "command NAME [SEL]";
  wrapped.help =
      "run a host command by name (AddContact, HideContactCard...); SEL in words: ADDRESS an entry with that person's "
      "contact (the address alone for one the directory lacks), KEY=VALUE a property (`ContactRect.noTimer=1`), `flag` "
      "the context's flag; without SEL no context";
  // The limit is lifted so that the table lets selection words of any number through to the
  // handler.
  wrapped.maxArgs = Verb::kAnyCount;
  wrapped.handler = [window = base->handler](VerbCall& call) {
    // With the name alone the earlier handler does the work, so only calls with a selection take
    // the path below.
    if (call.args.size() == 1) return window(call);
    // Index 1 skips the command's name. The session is passed so that entries get their contacts.
    // A false result is reported as an unknown command, before anything is settled or printed.
    if (!plexa::CommandManager::instance().runCommandByName(call.args[0], selectionOf(call.args, 1, &call.session))) {
      return VerbResult::failed("no host command \"" + call.args[0] + "\"");
    }
    call.session.settle();
    call.print("ran " + call.args[0]);
    return VerbResult::ok();
  };
  table.add(std::move(wrapped));
}

}  // namespace

HWND verbs::searchBoxEdit(ScenarioSession& session, const std::string& name) { return searchEditNamed(session, name); }

// Must run after the window verbs, `hostcalls` and `command` are registered, since the wrappers
// look those up in the table and quietly skip any they do not find.
void registerSearchVerbs(VerbTable& table) {
  wrapForSearchBox(table, "type", 0, [](VerbCall& call, HWND edit) {
    // The focus moves to the edit before the text is typed, as a user's would.
    SetFocus(edit);
    tuvi::typeText(tuviFromHwnd(edit), quilloutils::toWideString(call.args[1]));
    call.print("typed into " + call.args[0]);
    return VerbResult::ok();
  });
  wrapForSearchBox(table, "click", 0, [](VerbCall& call, HWND edit) {
    tuvi::click(tuviFromHwnd(edit));
    call.print("clicked " + call.args[0]);
    return VerbResult::ok();
  });
  wrapForSearchBox(table, "focus", 0, [](VerbCall& call, HWND edit) {
    SetFocus(edit);
    call.print("focus in " + call.args[0]);
    return VerbResult::ok();
  });
  // `press KEY searchbox`: the key goes to the box's edit, modifiers as the window verb reads them.
  if (const Verb* press = table.find("press")) {
    // The name is the second argument here because the key comes first.
    wrapForSearchBox(table, "press", 1, [window = press->handler](VerbCall& call, HWND edit) {
      SetFocus(edit);
      // The window verb gets the key alone, with no window name, so the focus set just before
      // decides where the key goes. Its output still lands in the caller's text.
      std::vector<std::string> keyOnly{call.args[0]};
      VerbCall focused{call.session, call.table, keyOnly, call.out};
      return window(focused);
    });
  }
  if (const Verb* render = table.find("render")) {
    Verb wrapped = *render;
    wrapped.handler = [window = render->handler](VerbCall& call) {
      // Rendering needs the whole area and not just its edit, which is why wrapForSearchBox is not
      // used. A search box name with no open area goes on to the window verb.
      if (HWND area = areaWindowNamed(call.session, call.args[0])) return renderSearchBox(call, area);
      return window(call);
    };
    table.add(std::move(wrapped));
  }
  table.add({"area", "area open NAME TYPE [ID] | area close AREA | area OPERATION [AREA] [ARGS]",
             "open or close a search area in a host window of its own, or call another search-area operation of the "
             "plug-in by name (AREA: name or id; a selection as words)",
             1, Verb::kAnyCount, areaVerb});
  table.add({"searches", "searches", "print the searches the framework was asked since the last searches", 0, 0,
             searchesVerb});
  table.add({"host", "host im on|off | host mode TEXT | host language TAG | host filter ADDRESS...",
             "set what the host says of itself (before signin: the boxes read it when made)", 1, Verb::kAnyCount,
             hostVerb});
  table.add({"framework", "framework modeflag on|off | framework modetext TEXT",
             "set the framework's system mode flag or mode text", 2, 2, frameworkVerb});
  table.add({"keyboard", "keyboard korean|default", "set the UI thread's keyboard layout", 1, 1, keyboardVerb});
  wrapHostcalls(table);
  wrapCommand(table);
}

}  // namespace hostsim
