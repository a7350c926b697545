// Loads a plug-in module the way the host does: dlopen, then the COM exports by name.
#pragma once

#include <string>

#include "win32/com.h"

namespace hostsim {

class ModuleLoader {
 public:
  using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
  using CanUnloadNowFn = HRESULT (*)();
  using RegisterFn = HRESULT (*)();
  using DllMainFn = BOOL (*)(HINSTANCE, DWORD, LPVOID);

  ModuleLoader() = default;
  ~ModuleLoader();
  ModuleLoader(const ModuleLoader&) = delete;
  ModuleLoader& operator=(const ModuleLoader&) = delete;

  // The module beside this program (../lib/ or the same folder), else the one the build made;
  // QUILLO_PLUGIN overrides.
  static std::string defaultModulePath();

  // Loads the module and resolves its exports; false with error() set on failure.
  bool load(const std::string& path);
  void unload();
  bool loaded() const { return m_handle != nullptr; }
  const std::string& error() const { return m_error; }

  HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** ppv) const;
  HRESULT canUnloadNow() const;
  HRESULT registerServer() const;
  HRESULT unregisterServer() const;
  BOOL dllMain(DWORD reason) const;
  // Resolves any other export by name (the import interface, for example).
  void* symbol(const char* name) const;

 private:
  void* m_handle = nullptr;
  std::string m_error;
  GetClassObjectFn m_getClassObject = nullptr;
  CanUnloadNowFn m_canUnloadNow = nullptr;
  RegisterFn m_register = nullptr;
  RegisterFn m_unregister = nullptr;
  DllMainFn m_dllMain = nullptr;
};

}  // namespace hostsim
