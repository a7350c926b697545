/*
 * Takes a plug-in through its whole life in a simulated host, from loading and sign-in through the
 * hub and its tabs to sign-out and unloading, and prints the story as it goes. Results are
 * gathered in one flag: after a failure the remaining host calls chained to it are skipped, while
 * the narration, clean-up and log output still run. The flag finally decides the exit code.
 */
#include "hostsim/lifecycledemo.h"

#include <cstdio>
#include <string>

#include "hostsim/pluginsession.h"
#include "ondra/sim/simservices.h"
#include "peltocoreutils/threadutils.h"
#include "plexa/commandmanager.h"
#include "quilloutils/stringutils.h"
#include "win32/window.h"

namespace hostsim {

namespace {

std::string narrow(const std::wstring& text) { return quilloutils::toString(text); }

// With tracing, the host's calls as made, with their raw results.
void printSteps(const PluginSession& session, std::size_t& printed, bool trace) {
  // The caller's counter moves on even without tracing, so a step is passed over once and never
  // printed twice.
  for (; printed < session.steps().size(); ++printed) {
    if (trace) std::printf("  host: %s\n", session.steps()[printed].c_str());
  }
}

void say(bool ok, const char* done, const char* failed) { std::printf("%s\n", ok ? done : failed); }

void printCommands() {
  std::string names;
  for (const auto& name : plexa::CommandManager::instance().commandNames()) {
    // The session registers the host's own commands in the same manager, so they are filtered out
    // to leave the plug-in's. Each name brings its leading space, as does " none" below.
    if (!PluginSession::isHostCommand(name)) names += " " + name;
  }
  std::printf("  Host commands of the plug-in:%s.\n", names.empty() ? " none" : names.c_str());
}

void printTabs(Hub& hub) {
  if (hub.tabs().empty()) std::printf("  The hub has no tab of the plug-in.\n");
  for (const auto& tab : hub.tabs()) {
    std::printf("  The plug-in added the tab \"%s\" (%s) to the hub.\n", narrow(tab.info.title).c_str(),
                narrow(tab.tabType).c_str());
  }
}

}  // namespace

// Answers kDirectoryNotLoaded if the JSON is refused, before any plug-in is loaded; otherwise 0
// when the chained steps succeeded and 1 when one did not.
int runLifeCycleDemo(const std::string& directoryJson, bool trace) {
  SimHost host;
  std::string error;
  if (!host.framework()->loadDirectoryJson(directoryJson, &error)) {
    std::fprintf(stderr, "quillo-host: directory not loaded: %s\n", error.c_str());
    return kDirectoryNotLoaded;
  }
  // The administrator's bot contacts, as the provisioning store hands them out.
  host.framework()->configService()->seed(L"AdminConfiguredBot",
                                          L"helpdesk.bot@quillo.example;standup.bot@quillo.example", "TFTPConfigStore");
  // The demo runs the pool's tasks itself, so that the bots' 10 s wait is only recorded.
  peltocoreutils::ThreadUtils::setManualMode(true);

  bool ok = true;
  std::size_t printed = 0;
  {
    // The session refers to the host and its destructor releases and unloads the plug-in, so this
    // block ends it while the host, and the hub's windows, still exist.
    PluginSession session(host);
    PluginRuntime& runtime = host.runtime();
    std::printf("The host loads the module and starts the plug-in.\n");
    ok = session.load() && SUCCEEDED(session.create()) && session.init() == S_OK;
    printSteps(session, printed, trace);
    say(ok, "  The plug-in is running.", "  The plug-in did not start.");
    for (const auto& [name, path] : runtime.registeredDirectories()) {
      std::printf("  It keeps its \"%s\" data in %s.\n", narrow(name).c_str(), narrow(path).c_str());
    }

    std::printf("The user signs in.\n");
    ok = ok && session.signIn() == S_OK;
    printSteps(session, printed, trace);
    printCommands();
    // The names are read before runAllTasks() below, while the tasks are still waiting.
    for (const auto& name : peltocoreutils::ThreadUtils::pendingTaskNames()) {
      std::printf("  Background work waits: %s.\n", name.c_str());
    }
    peltocoreutils::ThreadUtils::runAllTasks();
    // The result is not part of ok: a missing command shows only in the traced steps, as "(no such
    // command)".
    session.runCommand("HideContactCard");
    printSteps(session, printed, trace);
    // The tasks had to run before this count, since manual mode leaves running them to this
    // function. A missing group counts as 0.
    auto bots = host.framework()->contactService()->getContactGroupByName("_BotGroup");
    std::printf("  The administrator's bots joined the roster: %zu.\n",
                bots && bots->getContacts() ? bots->getContacts()->size() : 0);

    std::printf("The host opens its hub.\n");
    ok = ok && session.loadHub() == S_OK;
    printSteps(session, printed, trace);
    printTabs(runtime.hub());
    // Comes after loadHub(), because it walks the tabs that the hub holds by then. With no tabs it
    // answers S_OK.
    ok = ok && session.registerTabAreas() == S_OK;
    printSteps(session, printed, trace);
    for (const auto& tab : runtime.hub().tabs()) {
      // Registration has already made these areas, so tabArea() finds the same windows and the
      // count shows what was put into them.
      std::printf("  The tab \"%s\" fills its area with %zu window(s).\n", narrow(tab.info.title).c_str(),
                  win32::childWindows(runtime.hub().tabArea(tab.tabId)).size());
    }
    for (const auto& call : runtime.toolbarEvents().calls())
      std::printf("  The plug-in told the host's toolbar: %s.\n", narrow(call).c_str());
    std::printf("The user shows the contacts tab, then leaves it.\n");
    ok = ok && session.showTab(L"ContactList") == S_OK && session.hideTab(L"ContactList") == S_OK;
    printSteps(session, printed, trace);

    std::printf("The user signs out.\n");
    ok = ok && session.signOut() == S_OK;
    printSteps(session, printed, trace);
    // Printed a second time, to show which commands and tabs are left after sign-out.
    printCommands();
    printTabs(runtime.hub());

    std::printf("The host closes the plug-in and unloads the module.\n");
    ok = ok && session.destroy() == S_OK;
    // The order is fixed: the plug-in is destroyed, the session's references go, and only then is
    // the module asked whether it can be unloaded, since a plug-in object still held would keep it
    // in use. The answer is saved because unload() comes before the message that reports it.
    session.release();
    HRESULT unload = session.canUnloadNow();
    printSteps(session, printed, trace);
    ok = ok && unload == S_OK;
    session.unload();
    printSteps(session, printed, trace);
    say(unload == S_OK, "  The module let go of everything and was unloaded.", "  The module is still in use.");

    std::printf("What the module logged:\n");
    // The records are the runtime's own string copies, so they can be read after the module is
    // gone.
    for (const auto& record : runtime.logRecords()) {
      std::printf("  [%ld] %s: %s\n", record.level, narrow(record.tag).c_str(), narrow(record.message).c_str());
    }
  }
  // The windows go after the session, whose release may still tell the plug-in about them. Manual
  // mode is process-wide, so it is switched back for whatever runs next.
  host.runtime().hub().destroyWindows();
  peltocoreutils::ThreadUtils::setManualMode(false);
  return ok ? 0 : 1;
}

}  // namespace hostsim
