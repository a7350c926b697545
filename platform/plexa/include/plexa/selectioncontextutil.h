// Questions about a selection context that need the framework.
#pragma once

#include <memory>

struct QuilloSelectionContextStruct;

namespace OndraUnified {
class ContactService;
}

namespace plexa {

class SelectionContextUtil {
 public:
  // True when an entry of the selection is the user's own contact: the very contact object the
  // service answers for the user, or an entry whose address equals its address (case ignored).
  // False without a selection, a service or an own contact.
  static bool selfIsInContext(const std::shared_ptr<QuilloSelectionContextStruct>& selection,
                              const std::shared_ptr<OndraUnified::ContactService>& contactService);
};

}  // namespace plexa
