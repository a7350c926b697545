// A host interface asked of the runtime for one use and released when the holder ends. The
// managers query the host's shell menu, toolbar and notification service per call, as the host
// expects, and never keep them.
#pragma once

#include "host/pluginruntime.h"
#include "win32/comptr.h"

template <class Interface>
using HostInterfacePtr = win32::ComPtr<Interface>;

// Null for a null runtime or when the runtime does not give the interface.
template <class Interface>
HostInterfacePtr<Interface> queryHostInterface(IUnknown* runtime, REFIID iid) {
  HostInterfacePtr<Interface> found;
  if (!runtime || FAILED(runtime->QueryInterface(iid, found.ReceiveVoid()))) return nullptr;
  return found;
}
