/*
 * Answers each typed service request by passing the stored factory pointer to the getService
 * template with the wanted type. Nothing is cached, so every call asks the factory again and may
 * get another answer than the last. The wrapper does not own the factory, which therefore has to
 * outlive it.
 */
#include "core/servicefactorywrapper.h"

using ApiWrappers::getService;

std::shared_ptr<OndraUnified::ContactService> ServiceFactoryWrapperImpl::getContactService() const {
  // The cast inside getService shares ownership with the pointer the factory gave, so a result
  // stays valid while held, even after this wrapper is gone.
  return getService<OndraUnified::ContactService>(m_factory);
}
std::shared_ptr<OndraUnified::ConversationService> ServiceFactoryWrapperImpl::getConversationService() const {
  return getService<OndraUnified::ConversationService>(m_factory);
}
std::shared_ptr<OndraUnified::SystemService> ServiceFactoryWrapperImpl::getSystemService() const {
  return getService<OndraUnified::SystemService>(m_factory);
}
std::shared_ptr<OndraUnified::ConfigService> ServiceFactoryWrapperImpl::getConfigService() const {
  return getService<OndraUnified::ConfigService>(m_factory);
}
std::shared_ptr<OndraUnified::PresenceService> ServiceFactoryWrapperImpl::getPresenceService() const {
  return getService<OndraUnified::PresenceService>(m_factory);
}
std::shared_ptr<OndraUnified::InstantMessageConversationService>
ServiceFactoryWrapperImpl::getInstantMessageConversationService() const {
  return getService<OndraUnified::InstantMessageConversationService>(m_factory);
}
std::shared_ptr<OndraUnified::TelephonyService> ServiceFactoryWrapperImpl::getTelephonyService() const {
  return getService<OndraUnified::TelephonyService>(m_factory);
}
std::shared_ptr<OndraUnified::VoicemailService> ServiceFactoryWrapperImpl::getVoicemailService() const {
  return getService<OndraUnified::VoicemailService>(m_factory);
}
