// The free accessors most code calls: services and dialogs through the context. The context must
// not be empty.
#pragma once

#include <memory>
#include <string>

#include "core/ztcontext.h"

namespace ApiWrappers {

// Every service accessor here takes the shared context and answers a shared pointer, so a caller
// that keeps the result shares ownership of the service. The conversation and instant-message
// services, which ServiceFactoryWrapper also offers, have no accessor in this group.
[[nodiscard]] std::shared_ptr<OndraUnified::ContactService> getContactService(
    const std::shared_ptr<ZTContext>& context);
[[nodiscard]] std::shared_ptr<OndraUnified::PresenceService> getPresenceService(
    const std::shared_ptr<ZTContext>& context);
[[nodiscard]] std::shared_ptr<OndraUnified::ConfigService> getConfigService(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] std::shared_ptr<OndraUnified::SystemService> getSystemService(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] std::shared_ptr<OndraUnified::TelephonyService> getTelephonyService(
    const std::shared_ptr<ZTContext>& context);
[[nodiscard]] std::shared_ptr<OndraUnified::VoicemailService> getVoicemailService(
    const std::shared_ptr<ZTContext>& context);

// The two plain getters are declared only for AddContactWindow and AddDirectoryGroupWindow.
[[nodiscard]] std::shared_ptr<AddContactWindow> getAddContactWindow(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] std::shared_ptr<AddDirectoryGroupWindow> getAddDirectoryGroupWindow(
    const std::shared_ptr<ZTContext>& context);
// All four dialog types have a getOrCreate form; CreateNewGroupWindow and RenameGroupWindow have
// no plain getter beside it, so code for those two cannot choose the other form here.
[[nodiscard]] std::shared_ptr<AddContactWindow> getOrCreateAddContactWindow(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] std::shared_ptr<CreateNewGroupWindow> getOrCreateCreateNewGroupWindow(
    const std::shared_ptr<ZTContext>& context);
[[nodiscard]] std::shared_ptr<RenameGroupWindow> getOrCreateRenameGroupWindow(
    const std::shared_ptr<ZTContext>& context);
[[nodiscard]] std::shared_ptr<AddDirectoryGroupWindow> getOrCreateAddDirectoryGroupWindow(
    const std::shared_ptr<ZTContext>& context);

// Answers a string by value, so the caller's copy stays unaffected by later changes elsewhere.
[[nodiscard]] std::string getGrouplessGroupName(const std::shared_ptr<ZTContext>& context);

}  // namespace ApiWrappers
