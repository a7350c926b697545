// The sim's contact service: the directory of people, the user's roster of groups, searches
// and photos, with the controls that seed it and read what the module asked of it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ondra/ondra.h"
#include "ondra/sim/addressindex.h"
#include "ondra/sim/callbacklist.h"
#include "ondra/sim/simcontact.h"

namespace ondrasim {

class SimFramework;

// A seeded directory group that a directory-group search finds and addDirectoryGroup adds.
struct DirectoryGroupSeed {
  std::string name;
  std::string id;
  std::string unifiedId;
  std::vector<std::string> memberIds;
};

class SimContactService : public OndraUnified::ContactService, public std::enable_shared_from_this<SimContactService> {
 public:
  explicit SimContactService(std::weak_ptr<SimFramework> framework);

  std::shared_ptr<OndraUnified::ContactServiceNotifiers> getNotifiers() override { return m_notifiers; }
  bool isAvailable() const override { return m_available; }
  void onCreatingPRT() override { ++m_creatingPrtCount; }

  std::shared_ptr<OndraUnified::Contact> getSelfContact() override { return m_self; }
  std::shared_ptr<OndraUnified::Contact> getContactById(const std::string& id) override;
  std::shared_ptr<OndraUnified::Contact> getContactByAddress(const std::string& address) override;
  std::shared_ptr<OndraUnified::Contact> getContactByEmail(const std::string& email) override;
  std::shared_ptr<OndraUnified::Contact> findOrCreateContact(const std::string& address) override;
  std::shared_ptr<OndraUnified::Contact> getContactForSender(const std::string& senderId, const std::string& senderName,
                                                             int flags) override;

  OndraUnified::SharedList<OndraUnified::ContactGroup> getContactGroups() override;
  std::shared_ptr<OndraUnified::ContactGroup> findContactGroup(const std::string& id) override;
  std::shared_ptr<OndraUnified::ContactGroup> getContactGroupByName(const std::string& name) override;
  void createContactGroup(const std::string& name) override;
  void removeContactGroup(const std::string& id) override;
  void removeDirectoryGroup(const std::string& id) override;
  bool supportsDirectoryGroups() const override { return m_supportsDirectoryGroups; }
  bool isDirectoryGroupSearchAvailable() const override { return m_directoryGroupSearchAvailable; }
  void searchDirectoryGroups(const std::string& query, int count) override;
  void addDirectoryGroup(const std::string& name, const std::string& id) override;
  void addDirectoryGroupSearchCompletionCallback(
      const std::shared_ptr<OndraUnified::DirectoryGroupSearchCompletionCallback>& callback) override {
    m_directoryGroupCallbacks.add(callback);
  }
  void removeDirectoryGroupSearchCompletionCallback(
      const std::shared_ptr<OndraUnified::DirectoryGroupSearchCompletionCallback>& callback) override {
    m_directoryGroupCallbacks.remove(callback);
  }

  int getMaxContactCount() const override { return m_maxContactCount; }
  int getExcessContactCount() const override;
  int getContactLimit() const override { return m_contactLimit; }

  std::shared_ptr<OndraUnified::Contact> createCustomContact() override;
  std::shared_ptr<OndraUnified::Contact> createCustomContactFromContact(
      const std::shared_ptr<OndraUnified::Contact>& contact) override;
  std::shared_ptr<OndraUnified::Contact> createContact(const std::string& address,
                                                       const std::string& displayName) override;
  void addContactToGroups(const std::string& address, const OndraUnified::StringList& groupNames,
                          const std::string& displayName, const OndraUnified::StringList& groupIds) override;
  void checkForContactMigration(
      const std::shared_ptr<OndraUnified::CheckForContactMigrationCallback>& callback) override;
  void startContactMigration() override;

  void searchContacts(int kind, const std::string& query, int count) override;
  void searchMoreContacts(int kind, int count) override;
  void addContactSearchCompletionCallback(
      const std::shared_ptr<OndraUnified::ContactSearchCompletionCallback>& callback) override {
    m_searchCallbacks.add(callback);
  }
  void removeContactSearchCompletionCallback(
      const std::shared_ptr<OndraUnified::ContactSearchCompletionCallback>& callback) override {
    m_searchCallbacks.remove(callback);
  }

  std::shared_ptr<OndraUnified::ContactPhoto> getAvatarPhoto(const std::string& avatarId) override;
  std::shared_ptr<OndraUnified::ContactPhoto> getDefaultContactPhoto(const std::string& representationId) override;
  std::shared_ptr<OndraUnified::ContactPhoto> getDefaultPhoto(const std::string& representationId) override;
  std::string getInitials(const std::string& name) override;
  std::string getInitialsForName(const std::string& name) override { return getInitials(name); }
  std::uint32_t getInitialsColor(const std::string& name) override;

  void addObserver(const std::shared_ptr<OndraUnified::ContactServiceObserver>& observer) override {
    m_observers.add(observer);
  }
  void removeObserver(const std::shared_ptr<OndraUnified::ContactServiceObserver>& observer) override {
    m_observers.remove(observer);
  }

  // --- Sim controls -------------------------------------------------------------------------
  // Drops people, groups and searches (seeding starts from here).
  void clear();
  std::shared_ptr<SimContact> addPerson(const std::string& id);
  std::shared_ptr<SimContact> person(const std::string& id) const;
  const std::vector<std::shared_ptr<SimContact>>& people() const { return m_people; }
  void setSelf(const std::shared_ptr<SimContact>& self);
  std::shared_ptr<SimContact> self() const { return m_self; }
  // Adds a group at once, without notifications (seeding).
  std::shared_ptr<SimContactGroup> seedGroup(const std::string& id, const std::string& name, GroupKind kind);
  std::shared_ptr<SimContactGroup> groupless() const { return m_groupless; }
  std::shared_ptr<SimContactGroup> group(const std::string& id) const;
  void addDirectoryGroupSeed(DirectoryGroupSeed seed) { m_directoryGroupSeeds.push_back(std::move(seed)); }

  void setAvailable(bool available);
  void setLimits(int maxContactCount, int contactLimit) {
    m_maxContactCount = maxContactCount;
    m_contactLimit = contactLimit;
  }
  void setDirectoryGroupSupport(bool supported, bool searchAvailable) {
    m_supportsDirectoryGroups = supported;
    m_directoryGroupSearchAvailable = searchAvailable;
  }
  void setMigrationAvailable(bool available) { m_migrationAvailable = available; }
  // The service's reports to the last migration check's callback (on a later turn); false when
  // no check was asked.
  bool reportMigrationAvailable();
  bool reportMigrationStatus(int status, int progress);
  // The session ended: the check's callback is forgotten (its code may be unloaded next).
  void forgetMigrationCallback() { m_migrationCallback.reset(); }
  int creatingPrtCount() const { return m_creatingPrtCount; }
  int migrationStarts() const { return m_migrationStarts; }
  std::size_t observerCount() const { return m_observers.size(); }
  std::size_t searchCallbackCount() const { return m_searchCallbacks.size(); }

  // Roster changes (answers of the group operations); each fires the notifiers it concerns.
  bool isInRoster(const SimContact* contact) const;
  void applyAdd(const std::shared_ptr<SimContactGroup>& group, const std::vector<std::shared_ptr<SimContact>>& add);
  void applyRemove(const std::shared_ptr<SimContactGroup>& group, const std::shared_ptr<SimContact>& contact);
  void applyRename(const std::shared_ptr<SimContactGroup>& group, const std::string& newName);
  std::shared_ptr<SimContact> toSim(const std::shared_ptr<OndraUnified::Contact>& contact) const;
  std::shared_ptr<SimContactGroup> toSim(const std::shared_ptr<OndraUnified::ContactGroup>& group) const;
  // A custom contact committed into a group: it joins the directory and the group.
  void commitCustomContact(const std::shared_ptr<SimContact>& contact, const std::shared_ptr<SimContactGroup>& group);
  // Any other contact than `except` that has the value (DuplicateKindEnum)?
  bool hasDuplicate(const SimContact* except, const std::string& value, int kind) const;
  // A person of the directory changed an address: the lookups follow.
  void addressChanged(const SimContact& contact, AddressIndex::Kind kind, const std::string& before,
                      const std::string& after);

 private:
  void invalidateGroups() { m_groupList.reset(); }
  // Removes a group of the given kind on a later turn and reports it as removed.
  void removeGroupLater(const std::shared_ptr<SimContactGroup>& group);
  void announceGroups(const OndraUnified::SharedList<OndraUnified::ContactGroup>& added,
                      const OndraUnified::SharedList<OndraUnified::ContactGroup>& removed);
  void membershipChanged(const std::shared_ptr<SimContact>& contact, bool wasInRoster);
  // Delivers the next page of the kind's search on a later turn (record: its search log entry).
  void runSearch(int kind, int count, std::size_t record);
  // Joins the directory: listed, found by id and by its addresses.
  void enlist(const std::shared_ptr<SimContact>& contact);
  std::shared_ptr<SimContact> firstByAddress(AddressIndex::Kind kind, const std::string& address) const;

  std::weak_ptr<SimFramework> m_framework;
  std::shared_ptr<OndraUnified::ContactServiceNotifiers> m_notifiers;
  std::vector<std::shared_ptr<SimContact>> m_people;
  std::map<std::string, std::shared_ptr<SimContact>> m_byId;  // lower-cased id
  AddressIndex m_addresses;                                   // by position in m_people
  std::unordered_map<const SimContact*, std::size_t> m_positions;
  std::shared_ptr<SimContact> m_self;
  std::vector<std::shared_ptr<SimContactGroup>> m_groups;
  std::shared_ptr<SimContactGroup> m_groupless;
  OndraUnified::SharedList<OndraUnified::ContactGroup> m_groupList;
  std::vector<DirectoryGroupSeed> m_directoryGroupSeeds;
  CallbackList<OndraUnified::ContactSearchCompletionCallback> m_searchCallbacks;
  CallbackList<OndraUnified::DirectoryGroupSearchCompletionCallback> m_directoryGroupCallbacks;
  CallbackList<OndraUnified::ContactServiceObserver> m_observers;
  struct SearchState {
    std::vector<std::shared_ptr<SimContact>> matches;
    std::size_t offset = 0;
    std::uint64_t generation = 0;
  };
  std::map<int, SearchState> m_searchState;
  bool m_available = true;
  bool m_supportsDirectoryGroups = true;
  bool m_directoryGroupSearchAvailable = true;
  bool m_migrationAvailable = false;
  int m_maxContactCount = 200;
  int m_contactLimit = 200;
  int m_creatingPrtCount = 0;
  int m_migrationStarts = 0;
  int m_customCount = 0;
  void deliverMigrationStatus(const std::shared_ptr<OndraUnified::CheckForContactMigrationCallback>& callback,
                              int status, int progress);
  // Held weakly: the caller keeps its callback, so one that outlived the code that made it (an
  // unloaded plug-in) is never called or destroyed here.
  std::weak_ptr<OndraUnified::CheckForContactMigrationCallback> m_migrationCallback;
};

}  // namespace ondrasim
