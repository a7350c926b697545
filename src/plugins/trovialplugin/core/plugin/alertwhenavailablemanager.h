// Alert when available: the presence service reports here the contacts the user asked to be
// alerted about. A report with the flag set shows the host notification "Contact available" with
// the contact's name, status text and photo, a chat and a dismiss action; a report with the flag
// clear refreshes the status text and removes the notification 4000 ms later. Turning the alert
// off removes a showing notification. Made once per plug-in; registered with the presence service
// from log-in to log-out. UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ondra/callbacks.h"
#include "ondra/fwd.h"
#include "ondra/scopedconnection.h"
#include "win32/types.h"

class ZTContext;
class AlertOnAvailableInstance;
class NotificationInfo;

class AlertWhenAvailableManager : public OndraUnified::AlertOnAvailableCallback,
                                  public std::enable_shared_from_this<AlertWhenAvailableManager> {
 public:
  explicit AlertWhenAvailableManager(std::shared_ptr<ZTContext> context) : m_context(std::move(context)) {}
  ~AlertWhenAvailableManager() override;

  std::string getTypeName() const override { return "AlertOnAvailableCallback"; }
  void OnAlertOnAvailable(const std::string& contactId, bool flag) override;
  // Log-out: every showing notification removed, the photo setters let go. The instances stay
  // and are found again after the next log-in.
  void Unregister();

  void ShowNotification(const std::shared_ptr<AlertOnAvailableInstance>& instance);
  void UpdateNotification(const std::shared_ptr<AlertOnAvailableInstance>& instance);
  void RemoveNotification(const std::shared_ptr<AlertOnAvailableInstance>& instance);
  void OnChatButton(const std::shared_ptr<AlertOnAvailableInstance>& instance);
  void OnDismissButton(const std::shared_ptr<AlertOnAvailableInstance>& instance);
  void OnAlertSettingChanged(const std::shared_ptr<OndraUnified::Contact>& contact);

  std::shared_ptr<ZTContext> context() const { return m_context.lock(); }
  const std::vector<std::shared_ptr<AlertOnAvailableInstance>>& instances() const { return m_instances; }
  std::size_t listenedContactCount() const { return m_presenceListeners.size(); }

 private:
  std::shared_ptr<AlertOnAvailableInstance> findInstance(const std::string& contactId) const;
  std::shared_ptr<AlertOnAvailableInstance> makeInstance(const std::string& contactId);
  std::wstring statusTextOf(const std::shared_ptr<OndraUnified::Contact>& contact) const;

  std::weak_ptr<ZTContext> m_context;
  std::vector<std::shared_ptr<AlertOnAvailableInstance>> m_instances;
  // The presence listeners attached per contact id; kept weakly, the framework owns them.
  std::map<std::string, std::vector<std::weak_ptr<OndraUnified::Connection>>> m_presenceListeners;
  // Every listener attached, also those whose map entry was dropped: cut when the manager ends.
  std::vector<OndraUnified::ScopedConnection> m_allListeners;
};
