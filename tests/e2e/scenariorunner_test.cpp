// The scenario runner over a session on the real shared object: every verb's happy path and its
// bad-argument error, checks that fail, error lines, a line acting inside a modal dialog, a
// scripted prompt answer, and the same run giving the same output.
#include "hostsim/shell/scenariorunner.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hostprogram.h"
#include "plexa/commandmanager.h"
#include "win32/messages.h"
#include "win32/oleauto.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace {

using hostsim::ScenarioRunner;

// Runs small scenario scripts against a session on the real module and compares the printed text
// and the run's status. A script is split into lines, each line goes to a verb from a table, and
// the verb's output is collected in one string. The status is 0 for a good run, 1 when a check
// failed and 2 when a line was in error. Most tests go through runScript, which builds a fresh
// session and ends it before it returns; tests about leftovers hold a session themselves and run
// several scripts in it. The last test starts the program itself, twice.
struct RunOutput {
  // Stays -1 when the session could not start, a value that no expectation here accepts, so the
  // caller's status check fails as well.
  int status = -1;
  std::string out;
};

// Before a session: an empty UI loop and no host commands.
void resetProcessState() {
  win32::UiLoop::instance().reset();
  plexa::CommandManager::instance().reset();
}

// Starts the session with the embedded directory; false, with the failure added, when it cannot.
bool start(hostsim::ScenarioSession& session) {
  // The embedded directory gives every session the same people and groups, which the expected
  // texts with their names and group sizes rely on.
  hostsim::SessionOptions options;
  options.directoryJson = hostsim::SimHost::embeddedDirectoryJson();
  std::string error;
  if (session.start(options, error)) return true;
  ADD_FAILURE() << error;
  return false;
}

// Runs a script in the session, its output added to `out`; answers the run's status.
int runIn(hostsim::ScenarioSession& session, const std::string& text, std::string& out,
          ScenarioRunner::Mode mode = ScenarioRunner::Mode::Run,
          const hostsim::VerbTable& verbs = hostsim::VerbTable::standard()) {
  // The sink appends through a reference to the caller's string, so output of successive runs in
  // one session accumulates there in order.
  ScenarioRunner runner(session, verbs, mode, [&](const std::string& s) { out += s; });
  hostsim::LinesSource lines = hostsim::LinesSource::fromText(text);
  return runner.run(lines);
}

// One script, one session. The inner block matters: the session, with the module it drives, ends
// before the loop is reset, so its teardown still has the loop it worked with. When the start
// fails the function returns early with status -1 and empty output; the reset at the top of the
// next call then clears what is left.
RunOutput runScript(const std::string& text, ScenarioRunner::Mode mode = ScenarioRunner::Mode::Run,
                    const hostsim::VerbTable& verbs = hostsim::VerbTable::standard()) {
  resetProcessState();
  RunOutput run;
  {
    hostsim::ScenarioSession session;
    if (!start(session)) return run;
    run.status = runIn(session, text, run.out, mode, verbs);
  }
  win32::UiLoop::instance().reset();
  return run;
}

// An empty text is found in any output, so table rows with nothing particular to look for can
// leave it empty.
bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// Each row is played twice in sessions of its own: once with a good use that must end with status
// 0, once with a bad use that must stop the run with status 2. For the first row the good script
// is just "signin" and the bad one is "signin now" followed by a line that must not be reached.
TEST(ScenarioRunner, EachVerbDoesItsWorkAndRefusesBadArguments) {
  const std::string anna = "anna.berg@quillo.example";
  const struct {
    // The name is what the coverage check at the end counts. A verb may have several rows, as
    // render and select do, when its forms need different preparation.
    const char* verb;
    std::string before;  // lines run first
    // May hold more than one line: the extra ones, such as a second roster or hostcalls, print the
    // state that the verb changed, and that is where the expected text is found.
    std::string line;
    // A piece of the output, not all of it. It is empty for verbs that print nothing themselves,
    // such as expect and quit; those rows rest on the status alone.
    std::string printed;
    // Only its last line has to be wrong. The signout row uses "signout" twice: the first succeeds
    // and the second is refused because nobody is signed in any more.
    std::string bad;  // a bad use of the verb
    // Usually just the beginning of the message, so the usage text that may follow it can change
    // without touching the row.
    std::string error;
  } cases[] = {
      {"signin", "", "signin", "signed in as Quinn Demo\ntab ContactList \"Contacts\" in the hub\n", "signin now",
       "signin: wrong number of arguments (usage: signin)"},
      {"signout", "signin", "signout", "signed out; tabs left in the hub: 0", "signout\nsignout",
       "signout: not signed in"},
      {"destroy", "signin", "destroy", "plug-in destroyed", "destroy 1",
       "destroy: wrong number of arguments (usage: destroy)"},
      {"show", "signin", "show Contacts", "tab ContactList shown", "show Nowhere",
       "show: no tab \"Nowhere\" (usage: show TAB)"},
      {"hide", "signin", "hide contactlist", "tab ContactList hidden", "hide", "hide: wrong number of arguments"},
      {"advance", "", "advance 10000\nroster", "group Team (6)", "advance soon",
       "advance: \"soon\" is not a number of milliseconds (usage: advance MS)"},
      {"person", "", "person zed@quillo.example \"Zed Zorn\" busy",
       "new person zed@quillo.example \"Zed Zorn\"\nzed@quillo.example is busy", "person zed@quillo.example Zed sleepy",
       "person: \"sleepy\" is not a presence (available, away, busy, offline, dnd, meeting or a number)"},
      {"presence", "", "presence " + anna + " away \"Back at two\"", anna + " is away \"Back at two\"",
       "presence nobody@quillo.example away", "presence: nobody has the address nobody@quillo.example"},
      {"add", "", "add sam.turner@quillo.example to Team", "sam.turner@quillo.example added to Team",
       "add sam.turner@quillo.example into Team", "add: expected \"to\" (usage: add ADDRESS to GROUP)"},
      {"remove", "", "remove " + anna + " from Friends\nroster", "group Friends (3)", "remove " + anna + " from Nobody",
       "remove: no group \"Nobody\""},
      {"newgroup", "", "newgroup Climbers\nroster", "group Climbers (0)", "newgroup Team",
       "newgroup: a group \"Team\" exists"},
      {"renamegroup", "", "renamegroup Friends Pals\nroster", "group Pals (4)", "renamegroup Nobody Pals",
       "renamegroup: no group \"Nobody\""},
      {"roster", "", "roster", "group Support Desk (3)\n  daniel.eriksen", "roster all",
       "roster: wrong number of arguments"},
      {"config", "", "config sortPreference sortByName", "sortPreference=sortByName", "config", "config: wrong number"},
      {"import", "signin", "import buddylist.xml", "4 contacts successfully imported", "import a b",
       "import: wrong number of arguments (usage: import FILE)"},
      {"windows", "signin", "windows", "tab  QuilloHubTabArea", "windows all", "windows: wrong number"},
      {"render", "signin", "render tab", "QuilloHubTabArea\n  window #", "render nowhere",
       "render: no window \"nowhere\" (windows lists them) (usage: render NAME [in overlay[-AREA]|people|bots])"},
      {"render", "signin\nshow Contacts\nhover \"Hiro Ito\"", "render hover", "hover Hiro Ito\n  CallButton id",
       "render hover now", "render: "},
      {"click", "signin", "click list", "clicked tree #", "click 99999", "click: no open window #99999"},
      {"type", "signin", "type list abc", "typed into tree #", "type 99999 abc", "type: no open window #99999"},
      {"press", "signin\nfocus list", "press Ctrl+Down", "pressed Ctrl+Down in tree #", "press Hyper+Q",
       "press: no key \"Hyper+Q\""},
      {"focus", "signin", "focus list", "focus in tree #", "focus", "focus: wrong number"},
      {"watched", "signin\nshow Contacts", "watched", "watched anna.berg@quillo.example", "watched all",
       "watched: wrong number"},
      {"scroll", "signin\nshow Contacts", "scroll 100", "list scrolled to 100", "scroll up",
       "scroll: \"up\" is not a position in pixels"},
      {"expand", "signin\nshow Contacts\ncollapse Friends", "expand Friends", "group Friends expanded", "expand Nobody",
       "expand: no group \"Nobody\" in the list"},
      {"collapse", "signin\nshow Contacts", "collapse Friends", "group Friends collapsed", "collapse",
       "collapse: wrong number"},
      {"select", "signin\nshow Contacts", "select \"Hiro Ito\"", "selected Hiro Ito", "select Nobody",
       "select: no contact \"Nobody\" shown in the list"},
      {"select", "signin\nshow Contacts", "select \"Hiro Ito\" \"Anna Berg\"", "selected Hiro Ito, Anna Berg",
       "select \"Hiro Ito\" Nobody", "select: no contact \"Nobody\" shown in the list"},
      {"set", "", "set " + anna + " jobTitle Pilot", anna + " jobTitle=Pilot", "set " + anna + " shoeSize 9",
       "set: no field \"shoeSize\""},
      {"hostbutton", "signin\nshow Contacts\nselect \"Hiro Ito\"",
       "hostbutton disable ContactDetailsToolbarButtons ChatButton",
       "ContactDetailsToolbarButtons: ChatButton \"Chat\" (disabled)", "hostbutton add Nowhere ChatButton",
       "hostbutton: no plug-in toolbar \"Nowhere\" is loaded"},
      {"opened", "", "opened", "opened: none", "opened now", "opened: wrong number"},
      {"click", "signin\nshow Contacts\nselect \"Hiro Ito\"", "click 3869 in details\nopened",
       "opened mailto:hiro.ito@quillo.example;", "click 3869 in nowhere", "click: no window \"nowhere\""},
      {"hover", "signin\nshow Contacts", "hover \"Hiro Ito\"", "pointer over Hiro Ito", "hover Nobody",
       "hover: no row \"Nobody\" shown in the list"},
      {"hoverclick", "signin\nshow Contacts\nhover \"Hiro Ito\"", "hoverclick \"Hiro Ito\" ChatButton\nhostcalls",
       "onToolbarButtonClicked", "hoverclick \"Hiro Ito\" Nothing",
       "hoverclick: no button Nothing on the toolbar of Hiro Ito"},
      {"rightclick", "signin\nshow Contacts", "rightclick \"Hiro Ito\" \"Move to group/Team\"\nroster",
       "group Team (7)", "rightclick \"Hiro Ito\" \"Move to group/Nowhere\"",
       "rightclick: no item \"Move to group/Nowhere\" in the menu (there: Customers, Team)"},
      {"toolbars", "signin\nshow Contacts\nhover \"Hiro Ito\"", "toolbars",
       "ContactListToolbar: CallButton \"Call\", ChatButton \"Chat\"", "toolbars all", "toolbars: wrong number"},
      {"answer", "", "answer 1", "the next prompt is answered 1", "answer yes", "answer: \"yes\" is not a number"},
      {"prompts", "", "prompts", "no prompts", "prompts all", "prompts: wrong number"},
      {"log", "signin", "log info", "[4] TrovialPlugin::loggedIn: LoggedIn TrovialPlugin", "log loud",
       "log: \"loud\" is not a level"},
      {"expect", "roster", "expect \"group Team\"", "", "expect", "expect: wrong number"},
      {"expect-not", "roster", "expect-not Nobody", "", "expect-not", "expect-not: wrong number"},
      {"expect-order", "roster", "expect-order \"group Team\" anna.berg \"group Friends\" anna.berg", "",
       "expect-order x", "expect-order: wrong number"},
      {"dpi", "signin\nshow Contacts\nadvance 500", "dpi 144\nrender list", "  - Hiro Ito | Available  [avatar 48x48",
       "dpi 1000", "dpi: \"1000\" is not a DPI from 96 to 480"},
      {"location", "signin", "location on\nlog detail", "OnLocationCapabilityChanged", "location maybe",
       "location: \"maybe\" is neither on nor off"},
      {"modeflag", "signin", "modeflag on\nmenu HubWindowMenu", "the framework's mode flag is on", "modeflag 1",
       "modeflag: \"1\" is neither on nor off"},
      {"productmode", "signin", "productmode phone_mode\nmenu HubWindowMenu", "empty menu", "productmode",
       "productmode: wrong number"},
      {"addcontact", "signin", "addcontact zed@quillo.example\nrender dialog\nclick 3362",
       "manage @3351 \"Add Contacts\"", "addcontact", "addcontact: wrong number"},
      {"fault", "fault addContacts error 5\nfault ContactService missing\nfault any slow 250",
       "fault any after-signout", "answers pending at sign-out are still delivered", "fault ContactService broken",
       "fault: no fault \"broken\""},
      {"menu", "signin", "menu HubWindowMenu", "Sort contacts by\n  [x] Name", "menu HubWindowMenu with nobody x",
       "menu: no selection kind \"nobody\""},
      {"invoke", "signin\nmenu HubWindowMenu", "invoke \"Sort contacts by/Status\"\nmenu HubWindowMenu", "  [x] Status",
       "invoke NoSuchCommand", "invoke: no item \"NoSuchCommand\" in HubWindowMenu"},
      {"toolbar", "signin\nperson zed@quillo.example Zed",
       "toolbar load IMWindowActionToolbar with contact zed@quillo.example\nrender toolbar IMWindowActionToolbar",
       "AddContactButton 2 Add 4107", "toolbar click IMWindowActionToolbar Nothing",
       "toolbar: no button \"Nothing\" on IMWindowActionToolbar"},
      {"notification", "signin", "render notifications", "no notifications", "notification accept",
       "notification: no notification is showing"},
      {"filedialog", "", "filedialog cancel", "the next file dialog answers cancel", "filedialog",
       "filedialog: wrong number"},
      {"command", "signin", "command HideContactCard", "ran HideContactCard", "command Nothing",
       "command: no host command \"Nothing\""},
      {"leave", "signin\nshow Contacts", "leave", "pointer left the list", "leave home", "leave: leave [card]"},
      {"monitor", "", "monitor 0 0 1920 1080 144", "monitor 0,0 - 1920,1080 at 144 DPI", "monitor 10 0 0 1080",
       "monitor: monitor L T R B [DPI]: a rectangle"},
      {"profileaddress", "signin", "profileaddress " + anna + " https://marvisto.quillo.example/p/anna",
       anna + " has the colleague profile https://marvisto.quillo.example/p/anna", "profileaddress nobody@x.example u",
       "profileaddress: no person nobody@x.example in the directory"},
      {"browser", "", "browser", "colleague profile: none", "browser now", "browser: wrong number"},
      {"navigate",
       "signin\nprofileaddress " + anna + " https://marvisto.quillo.example/p/anna\ncommand ViewMarvisto " + anna,
       "navigate https://marvisto.quillo.example/q", "navigated to https://marvisto.quillo.example/q", "navigate",
       "navigate: wrong number"},
      {"telemetry", "", "telemetry", "telemetry: none", "telemetry all", "telemetry: wrong number"},
      {"page", "host hubsearch messaging\nsignin\ntype searchbox quillo\nadvance 400", "page messages", "page messages",
       "page nothing", "page: no page \"nothing\""},
      {"more", "host hubsearch messaging\nsignin\ntype searchbox quillo\nadvance 400", "more people\nrender hubsearch",
       "People: [Back]", "more nothing", "more: no section \"nothing\""},
      {"back", "host hubsearch messaging\nsignin\ntype searchbox quillo\nadvance 400\nmore bots",
       "back\nrender hubsearch", "Bots: [More]", "back now", "back: wrong number"},
      {"open", "host hubsearch messaging\nsignin\ntype searchbox quillo\nadvance 400", "open spaces 1\nhostcalls",
       "openSpace room-quillo-announcements", "open spaces 99", "open: no row 99"},
      {"pick", "signin", "pick 3 " + anna, "area 3 picked: Anna Berg", "pick three " + anna,
       "pick: \"three\" is not a search area"},
      {"activate", "signin", "activate 4", "area 4 activated", "activate", "activate: wrong number"},
      {"escape", "signin", "escape 3", "area 3 escaped", "escape x", "escape: \"x\" is not a search area"},
      {"doubleclick", "signin\nshow Contacts", "doubleclick \"Hiro Ito\"",
       "double click on Hiro Ito\nactivated: Hiro Ito", "doubleclick Nobody",
       "doubleclick: no row \"Nobody\" shown in the list"},
      {"hostcalls", "signin", "hostcalls", "onToolbarLoaded", "hostcalls now", "hostcalls: wrong number"},
      {"error", "signin", "error 7 \"Only %s left\"", "the contact service reports error 7: Only %s left",
       "error seven", "error: \"seven\" is not an error code"},
      {"migration", "signin", "migration status 0 40", "the migration reports status 0 at 40%", "migration later",
       "migration: migration available | migration status S P"},
      {"area", "signin", "area open DockWndSearchArea 0", "area 200 DockWndSearchArea type 0", "area frob 1",
       "area: no search-area operation \"frob\""},
      {"searches", "signin\ntype searchbox anna\nadvance 400", "searches", "query=anna", "searches now",
       "searches: wrong number"},
      {"host", "", "host im off", "host im set", "host nothing", "host: no host setting \"nothing\""},
      {"framework", "", "framework modeflag on", "framework modeflag set", "framework modeflag maybe",
       "framework: no framework switch \"modeflag maybe\""},
      {"framework", "", "framework batches 3", "framework batches set", "framework batches 0",
       "framework: \"0\" is not a batch count"},
      {"conversation", "", "conversation room-release", "the conversation window shows room-release",
       "conversation room-nowhere", "conversation: no space \"room-nowhere\""},
      {"keyboard", "", "keyboard korean", "keyboard korean", "keyboard qwerty",
       "keyboard: no keyboard layout \"qwerty\""},
      // The profile window's verbs, over a create window (or a directory contact's profile).
      {"render", "signin", "render profile", "no profile window", "render profile now", "render: render NAME"},
      {"field", "signin\nmenu HubWindowMenu\ninvoke \"New/Custom contact\"", "field Email zed@acme.example",
       "Email: zed@acme.example [edit]", "field Nowhere x", "field: no row \"Nowhere\" is shown"},
      {"link", "signin\nmenu IMPaneMenus with contact isabel.jimenez@quillo.example\ninvoke ViewProfileCommand",
       "link Work\nhostcalls", "activateSelection +34 91 555 0109", "link Nowhere",
       "link: no row \"Nowhere\" is shown"},
      {"phone", "signin\nmenu HubWindowMenu\ninvoke \"New/Custom contact\"", "phone 1 5550100",
       "Work phone 5550100 [edit]", "phone x 1", "phone: a phone row is numbered from 1: \"x\""},
      {"phonetype", "signin\nmenu HubWindowMenu\ninvoke \"New/Custom contact\"\nphone 1 5550100", "phonetype 1 Mobile",
       "Mobile phone 5550100 [edit]", "phonetype 1 Fax", "phonetype: no phone type \"Fax\""},
      {"group", "signin\nmenu HubWindowMenu\ninvoke \"New/Custom contact\"", "group Team", "Add to: Team [edit]",
       "group Nobody", "group: no group \"Nobody\" to choose"},
      {"contact", "", "contact " + anna, "name=Anna Berg", "contact nobody@quillo.example",
       "contact: nobody has the address nobody@quillo.example"},
      {"network", "", "network off", "network off", "network maybe", "network: network on|off, not \"maybe\""},
      {"select", "signin\ntype searchbox anna\nadvance 400", "select \"Anna Berg\" in overlay", "selected Anna Berg",
       "select Nobody in overlay", "select: no contact \"Nobody\" shown in the overlay"},
      {"toolbar", "signin", "toolbar unhandled on", "toolbar clicks not handled by the host", "toolbar unhandled maybe",
       "toolbar: toolbar unhandled on|off"},
      {"deactivate", "signin", "deactivate", "application deactivated", "deactivate now", "deactivate: wrong number"},
      {"clickoutside", "signin", "clickoutside desktop", "clicked on desktop", "clickoutside window",
       "clickoutside: no place \"window\" to click"},
      {"screenreader", "", "screenreader off", "screen reader off", "screenreader maybe",
       "screenreader: screenreader on|off"},
      {"sounds", "", "sounds", "sounds: none", "sounds now", "sounds: wrong number"},
      {"selection", "signin\narea open Pick 1\narea activateSearchBoxSelection Pick " + anna, "selection Pick",
       "1 entries\n   | " + anna, "selection Nowhere", "selection: no search area \"Nowhere\""},
      {"chip", "signin\narea open Pick 1\narea activateSearchBoxSelection Pick " + anna,
       "chip " + anna + " in searchbox-Pick\nrender searchbox-Pick", "chip " + anna + "; (available)",
       "chip Nobody in searchbox-Pick", "chip: no chip \"Nobody\""},
      {"help", "", "help show", "usage: show TAB\n  show a hub tab", "help nothing", "help: no verb \"nothing\""},
      {"quit", "", "quit\nroster", "", "quit now", "quit: wrong number"},
  };
  // Collects verb names as the rows are played, to be held against the standard table afterwards.
  std::set<std::string> covered;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verb);
    covered.insert(c.verb);
    std::string before = c.before.empty() ? "" : c.before + "\n";
    RunOutput good = runScript(before + c.line);
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_TRUE(has(good.out, c.printed)) << good.out;
    // Looked for besides the status so that a failure shows which line of the preparation went
    // wrong.
    EXPECT_FALSE(has(good.out, "error line")) << good.out;
    // The extra line is itself valid: config with a name and a value sets it, as "config a b"
    // prints a=b. If the run went on after the error, its echo "> config after" would appear, and
    // that echo is what the last check of the loop looks for.
    RunOutput bad = runScript(before + c.bad + "\nconfig after error");
    EXPECT_EQ(bad.status, 2) << bad.out;
    EXPECT_TRUE(has(bad.out, c.error)) << bad.out;
    EXPECT_FALSE(has(bad.out, "> config after")) << "the run stops at the error line\n" << bad.out;
  }
  // Makes the table complete by force: a verb added to the standard table without a row here fails
  // this test under its own name.
  for (const auto& verb : hostsim::VerbTable::standard().verbs()) EXPECT_TRUE(covered.count(verb.name)) << verb.name;
  // quit leaves before the next line.
  EXPECT_FALSE(has(runScript("quit\nroster").out, "group Team"));
}

// The hub search's list verbs name the list they cannot reach and why.
TEST(ScenarioRunner, TheHubListVerbsRefuseAListThatIsNotShown) {
  // Opens the hub search with results in messaging mode. The first row leaves out the typing and
  // the wait and so gets the error for a search that is not open at all.
  const std::string open = "host hubsearch messaging\nsignin\ntype searchbox quillo\nadvance 400\n";
  const struct {
    // Kept as a string because most rows are built by adding the one failing line, or a step that
    // changes the page and then the failing line, to the common opening.
    std::string script;
    const char* error;
  } cases[] = {
      {"host hubsearch messaging\nsignin\nscroll messages end", "scroll: the hub search is not open"},
      {open + "scroll messages end", "scroll: the Messages page is not shown"},
      {open + "open files 1", "open: the Files page is not shown"},
      {open + "page messages\nopen messages 1", "open: the messages list is not shown"},
      {open + "more people\nscroll bots end", "scroll: the bots list is not shown"},
      {open + "scroll chats end", "scroll: no hub list \"chats\""},
      {open + "open people 1", "open: open spaces|messages|files N"},
      {open + "select Nobody in bots", "select: no contact \"Nobody\" shown in the bots list"},
      {open + "more bots\nrender list in people", "render: people is hidden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    RunOutput run = runScript(c.script);
    // Status 2 belongs to error lines, so a row cannot pass by a mere failed check, which would
    // give 1.
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_TRUE(has(run.out, c.error)) << run.out;
  }
}

// What `hostcalls` shows of the spaces opened starts anew with each session.
TEST(ScenarioRunner, EachSessionsHostcallsShowItsOwnOpenedSpaces) {
  const std::string script =
      "host hubsearch messaging\nsignin\ntype searchbox quillo\nadvance 400\nopen spaces 1\nhostcalls";
  // Both turns run in the same process and open the same space. The second session has to show the
  // opening as its own, even though the first one has already caused an identical entry.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    RunOutput out = runScript(script);
    EXPECT_EQ(out.status, 0) << out.out;
    EXPECT_TRUE(has(out.out, "openSpace room-quillo-announcements")) << out.out;
  }
}

// A hub result list as the verbs find it: the rows on screen rendered as drawn (a row cut at the
// top counted), the list scrolled by its own scroll notice (paging in at its end), a row clicked.
TEST(ScenarioRunner, TheFilesListIsRenderedScrolledAndClicked) {
  // The checks are written in the script, so status 0 below means that each of them held; one
  // failure would give 1. The rows shown go from 1-10, ten of them, to 2-12, eleven, because after
  // scrolling by 100 the list no longer starts on a row's edge and the cut rows count. Reaching
  // the end brings in another page, and the total grows from 20 to 30 once the clock has been
  // advanced.
  RunOutput run = runScript(
      "host hubsearch messaging\nsignin\ntype searchbox report\nadvance 400\npage files\nadvance 400\n"
      "render hubsearch\nexpect \"rows 1-10 of 20\"\n"
      "scroll files 100\nrender hubsearch\nexpect \"rows 2-12 of 20\"\nexpect-not \"Q3 *report*.pdf\"\n"
      "scroll files end\nscroll files end\nadvance 400\nrender hubsearch\nexpect \"of 30\"\n"
      "open files 2\nhostcalls\nexpect \"openSpace room-design\"");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(has(run.out, "opened file row 2")) << run.out;
}

// The menu and toolbar verbs ask the plug-in for its event interfaces on every line, their bad
// arguments too: none of those references may outlast its line.
TEST(ScenarioRunner, TheMenuAndToolbarVerbsKeepNoReferenceOfThePlugIn) {
  resetProcessState();
  {
    // A single session serves all the scripts, so a reference leaked by any of them would still be
    // held when the plug-in is asked whether it can go.
    hostsim::ScenarioSession session;
    ASSERT_TRUE(start(session));
    std::string out;
    // One runner each: an error line ends its run.
    for (const char* script :
         {"signin\nperson zed@quillo.example Zed\nmenu HubWindowMenu\ninvoke \"Sort contacts by/Status\"",
          "invoke Nothing", "menu HubWindowMenu with nobody x",
          "toolbar load IMWindowActionToolbar with contact zed@quillo.example",
          "toolbar select IMWindowActionToolbar with nobody x", "toolbar click IMWindowActionToolbar Nothing"}) {
      // The status is ignored on purpose: several of these scripts are meant to end in an error.
      // The two checks after the loop make sure that the good lines really did their work, as
      // otherwise the test could pass without having asked for any interface.
      runIn(session, script, out);
    }
    EXPECT_TRUE(has(out, "invoked")) << out;
    EXPECT_TRUE(has(out, "toolbar IMWindowActionToolbar loaded")) << out;
    hostsim::PluginSession& plugin = session.plugin();
    // From here the plug-in is taken down by hand, because the question has to be put between its
    // release and the end of the session.
    ASSERT_EQ(plugin.signOut(), S_OK);
    // The sign-out went straight to the plug-in and not through the verb, so the session's own
    // flag is set to match.
    session.setSignedIn(false);
    ASSERT_EQ(plugin.destroy(), S_OK);
    plugin.release();
    // The test's point: S_OK after the release means that no object of the module is still
    // referenced. The collected output is shown on failure because it tells which scripts ran.
    EXPECT_EQ(plugin.canUnloadNow(), S_OK) << out;
  }
  win32::UiLoop::instance().reset();
}

// A button the host adds holds its tooltip until the button goes, and nothing of it outlasts the
// host's end.
TEST(ScenarioRunner, AHostButtonsTooltipGoesWithTheButtonAndAtTheHostsEnd) {
  resetProcessState();
  // The count covers the whole process and need not be zero at this point, so the test compares
  // with this starting value.
  const long atStart = win32::liveBstrCount();
  {
    hostsim::ScenarioSession session;
    ASSERT_TRUE(start(session));
    std::string out;
    // Runs a script that must succeed and answers how many strings are alive after it, so each
    // stage below is one number.
    auto run = [&](const char* script) {
      EXPECT_EQ(runIn(session, script, out), 0) << out;
      return win32::liveBstrCount();
    };
    // Taken with the contact's toolbar already showing, since the open windows may hold strings of
    // their own that have nothing to do with the added button.
    const long shown = run("signin\nshow Contacts\nselect \"Hiro Ito\"");
    // The same button is added twice with different tips, so the first tip has to be freed when
    // the second replaces it. One remove must then bring the count back to the value before both.
    const long added =
        run("hostbutton add ContactDetailsToolbarButtons XButton \"A tip\"\n"
            "hostbutton add ContactDetailsToolbarButtons XButton \"Another tip\"");
    const long removed = run("hostbutton remove ContactDetailsToolbarButtons XButton");
    EXPECT_EQ(removed, shown) << "added " << added - shown << "\n" << out;
    // Left in place deliberately: its tip can only be freed by the end of the session, which the
    // final count checks.
    run("hostbutton add ContactDetailsToolbarButtons YButton \"Kept till the end\"");
  }
  win32::UiLoop::instance().reset();
  // Read after the session has ended and the loop has been reset, so strings held by either are no
  // excuse for a difference.
  EXPECT_EQ(win32::liveBstrCount(), atStart);
}

TEST(ScenarioRunner, AFailingExpectIsReportedAndTheRunGoesOn) {
  RunOutput run =
      runScript("roster\nexpect \"Nobody Here\"\nexpect-not \"group Team\"\nexpect \"group Team\"\nconfig a b");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.out, "FAIL line 2: expected \"Nobody Here\" in the output of the verb before\n")) << run.out;
  EXPECT_TRUE(has(run.out, "FAIL line 3: did not expect \"group Team\"")) << run.out;
  EXPECT_FALSE(has(run.out, "FAIL line 4")) << run.out;
  EXPECT_TRUE(has(run.out, "> config a b\na=b\n")) << run.out;
  EXPECT_TRUE(has(run.out, "a=b\n1 expects held, 2 failed\n")) << "the tally ends the run\n" << run.out;
}

// The roster prints each group's line before its members: Anna is in Team and in Friends.
TEST(ScenarioRunner, ExpectOrderHoldsOnlyWhenEachTextIsOnALaterLine) {
  // The first row needs the search to move on: Anna is listed under Team already, so only a search
  // that starts below the "group Friends" line finds the entry that counts. The other rows
  // separate two failures: a text that exists but not on a later line is reported with the text it
  // should follow, while a text found nowhere is reported as missing from the output.
  const struct {
    std::string texts;
    std::string fail;  // empty: the check holds
  } cases[] = {
      {"\"group Team\" kara.lindqvist \"group Friends\" anna.berg", ""},
      {"\"group Friends\" \"group Team\"", "expected \"group Team\" on a line after \"group Friends\""},
      // Two texts of one line are not in order of lines.
      {"\"group Team\" \"(6)\"", "expected \"(6)\" on a line after \"group Team\""},
      {"\"group Nobody\" \"group Team\"", "expected \"group Nobody\" in the output"},
      {"\"group Team\" \"group Nobody\"", "expected \"group Nobody\" in the output"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts);
    RunOutput run = runScript("roster\nexpect-order " + c.texts);
    EXPECT_EQ(run.status, c.fail.empty() ? 0 : 1) << run.out;
    if (c.fail.empty()) {
      EXPECT_TRUE(has(run.out, "1 expects held, 0 failed")) << run.out;
    } else {
      // The check is the script's second line, after roster, and it counts as one check however
      // many texts it names.
      EXPECT_TRUE(has(run.out, "FAIL line 2: " + c.fail)) << run.out;
      EXPECT_TRUE(has(run.out, "0 expects held, 1 failed")) << run.out;
    }
  }
}

TEST(ScenarioRunner, LinesAreEchoedCommentsSkippedAndQuotesKeptTogether) {
  // The script holds one case of each kind: a comment line, a blank line, leading spaces, two
  // spaces inside quotes and a comment after a command.
  RunOutput run =
      runScript("# a comment\n\n  person zed@quillo.example \"Zed  Zorn\" # trailing\nexpect \"Zed  Zorn\"");
  EXPECT_EQ(run.status, 0) << run.out;
  // Compared whole, so that what is absent counts too. The blank line gives no echo, the leading
  // spaces are dropped, the trailing comment is echoed but not taken as an argument, and both
  // spaces in the quoted name survive.
  EXPECT_EQ(run.out,
            "> # a comment\n"
            "> person zed@quillo.example \"Zed  Zorn\" # trailing\n"
            "new person zed@quillo.example \"Zed  Zorn\"\n"
            "> expect \"Zed  Zorn\"\n"
            "1 expects held, 0 failed\n");
  // A quote left open is an error of the line itself: nothing of it is run, and the status is 2 as
  // for an unknown verb.
  RunOutput open = runScript("person zed@quillo.example \"Zed");
  EXPECT_EQ(open.status, 2);
  EXPECT_TRUE(has(open.out, "error line 1: unterminated quote")) << open.out;
}

TEST(ScenarioRunner, AnErrorLineStopsARunButNotTheShell) {
  RunOutput run = runScript("roster\nexpect \"group Team\"\nfly away\nroster");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(has(run.out, "error line 3: unknown verb \"fly\" (help lists the verbs)\n1 expects held, 0 failed\n"))
      << run.out;
  // The search starts at the bad line because the script's first line has already echoed ">
  // roster" once; only an echo after the error would show that the run went on.
  EXPECT_EQ(run.out.find("> roster", run.out.find("fly")), std::string::npos) << run.out;

  // The same kind of mistake in shell mode: the message has no line number, the next line still
  // runs and the status stays 0.
  RunOutput shell = runScript("fly away\nroster", ScenarioRunner::Mode::Shell);
  EXPECT_EQ(shell.status, 0);
  EXPECT_TRUE(has(shell.out, "error: unknown verb \"fly\"")) << shell.out;
  EXPECT_TRUE(has(shell.out, "group Team (6)")) << shell.out;
  EXPECT_FALSE(has(shell.out, "> ")) << "the shell echoes nothing\n" << shell.out;
  EXPECT_FALSE(has(shell.out, "expects held")) << shell.out;
}

// A verb of the test's own opens a modal dialog with one button; the lines after it act inside.
// What the verb printed before its dialog comes first, and what the dialog's end printed is read
// by a check after the line that ended it.
TEST(ScenarioRunner, LinesAfterOneThatOpensADialogActInsideIt) {
  // A copy, so the added verb is seen by this run alone and the standard table, which another test
  // checks for completeness, stays as it is.
  hostsim::VerbTable verbs = hostsim::VerbTable::standard();
  verbs.add({"askme", "askme", "open a test dialog", 0, 0, [](hostsim::VerbCall& call) {
               // Lives on the verb's stack while the button's handler keeps a reference to it.
               // That holds because runModal returns, and the dialog is destroyed, before this
               // function ends.
               win32::ModalLoop modal;
               win32::WindowCreateInfo info;
               info.className = L"dialog";
               info.text = L"Ask me";
               info.style = WS_VISIBLE;
               info.rect = {0, 0, 200, 100};
               HWND dialog = win32::createWindow(info);
               // The same description is reused for the button: whatever is not assigned again,
               // such as the rectangle, carries over from the dialog.
               info.parent = dialog;
               info.className = L"button";
               info.text = L"OK";
               info.style = WS_VISIBLE | WS_CHILD;
               info.id = 7;
               win32::createWindow(info, [&modal](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                 // Ending the loop with 7 makes that the result of runModal below. The message
                 // still goes on to the default procedure, like the others.
                 if (msg == WM_LBUTTONUP) modal.end(7);
                 return DefWindowProcW(h, msg, w, l);
               });
               // Printed before the loop starts, so it must appear ahead of the echo of the next
               // script line.
               call.print("asking");
               // Does not return until the button is clicked. Meanwhile the runner takes its next
               // lines in here: "render dialog" and "click 7" are run while askme is still
               // unfinished.
               int result = win32::UiLoop::instance().runModal(modal);
               // Destroyed before the verb returns, which is why the script's last line finds no
               // dialog.
               DestroyWindow(dialog);
               call.print("the dialog ended with " + std::to_string(result));
               return hostsim::VerbResult::ok();
             }});
  RunOutput run =
      runScript("askme\nrender dialog\nclick 7\nexpect \"clicked button\"\nexpect \"ended with 7\"\nrender dialog",
                ScenarioRunner::Mode::Run, verbs);
  EXPECT_EQ(run.status, 0) << run.out;
  // The order shows the nesting. The text about the dialog's end belongs to askme but is printed
  // after the click that caused it, and both checks find their text, so the output they read
  // covers the click and what it set off.
  EXPECT_EQ(run.out,
            "> askme\n"
            "asking\n"
            "> render dialog\n"
            "dialog \"Ask me\"\n"
            "  button #7 \"OK\"\n"
            "> click 7\n"
            "clicked button #7 \"OK\"\n"
            "the dialog ended with 7\n"
            "> expect \"clicked button\"\n"
            "> expect \"ended with 7\"\n"
            "> render dialog\n"
            "no dialog\n"
            "2 expects held, 0 failed\n");
}

TEST(ScenarioRunner, APromptTakesTheScriptedAnswerElseItsDefault) {
  // Placed in the test's temporary folder, whose path may contain spaces; the script therefore
  // puts the name in quotes.
  const std::string big = std::string(::testing::TempDir()) + "quillo-runner-big.csv";
  {
    std::FILE* f = std::fopen(big.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // 81920 is 80 times 1024, so a file of exactly that many bytes is already refused as exceeding
    // 80 KB. Blanks will do as content, since the prompt expected is the one about size.
    std::string bytes(81920, ' ');
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // The scripted answer is used up by the first prompt, the error. The second import finds none
  // waiting and gets the default, which the output marks as 0 (default).
  RunOutput run = runScript("signin\nanswer 1\nimport \"" + big + "\"\nimport buddylist.xml\nprompts");
  std::remove(big.c_str());
  // An import that the module refuses is a result and not a mistake in the script, so the run
  // still ends with 0.
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(
      has(run.out,
          "prompt error: Quillo\n  There was an error with the import.\n  Your file exceeds the limit of 80 KB.\n"
          "  answer 1 (scripted)\nthe import failed: the module showed an error prompt\n"))
      << run.out;
  EXPECT_TRUE(has(run.out,
                  "prompt information: Quillo\n  4 contacts successfully imported into Quillo.\n"
                  "  answer 0 (default)\n"))
      << run.out;
  // prompts lists both, in order.
  std::size_t listed = run.out.find("> prompts\n");
  // The prompts were also printed when they appeared, so the order is looked up only from the echo
  // of the last line onward; without that echo there would be no place to start from.
  ASSERT_NE(listed, std::string::npos);
  EXPECT_LT(run.out.find("prompt error", listed), run.out.find("prompt information", listed)) << run.out;
}

// A NUL and an ESC in imported names, as the roster and the list print them.
TEST(ScenarioRunner, ControlCharactersInNamesArePrintedEscapedInTheRosterAndTheList) {
  const std::string csv = std::string(::testing::TempDir()) + "quillo-runner-control.csv";
  {
    std::FILE* f = std::fopen(csv.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // An array rather than a pointer, so that its size is known despite the NUL in the middle.
    // Both escapes end where they should because the next character, L or [, is not a digit of
    // their base; a name going on with such a digit would be read as part of the escape.
    const char bytes[] = "Name,E-mail\r\nAda\0Lind,ada@example.com\r\nCy\x1b[31mRed,cy@example.com\r\n";
    // The size counts the terminating NUL, which is no part of the file, hence one less. Measuring
    // with strlen would stop after "Ada".
    std::fwrite(bytes, 1, sizeof bytes - 1, f);
    std::fclose(f);
  }
  RunOutput run = runScript("signin\nadvance 500\nshow Contacts\nimport \"" + csv + "\"\nrender list");
  std::remove(csv.c_str());
  EXPECT_EQ(run.status, 0) << run.out;
  // The doubled backslash stands for one printed backslash: the NUL comes out as the four
  // characters \x00. The import prints the roster lines with a plus for the added members, and
  // both names must be escaped there already.
  EXPECT_TRUE(has(run.out, "+ ada@example.com  Ada\\x00Lind\n+ cy@example.com  Cy\\x1B[31mRed\n")) << run.out;
  EXPECT_TRUE(has(run.out, "  - Ada\\x00Lind | ")) << run.out;
  EXPECT_TRUE(has(run.out, "  - Cy\\x1B[31mRed | ")) << run.out;
  // Searches the entire output for the raw bytes, so a place that printed a name unescaped is
  // caught even if no expected text above covers it.
  EXPECT_EQ(run.out.find('\0'), std::string::npos);
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

TEST(ScenarioRunner, TheSameRunPrintsTheSame) {
  // Two runs of quillo-host, each a fresh process as a user starts it: timer and window ids count
  // on through one process, so only separate runs can be compared line for line.
  const std::string script = e2e::writeTempFile(
      "same_run.txt",
      "signin\nshow Contacts\nwindows\nrender tab\npresence anna.berg@quillo.example busy\nadvance 15000\n"
      "import buddylist.xml\nlog\nsignout\nlog\n");
  // Both runs are given the same file, so nothing that depends on the script's name can make them
  // differ.
  e2e::HostRun first = e2e::runHost({"run", script});
  e2e::HostRun second = e2e::runHost({"run", script});
  EXPECT_EQ(first.exitCode, 0) << first.output;
  // Compares everything, including the window ids from "windows" and the log printed before and
  // after the sign-out. Time passes through "advance" in the script, so the 15 seconds are the
  // same in both runs.
  EXPECT_EQ(first.output, second.output);
  EXPECT_FALSE(has(first.output, "0x")) << "no addresses or raw codes without tracing\n" << first.output;
}

}  // namespace
