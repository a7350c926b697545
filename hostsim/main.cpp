// quillo-host: the simulated host program.
//   quillo-host demo          load the module and run the built-in scenario
//   quillo-host import FILE   sign in on the default directory, import the contacts file through
//                             the module's exported import interface, print the result prompt
//                             and the roster
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "hostsim/importreport.h"
#include "hostsim/lifecycledemo.h"
#include "hostsim/moduleloader.h"
#include "hostsim/pluginsession.h"
#include "hostsim/simhost.h"
#include "ondra/sim/simservices.h"
#include "quilloutils/stringutils.h"
#include "win32/uiloop.h"

namespace {

// The import interface as another module of the host process reaches it: by name, in the
// loaded module.
// The import entry points as the module documents them (C linkage, found by name). The manager
// is opaque to the host.
struct ImportManager;
using ImportGetInstanceFn = ImportManager* (*)();
using ImportFileFn = void (*)(const wchar_t*, const std::shared_ptr<OndraUnified::ContactService>*);

struct ImportEntryPoints {
  ImportGetInstanceFn getInstance = nullptr;
  ImportFileFn importFile = nullptr;

  bool resolve(const hostsim::ModuleLoader& loader) {
    getInstance = reinterpret_cast<ImportGetInstanceFn>(loader.symbol("ImportContactsFromFile_getInstance"));
    importFile = reinterpret_cast<ImportFileFn>(loader.symbol("ImportContactsFromFile_importFile"));
    return getInstance && importFile;
  }
};

// Imports one file through the module's exported interface, lets the framework's answers and
// the result prompt arrive, and prints the prompt and, when asked, the roster. False when the
// module lacks the interface or no prompt came.
bool importThroughModule(hostsim::SimHost& host, const hostsim::ModuleLoader& loader, const std::string& path,
                         bool printRoster) {
  ImportEntryPoints entry;
  if (!entry.resolve(loader) || !entry.getInstance()) {
    std::printf("the module has no import interface\n");
    return false;
  }
  std::printf("import %s\n", path.c_str());
  auto& prompts = host.runtime().prompts();
  const std::size_t shownBefore = prompts.shown().size();
  std::shared_ptr<OndraUnified::ContactService> contacts = host.framework()->contactService();
  entry.importFile(quilloutils::toWideString(path).c_str(), &contacts);
  win32::UiLoop::instance().runUntilIdle();
  std::vector<hostsim::ShownPrompt> shown(prompts.shown().begin() + static_cast<long>(shownBefore),
                                          prompts.shown().end());
  std::fputs(hostsim::describePrompts(shown).c_str(), stdout);
  if (shown.empty()) std::printf("no result prompt (the import is still waiting for its groups)\n");
  if (printRoster) std::fputs(hostsim::describeRoster(*contacts).c_str(), stdout);
  return !shown.empty();
}

// Loads the module, starts the plug-in and signs it in, and imports one file through the
// module's exported import interface, which works over the plug-in's own service context.
bool importThroughPlugin(hostsim::SimHost& host, const std::string& file, bool printRoster) {
  hostsim::PluginSession session(host);
  if (!session.load()) {
    std::printf("could not load %s: %s\n", hostsim::ModuleLoader::defaultModulePath().c_str(),
                session.loader().error().c_str());
    return false;
  }
  std::printf("loaded %s\n", hostsim::ModuleLoader::defaultModulePath().c_str());
  if (FAILED(session.create()) || FAILED(session.init()) || FAILED(session.signIn())) return false;
  bool shown = importThroughModule(host, session.loader(), file, printRoster);
  session.signOut();
  session.destroy();
  session.release();
  session.unload();
  return shown;
}

int runImport(const std::string& file) {
  hostsim::SimHost host;
  std::string error;
  if (!host.loadDefaultDirectory(&error)) {
    std::printf("directory not loaded (%s)\n", error.c_str());
    return 1;
  }
  host.framework()->signIn();
  auto self = host.framework()->contactService()->getSelfContact();
  std::printf("signed in as %s on %s\n", self ? self->getDisplayName().c_str() : "(nobody)",
              hostsim::SimHost::defaultDirectoryPath().c_str());

  return importThroughPlugin(host, file, true) ? 0 : 1;
}

// The sample the demo imports.
std::string demoImportFile() { return std::string(QUILLO_HOSTSIM_DATA_DIR) + "/import/buddylist.xml"; }

// The module's life cycle through the shared object alone, then an import of the XML sample
// through the exported import interface.
int runDemo() {
  int lifeCycle = hostsim::runLifeCycleDemo();
  hostsim::SimHost host;
  if (!host.loadDefaultDirectory()) return 1;
  bool imported = importThroughPlugin(host, demoImportFile(), false);
  return lifeCycle == 0 && imported ? 0 : 1;
}

void usage() { std::printf("usage: quillo-host demo\n       quillo-host import FILE\n"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "demo") == 0) return runDemo();
  if (std::strcmp(argv[1], "import") == 0 && argc == 3) return runImport(argv[2]);
  usage();
  return 2;
}
