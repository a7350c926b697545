// The module's COM entry points, exported with C linkage. The host loads the module, asks
// DllGetClassObject for the factory of the module's class id, creates one plug-in object and
// later asks DllCanUnloadNow whether it may unload the module.
#include "core/comboundary.h"
#include "core/moduleglobals.h"
#include "core/plugin/pluginfactory.h"
#include "host/pluginclassids.h"
#include "win32/uithread.h"

#define QUILLO_EXPORT extern "C" __attribute__((visibility("default")))

QUILLO_EXPORT BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

// The factory and the plug-in object it makes live on the UI thread.
QUILLO_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  WIN32_DCHECK_UI_THREAD();
  return guardedCall(nullptr, L"DllGetClassObject", [&]() -> HRESULT {
    if (!IsEqualCLSID(rclsid, CLSID_TrovialPlugin)) return CLASS_E_CLASSNOTAVAILABLE;
    return CPluginFactory::create(riid, ppv);
  });
}

// Any thread may ask: it only reads the live count.
QUILLO_EXPORT HRESULT DllCanUnloadNow() { return InterlockedRead(&g_liveObjectCount) == 0 ? S_OK : S_FALSE; }

// Nothing is registered: the host knows the module's file and class id by itself.
static HRESULT registerNothing() { return S_FALSE; }
QUILLO_EXPORT HRESULT DllRegisterServer() { return registerNothing(); }
QUILLO_EXPORT HRESULT DllUnregisterServer() { return registerNothing(); }
