// Module handles of loaded shared objects and the ATL-style module object of an in-process
// server: the instance handle is the module's own load address.
#pragma once

#include <string>

#include "win32/types.h"

// The load address of the shared object (or executable) that holds `address`; null if none.
HMODULE moduleFromAddress(const void* address);

// Full path of the module, or of the executable for a null module. Answers the length written.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

namespace win32 {
std::wstring moduleFileName(HMODULE module);
}

namespace ATL {
// The module object of an in-process server. Define one in the module, constructed with an
// address inside the module.
class CAtlModule {
 public:
  explicit CAtlModule(const void* addressInModule) : m_hInstance(moduleFromAddress(addressInModule)) {}
  HINSTANCE GetModuleInstance() const { return m_hInstance; }
  HINSTANCE GetResourceInstance() const { return m_hInstance; }

 private:
  HINSTANCE m_hInstance;
};
}  // namespace ATL

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;
