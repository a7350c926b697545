// The row object of every contact-tree item: the toolkit row with the contact-list data the tree
// and its panels keep on it. The tree makes every row it holds, so any row of a contact tree is
// one of these (contactViewItemOf answers null for any other row).
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "contactlist/buddyiteminfo.h"
#include "tuvi/treeview.h"
#include "win32/oleauto.h"

namespace OndraUnified {
class Contact;
class VoicemailContact;
}  // namespace OndraUnified

class ContactViewItem;

// Told when a row comes to show another object, so that an index of rows by object stays right.
class ContactRowObserver {
 public:
  virtual void OnRowObjectChanged(ContactViewItem& row, const void* before) = 0;

 protected:
  ~ContactRowObserver() = default;
};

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

class ContactViewItem final : public QX::CViewItem {
 public:
  explicit ContactViewItem(int type = QX::VIEWITEM_CONTACT) : QX::CViewItem(type) {}

  // The object also keys the row for the toolkit's lookups by object.
  void SetContact(const std::shared_ptr<OndraUnified::Contact>& contact) {
    m_contact = contact;
    SetRowObject(contact.get());
  }
  const std::shared_ptr<OndraUnified::Contact>& GetContact() const { return m_contact; }
  void SetVoicemailContact(const std::shared_ptr<OndraUnified::VoicemailContact>& contact) {
    m_voicemailContact = contact;
    SetRowObject(contact.get());
  }
  const std::shared_ptr<OndraUnified::VoicemailContact>& GetVoicemailContact() const { return m_voicemailContact; }

  int m_rowId = 0;
  HTUVIWND m_treeWindow = nullptr;
  QX::IEventSink* m_eventSink = nullptr;
  std::wstring m_email;
  std::wstring m_voicemailDetail;
  // The sort key.
  std::wstring m_displayName;
  // Presence category 0 to 5 (the sort value); -1 none yet.
  int m_presenceCategory = -1;

 private:
  // What the comparisons read lies together: the name, the presence and the key's block (the
  // name it was made from, as bytes, then the key), so that a comparison with a row not touched
  // for long reads few places of memory.
  mutable std::size_t m_keyNameBytes = 0;
  mutable std::string m_keyBlock;
  mutable bool m_keyValid = false;

 public:
  // Held weakly: the tree that indexes the row may end before the row does.
  std::weak_ptr<ContactRowObserver> m_rowObserver;
  std::shared_ptr<BuddyPhoneNumbers> m_phoneNumbers;
  // The item's state bits at the last mouse selection.
  UINT m_stateCopy = 0;
  // Pixels kept free at the right end (the alert-on-available icon).
  int m_reservedRightWidth = 0;
  bool m_alertFlag = false;
  bool m_modeFlag = false;
  // Two values the panels keep on a row.
  int m_spareValue = 0;
  int m_spareValue2 = 0;

  // The collation key of m_displayName (up to its first null, as the comparison reads it), made
  // again whenever the name differs from the one it was made from: comparing keys is a byte
  // comparison, comparing names a collation each time.
  std::string_view NameSortKey() const {
    const std::size_t nameBytes = m_displayName.size() * sizeof(wchar_t);
    if (!m_keyValid || m_keyNameBytes != nameBytes ||
        std::memcmp(m_keyBlock.data(), m_displayName.data(), nameBytes) != 0) {
      const std::string key = win32::sortKey(NORM_IGNORECASE, m_displayName.c_str());
      m_keyBlock.reserve(nameBytes + key.size());
      m_keyBlock.assign(reinterpret_cast<const char*>(m_displayName.data()), nameBytes);
      m_keyBlock += key;
      m_keyNameBytes = nameBytes;
      m_keyValid = true;
    }
    return std::string_view(m_keyBlock).substr(m_keyNameBytes);
  }

 private:
  void SetRowObject(const void* object) {
    const void* before = GetObject();
    SetObject(object);
    if (before == object) return;
    if (auto observer = m_rowObserver.lock()) observer->OnRowObjectChanged(*this, before);
  }

  std::shared_ptr<OndraUnified::Contact> m_contact;
  std::shared_ptr<OndraUnified::VoicemailContact> m_voicemailContact;
};

// The class is final, so comparing the row's type is enough (the comparisons of a sort ask this
// for every row they read).
inline ContactViewItem* contactViewItemOf(QX::CViewItem* row) {
  return row && typeid(*row) == typeid(ContactViewItem) ? static_cast<ContactViewItem*>(row) : nullptr;
}
inline ContactViewItem* contactViewItemOf(QX::ITVItem* item) {
  return item ? contactViewItemOf(item->GetViewItem()) : nullptr;
}
