// One contact that the framework has reported for alert when available: its notification (id -1
// while none shows), the photo setter that brings its 32-pixel photo, the record and button
// callback last shown, and the pending removal timer. Held by the alert manager's list.
#pragma once

#include <functional>
#include <memory>

#include "host/notifications.h"
#include "ondra/contactphoto.h"
#include "ondra/fwd.h"
#include "plexa/oneshottimer.h"

class AlertWhenAvailableManager;
class AlertOnAvailableInstance;

// The photo callback of one instance; it keeps the last fitting photo.
class ContactPhotoSetter : public OndraUnified::ContactPhotoCallback {
 public:
  ContactPhotoSetter(std::shared_ptr<OndraUnified::Contact> contact, std::weak_ptr<AlertOnAvailableInstance> instance)
      : m_contact(std::move(contact)), m_instance(std::move(instance)) {}
  void OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>& contact,
                               const std::shared_ptr<OndraUnified::ContactPhoto>& photo) override;
  void OnContactPhotoEvent(const std::shared_ptr<OndraUnified::Contact>&) override {}
  std::shared_ptr<OndraUnified::ContactPhoto> photo() const { return m_photo; }

 private:
  std::shared_ptr<OndraUnified::ContactPhoto> m_photo;
  std::shared_ptr<OndraUnified::Contact> m_contact;
  std::weak_ptr<AlertOnAvailableInstance> m_instance;
};

// The host calls this for the notification's buttons; calls for another notification id are
// ignored.
class AlertOnAvailableNotificationButtonCallback
    : public OnNotificationCallback,
      public std::enable_shared_from_this<AlertOnAvailableNotificationButtonCallback> {
 public:
  AlertOnAvailableNotificationButtonCallback(std::function<void()> accept, std::function<void()> dismiss)
      : m_accept(std::move(accept)), m_dismiss(std::move(dismiss)) {}
  virtual ~AlertOnAvailableNotificationButtonCallback() = default;
  void onNotificationEvent(LONG notificationId, LONG eventCode) override;
  void onNotificationDismissed(LONG notificationId) override;
  void onNotificationAccepted(LONG notificationId) override;

  LONG notificationId = -1;

 private:
  std::function<void()> m_accept;
  std::function<void()> m_dismiss;
};

class AlertOnAvailableInstance : public std::enable_shared_from_this<AlertOnAvailableInstance> {
 public:
  AlertOnAvailableInstance(std::shared_ptr<OndraUnified::Contact> contact,
                           std::weak_ptr<AlertWhenAvailableManager> manager)
      : contact(std::move(contact)), manager(std::move(manager)) {}
  AlertOnAvailableInstance(const AlertOnAvailableInstance&) = delete;
  AlertOnAvailableInstance& operator=(const AlertOnAvailableInstance&) = delete;

  void CreatePhotoSetter();
  // Registers the photo setter with the contact and asks for the 32-pixel photo.
  void RequestPhoto();
  void StopPhoto();
  // A photo that came while the notification shows goes into it.
  void ApplyPhoto();
  // The removal after a flag-clear report. A newer report or a new notification ends the
  // pending one, so an old timer never removes a newer notification; the instance's end ends it.
  void StartRemovalTimer();
  void EndRemovalTimer();
  bool isShowing() const { return notificationId != -1; }

  LONG notificationId = -1;
  std::shared_ptr<OndraUnified::Contact> contact;
  std::shared_ptr<ContactPhotoSetter> photoSetter;
  std::shared_ptr<NotificationInfo> notificationInfo;
  std::shared_ptr<AlertOnAvailableNotificationButtonCallback> buttonCallback;
  std::weak_ptr<AlertWhenAvailableManager> manager;
  plexa::OneShotTimer removalTimer;
};
