// The system service: the mode flag, server health, service error events and the feature-set
// manager.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ondra/callbacks.h"
#include "ondra/notifier.h"
#include "ondra/unified.h"

namespace OndraUnified {

class ServerHealthNotifiers : public NotifierSet {
 public:
  ServerHealthNotifiers() { enroll({&changed}); }
  Notifier<> changed;  // 0: the status changed
};

class ServerHealthInformation {
 public:
  virtual ~ServerHealthInformation() = default;
  // Kind 10 is the presence and chat server.
  virtual int getServerKind() const = 0;
  // 1 = ready.
  virtual int getHealthStatus() const = 0;
  virtual std::shared_ptr<ServerHealthNotifiers> getNotifiers() const = 0;
};

// An error the framework reports (contact service id 1100).
class ServiceEvent {
 public:
  ServiceEvent(int errorCode, int serviceId, std::wstring errorText)
      : m_errorCode(errorCode), m_serviceId(serviceId), m_errorText(std::move(errorText)) {}
  virtual ~ServiceEvent() = default;
  int getErrorCode() const { return m_errorCode; }
  int getServiceId() const { return m_serviceId; }
  // User-readable; may hold "%s".
  const std::wstring& getErrorText() const { return m_errorText; }

 private:
  int m_errorCode;
  int m_serviceId;
  std::wstring m_errorText;
};

class FeatureSetManager {
 public:
  virtual ~FeatureSetManager() = default;
  virtual void registerFeatureSets(const IdList& featureSetIds,
                                   const std::shared_ptr<FeatureSetLifecycleCallback>& callback) = 0;
  virtual void unregisterFeatureSets(const IdList& featureSetIds,
                                     const std::shared_ptr<FeatureSetLifecycleCallback>& callback) = 0;
};

class SystemServiceNotifiers : public NotifierSet {
 public:
  SystemServiceNotifiers() {
    enroll({&modeFlag, &modeText, &network, &featureSets, &language, &serverHealth, &serviceEvents});
  }
  Notifier<> modeFlag;     // 0
  Notifier<> modeText;     // 1
  Notifier<> network;      // 2
  Notifier<> featureSets;  // 3
  Notifier<> language;     // 4
  // 5: server entries added or removed (flag, added, removed).
  Notifier<bool, SharedList<ServerHealthInformation>, SharedList<ServerHealthInformation>> serverHealth;
  // 6: service events (flag, added events, removed events).
  Notifier<bool, SharedList<ServiceEvent>, SharedList<ServiceEvent>> serviceEvents;
};

class SystemService : public UnifiedService {
 public:
  std::string getServiceTypeName() const override { return serviceTypeName<SystemService>(); }
  virtual bool getModeFlag() const = 0;
  virtual std::string getModeText() const = 0;
  virtual SharedList<ServerHealthInformation> getServerHealthInformation() = 0;
  virtual std::shared_ptr<FeatureSetManager> getFeatureSetManager() = 0;
  virtual std::shared_ptr<SystemServiceNotifiers> getNotifiers() = 0;
};

}  // namespace OndraUnified
