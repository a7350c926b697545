// The plug-in object: the one object the host creates and drives.
//
// Protocol with the host: CreateInstance, then initPlugin, loggedIn / loggedOut any number of
// times, hub and tab events while initialised, destroy, and the last Release. The object lives by
// its COM reference count (starting at 0); constructing it raises the module's live-object count
// and records it as the process-wide instance, destroying it undoes both.
#pragma once

#include "win32/com.h"

class TrovialPlugin : public IUnknown {
 public:
  // Allocates without throwing; null when memory runs out.
  static TrovialPlugin* createObject();

  TrovialPlugin();
  TrovialPlugin(const TrovialPlugin&) = delete;
  TrovialPlugin& operator=(const TrovialPlugin&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // The live plug-in object, or null.
  static TrovialPlugin* s_instance;

 protected:
  virtual ~TrovialPlugin();

 private:
  ULONG volatile m_refCount = 0;
};
