#include "core/plugin/pluginfactory.h"

#include <new>

#include "core/comboundary.h"
#include "core/moduleglobals.h"
#include "core/plugin/trovialplugin.h"

HRESULT CPluginFactory::create(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  auto* factory = new (std::nothrow) CPluginFactory();
  if (!factory) return E_OUTOFMEMORY;
  InterlockedIncrement(&g_liveObjectCount);
  // Hold a reference across QueryInterface so that a refusal frees the factory through Release.
  factory->AddRef();
  HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

HRESULT CPluginFactory::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
    *ppvObject = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

ULONG CPluginFactory::AddRef() { return InterlockedIncrement(&m_refCount); }

ULONG CPluginFactory::Release() {
  ULONG count = InterlockedDecrement(&m_refCount);
  if (count == 0) {
    InterlockedDecrement(&g_liveObjectCount);
    delete this;
  }
  return count;
}

HRESULT CPluginFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) {
  return guardedCall(nullptr, L"CPluginFactory::CreateInstance", [&]() -> HRESULT {
    if (!ppvObject) return E_POINTER;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    TrovialPlugin* plugin = TrovialPlugin::createObject();
    if (!plugin) return E_OUTOFMEMORY;
    // The extra reference makes a refused QueryInterface destroy the object at once.
    plugin->AddRef();
    HRESULT hr = plugin->QueryInterface(riid, ppvObject);
    plugin->Release();
    return hr;
  });
}

HRESULT CPluginFactory::LockServer(BOOL) { return E_NOTIMPL; }
