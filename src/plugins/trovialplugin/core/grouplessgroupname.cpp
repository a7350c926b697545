/*
 * Asks the contact service for the base text and then for numbered variants until a lookup finds
 * no group.
 */
#include "core/grouplessgroupname.h"

#include "core/serviceaccessors.h"
#include "core/ztcontext.h"

std::string makeUniqueGrouplessGroupName(const std::shared_ptr<ZTContext>& context) {
  if (!context) return {};
  const std::string base = context->loadString(218);
  auto contacts = ApiWrappers::getContactService(context);
  if (!contacts) return base;
  std::string candidate = base;
  // The groups are finite, so some counter value is free.
  for (unsigned long counter = 1; contacts->findContactGroup(candidate); ++counter) {
    // Built from the base, not the last candidate, so suffixes do not pile up.
    candidate = base + " (" + std::to_string(counter) + ")";
  }
  return candidate;
}
