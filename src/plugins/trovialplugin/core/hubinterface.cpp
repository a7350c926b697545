/*
 * Reaches the host hub by casting the context's plug-in runtime to the hub interface, then
 * activates the stored tab.
 */
#include "core/hubinterface.h"

#include "core/ztcontext.h"
#include "host/hub.h"
#include "win32/comptr.h"

void HubInterfaceImpl::forwardToHub(const std::shared_ptr<ZTContext>& context) {
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  if (!runtime) return;
  win32::ComPtr<IQuilloHub> hub = win32::comCast<IQuilloHub>(runtime);
  if (!hub) return;
  hub->activateHubTab(m_hubId, m_tabId);
}
