// Builders that append one entry to a selection context for a framework contact or a voicemail
// contact. A text field is set only from a non-empty source; an empty source leaves it null.
#pragma once

#include <memory>
#include <string>

#include "host/selectioncontext.h"
#include "ondra/fwd.h"

// name, jid, email and address from the contact; groupId from `groupId`; attribute
// "ContactType" = "Enterprise" or "Default".
void addContactToSelectionContext(const std::wstring& groupId, bool enterprise,
                                  const std::shared_ptr<OndraUnified::Contact>& contact,
                                  const std::shared_ptr<QuilloSelectionContextStruct>& context);

// name and the three voicemail details; attribute "ContactType" = "VoicemailContact".
void addVoicemailContactToSelectionContext(const std::shared_ptr<OndraUnified::VoicemailContact>& voicemailContact,
                                           const std::shared_ptr<QuilloSelectionContextStruct>& context);
