/*
 * Plays the host's notification area: it numbers the notifications a plug-in shows, keeps them
 * until they are removed, and passes a simulated user's response to the plug-in's callback.
 */
#include "hostsim/notificationservice.h"

#include "win32/interfacetable.h"

namespace hostsim {

HRESULT NotificationService::QueryInterface(REFIID riid, void** ppvObject) {
  return win32::InterfaceTable<IQuilloNotifications>::answer(*this, riid, ppvObject);
}

HRESULT NotificationService::showNotification(std::shared_ptr<NotificationInfo> info, LONG* notificationId) {
  if (!info || !notificationId) return E_POINTER;
  // The id is taken after the argument check, so a refused call uses up no number.
  LONG id = m_nextId++;
  m_showing[id] = std::move(info);
  m_calls.push_back(L"show " + std::to_wstring(id));
  *notificationId = id;
  return S_OK;
}

HRESULT NotificationService::removeNotification(LONG notificationId) {
  m_calls.push_back(L"remove " + std::to_wstring(notificationId));
  m_showing.erase(notificationId);
  return S_OK;
}

HRESULT NotificationService::updateNotification(LONG notificationId) {
  m_calls.push_back(L"update " + std::to_wstring(notificationId));
  return S_OK;
}

std::shared_ptr<OnNotificationCallback> NotificationService::callbackOf(LONG notificationId) const {
  auto it = m_showing.find(notificationId);
  // The callback is held weakly. An unknown id and a callback that has gone both give null, and
  // the response is then dropped.
  return it == m_showing.end() ? nullptr : it->second->buttonCallback.lock();
}

// Answering doesn't remove the notification; that takes removeNotification(). The local pointer
// keeps the callback alive during the call, even if it removes its own notification.
void NotificationService::accept(LONG notificationId) {
  if (auto cb = callbackOf(notificationId)) cb->onNotificationAccepted(notificationId);
}

void NotificationService::dismiss(LONG notificationId) {
  if (auto cb = callbackOf(notificationId)) cb->onNotificationDismissed(notificationId);
}

void NotificationService::raiseEvent(LONG notificationId, LONG eventCode) {
  if (auto cb = callbackOf(notificationId)) cb->onNotificationEvent(notificationId, eventCode);
}

}  // namespace hostsim
