// The record that carries everything a contact-tree row shows: the framework objects behind the
// row, its texts, photo and presence, and for an update of an existing row the mask of the parts
// to refresh. Producers (the list panel, the search boxes, the photo listener) fill it; the tree
// reads it. A plain value with no behaviour beyond the phone-number copy below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/buddyphonenumber.h"
#include "ondra/unified.h"

namespace OndraUnified {
class Contact;
class ContactPhoto;
class PhoneNumber;
class VoicemailContact;
}  // namespace OndraUnified

// The decoded avatar bitmap of the imaging layer.
class CWicBitmap;

// Bits of tagBuddyItemInfo::updateMask. An existing row applies them in the order name, e-mail,
// phone numbers, avatar, location, then status / presence / status.
enum BuddyItemUpdateMask : std::uint32_t {
  kBuddyUpdateName = 0x0001,
  kBuddyUpdateStatus = 0x0002,
  kBuddyUpdateAvatar = 0x0004,
  kBuddyUpdatePresence = 0x0008,  // stores the presence state on the row, then as kBuddyUpdateStatus
  kBuddyUpdateStatusOnly = 0x0040,
  kBuddyUpdatePhoneNumbers = 0x0800,
  kBuddyUpdateEmail = 0x1000,
  kBuddyUpdateLocation = 0x2000,  // refreshes the status without storing the presence state
  kBuddyUpdateAll = 0xFFFF,       // a record that describes a whole row
};

// What an update with a given mask does to an existing row, in the order the row applies it.
// The avatar step runs only while the tree shows avatars; that is the tree's to decide.
struct BuddyItemUpdatePlan {
  bool name = false;
  bool email = false;
  bool phoneNumbers = false;
  bool avatar = false;
  // 0, 1 or 2: the location bit refreshes once, the status / presence group once more.
  int statusRefreshes = 0;
  bool storePresenceState = false;
};

BuddyItemUpdatePlan planBuddyItemUpdate(std::uint32_t mask);

struct tagBuddyItemInfo {
  std::shared_ptr<OndraUnified::Contact> contact;
  std::shared_ptr<OndraUnified::VoicemailContact> voicemailContact;
  std::shared_ptr<OndraUnified::ContactPhoto> photo;
  // Drawn in preference to `photo` when set.
  std::shared_ptr<CWicBitmap> avatarBitmap;
  std::wstring jid;
  std::wstring unifiedContactId;
  std::wstring displayName;
  std::wstring email;
  std::wstring voicemailDetail;
  std::wstring voicemailExtra;
  // Never empty: every record starts with its own empty list.
  std::shared_ptr<BuddyPhoneNumbers> phoneNumbers = std::make_shared<BuddyPhoneNumbers>();
  std::wstring sectionId;
  // Presence category 0 to 5; -1 is an unknown presence.
  std::int32_t presenceState = -1;
  std::int32_t badgeState = -1;
  std::wstring statusText;
  std::uint32_t updateMask = 0;
  std::int32_t statusArgument = 0;
  std::int32_t rowTag = 0;
};

// Appends one entry {type, number} per source phone number, in source order, to `target`;
// entries already there stay. Nothing happens when either list is missing.
void fillBuddyPhoneNumbers(const OndraUnified::SharedList<OndraUnified::PhoneNumber>& source,
                           const std::shared_ptr<BuddyPhoneNumbers>& target);

// A row's phone-number text: every non-empty number followed by ";", in list order ("123", "",
// "456" give "123;456;"). Empty for a missing or empty list.
std::wstring buddyPhoneNumbersText(const std::shared_ptr<BuddyPhoneNumbers>& numbers);
