/*
 * Loads a plug-in's shared library, looks up its five entry points and forwards calls to them.
 * Loading is all or nothing: if one export is missing, the library is closed again. While nothing
 * is loaded, the forwarding calls answer E_FAIL, FALSE or null instead of using a stale pointer.
 */
#include "hostsim/moduleloader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "hostsim/programfiles.h"
#include "win32/module.h"

namespace hostsim {

ModuleLoader::~ModuleLoader() { unload(); }

std::string ModuleLoader::defaultModulePath() {
  // A path set in the environment wins and is not checked for existence here, so a wrong one shows
  // up as a load error.
  if (const char* env = std::getenv("QUILLO_PLUGIN"); env && *env) return env;
  // Beside the program (lib/ next to bin/, or the same folder), so that a copied build works.
  std::filesystem::path program = programDirectory();
  for (const auto& candidate :
       {program.parent_path() / "lib" / QUILLO_PLUGIN_FILE_NAME, program / QUILLO_PLUGIN_FILE_NAME}) {
    // With an error_code, a folder that cannot be read counts as no match instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
  }
  return QUILLO_PLUGIN_PATH;
}

bool ModuleLoader::load(const std::string& path) {
  // The previous module goes first, even if the new one then fails to load.
  unload();
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps the
  // module's symbols from serving other libraries.
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* e = dlerror();
    m_error = e ? e : "dlopen failed";
    return false;
  }
  m_getClassObject = reinterpret_cast<GetClassObjectFn>(dlsym(m_handle, "DllGetClassObject"));
  m_canUnloadNow = reinterpret_cast<CanUnloadNowFn>(dlsym(m_handle, "DllCanUnloadNow"));
  m_register = reinterpret_cast<RegisterFn>(dlsym(m_handle, "DllRegisterServer"));
  m_unregister = reinterpret_cast<RegisterFn>(dlsym(m_handle, "DllUnregisterServer"));
  m_dllMain = reinterpret_cast<DllMainFn>(dlsym(m_handle, "DllMain"));
  if (!m_getClassObject || !m_canUnloadNow || !m_register || !m_unregister || !m_dllMain) {
    m_error = "the module lacks a COM export";
    unload();
    return false;
  }
  // An address inside the module is enough to find its handle, so one of its exports is used.
  m_dllMain(static_cast<HINSTANCE>(moduleFromAddress(reinterpret_cast<const void*>(m_getClassObject))),
            DLL_PROCESS_ATTACH, nullptr);
  return true;
}

void ModuleLoader::unload() {
  if (!m_handle) return;
  // The module must hear of the detach before dlclose(), which may unmap its code; the pointers
  // into it are then cleared.
  if (m_dllMain) m_dllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
  dlclose(m_handle);
  m_handle = nullptr;
  m_getClassObject = nullptr;
  m_canUnloadNow = nullptr;
  m_register = m_unregister = nullptr;
  m_dllMain = nullptr;
}

HRESULT ModuleLoader::getClassObject(REFCLSID clsid, REFIID iid, void** ppv) const {
  return m_getClassObject ? m_getClassObject(clsid, iid, ppv) : E_FAIL;
}
HRESULT ModuleLoader::canUnloadNow() const { return m_canUnloadNow ? m_canUnloadNow() : E_FAIL; }
HRESULT ModuleLoader::registerServer() const { return m_register ? m_register() : E_FAIL; }
HRESULT ModuleLoader::unregisterServer() const { return m_unregister ? m_unregister() : E_FAIL; }
BOOL ModuleLoader::dllMain(DWORD reason) const { return m_dllMain ? m_dllMain(nullptr, reason, nullptr) : FALSE; }
void* ModuleLoader::symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

}  // namespace hostsim
