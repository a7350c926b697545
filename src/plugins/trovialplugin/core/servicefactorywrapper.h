// Typed access to the framework's services.
//
// getService<T> asks the framework's service factory for the service registered under T's
// type name and answers it only when it really is a T; a missing factory, an unknown name or a
// service of another type all answer empty, and callers end their operation quietly then.
#pragma once

#include <memory>

#include "ondra/ondra.h"

namespace ApiWrappers {

template <class T>
[[nodiscard]] std::shared_ptr<T> getService(OndraUnified::ServiceFactory* factory) {
  if (!factory) return nullptr;
  std::shared_ptr<OndraUnified::UnifiedService> service = factory->getService(OndraUnified::serviceTypeName<T>());
  if (!service) return nullptr;
  return std::dynamic_pointer_cast<T>(service);
}

}  // namespace ApiWrappers

class ServiceFactoryWrapper {
 public:
  virtual ~ServiceFactoryWrapper() = default;
  // The framework's own factory (not owned), possibly null.
  virtual OndraUnified::ServiceFactory* getUnifiedServiceFactory() const = 0;
  virtual std::shared_ptr<OndraUnified::ContactService> getContactService() const = 0;
  virtual std::shared_ptr<OndraUnified::ConversationService> getConversationService() const = 0;
  virtual std::shared_ptr<OndraUnified::SystemService> getSystemService() const = 0;
  virtual std::shared_ptr<OndraUnified::ConfigService> getConfigService() const = 0;
  virtual std::shared_ptr<OndraUnified::PresenceService> getPresenceService() const = 0;
  virtual std::shared_ptr<OndraUnified::InstantMessageConversationService> getInstantMessageConversationService()
      const = 0;
  virtual std::shared_ptr<OndraUnified::TelephonyService> getTelephonyService() const = 0;
  virtual std::shared_ptr<OndraUnified::VoicemailService> getVoicemailService() const = 0;
};

class ServiceFactoryWrapperImpl : public ServiceFactoryWrapper {
 public:
  explicit ServiceFactoryWrapperImpl(OndraUnified::ServiceFactory* factory) : m_factory(factory) {}

  OndraUnified::ServiceFactory* getUnifiedServiceFactory() const override { return m_factory; }
  std::shared_ptr<OndraUnified::ContactService> getContactService() const override;
  std::shared_ptr<OndraUnified::ConversationService> getConversationService() const override;
  std::shared_ptr<OndraUnified::SystemService> getSystemService() const override;
  std::shared_ptr<OndraUnified::ConfigService> getConfigService() const override;
  std::shared_ptr<OndraUnified::PresenceService> getPresenceService() const override;
  std::shared_ptr<OndraUnified::InstantMessageConversationService> getInstantMessageConversationService()
      const override;
  std::shared_ptr<OndraUnified::TelephonyService> getTelephonyService() const override;
  std::shared_ptr<OndraUnified::VoicemailService> getVoicemailService() const override;

 private:
  OndraUnified::ServiceFactory* m_factory;
};
