// The shared configuration readers, writers and decisions. Every reader asks the configuration
// service again on each call, so a changed value is seen by the next call. A missing service or
// value reads as the empty text, so the readers then answer their empty-text answer.
#pragma once

#include <memory>

#include "ondra/fwd.h"

class ZTContext;

[[nodiscard]] bool isShowContactPictures(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] bool isShowOfflineContacts(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] bool isSortByPresence(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] bool isPresenceEnabled(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] bool isContactCardOnHover(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] bool isJawsSoundsEnabled(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] bool isUserEditableProfile(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] bool isProductModeTwo(const std::shared_ptr<ZTContext>& context);
// 1 when the presence server type is 0 and the system mode flag is clear, else 0.
[[nodiscard]] int isPresenceServerTypeZero(const std::shared_ptr<ZTContext>& context);
// From the host runtime, not the configuration.
[[nodiscard]] bool isPhoneMode(const std::shared_ptr<ZTContext>& context);
[[nodiscard]] bool productNameContainsMicrosoft(const std::shared_ptr<ZTContext>& context);

void setShowContactPictures(const std::shared_ptr<ZTContext>& context, bool shown);
void toggleShowOfflineContacts(const std::shared_ptr<ZTContext>& context);
void setSortPreference(const std::shared_ptr<ZTContext>& context, bool byPresence);

// Whether the contact may be offered to the add-contact command, button and card button.
[[nodiscard]] bool canAddContact(const std::shared_ptr<ZTContext>& context,
                                 const std::shared_ptr<OndraUnified::Contact>& contact);
// Whether the contact may be offered to the command that makes a custom contact from it.
[[nodiscard]] bool canAddAsCustomContact(const std::shared_ptr<ZTContext>& context,
                                         const std::shared_ptr<OndraUnified::Contact>& contact);
