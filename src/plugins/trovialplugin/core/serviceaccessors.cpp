/*
 * Free functions that fetch services, windows and one group name through the context, so callers
 * need not know which factory supplies what. Services come from the context's service factory,
 * windows from its other factory, and the name from the context itself. Nothing is cached here,
 * and no pointer is tested on the way: the context and the factory it returns must both be
 * non-null.
 */
#include "core/serviceaccessors.h"

namespace ApiWrappers {

std::shared_ptr<OndraUnified::ContactService> getContactService(const std::shared_ptr<ZTContext>& context) {
  return context->getServiceFactory()->getContactService();
}
std::shared_ptr<OndraUnified::PresenceService> getPresenceService(const std::shared_ptr<ZTContext>& context) {
  return context->getServiceFactory()->getPresenceService();
}
std::shared_ptr<OndraUnified::ConfigService> getConfigService(const std::shared_ptr<ZTContext>& context) {
  return context->getServiceFactory()->getConfigService();
}
std::shared_ptr<OndraUnified::SystemService> getSystemService(const std::shared_ptr<ZTContext>& context) {
  return context->getServiceFactory()->getSystemService();
}
std::shared_ptr<OndraUnified::TelephonyService> getTelephonyService(const std::shared_ptr<ZTContext>& context) {
  return context->getServiceFactory()->getTelephonyService();
}
std::shared_ptr<OndraUnified::VoicemailService> getVoicemailService(const std::shared_ptr<ZTContext>& context) {
  return context->getServiceFactory()->getVoicemailService();
}

// The two plain window getters pass no context to the factory, unlike the getOrCreate calls below;
// use them to ask for a window without requesting its creation.
std::shared_ptr<AddContactWindow> getAddContactWindow(const std::shared_ptr<ZTContext>& context) {
  return context->getFactory()->getAddContactWindow();
}
std::shared_ptr<AddDirectoryGroupWindow> getAddDirectoryGroupWindow(const std::shared_ptr<ZTContext>& context) {
  return context->getFactory()->getAddDirectoryGroupWindow();
}
// The context goes along as an argument as well, so the factory has it at hand if it must build
// the window.
std::shared_ptr<AddContactWindow> getOrCreateAddContactWindow(const std::shared_ptr<ZTContext>& context) {
  return context->getFactory()->getOrCreateAddContactWindow(context);
}
std::shared_ptr<CreateNewGroupWindow> getOrCreateCreateNewGroupWindow(const std::shared_ptr<ZTContext>& context) {
  return context->getFactory()->getOrCreateCreateNewGroupWindow(context);
}
std::shared_ptr<RenameGroupWindow> getOrCreateRenameGroupWindow(const std::shared_ptr<ZTContext>& context) {
  return context->getFactory()->getOrCreateRenameGroupWindow(context);
}
std::shared_ptr<AddDirectoryGroupWindow> getOrCreateAddDirectoryGroupWindow(const std::shared_ptr<ZTContext>& context) {
  return context->getFactory()->getOrCreateAddDirectoryGroupWindow(context);
}

// Needs no factory, and answers a string of the caller's own.
std::string getGrouplessGroupName(const std::shared_ptr<ZTContext>& context) {
  return context->getGrouplessGroupName();
}

}  // namespace ApiWrappers
