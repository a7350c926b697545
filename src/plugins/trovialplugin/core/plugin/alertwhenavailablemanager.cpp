#include "core/plugin/alertwhenavailablemanager.h"

#include "core/ztcontext.h"
#include "host/notifications.h"
#include "plexa/log.h"

void AlertWhenAvailableManager::OnAlertOnAvailable(const std::string& /*contactId*/, bool flag) {
  std::shared_ptr<ZTContext> context = m_context.lock();
  if (!context) return;
  // The notification itself comes with the alert work.
  PLEXA_LOG_DETAIL(context->getPluginRuntime(), L"AlertWhenAvailableManager::OnAlertOnAvailable",
                   L"OnAlertOnAvailable " << flag);
}

void AlertWhenAvailableManager::Unregister() {
  std::shared_ptr<ZTContext> context = m_context.lock();
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  IQuilloNotifications* notifications = nullptr;
  if (runtime && !m_notificationIds.empty() &&
      SUCCEEDED(runtime->QueryInterface(IID_IQuilloNotifications, reinterpret_cast<void**>(&notifications))) &&
      notifications) {
    for (LONG id : m_notificationIds) notifications->removeNotification(id);
    notifications->Release();
  }
  m_notificationIds.clear();
}
