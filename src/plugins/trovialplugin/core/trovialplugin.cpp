/*
 * Keeps the plug-in object's lifetime, its COM identity and the process-wide pointer to it.
 */
#include "core/trovialplugin.h"

#include <new>

#include "core/moduleglobals.h"

TrovialPlugin* TrovialPlugin::s_instance = nullptr;

TrovialPlugin* TrovialPlugin::createObject() { return new (std::nothrow) TrovialPlugin(); }

TrovialPlugin::TrovialPlugin() {
  InterlockedIncrement(&g_liveObjectCount);
  s_instance = this;
}

TrovialPlugin::~TrovialPlugin() {
  // A later object may have taken the slot, so only its own entry is cleared.
  if (s_instance == this) s_instance = nullptr;
  InterlockedDecrement(&g_liveObjectCount);
}

HRESULT TrovialPlugin::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown)) {
    *ppvObject = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

// The count starts at 0, so the creator must take a reference before any Release.
ULONG TrovialPlugin::AddRef() { return InterlockedIncrement(&m_refCount); }

ULONG TrovialPlugin::Release() {
  ULONG count = InterlockedDecrement(&m_refCount);
  if (count == 0) delete this;
  // Uses the local copy, because the member is gone after the delete.
  return count;
}
