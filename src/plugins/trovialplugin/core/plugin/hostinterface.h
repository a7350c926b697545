// A host interface asked of the runtime for one use and released when the holder ends. The
// managers query the host's shell menu, toolbar and notification service per call, as the host
// expects, and never keep them.
#pragma once

#include <memory>

#include "host/pluginruntime.h"

struct ComReleaser {
  void operator()(IUnknown* object) const {
    if (object) object->Release();
  }
};

template <class Interface>
using HostInterfacePtr = std::unique_ptr<Interface, ComReleaser>;

// Null for a null runtime or when the runtime does not give the interface.
template <class Interface>
HostInterfacePtr<Interface> queryHostInterface(IUnknown* runtime, REFIID iid) {
  Interface* found = nullptr;
  if (!runtime || FAILED(runtime->QueryInterface(iid, reinterpret_cast<void**>(&found)))) return nullptr;
  return HostInterfacePtr<Interface>(found);
}
