/*
 * Carries a contact's photo and the host's button events into one alert notification, and takes
 * that notification down after a delay. A photo travels from the contact to ContactPhotoSetter,
 * which filters and stores it, then to the instance's ApplyPhoto, which puts it into the record on
 * show and has the manager refresh it. Accept and dismiss events leave through two stored
 * closures. CreatePhotoSetter has to run before RequestPhoto, which does nothing without a setter.
 */
#include "core/plugin/alertonavailableinstance.h"

#include <utility>

#include "core/plugin/alertwhenavailablemanager.h"
#include "ondra/contact.h"
#include "quilloutils/fileutils.h"
#include "win32/uithread.h"

namespace {

constexpr UINT kRemovalDelayMs = 4000;
constexpr LONG kDismissEventCode = 5;

}  // namespace

void ContactPhotoSetter::OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                 const std::shared_ptr<OndraUnified::ContactPhoto>& photo) {
  std::shared_ptr<AlertOnAvailableInstance> instance = m_instance.lock();
  if (!instance || !contact || !photo || !m_contact) return;
  if (contact->getId() != m_contact->getId()) return;
  // Only the small avatar is kept; another size or an empty picture leaves the earlier photo in
  // place.
  if (photo->getRepresentationId() != quilloutils::FileUtils::getSmallAvatar32Identifier()) return;
  if (photo->getData().empty()) return;
  // Stored before the call because ApplyPhoto reads it back through photo(); if no notification
  // shows yet, ShowNotification picks it up later.
  m_photo = photo;
  instance->ApplyPhoto();
}

void AlertOnAvailableNotificationButtonCallback::onNotificationEvent(LONG id, LONG eventCode) {
  WIN32_DCHECK_UI_THREAD();
  if (id == notificationId && eventCode == kDismissEventCode && m_dismiss) m_dismiss();
}

void AlertOnAvailableNotificationButtonCallback::onNotificationDismissed(LONG id) {
  WIN32_DCHECK_UI_THREAD();
  if (id == notificationId && m_dismiss) m_dismiss();
}

void AlertOnAvailableNotificationButtonCallback::onNotificationAccepted(LONG id) {
  WIN32_DCHECK_UI_THREAD();
  if (id == notificationId && m_accept) m_accept();
}

void AlertOnAvailableInstance::CreatePhotoSetter() {
  photoSetter = std::make_shared<ContactPhotoSetter>(contact, weak_from_this());
}

void AlertOnAvailableInstance::RequestPhoto() {
  if (!contact || !photoSetter) return;
  // Registered before the request, so that an answer given during requestPhoto still reaches the
  // setter.
  contact->addPhotoCallback(photoSetter);
  contact->requestPhoto(quilloutils::FileUtils::getSmallAvatar32Identifier());
}

void AlertOnAvailableInstance::StopPhoto() {
  if (contact && photoSetter) contact->removePhotoCallback(photoSetter);
}

void AlertOnAvailableInstance::ApplyPhoto() {
  std::shared_ptr<AlertWhenAvailableManager> owner = manager.lock();
  if (!owner || !isShowing() || !notificationInfo || !photoSetter) return;
  notificationInfo->photo = photoSetter->photo();
  owner->UpdateNotification(shared_from_this());
}

void AlertOnAvailableInstance::StartRemovalTimer() {
  // The timer holds the instance and the manager weakly: the manager's list keeps the instance,
  // and an instance that ends takes its timer with it, so nothing of the module stays in the
  // host's loop once the plug-in has gone.
  removalTimer.start(kRemovalDelayMs, [weakSelf = weak_from_this(), owner = manager]() {
    auto self = weakSelf.lock();
    if (!self) return;
    self->removalTimer.cancel();
    if (auto locked = owner.lock()) locked->RemoveNotification(self);
  });
}

void AlertOnAvailableInstance::EndRemovalTimer() { removalTimer.cancel(); }
