// quillo-host: the simulated host program.
//   quillo-host demo     load the module and run the built-in scenario
#include <cstdio>
#include <cstring>
#include <string>

#include "host/pluginclassids.h"
#include "hostsim/moduleloader.h"

namespace {

const char* hr(HRESULT h) {
  static char buf[16];
  std::snprintf(buf, sizeof(buf), "0x%08X", static_cast<unsigned>(h));
  return buf;
}

int runDemo() {
  hostsim::ModuleLoader loader;
  std::string path = hostsim::ModuleLoader::defaultModulePath();
  if (!loader.load(path)) {
    std::printf("could not load %s: %s\n", path.c_str(), loader.error().c_str());
    return 1;
  }
  std::printf("loaded %s\n", path.c_str());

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
