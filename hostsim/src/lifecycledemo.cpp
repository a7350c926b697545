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

void printSteps(const PluginSession& session, std::size_t& printed) {
  for (; printed < session.steps().size(); ++printed) std::printf("%s\n", session.steps()[printed].c_str());
}

void printCommands() {
  std::string names;
  for (const auto& name : plexa::CommandManager::instance().commandNames()) names += " " + name;
  std::printf("  host commands:%s\n", names.empty() ? " (none)" : names.c_str());
}

void printTabs(Hub& hub) {
  if (hub.tabs().empty()) std::printf("  hub tabs: (none)\n");
  for (const auto& tab : hub.tabs()) {
    std::printf("  hub tab %lu \"%s\" titled \"%s\" (picture %u)\n", static_cast<unsigned long>(tab.tabId),
                narrow(tab.tabType).c_str(), narrow(tab.info.title).c_str(), tab.info.pictureId);
  }
}

}  // namespace

int runLifeCycleDemo() {
  SimHost host;
  std::string error;
  if (host.loadDefaultDirectory(&error)) {
    std::printf("directory: %s\n", SimHost::defaultDirectoryPath().c_str());
  } else {
    std::printf("directory not loaded (%s); the framework starts empty\n", error.c_str());
  }
  // The administrator's bot contacts, as the provisioning store hands them out.
  host.framework()->configService()->seed(L"AdminConfiguredBot",
                                          L"helpdesk.bot@quillo.example;standup.bot@quillo.example", "TFTPConfigStore");
  // The demo runs the pool's tasks itself, so that the bots' 10 s wait is only recorded.
  peltocoreutils::ThreadUtils::setManualMode(true);

  bool ok = true;
  std::size_t printed = 0;
  {
    PluginSession session(host);
    PluginRuntime& runtime = host.runtime();
    ok = session.load() && SUCCEEDED(session.create()) && session.init() == S_OK;
    printSteps(session, printed);
    for (const auto& [name, path] : runtime.registeredDirectories()) {
      std::printf("  data directory \"%s\": %s\n", narrow(name).c_str(), narrow(path).c_str());
    }
    std::printf("  named host calls: %zu (product mode %s)\n", runtime.hostMethodCalls().size(),
                narrow(runtime.settings().productMode).c_str());

    ok = ok && session.signIn() == S_OK;
    printSteps(session, printed);
    printCommands();
    for (const auto& name : peltocoreutils::ThreadUtils::pendingTaskNames()) {
      std::printf("  pool task queued: %s\n", name.c_str());
    }
    peltocoreutils::ThreadUtils::runAllTasks();
    session.runCommand("HideContactCard");
    printSteps(session, printed);
    auto bots = host.framework()->contactService()->getContactGroupByName("_BotGroup");
    std::printf("  \"_BotGroup\": %zu members after the bots' step\n",
                bots && bots->getContacts() ? bots->getContacts()->size() : 0);

    ok = ok && session.loadHub() == S_OK;
    printSteps(session, printed);
    printTabs(runtime.hub());
    ok = ok && session.registerTabAreas() == S_OK;
    printSteps(session, printed);
    for (const auto& tab : runtime.hub().tabs()) {
      std::printf("  tab area of tab %lu holds %zu window(s)\n", static_cast<unsigned long>(tab.tabId),
                  win32::childWindows(runtime.hub().tabArea(tab.tabId)).size());
    }
    for (const auto& call : runtime.toolbarEvents().calls())
      std::printf("  host toolbar events: %s\n", narrow(call).c_str());
    session.showTab(L"ContactList");
    session.hideTab(L"ContactList");
    printSteps(session, printed);

    ok = ok && session.signOut() == S_OK;
    printSteps(session, printed);
    printCommands();
    printTabs(runtime.hub());

    ok = ok && session.destroy() == S_OK;
    session.release();
    HRESULT unload = session.canUnloadNow();
    printSteps(session, printed);
    std::printf("DllCanUnloadNow -> %s\n", unload == S_OK ? "S_OK" : "S_FALSE");
    ok = ok && unload == S_OK;
    session.unload();
    printSteps(session, printed);

    std::printf("log of the module:\n");
    for (const auto& record : runtime.logRecords()) {
      std::printf("  [%ld] %s: %s\n", record.level, narrow(record.tag).c_str(), narrow(record.message).c_str());
    }
  }
  host.runtime().hub().destroyWindows();
  peltocoreutils::ThreadUtils::setManualMode(false);
  return ok ? 0 : 1;
}

}  // namespace hostsim
