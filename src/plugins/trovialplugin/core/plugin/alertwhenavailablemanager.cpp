/*
 * Turns presence reports into host notifications and keeps an instance for each contact it
 * accepts. A report enters through OnAlertOnAvailable, which finds or makes the instance, then
 * shows a notification or refreshes the status text and starts the delayed removal. Button presses
 * come back through weakly held closures to OnChatButton or OnDismissButton, and a change of the
 * alert setting comes back through a presence listener to OnAlertSettingChanged. Every path that
 * takes a notification down goes through RemoveNotification, whose reset of the id to -1 marks the
 * instance as not showing.
 */
#include "core/plugin/alertwhenavailablemanager.h"

#include "core/plugin/alertonavailableinstance.h"
#include "core/serviceaccessors.h"
#include "core/servicefactorywrapper.h"
#include "core/ztcontext.h"
#include "host/notifications.h"
#include "ondra/ondra.h"
#include "quilloutils/stringutils.h"
#include "win32/comptr.h"
#include "win32/uithread.h"

namespace {

constexpr UINT kTitleMessage = 260;
constexpr LONG kAlertKind = 5;

// The context must not be null; ShowNotification checks it first. Photo, status text and button
// callback are filled in by the caller.
std::shared_ptr<NotificationInfo> makeAlertNotificationInfo(const std::shared_ptr<ZTContext>& context,
                                                            const std::shared_ptr<OndraUnified::Contact>& contact) {
  auto info = std::make_shared<NotificationInfo>();
  info->kind = kAlertKind;
  info->title = context->loadWString(kTitleMessage);
  info->displayName = quilloutils::toWideString(contact->getDisplayName());
  return info;
}

}  // namespace

// The framework's notifiers may outlive the module; a callable of ours left in one would run
// (or be destroyed) after the module's code is gone: m_allListeners cuts them all here.
AlertWhenAvailableManager::~AlertWhenAvailableManager() = default;

std::shared_ptr<AlertOnAvailableInstance> AlertWhenAvailableManager::findInstance(const std::string& contactId) const {
  for (const auto& instance : m_instances) {
    if (instance->contact && instance->contact->getId() == contactId) return instance;
  }
  return nullptr;
}

std::wstring AlertWhenAvailableManager::statusTextOf(const std::shared_ptr<OndraUnified::Contact>& contact) const {
  auto presence = contact ? contact->getPresence() : nullptr;
  return presence ? quilloutils::toWideString(presence->getStatusText(false)) : std::wstring();
}

std::shared_ptr<AlertOnAvailableInstance> AlertWhenAvailableManager::makeInstance(const std::string& contactId) {
  std::shared_ptr<ZTContext> context = m_context.lock();
  auto contacts = ApiWrappers::getContactService(context);
  auto presenceService = ApiWrappers::getPresenceService(context);
  if (!contacts || !presenceService) return nullptr;
  std::shared_ptr<OndraUnified::Contact> contact = contacts->getContactById(contactId);
  // A report for a contact whose alert is no longer set makes no instance, so OnAlertOnAvailable
  // then drops it.
  if (!contact || !presenceService->isAlertOnAvailableSet(contact->getId())) return nullptr;
  std::shared_ptr<OndraUnified::Presence> presence = contact->getPresence();
  if (!presence) return nullptr;
  if (auto notifiers = presence->getNotifiers()) {
    std::weak_ptr<AlertWhenAvailableManager> self = weak_from_this();
    // The contact's own presence keeps this callable: holding the contact weakly avoids a cycle
    // that would keep the contact for ever.
    std::weak_ptr<OndraUnified::Contact> weakContact = contact;
    std::shared_ptr<OndraUnified::Connection> handle = notifiers->alertOnAvailable.connect([self, weakContact]() {
      auto manager = self.lock();
      auto watched = weakContact.lock();
      if (manager && watched) manager->OnAlertSettingChanged(watched);
    });
    m_presenceListeners[contactId].push_back(handle);
    m_allListeners.emplace_back(handle);
  }
  auto instance = std::make_shared<AlertOnAvailableInstance>(contact, weak_from_this());
  instance->CreatePhotoSetter();
  m_instances.push_back(instance);
  instance->RequestPhoto();
  return instance;
}

void AlertWhenAvailableManager::OnAlertOnAvailable(const std::string& contactId, bool flag) {
  WIN32_DCHECK_UI_THREAD();
  std::shared_ptr<AlertOnAvailableInstance> instance = findInstance(contactId);
  if (!instance) instance = makeInstance(contactId);
  if (!instance) return;
  if (flag) {
    if (!instance->isShowing()) ShowNotification(instance);
    return;
  }
  // With the flag clear and nothing showing there is nothing to refresh or remove. Past this check
  // notificationInfo is not null, because ShowNotification stores it before it sets the id and
  // RemoveNotification keeps it.
  if (!instance->isShowing()) return;
  instance->notificationInfo->statusText = statusTextOf(instance->contact);
  UpdateNotification(instance);
  instance->StartRemovalTimer();
}

void AlertWhenAvailableManager::ShowNotification(const std::shared_ptr<AlertOnAvailableInstance>& instance) {
  std::shared_ptr<ZTContext> context = m_context.lock();
  if (!context || !instance->contact) return;
  // A removal still pending belongs to an earlier notification.
  instance->EndRemovalTimer();
  std::shared_ptr<NotificationInfo> info = makeAlertNotificationInfo(context, instance->contact);
  info->photo = instance->photoSetter ? instance->photoSetter->photo() : nullptr;
  info->statusText = statusTextOf(instance->contact);
  std::weak_ptr<AlertWhenAvailableManager> self = weak_from_this();
  // The instance keeps its callback, so the handlers hold the instance weakly (the manager's
  // list keeps it alive).
  std::weak_ptr<AlertOnAvailableInstance> weakInstance = instance;
  auto callback = std::make_shared<AlertOnAvailableNotificationButtonCallback>(
      [self, weakInstance]() {
        auto manager = self.lock();
        auto target = weakInstance.lock();
        if (manager && target) manager->OnChatButton(target);
      },
      [self, weakInstance]() {
        auto manager = self.lock();
        auto target = weakInstance.lock();
        if (manager && target) manager->OnDismissButton(target);
      });
  info->buttonCallback = callback;
  instance->buttonCallback = callback;
  instance->notificationInfo = info;
  auto notifications = win32::comCast<IQuilloNotifications>(context->getPluginRuntime());
  if (!notifications) return;
  // The id stays -1 if the host writes none, so the instance counts as not showing and the next
  // report with the flag set tries again.
  LONG id = -1;
  notifications->showNotification(info, &id);
  instance->notificationId = id;
  // The callback compares ids, so until this assignment it ignores events that carry the new id.
  callback->notificationId = id;
}

// The host gets only the id, so callers write their changes into notificationInfo before they call
// this.
void AlertWhenAvailableManager::UpdateNotification(const std::shared_ptr<AlertOnAvailableInstance>& instance) {
  if (!instance->isShowing()) return;
  std::shared_ptr<ZTContext> context = m_context.lock();
  if (auto notifications = win32::comCast<IQuilloNotifications>(runtimeOf(context)))
    notifications->updateNotification(instance->notificationId);
}

void AlertWhenAvailableManager::RemoveNotification(const std::shared_ptr<AlertOnAvailableInstance>& instance) {
  std::shared_ptr<ZTContext> context = m_context.lock();
  if (auto notifications = win32::comCast<IQuilloNotifications>(runtimeOf(context)))
    notifications->removeNotification(instance->notificationId);
  // Runs even when the host service cannot be reached, so the instance can show again.
  instance->notificationId = -1;
  // Only the record lets go of the callback; the instance keeps its own reference until the next
  // ShowNotification, so a button handler that led here does not lose its callback by this reset.
  if (instance->notificationInfo) instance->notificationInfo->buttonCallback.reset();
}

void AlertWhenAvailableManager::OnChatButton(const std::shared_ptr<AlertOnAvailableInstance>& instance) {
  std::shared_ptr<ZTContext> context = m_context.lock();
  auto factory = context ? context->getServiceFactory() : nullptr;
  auto chat = factory ? factory->getInstantMessageConversationService() : nullptr;
  if (chat && instance->contact) chat->startChat(instance->contact->getId());
  // The notification goes and the alert is used up even when no chat could be started.
  OnDismissButton(instance);
}

void AlertWhenAvailableManager::OnDismissButton(const std::shared_ptr<AlertOnAvailableInstance>& instance) {
  RemoveNotification(instance);
  // The alert is used up.
  auto presence = ApiWrappers::getPresenceService(m_context.lock());
  // By now the id is -1: if this removal sets off OnAlertSettingChanged, it finds nothing showing
  // and leaves the instance in the list.
  if (presence && instance->contact) presence->removeAlertOnAvailable(instance->contact->getId());
}

void AlertWhenAvailableManager::OnAlertSettingChanged(const std::shared_ptr<OndraUnified::Contact>& contact) {
  auto presence = ApiWrappers::getPresenceService(m_context.lock());
  if (!presence || !contact) return;
  std::string id = contact->getId();
  if (presence->isAlertOnAvailableSet(id)) return;
  if (std::shared_ptr<AlertOnAvailableInstance> instance = findInstance(id); instance && instance->isShowing()) {
    RemoveNotification(instance);
    // The local pointer keeps the instance alive through the erase. An instance that is not
    // showing stays listed, and findInstance returns it for a later report.
    std::erase(m_instances, instance);
  }
  m_presenceListeners.erase(id);
}

void AlertWhenAvailableManager::Unregister() {
  for (const auto& instance : m_instances) {
    if (instance->isShowing()) RemoveNotification(instance);
    instance->StopPhoto();
  }
  // The service is told last, after the showing notifications are taken down and the photo
  // callbacks are removed.
  if (auto presence = ApiWrappers::getPresenceService(m_context.lock())) presence->alertOnAvailableLoggedOut();
}
