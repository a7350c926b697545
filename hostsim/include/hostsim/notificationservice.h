// The simulated notification service: keeps the records it shows, by id (from 1), and lets tests
// press a notification's buttons.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/notifications.h"
#include "hostsim/comobject.h"

namespace hostsim {

class NotificationService : public IQuilloNotifications {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }

  HRESULT showNotification(std::shared_ptr<NotificationInfo> info, LONG* notificationId) override;
  HRESULT removeNotification(LONG notificationId) override;
  HRESULT updateNotification(LONG notificationId) override;

  // Showing now, by id.
  const std::map<LONG, std::shared_ptr<NotificationInfo>>& showing() const { return m_showing; }
  // Every call in order: "show 1", "update 1", "remove 1", "remove -1" ...
  const std::vector<std::wstring>& calls() const { return m_calls; }
  // The user's gestures, delivered to the notification's button callback while it lives.
  void accept(LONG notificationId);
  void dismiss(LONG notificationId);
  void raiseEvent(LONG notificationId, LONG eventCode);
  ULONG refCount() const { return m_refs.count(); }

 private:
  std::shared_ptr<OnNotificationCallback> callbackOf(LONG notificationId) const;

  HostRefCount m_refs;
  LONG m_nextId = 1;
  std::map<LONG, std::shared_ptr<NotificationInfo>> m_showing;
  std::vector<std::wstring> m_calls;
};

}  // namespace hostsim
