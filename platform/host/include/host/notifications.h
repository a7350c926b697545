// The host's notification service: toasts shown, updated and removed by id. Obtained from the
// runtime with QueryInterface(IID_IQuilloNotifications) for each use and released afterwards.
// The host keeps the record it was given and shows it again, as it then stands, on update.
#pragma once

#include <memory>
#include <string>

#include "win32/com.h"

// {E3B58D06-41A9-4C7F-8E2D-5F0A9C6B1D34}
inline constexpr IID IID_IQuilloNotifications = {
    0xe3b58d06, 0x41a9, 0x4c7f, {0x8e, 0x2d, 0x5f, 0x0a, 0x9c, 0x6b, 0x1d, 0x34}};

// What the host calls back for a notification's buttons. Each call names the notification.
class OnNotificationCallback {
 public:
  // Event code 5 is the dismiss gesture.
  virtual void onNotificationEvent(LONG notificationId, LONG eventCode) = 0;
  virtual void onNotificationDismissed(LONG notificationId) = 0;
  virtual void onNotificationAccepted(LONG notificationId) = 0;

 protected:
  ~OnNotificationCallback() = default;
};

namespace OndraUnified {
class ContactPhoto;
}

// The notification record: the fields the plug-ins fill in.
class NotificationInfo {
 public:
  virtual ~NotificationInfo() = default;

  std::shared_ptr<OndraUnified::ContactPhoto> photo;
  std::wstring title;
  std::wstring statusText;
  std::wstring displayName;
  LONG kind = 1;
  std::weak_ptr<OnNotificationCallback> buttonCallback;
};

struct IQuilloNotifications : IUnknown {
  virtual HRESULT showNotification(std::shared_ptr<NotificationInfo> info, LONG* notificationId) = 0;
  virtual HRESULT removeNotification(LONG notificationId) = 0;
  virtual HRESULT updateNotification(LONG notificationId) = 0;

 protected:
  ~IQuilloNotifications() = default;
};
