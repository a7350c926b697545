// A group of the user's roster, a read-only directory group, or the groupless group (empty id).
#pragma once

#include <memory>
#include <string>

#include "ondra/contact.h"
#include "ondra/notifier.h"
#include "ondra/unified.h"

namespace OndraUnified {

class ContactGroupNotifiers : public NotifierSet {
 public:
  ContactGroupNotifiers() { enroll({&contacts, &changed}); }
  // 0: members changed (flag, added contacts, removed contacts; either list may be null).
  Notifier<bool, SharedList<Contact>, SharedList<Contact>> contacts;
  // 1: the group's own properties (name) changed.
  Notifier<> changed;
};

class ContactGroup {
 public:
  virtual ~ContactGroup() = default;
  // Empty for the group of contacts without a group. User groups usually have id == name.
  virtual std::string getId() const = 0;
  virtual std::string getName() const = 0;
  // The text a group picker lists.
  virtual std::string getListText() const = 0;
  // Directory groups are read-only.
  virtual bool isReadOnly() const = 0;
  virtual SharedList<Contact> getContacts() const = 0;
  // Membership changes: answered at once (false when refused), reported later through the
  // contacts notifier.
  virtual bool addContacts(const SharedList<Contact>& contacts) = 0;
  virtual bool addContact(const std::shared_ptr<Contact>& contact) = 0;
  virtual bool removeContact(const std::shared_ptr<Contact>& contact) = 0;
  virtual bool moveContact(const std::shared_ptr<Contact>& contact, const std::shared_ptr<ContactGroup>& target) = 0;
  virtual bool rename(const std::string& newName) = 0;
  virtual std::shared_ptr<ContactGroupNotifiers> getNotifiers() const = 0;
};

// A group found by a directory-group search.
class DirectoryGroup {
 public:
  DirectoryGroup(std::string name, std::string id, std::string unifiedId)
      : m_name(std::move(name)), m_id(std::move(id)), m_unifiedId(std::move(unifiedId)) {}
  virtual ~DirectoryGroup() = default;
  const std::string& getName() const { return m_name; }
  const std::string& getId() const { return m_id; }
  const std::string& getUnifiedId() const { return m_unifiedId; }

 private:
  std::string m_name;
  std::string m_id;
  std::string m_unifiedId;
};

}  // namespace OndraUnified
