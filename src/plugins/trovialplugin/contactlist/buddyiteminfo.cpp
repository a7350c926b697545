/*
 * Copies phone numbers into a row's list, joins them into the row's text, and turns an update mask
 * into the steps an existing row takes.
 */
#include "contactlist/buddyiteminfo.h"

#include "ondra/phonenumber.h"
#include "quilloutils/stringutils.h"

void fillBuddyPhoneNumbers(const OndraUnified::SharedList<OndraUnified::PhoneNumber>& source,
                           const std::shared_ptr<BuddyPhoneNumbers>& target) {
  if (!source || !target) return;
  // Counts the old entries too, because the copy appends behind them.
  target->reserve(target->size() + source->size());
  for (const auto& phone : *source) {
    // The framework's lists hold no empty entries, but a missing one must not end the copy.
    if (phone) target->push_back({phone->getType(), phone->getNumber()});
  }
}

std::wstring buddyPhoneNumbersText(const std::shared_ptr<BuddyPhoneNumbers>& numbers) {
  std::wstring text;
  if (!numbers) return text;
  for (const auto& entry : *numbers) {
    if (entry.number.empty()) continue;
    text += quilloutils::toWideString(entry.number);
    text += L';';
  }
  return text;
}

BuddyItemUpdatePlan planBuddyItemUpdate(std::uint32_t mask) {
  BuddyItemUpdatePlan plan;
  plan.name = (mask & kBuddyUpdateName) != 0;
  plan.email = (mask & kBuddyUpdateEmail) != 0;
  plan.phoneNumbers = (mask & kBuddyUpdatePhoneNumbers) != 0;
  plan.avatar = (mask & kBuddyUpdateAvatar) != 0;
  if (mask & kBuddyUpdateLocation) ++plan.statusRefreshes;
  // These three bits share one refresh however many are set, while the location bit counts on its
  // own: 0x000A gives 1, 0x2000 gives 1 and 0x2008 gives 2.
  if (mask & (kBuddyUpdateStatus | kBuddyUpdatePresence | kBuddyUpdateStatusOnly)) ++plan.statusRefreshes;
  plan.storePresenceState = (mask & kBuddyUpdatePresence) != 0 || mask == kBuddyUpdateAll;
  return plan;
}
