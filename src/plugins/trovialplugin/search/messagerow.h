// One row of the hub search's message list: the message found, and its sender once the row was
// first bound or painted, with the binding that redraws the list when the sender's presence
// changes. Owned by the list until it is emptied.
#pragma once

#include <memory>

#include "ondra/contact.h"
#include "ondra/conversation.h"
#include "plexa/basicbinding.h"

struct MessageRow {
  std::shared_ptr<OndraUnified::Contact> sender;
  std::shared_ptr<OndraUnified::MessageSearchResult> message;
  std::shared_ptr<plexa::bindings::BasicBinding> senderBinding;
};
