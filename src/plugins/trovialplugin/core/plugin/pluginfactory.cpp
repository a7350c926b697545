/*
 * Makes the module's class factory, which in turn creates plug-in objects for the host. Each
 * factory raises g_liveObjectCount when made and lowers it when its last reference goes, so
 * DllCanUnloadNow refuses while one exists. Both kinds of object are handed out through
 * QueryInterface for the interface the caller wants.
 */
#include "core/plugin/pluginfactory.h"

#include <new>

#include "core/comboundary.h"
#include "core/moduleglobals.h"
#include "core/plugin/trovialplugin.h"
#include "win32/comptr.h"
#include "win32/interfacetable.h"
#include "win32/uithread.h"

HRESULT CPluginFactory::create(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  auto* made = new (std::nothrow) CPluginFactory();
  if (!made) return E_OUTOFMEMORY;
  // Paired with the decrement in Release. It follows the null check because a failed allocation
  // must not leave the count raised.
  InterlockedIncrement(&g_liveObjectCount);
  // Held across QueryInterface so that a refusal frees the factory through Release.
  win32::ComPtr<CPluginFactory> factory(made);
  return factory->QueryInterface(riid, ppv);
}

HRESULT CPluginFactory::QueryInterface(REFIID riid, void** ppvObject) {
  return win32::InterfaceTable<IClassFactory>::answer(*this, riid, ppvObject);
}

ULONG CPluginFactory::AddRef() { return InterlockedIncrement(&m_refCount); }

ULONG CPluginFactory::Release() {
  ULONG count = InterlockedDecrement(&m_refCount);
  if (count == 0) {
    InterlockedDecrement(&g_liveObjectCount);
    delete this;
  }
  // The local copy is returned because the member is gone after the delete.
  return count;
}

HRESULT CPluginFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) {
  WIN32_DCHECK_UI_THREAD();
  return guardedCall(nullptr, L"CPluginFactory::CreateInstance", [&]() -> HRESULT {
    if (!ppvObject) return E_POINTER;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    // The held reference makes a refused QueryInterface destroy the object at once.
    win32::ComPtr<TrovialPlugin> plugin(TrovialPlugin::createObject());
    if (!plugin) return E_OUTOFMEMORY;
    return plugin->QueryInterface(riid, ppvObject);
  });
}

HRESULT CPluginFactory::LockServer(BOOL) { return E_NOTIMPL; }
