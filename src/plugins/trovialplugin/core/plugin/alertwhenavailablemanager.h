// Alert when available: the presence service calls this manager when a contact the user watches
// becomes available; the manager shows the host notification. Made once per plug-in; registered
// with the presence service from log-in to log-out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ondra/callbacks.h"
#include "win32/types.h"

class ZTContext;

class AlertWhenAvailableManager : public OndraUnified::AlertOnAvailableCallback,
                                  public std::enable_shared_from_this<AlertWhenAvailableManager> {
 public:
  explicit AlertWhenAvailableManager(std::shared_ptr<ZTContext> context) : m_context(std::move(context)) {}

  void OnAlertOnAvailable(const std::string& contactId, bool flag) override;
  // Log-out: removes the notifications still shown and forgets them.
  void Unregister();

  std::shared_ptr<ZTContext> context() const { return m_context.lock(); }
  const std::vector<LONG>& shownNotifications() const { return m_notificationIds; }

 private:
  std::weak_ptr<ZTContext> m_context;
  std::vector<LONG> m_notificationIds;
};
