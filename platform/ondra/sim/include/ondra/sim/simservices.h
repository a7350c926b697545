// The sim's services. Beyond the framework interfaces, each offers the controls that tests and
// hostsim use to seed it, change it and read what the module asked of it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ondra/ondra.h"
#include "ondra/sim/simcontact.h"

namespace ondrasim {

class SimFramework;

// Weakly held callbacks, called in registration order; removable while being called.
template <class T>
class CallbackList {
 public:
  void add(const std::shared_ptr<T>& callback) {
    if (!callback) return;
    for (auto& w : m_items) {
      if (w.lock() == callback) return;
    }
    m_items.push_back(callback);
  }
  void remove(const std::shared_ptr<T>& callback) {
    std::erase_if(m_items, [&](const std::weak_ptr<T>& w) {
      auto p = w.lock();
      return !p || p == callback;
    });
  }
  std::vector<std::shared_ptr<T>> live() const {
    std::vector<std::shared_ptr<T>> out;
    for (auto& w : m_items) {
      if (auto p = w.lock()) out.push_back(std::move(p));
    }
    return out;
  }
  bool contains(const std::shared_ptr<T>& callback) const {
    for (auto& w : m_items) {
      if (w.lock() == callback) return true;
    }
    return false;
  }
  std::size_t size() const { return live().size(); }

 private:
  std::vector<std::weak_ptr<T>> m_items;
};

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
  int creatingPrtCount() const { return m_creatingPrtCount; }
  int migrationStarts() const { return m_migrationStarts; }
  std::size_t observerCount() const { return m_observers.size(); }
  std::size_t searchCallbackCount() const { return m_searchCallbacks.size(); }
  // The last contact search asked: kind, query and page size.
  struct SearchRecord {
    int kind = -1;
    std::string query;
    int count = 0;
  };
  const std::vector<SearchRecord>& searches() const { return m_searchLog; }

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

 private:
  void invalidateGroups() { m_groupList.reset(); }
  // Removes a group of the given kind on a later turn and reports it as removed.
  void removeGroupLater(const std::shared_ptr<SimContactGroup>& group);
  void announceGroups(const OndraUnified::SharedList<OndraUnified::ContactGroup>& added,
                      const OndraUnified::SharedList<OndraUnified::ContactGroup>& removed);
  void membershipChanged(const std::shared_ptr<SimContact>& contact, bool wasInRoster);
  void runSearch(int kind, int count);

  std::weak_ptr<SimFramework> m_framework;
  std::shared_ptr<OndraUnified::ContactServiceNotifiers> m_notifiers;
  std::vector<std::shared_ptr<SimContact>> m_people;
  std::map<std::string, std::shared_ptr<SimContact>> m_byId;  // lower-cased id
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
  };
  std::map<int, SearchState> m_searchState;
  std::vector<SearchRecord> m_searchLog;
  bool m_available = true;
  bool m_supportsDirectoryGroups = true;
  bool m_directoryGroupSearchAvailable = true;
  bool m_migrationAvailable = false;
  int m_maxContactCount = 200;
  int m_contactLimit = 200;
  int m_creatingPrtCount = 0;
  int m_migrationStarts = 0;
  int m_customCount = 0;
  std::shared_ptr<OndraUnified::CheckForContactMigrationCallback> m_migrationCallback;
};

class SimLocationCapability : public OndraUnified::LocationCapability {
 public:
  SimLocationCapability() : m_notifiers(std::make_shared<OndraUnified::LocationCapabilityNotifiers>()) {}
  bool isEnabled() const override { return m_enabled; }
  std::shared_ptr<OndraUnified::LocationCapabilityNotifiers> getNotifiers() const override { return m_notifiers; }
  void setEnabled(bool enabled) {
    m_enabled = enabled;
    m_notifiers->capability.notify();
  }

 private:
  bool m_enabled = false;
  std::shared_ptr<OndraUnified::LocationCapabilityNotifiers> m_notifiers;
};

class SimPresenceService : public OndraUnified::PresenceService {
 public:
  explicit SimPresenceService(std::weak_ptr<SimFramework> framework);

  int getState() const override;
  void watchContacts(const std::shared_ptr<OndraUnified::Contact>& contact, bool immediate) override;
  void unwatchContacts(const std::shared_ptr<OndraUnified::Contact>& contact, bool immediate) override;
  void subscribeContactPresence(const OndraUnified::StringList& presenceIds) override;
  void unsubscribeContactPresence(const OndraUnified::StringList& presenceIds) override;
  void addAlertOnAvailableCallback(const std::shared_ptr<OndraUnified::AlertOnAvailableCallback>& callback) override {
    m_alertCallbacks.add(callback);
  }
  void removeAlertOnAvailableCallback(
      const std::shared_ptr<OndraUnified::AlertOnAvailableCallback>& callback) override {
    m_alertCallbacks.remove(callback);
  }
  bool isAlertOnAvailableSet(const std::string& contactId) const override { return m_alerts.count(contactId) != 0; }
  void addAlertOnAvailable(const std::string& contactId) override;
  void removeAlertOnAvailable(const std::string& contactId) override;
  void alertOnAvailableLoggedOut() override { ++m_alertLogouts; }
  std::shared_ptr<OndraUnified::LocationCapability> getLocationNotifiers() override { return m_location; }

  // --- Sim controls -------------------------------------------------------------------------
  // How many watches stand for the contact (watches minus unwatches, never below 0).
  int watchCount(const std::string& contactId) const;
  std::size_t watchedContactCount() const;
  bool isSubscribed(const std::string& presenceId) const { return m_subscribed.count(presenceId) != 0; }
  std::size_t alertCallbackCount() const { return m_alertCallbacks.size(); }
  int alertLogoutCount() const { return m_alertLogouts; }
  std::shared_ptr<SimLocationCapability> location() const { return m_location; }
  // Changes a contact's presence; when it becomes available (1) with an alert set, the alert
  // callbacks hear of it on a later turn with the flag set, and with the flag clear when it
  // leaves available.
  void setPresence(const std::shared_ptr<SimContact>& contact, int state, const std::string& statusText = {});
  void clear();

 private:
  std::weak_ptr<SimFramework> m_framework;
  std::map<std::string, int> m_watchCounts;
  std::set<std::string> m_subscribed;
  std::set<std::string> m_alerts;
  CallbackList<OndraUnified::AlertOnAvailableCallback> m_alertCallbacks;
  std::shared_ptr<SimLocationCapability> m_location;
  int m_alertLogouts = 0;
};

class SimConfigValue : public OndraUnified::ConfigValue {
 public:
  explicit SimConfigValue(std::wstring key)
      : m_key(std::move(key)), m_notifiers(std::make_shared<OndraUnified::ConfigValueNotifiers>()) {}
  std::wstring getKey() const override { return m_key; }
  std::wstring getValue() const override { return m_value; }
  bool isSet() const override { return m_set; }
  std::string getStoreName() const override { return m_set ? m_store : std::string(); }
  std::shared_ptr<OndraUnified::ConfigValueNotifiers> getNotifiers() const override { return m_notifiers; }

  void assign(const std::wstring& value, const std::string& store) {
    m_value = value;
    m_store = store;
    m_set = true;
  }
  void unset() {
    m_value.clear();
    m_store.clear();
    m_set = false;
  }

 private:
  std::wstring m_key;
  std::wstring m_value;
  std::string m_store;
  bool m_set = false;
  std::shared_ptr<OndraUnified::ConfigValueNotifiers> m_notifiers;
};

// Values written by the module land in the user's store; tests may name another store.
class SimConfigService : public OndraUnified::ConfigService {
 public:
  static constexpr const char* kUserStore = "UserConfigStore";

  std::shared_ptr<OndraUnified::ConfigValue> getConfigValue(const std::wstring& key) override { return entry(key); }
  // A change notifies the key's listeners at once, on the writer's turn.
  void setConfigValue(const std::wstring& key, const std::wstring& value) override;
  void removeConfigValue(const std::wstring& key) override;

  // --- Sim controls -------------------------------------------------------------------------
  void setValueFromStore(const std::wstring& key, const std::wstring& value, const std::string& store);
  // Seeding without notifications.
  void seed(const std::wstring& key, const std::wstring& value, const std::string& store = kUserStore);
  std::size_t writeCount() const { return m_writes; }
  void clear() { m_values.clear(); }

 private:
  std::shared_ptr<SimConfigValue> entry(const std::wstring& key);
  std::map<std::wstring, std::shared_ptr<SimConfigValue>> m_values;
  std::size_t m_writes = 0;
};

class SimServerHealth : public OndraUnified::ServerHealthInformation {
 public:
  SimServerHealth(int kind, int status)
      : m_kind(kind), m_status(status), m_notifiers(std::make_shared<OndraUnified::ServerHealthNotifiers>()) {}
  int getServerKind() const override { return m_kind; }
  int getHealthStatus() const override { return m_status; }
  std::shared_ptr<OndraUnified::ServerHealthNotifiers> getNotifiers() const override { return m_notifiers; }
  void setStatus(int status) {
    if (status == m_status) return;
    m_status = status;
    m_notifiers->changed.notify();
  }

 private:
  int m_kind;
  int m_status;
  std::shared_ptr<OndraUnified::ServerHealthNotifiers> m_notifiers;
};

class SimFeatureSetManager : public OndraUnified::FeatureSetManager {
 public:
  explicit SimFeatureSetManager(std::weak_ptr<SimFramework> framework) : m_framework(std::move(framework)) {}
  void registerFeatureSets(const OndraUnified::IdList& ids,
                           const std::shared_ptr<OndraUnified::FeatureSetLifecycleCallback>& callback) override;
  void unregisterFeatureSets(const OndraUnified::IdList& ids,
                             const std::shared_ptr<OndraUnified::FeatureSetLifecycleCallback>& callback) override;
  // Every call in order: (true for register, the ids).
  const std::vector<std::pair<bool, std::vector<int>>>& calls() const { return m_calls; }
  const std::multiset<int>& registered() const { return m_registered; }

 private:
  std::weak_ptr<SimFramework> m_framework;
  std::vector<std::pair<bool, std::vector<int>>> m_calls;
  std::multiset<int> m_registered;
};

class SimSystemService : public OndraUnified::SystemService {
 public:
  explicit SimSystemService(std::weak_ptr<SimFramework> framework);
  bool getModeFlag() const override { return m_modeFlag; }
  std::string getModeText() const override { return m_modeText; }
  OndraUnified::SharedList<OndraUnified::ServerHealthInformation> getServerHealthInformation() override;
  std::shared_ptr<OndraUnified::FeatureSetManager> getFeatureSetManager() override { return m_featureSets; }
  std::shared_ptr<OndraUnified::SystemServiceNotifiers> getNotifiers() override { return m_notifiers; }

  // --- Sim controls -------------------------------------------------------------------------
  void setModeFlag(bool flag);
  void setModeText(const std::string& text);
  // Adds a server entry (notifier 5 at once); answers it.
  std::shared_ptr<SimServerHealth> addServer(int kind, int status);
  std::shared_ptr<SimServerHealth> server(int kind) const;
  void setServerStatus(int kind, int status);
  std::shared_ptr<SimFeatureSetManager> featureSets() const { return m_featureSets; }
  // Notifier 6 at once (the framework's raiseServiceEvent defers it).
  void publishServiceEvent(const std::shared_ptr<OndraUnified::ServiceEvent>& event);

 private:
  std::weak_ptr<SimFramework> m_framework;
  bool m_modeFlag = false;
  std::string m_modeText;
  std::vector<std::shared_ptr<SimServerHealth>> m_servers;
  OndraUnified::SharedList<OndraUnified::ServerHealthInformation> m_serverList;
  std::shared_ptr<SimFeatureSetManager> m_featureSets;
  std::shared_ptr<OndraUnified::SystemServiceNotifiers> m_notifiers;
};

class SimBookmark : public OndraUnified::PersistentChatBookmark {
 public:
  SimBookmark(std::string roomId, std::string title, std::vector<std::uint8_t> picture);
  std::string getRoomId() const override { return m_roomId; }
  std::string getTitle() const override { return m_title; }
  std::string getDetailId() const override { return "detail:" + m_roomId; }
  std::shared_ptr<OndraUnified::SpaceAvatar> getAvatar() const override { return m_avatar; }
  std::shared_ptr<OndraUnified::PersistentChatBookmarkNotifiers> getNotifiers() const override { return m_notifiers; }
  void setTitle(const std::string& title) {
    m_title = title;
    m_notifiers->properties.notify();
  }

 private:
  std::string m_roomId;
  std::string m_title;
  std::shared_ptr<OndraUnified::SpaceAvatar> m_avatar;
  std::shared_ptr<OndraUnified::PersistentChatBookmarkNotifiers> m_notifiers;
};

struct SpaceSeed {
  std::string roomId;
  std::string title;
  std::string subtitle;
  std::vector<std::uint8_t> picture;
  struct Message {
    std::string text;
    std::string senderId;
    std::string senderName;
    std::int64_t timeMicros = 0;
  };
  std::vector<Message> messages;
  struct File {
    std::string fileName;
    std::string senderName;
    std::int64_t timeMicros = 0;
  };
  std::vector<File> files;
};

class SimInstantMessageService : public OndraUnified::InstantMessageConversationService {
 public:
  explicit SimInstantMessageService(std::weak_ptr<SimFramework> framework) : m_framework(std::move(framework)) {}

  void startChat(const std::string& contactId) override { m_startedChats.push_back(contactId); }
  void startChatWithContact(const std::shared_ptr<OndraUnified::Contact>& contact) override {
    m_startedChats.push_back(contact ? contact->getId() : std::string());
  }
  void searchConversations(int kind, const std::string& text, int count) override;
  void searchMoreConversations(int kind, int count) override;
  void addRoomSearchResultsCallback(const std::shared_ptr<OndraUnified::RoomSearchResultsCallback>& c) override {
    m_roomCallbacks.add(c);
  }
  void removeRoomSearchResultsCallback(const std::shared_ptr<OndraUnified::RoomSearchResultsCallback>& c) override {
    m_roomCallbacks.remove(c);
  }
  void addMessageSearchResultsCallback(const std::shared_ptr<OndraUnified::MessageSearchResultsCallback>& c) override {
    m_messageCallbacks.add(c);
  }
  void removeMessageSearchResultsCallback(
      const std::shared_ptr<OndraUnified::MessageSearchResultsCallback>& c) override {
    m_messageCallbacks.remove(c);
  }
  void addFileSearchResultsCallback(const std::shared_ptr<OndraUnified::FileSearchResultsCallback>& c) override {
    m_fileCallbacks.add(c);
  }
  void removeFileSearchResultsCallback(const std::shared_ptr<OndraUnified::FileSearchResultsCallback>& c) override {
    m_fileCallbacks.remove(c);
  }
  std::shared_ptr<OndraUnified::PersistentChatBookmark> getPersistentChatBookmark(const std::string& roomId) override;
  void requestSpaceDetails(const std::string& detailId) override;
  void openSpace(const std::string& roomId, int flags, const std::string& password) override;
  std::shared_ptr<OndraUnified::Conversation> getCurrentConversation(std::int64_t windowValue) override;

  // --- Sim controls -------------------------------------------------------------------------
  void clear();
  void addSpace(SpaceSeed space);
  void setCurrentRoom(const std::string& roomId) { m_currentRoom = roomId; }
  const std::vector<std::string>& startedChats() const { return m_startedChats; }
  const std::vector<std::string>& openedSpaces() const { return m_openedSpaces; }

 private:
  void runSearch(int kind, int count);

  std::weak_ptr<SimFramework> m_framework;
  std::vector<SpaceSeed> m_spaces;
  std::map<std::string, std::shared_ptr<SimBookmark>> m_bookmarks;
  CallbackList<OndraUnified::RoomSearchResultsCallback> m_roomCallbacks;
  CallbackList<OndraUnified::MessageSearchResultsCallback> m_messageCallbacks;
  CallbackList<OndraUnified::FileSearchResultsCallback> m_fileCallbacks;
  struct SearchState {
    std::string text;
    std::size_t offset = 0;
  };
  std::map<int, SearchState> m_searchState;
  std::string m_currentRoom;
  std::vector<std::string> m_startedChats;
  std::vector<std::string> m_openedSpaces;
};

class SimConversationService : public OndraUnified::ConversationService {
 public:
  int getConversationCount() const override { return m_count; }
  void setConversationCount(int count) { m_count = count; }

 private:
  int m_count = 0;
};

class SimTelephonyService : public OndraUnified::TelephonyService {
 public:
  bool isMeetingAddress(const std::string& text) const override;
  void addMeetingAddress(const std::string& address) { m_meetingAddresses.push_back(address); }
  void clear() { m_meetingAddresses.clear(); }

 private:
  std::vector<std::string> m_meetingAddresses;
};

class SimVoicemailService : public OndraUnified::VoicemailService {
 public:
  explicit SimVoicemailService(std::weak_ptr<SimFramework> framework) : m_framework(std::move(framework)) {}
  void searchVoicemailContacts(const std::string& query, int count) override;
  void addVoicemailContactSearchCompletionCallback(
      const std::shared_ptr<OndraUnified::VoicemailContactSearchCompletionCallback>& callback) override {
    m_callbacks.add(callback);
  }
  void removeVoicemailContactSearchCompletionCallback(
      const std::shared_ptr<OndraUnified::VoicemailContactSearchCompletionCallback>& callback) override {
    m_callbacks.remove(callback);
  }
  void addVoicemailContact(std::shared_ptr<OndraUnified::VoicemailContact> contact) {
    m_contacts.push_back(std::move(contact));
  }
  void clear() { m_contacts.clear(); }

 private:
  std::weak_ptr<SimFramework> m_framework;
  std::vector<std::shared_ptr<OndraUnified::VoicemailContact>> m_contacts;
  CallbackList<OndraUnified::VoicemailContactSearchCompletionCallback> m_callbacks;
};

class SimTelemetryService : public OndraUnified::TelemetryService {
 public:
  std::shared_ptr<OndraUnified::TelemetryEventRecord> createEventRecord() override;
  void submitEvent(const std::string& category,
                   const std::shared_ptr<OndraUnified::TelemetryEventRecord>& record) override;
  // Submitted events as (category, event name).
  const std::vector<std::pair<std::string, std::string>>& submitted() const { return m_submitted; }

 private:
  std::vector<std::pair<std::string, std::string>> m_submitted;
};

}  // namespace ondrasim
