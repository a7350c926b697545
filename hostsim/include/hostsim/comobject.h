// Host objects are owned by the simulated host, not by their COM reference count: AddRef and
// Release only count, so tests can check that plug-ins release what they take.
#pragma once

#include "win32/com.h"

namespace hostsim {

class HostRefCount {
 public:
  ULONG add() { return InterlockedIncrement(&m_count); }
  ULONG release() { return InterlockedDecrement(&m_count); }
  ULONG count() const { return m_count; }

 private:
  ULONG volatile m_count = 0;
};

}  // namespace hostsim
