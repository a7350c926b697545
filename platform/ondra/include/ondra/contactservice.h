// The contact service: the user's own contact, the roster of groups, lookups, searches, custom
// contacts, directory groups, limits, default photos and contact migration.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ondra/callbacks.h"
#include "ondra/contact.h"
#include "ondra/contactgroup.h"
#include "ondra/contactphoto.h"
#include "ondra/notifier.h"
#include "ondra/unified.h"

namespace OndraUnified {

class ContactServiceNotifiers : public NotifierSet {
 public:
  ContactServiceNotifiers() { enroll({&selfContact, &availability, &contactGroups}); }
  Notifier<> selfContact;   // 0: the user's own contact changed
  Notifier<> availability;  // 1: isAvailable changed
  // 2: groups added to or removed from the roster (flag, added groups, removed groups).
  Notifier<bool, SharedList<ContactGroup>, SharedList<ContactGroup>> contactGroups;
};

// Contact search kinds: 0 contacts, 1 bots, 3 the alternate directory search.
namespace ContactSearchKindEnum {
enum ContactSearchKind { Contacts = 0, Bots = 1, Alternate = 3 };
}

class ContactService : public UnifiedService {
 public:
  std::string getServiceTypeName() const override { return serviceTypeName<ContactService>(); }

  virtual std::shared_ptr<ContactServiceNotifiers> getNotifiers() = 0;
  virtual bool isAvailable() const = 0;
  virtual void onCreatingPRT() = 0;

  // Lookups (UTF-8 keys); empty when not found.
  virtual std::shared_ptr<Contact> getSelfContact() = 0;
  virtual std::shared_ptr<Contact> getContactById(const std::string& id) = 0;
  virtual std::shared_ptr<Contact> getContactByAddress(const std::string& address) = 0;
  virtual std::shared_ptr<Contact> getContactByEmail(const std::string& email) = 0;
  // The known contact of the address, or a new one outside the roster.
  virtual std::shared_ptr<Contact> findOrCreateContact(const std::string& address) = 0;
  virtual std::shared_ptr<Contact> getContactForSender(const std::string& senderId, const std::string& senderName,
                                                       int flags) = 0;

  // Groups. The list stays the same object until the roster changes.
  virtual SharedList<ContactGroup> getContactGroups() = 0;
  // By id; "" is the group of contacts without a group.
  virtual std::shared_ptr<ContactGroup> findContactGroup(const std::string& id) = 0;
  virtual std::shared_ptr<ContactGroup> getContactGroupByName(const std::string& name) = 0;
  // Reported later through notifier 2 and the observers.
  virtual void createContactGroup(const std::string& name) = 0;
  virtual void removeContactGroup(const std::string& id) = 0;
  virtual void removeDirectoryGroup(const std::string& id) = 0;
  virtual bool supportsDirectoryGroups() const = 0;
  virtual bool isDirectoryGroupSearchAvailable() const = 0;
  virtual void searchDirectoryGroups(const std::string& query, int count) = 0;
  virtual void addDirectoryGroup(const std::string& name, const std::string& id) = 0;
  virtual void addDirectoryGroupSearchCompletionCallback(
      const std::shared_ptr<DirectoryGroupSearchCompletionCallback>& callback) = 0;
  virtual void removeDirectoryGroupSearchCompletionCallback(
      const std::shared_ptr<DirectoryGroupSearchCompletionCallback>& callback) = 0;

  // Limits.
  virtual int getMaxContactCount() const = 0;
  virtual int getExcessContactCount() const = 0;
  virtual int getContactLimit() const = 0;

  // Contacts.
  virtual std::shared_ptr<Contact> createCustomContact() = 0;
  virtual std::shared_ptr<Contact> createCustomContactFromContact(const std::shared_ptr<Contact>& contact) = 0;
  virtual std::shared_ptr<Contact> createContact(const std::string& address, const std::string& displayName) = 0;
  // Adds the address to every named group (groups are looked up by name).
  virtual void addContactToGroups(const std::string& address, const StringList& groupNames,
                                  const std::string& displayName, const StringList& groupIds) = 0;
  virtual void checkForContactMigration(const std::shared_ptr<CheckForContactMigrationCallback>& callback) = 0;
  virtual void startContactMigration() = 0;

  // Searches, answered later through the completion callbacks.
  virtual void searchContacts(int kind, const std::string& query, int count) = 0;
  virtual void searchMoreContacts(int kind, int count) = 0;
  virtual void addContactSearchCompletionCallback(const std::shared_ptr<ContactSearchCompletionCallback>& callback) = 0;
  virtual void removeContactSearchCompletionCallback(
      const std::shared_ptr<ContactSearchCompletionCallback>& callback) = 0;

  // Photos and initials.
  virtual std::shared_ptr<ContactPhoto> getAvatarPhoto(const std::string& avatarId) = 0;
  virtual std::shared_ptr<ContactPhoto> getDefaultContactPhoto(const std::string& representationId) = 0;
  virtual std::shared_ptr<ContactPhoto> getDefaultPhoto(const std::string& representationId) = 0;
  virtual std::string getInitials(const std::string& name) = 0;
  virtual std::string getInitialsForName(const std::string& name) = 0;
  // A COLORREF (0x00BBGGRR) derived from the name.
  virtual std::uint32_t getInitialsColor(const std::string& name) = 0;

  // Observers are held weakly.
  virtual void addObserver(const std::shared_ptr<ContactServiceObserver>& observer) = 0;
  virtual void removeObserver(const std::shared_ptr<ContactServiceObserver>& observer) = 0;
};

}  // namespace OndraUnified
