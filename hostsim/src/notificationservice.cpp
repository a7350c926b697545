#include "hostsim/notificationservice.h"

namespace hostsim {

HRESULT NotificationService::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IQuilloNotifications) {
    *ppvObject = static_cast<IQuilloNotifications*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

HRESULT NotificationService::showNotification(std::shared_ptr<NotificationInfo> info, LONG* notificationId) {
  if (!info || !notificationId) return E_POINTER;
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
  return it == m_showing.end() ? nullptr : it->second->buttonCallback.lock();
}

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
