// The class factory of the module's one creatable class, TrovialPlugin. Made afresh by every
// DllGetClassObject call; lives by its reference count, which starts at 0 (the QueryInterface
// that hands it out adds the first reference).
#pragma once

#include "win32/com.h"

class CPluginFactory final : public IClassFactory {
 public:
  CPluginFactory() = default;
  CPluginFactory(const CPluginFactory&) = delete;
  CPluginFactory& operator=(const CPluginFactory&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
  HRESULT LockServer(BOOL fLock) override;

  // Makes a factory and answers its QueryInterface; a refused request leaves no factory and no
  // live count behind.
  [[nodiscard]] static HRESULT create(REFIID riid, void** ppv);

 private:
  ~CPluginFactory() = default;
  ULONG volatile m_refCount = 0;
};
