// The row object of every contact-tree item: the toolkit row with the contact-list data the tree
// and its panels keep on it. The tree makes every row it holds, so any row of a contact tree is
// one of these (contactViewItemOf answers null for any other row).
#pragma once

#include <memory>
#include <string>

#include "contactlist/buddyiteminfo.h"
#include "tuvi/treeview.h"

namespace OndraUnified {
class Contact;
class VoicemailContact;
}  // namespace OndraUnified

// Row ids of group rows; other rows keep 0.
inline constexpr int kGroupRowId = 10001;

// Control ids of the sub-items of a row.
enum ContactTreeSubItemId : int {
  kSubItemAvatar = 2000,
  kSubItemPresenceIcon = 2001,
  kSubItemName = 2002,
  kSubItemStatus = 2003,
  kSubItemGroupName = 2004,
  kSubItemGroupSubText = 2005,
  kSubItemExpandArrow = 2006,
  kSubItemAlertIcon = 2007,
  kSubItemGroupCount = 2008,
  kSubItemVoicemailSide = 2010,
  kSubItemVoicemailName = 2011,
};

class ContactViewItem : public QX::CViewItem {
 public:
  explicit ContactViewItem(int type = QX::VIEWITEM_CONTACT) : QX::CViewItem(type) {}

  // The object also keys the row for the toolkit's lookups by object.
  void SetContact(const std::shared_ptr<OndraUnified::Contact>& contact) {
    m_contact = contact;
    SetObject(contact.get());
  }
  const std::shared_ptr<OndraUnified::Contact>& GetContact() const { return m_contact; }
  void SetVoicemailContact(const std::shared_ptr<OndraUnified::VoicemailContact>& contact) {
    m_voicemailContact = contact;
    SetObject(contact.get());
  }
  const std::shared_ptr<OndraUnified::VoicemailContact>& GetVoicemailContact() const { return m_voicemailContact; }

  int m_rowId = 0;
  HTUVIWND m_treeWindow = nullptr;
  QX::IEventSink* m_eventSink = nullptr;
  std::wstring m_email;
  std::wstring m_voicemailDetail;
  // The sort key.
  std::wstring m_displayName;
  std::shared_ptr<BuddyPhoneNumbers> m_phoneNumbers;
  // The item's state bits at the last mouse selection.
  UINT m_stateCopy = 0;
  // Pixels kept free at the right end (the alert-on-available icon).
  int m_reservedRightWidth = 0;
  // Presence category 0 to 5 (the sort value); -1 none yet.
  int m_presenceCategory = -1;
  bool m_alertFlag = false;
  bool m_modeFlag = false;
  // Two values the panels keep on a row.
  int m_spareValue = 0;
  int m_spareValue2 = 0;

 private:
  std::shared_ptr<OndraUnified::Contact> m_contact;
  std::shared_ptr<OndraUnified::VoicemailContact> m_voicemailContact;
};

inline ContactViewItem* contactViewItemOf(QX::CViewItem* row) { return dynamic_cast<ContactViewItem*>(row); }
inline ContactViewItem* contactViewItemOf(QX::ITVItem* item) {
  return item ? contactViewItemOf(item->GetViewItem()) : nullptr;
}
