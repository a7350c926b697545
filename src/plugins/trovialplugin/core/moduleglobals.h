// Module-wide state that keeps the module loaded, and the module object.
#pragma once

#include "win32/com.h"
#include "win32/module.h"

// Objects that keep the module loaded: live class factories and plug-in objects. Changed only by
// interlocked increment and decrement; read by DllCanUnloadNow.
extern ULONG volatile g_liveObjectCount;

// The module object of the in-process server; its instance handle is used for every resource
// load of the module.
ATL::CAtlModule& trovialModule();

// Keeps the module loaded while work of the module waits outside any COM object (a pool task, a
// closure it posts): DllCanUnloadNow answers S_FALSE until the last lock ends.
class ModuleLock {
 public:
  ModuleLock() { InterlockedIncrement(&g_liveObjectCount); }
  ~ModuleLock() { InterlockedDecrement(&g_liveObjectCount); }
  ModuleLock(const ModuleLock&) = delete;
  ModuleLock& operator=(const ModuleLock&) = delete;
};
