// The host's notification service: toasts shown, updated and removed by id. Obtained from the
// runtime with QueryInterface(IID_IQuilloNotifications) for each use and released afterwards.
// The host keeps the record it was given and shows it again, as it then stands, on update.
#pragma once

#include <cstdint>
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

// The notification record, in the host's field order. Plug-ins fill in the photo, the title, the
// status text, the display name, the kind and the button callback; the other fields keep the
// defaults construction gives them and mean only what the host makes of them.
class NotificationInfo {
 public:
  virtual ~NotificationInfo() = default;

  std::shared_ptr<OndraUnified::ContactPhoto> photo;
  std::wstring text1;
  std::wstring title;
  std::wstring text2, text3;
  BYTE byte1 = 0;
  std::wstring text4, text5, text6;
  std::uint16_t short1 = 0;
  LONG long1 = 0;
  std::wstring text7, text8, text9;
  std::wstring statusText;
  std::wstring displayName;
  std::wstring text10;
  LONG long2 = 0;
  std::wstring text11;
  LONG long3 = 2, long4 = 1;
  std::wstring text12;
  LONG long5 = 1, long6 = 1;
  std::wstring text13;
  LONG long7 = 3, long8 = 1, long9 = 1;
  std::wstring text14;
  LONG long10 = 3, long11 = 0;
  std::wstring text15;
  LONG long12 = 1, long13 = 0;
  std::wstring text16;
  LONG long14 = 2, long15 = 0;
  BYTE byte2 = 0;
  LONG long16 = 0, long17 = 0;
  std::wstring text17, text18;
  LONG long18 = 0;
  LONG long19 = 0;  // not set by the host's construction
  std::wstring text19;
  LONG long20 = 0, long21 = 1;
  LONG kind = 1;
  BYTE byte3 = 1, byte4 = 0, byte5 = 0;
  std::weak_ptr<OnNotificationCallback> buttonCallback;
  LONG long22 = 0, long23 = 0, long24 = 0, long25 = 0;
  std::wstring text20;
  std::string narrowText;
  LONG long26 = 0;
};

struct IQuilloNotifications : IUnknown {
  virtual HRESULT showNotification(std::shared_ptr<NotificationInfo> info, LONG* notificationId) = 0;
  virtual HRESULT removeNotification(LONG notificationId) = 0;
  virtual HRESULT updateNotification(LONG notificationId) = 0;

 protected:
  ~IQuilloNotifications() = default;
};

WIN32_DECLARE_IID(IQuilloNotifications, IID_IQuilloNotifications);
