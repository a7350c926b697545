// quillo-host: the simulated host program.
//   quillo-host demo     load the module and run the built-in scenario
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ztcontext.h"
#include "host/pluginclassids.h"
#include "hostsim/moduleloader.h"
#include "hostsim/simhost.h"
#include "quilloutils/stringutils.h"
#include "win32/module.h"

namespace {

const char* hr(HRESULT h) {
  static char buf[16];
  std::snprintf(buf, sizeof(buf), "0x%08X", static_cast<unsigned>(h));
  return buf;
}

// The module's service context over the framework the host's registry hands out, as the
// plug-in builds it at start-up; prints what the context reaches.
bool showServiceContext(hostsim::SimHost& host, HMODULE module) {
  BSTR name = SysAllocString(kQuilloServiceFactoryName);
  OndraUnified::ServiceFactory* factory = host.registry().lookupService(name);
  SysFreeString(name);
  std::printf("registry: \"QuilloServiceFactory\" -> %s\n", factory ? "framework service factory" : "nothing");
  if (!factory) return false;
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
  return all;
}

int runDemo() {
  hostsim::SimHost host;
  std::string error;
  if (host.loadDefaultDirectory(&error)) {
    std::printf("directory: %s\n", hostsim::SimHost::defaultDirectoryPath().c_str());
  } else {
    std::printf("directory not loaded (%s); the framework starts empty\n", error.c_str());
  }

  hostsim::ModuleLoader loader;
  std::string path = hostsim::ModuleLoader::defaultModulePath();
  if (!loader.load(path)) {
    std::printf("could not load %s: %s\n", path.c_str(), loader.error().c_str());
    return 1;
  }
  std::printf("loaded %s\n", path.c_str());
  if (!showServiceContext(host, moduleFromAddress(loader.symbol("DllGetClassObject")))) return 1;

  IClassFactory* factory = nullptr;
  HRESULT h = loader.getClassObject(CLSID_TrovialPlugin, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  std::printf("DllGetClassObject -> %s\n", hr(h));
  if (FAILED(h) || !factory) return 1;

  IUnknown* plugin = nullptr;
  h = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&plugin));
  std::printf("CreateInstance -> %s\n", hr(h));
  factory->Release();
  std::printf("factory released; DllCanUnloadNow -> %s\n", hr(loader.canUnloadNow()));
  if (plugin) plugin->Release();
  HRESULT unload = loader.canUnloadNow();
  std::printf("plug-in released; DllCanUnloadNow -> %s\n", hr(unload));
  loader.unload();
  std::printf("module unloaded\n");
  return unload == S_OK ? 0 : 1;
}

void usage() { std::printf("usage: quillo-host demo\n"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "demo") == 0) return runDemo();
  usage();
  return 2;
}
