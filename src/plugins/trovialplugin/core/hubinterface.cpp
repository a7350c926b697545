#include "core/hubinterface.h"

#include "core/ztcontext.h"
#include "host/hub.h"

void HubInterfaceImpl::forwardToHub(const std::shared_ptr<ZTContext>& context) {
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  if (!runtime) return;
  IQuilloHub* hub = nullptr;
  if (FAILED(runtime->QueryInterface(IID_IQuilloHub, reinterpret_cast<void**>(&hub))) || !hub) return;
  hub->activateHubTab(m_hubId, m_tabId);
  hub->Release();
}
