// quillo-host: the simulated host program.
//   quillo-host demo          load the module and run the built-in scenario
//   quillo-host import FILE   sign in on the default directory, import the contacts file through
//                             the module's exported import interface, print the result prompt
//                             and the roster
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/ztcontext.h"
#include "host/pluginclassids.h"
#include "hostsim/importreport.h"
#include "hostsim/moduleloader.h"
#include "hostsim/simhost.h"
#include "import/importexports.h"
#include "ondra/sim/simservices.h"
#include "quilloutils/stringutils.h"
#include "win32/module.h"
#include "win32/uiloop.h"

namespace {

const char* hr(HRESULT h) {
  static char buf[16];
  std::snprintf(buf, sizeof(buf), "0x%08X", static_cast<unsigned>(h));
  return buf;
}

OndraUnified::ServiceFactory* lookupServiceFactory(hostsim::SimHost& host) {
  BSTR name = SysAllocString(kQuilloServiceFactoryName);
  OndraUnified::ServiceFactory* factory = host.registry().lookupService(name);
  SysFreeString(name);
  return factory;
}

// The module's service context over the framework the host's registry hands out, as the
// plug-in builds it at start-up; prints what the context reaches. Null when the registry has no
// framework or the context misses a service.
std::shared_ptr<ZTContext> showServiceContext(hostsim::SimHost& host, HMODULE module) {
  OndraUnified::ServiceFactory* factory = lookupServiceFactory(host);
  std::printf("registry: \"QuilloServiceFactory\" -> %s\n", factory ? "framework service factory" : "nothing");
  if (!factory) return nullptr;
  auto context = std::make_shared<ZTContextImpl>(factory, &host.runtime(), module);
  auto services = context->getServiceFactory();
  struct Reach {
    const char* name;
    bool present;
  } reached[] = {
      {"ContactService", services->getContactService() != nullptr},
      {"ConversationService", services->getConversationService() != nullptr},
      {"SystemService", services->getSystemService() != nullptr},
      {"ConfigService", services->getConfigService() != nullptr},
      {"PresenceService", services->getPresenceService() != nullptr},
      {"InstantMessageConversationService", services->getInstantMessageConversationService() != nullptr},
      {"TelephonyService", services->getTelephonyService() != nullptr},
      {"VoicemailService", services->getVoicemailService() != nullptr},
  };
  std::printf("ZTContext built over QuilloServiceFactory\n");
  bool all = true;
  for (const auto& r : reached) {
    std::printf("  %-34s %s\n", r.name, r.present ? "reached" : "missing");
    all = all && r.present;
  }
  std::printf("  hub tab title: %s; groupless group: %s\n", quilloutils::toString(context->loadWString(201)).c_str(),
              context->getGrouplessGroupName().c_str());
  return all ? context : nullptr;
}

// The import interface as another module of the host process reaches it: by name, in the
// loaded module.
struct ImportEntryPoints {
  ImportContactsFromFileGetInstanceFn getInstance = nullptr;
  ImportContactsFromFileSetContextFn setContext = nullptr;
  ImportContactsFromFileImportFileFn importFile = nullptr;

  bool resolve(const hostsim::ModuleLoader& loader) {
    getInstance =
        reinterpret_cast<ImportContactsFromFileGetInstanceFn>(loader.symbol("ImportContactsFromFile_getInstance"));
    setContext =
        reinterpret_cast<ImportContactsFromFileSetContextFn>(loader.symbol("ImportContactsFromFile_setContext"));
    importFile =
        reinterpret_cast<ImportContactsFromFileImportFileFn>(loader.symbol("ImportContactsFromFile_importFile"));
    return getInstance && setContext && importFile;
  }
};

// Imports one file through the module's exported interface, lets the framework's answers and
// the result prompt arrive, and prints the prompt and, when asked, the roster. False when the
// module lacks the interface or no prompt came.
bool importThroughModule(hostsim::SimHost& host, const hostsim::ModuleLoader& loader,
                         const std::shared_ptr<ZTContext>& context, const std::string& path, bool printRoster) {
  ImportEntryPoints entry;
  if (!entry.resolve(loader) || !entry.getInstance()) {
    std::printf("the module has no import interface\n");
    return false;
  }
  std::printf("import %s\n", path.c_str());
  auto& prompts = host.runtime().prompts();
  const std::size_t shownBefore = prompts.shown().size();
  std::shared_ptr<OndraUnified::ContactService> contacts = host.framework()->contactService();
  entry.setContext(&context);
  entry.importFile(quilloutils::toWideString(path).c_str(), &contacts);
  win32::UiLoop::instance().runUntilIdle();
  std::vector<hostsim::ShownPrompt> shown(prompts.shown().begin() + static_cast<long>(shownBefore),
                                          prompts.shown().end());
  std::fputs(hostsim::describePrompts(shown).c_str(), stdout);
  if (shown.empty()) std::printf("no result prompt (the import is still waiting for its groups)\n");
  if (printRoster) std::fputs(hostsim::describeRoster(*contacts).c_str(), stdout);
  return !shown.empty();
}

bool loadModule(hostsim::ModuleLoader& loader) {
  std::string path = hostsim::ModuleLoader::defaultModulePath();
  if (!loader.load(path)) {
    std::printf("could not load %s: %s\n", path.c_str(), loader.error().c_str());
    return false;
  }
  std::printf("loaded %s\n", path.c_str());
  return true;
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

  hostsim::ModuleLoader loader;
  if (!loadModule(loader)) return 1;
  OndraUnified::ServiceFactory* factory = lookupServiceFactory(host);
  if (!factory) return 1;
  auto context =
      std::make_shared<ZTContextImpl>(factory, &host.runtime(), moduleFromAddress(loader.symbol("DllGetClassObject")));
  bool shown = importThroughModule(host, loader, context, file, true);
  context.reset();
  loader.unload();
  return shown ? 0 : 1;
}

// The sample the demo imports.
std::string demoImportFile() { return std::string(QUILLO_HOSTSIM_DATA_DIR) + "/import/buddylist.xml"; }

int runDemo() {
  hostsim::SimHost host;
  std::string error;
  if (host.loadDefaultDirectory(&error)) {
    std::printf("directory: %s\n", hostsim::SimHost::defaultDirectoryPath().c_str());
  } else {
    std::printf("directory not loaded (%s); the framework starts empty\n", error.c_str());
  }

  hostsim::ModuleLoader loader;
  if (!loadModule(loader)) return 1;
  std::shared_ptr<ZTContext> context = showServiceContext(host, moduleFromAddress(loader.symbol("DllGetClassObject")));
  if (!context) return 1;

  IClassFactory* factory = nullptr;
  HRESULT h = loader.getClassObject(CLSID_TrovialPlugin, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  std::printf("DllGetClassObject -> %s\n", hr(h));
  if (FAILED(h) || !factory) return 1;

  IUnknown* plugin = nullptr;
  h = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&plugin));
  std::printf("CreateInstance -> %s\n", hr(h));
  factory->Release();
  std::printf("factory released; DllCanUnloadNow -> %s\n", hr(loader.canUnloadNow()));
  bool imported = importThroughModule(host, loader, context, demoImportFile(), false);
  if (plugin) plugin->Release();
  context.reset();
  HRESULT unload = loader.canUnloadNow();
  std::printf("plug-in released; DllCanUnloadNow -> %s\n", hr(unload));
  loader.unload();
  std::printf("module unloaded\n");
  return unload == S_OK && imported ? 0 : 1;
}

void usage() { std::printf("usage: quillo-host demo\n       quillo-host import FILE\n"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "demo") == 0) return runDemo();
  if (std::strcmp(argv[1], "import") == 0 && argc == 3) return runImport(argv[2]);
  usage();
  return 2;
}
