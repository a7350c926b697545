// The sim's business objects: people, their presence and phone numbers, and roster groups.
// Their setters are what tests and hostsim use to change the world; each fires the notifiers
// that the change concerns.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "ondra/ondra.h"

namespace ondrasim {

// Declarations are enough here, because this header names both classes only inside smart pointers.
class SimFramework;
class SimContactService;

class SimPhoneNumber : public OndraUnified::PhoneNumber {
 public:
  SimPhoneNumber(std::string number, int type, std::string displayNumber = {}, bool editable = true);
  std::string getNumber() const override { return m_number; }
  std::string getDisplayNumber() const override { return m_displayNumber; }
  std::string getUri() const override;
  int getType() const override { return m_type; }
  bool isEditable() const override { return m_editable; }
  std::shared_ptr<OndraUnified::PhoneNumberNotifiers> getNotifiers() const override { return m_notifiers; }

  // Changes fire the type, number and display-number notifiers that concern them.
  void set(int type, const std::string& number);
  void setDisplayNumber(const std::string& displayNumber);
  // Only stores the flag; no notifier fires, so a listener learns of it when it next asks.
  void setEditable(bool editable) { m_editable = editable; }
  // A dialling URI of its own; without one the URI is "tel:" and the number.
  void setUri(const std::string& uri) { m_uri = uri; }

 private:
  std::string m_number;
  std::string m_uri;
  int m_type;
  std::string m_displayNumber;
  bool m_editable;
  std::shared_ptr<OndraUnified::PhoneNumberNotifiers> m_notifiers;
};

// The inline getters answer the stored members directly, so a listener that reads back during a
// notification sees whatever is stored at that moment. A setter therefore has to store its value
// before it fires.
class SimPresence : public OndraUnified::Presence {
 public:
  SimPresence();
  int getState() const override { return m_state; }
  bool getStateFlag() const override { return m_stateFlag; }
  std::string getStatusText(bool custom) const override;
  bool allowsAlertOnAvailable() const override { return m_allowsAlert; }
  bool isMeetingIndicatorSet() const override { return m_meeting; }
  bool isSecondMeetingIndicatorSet() const override { return m_secondMeeting; }
  bool isCallIndicatorSet() const override { return m_call; }
  bool isPresentingIndicatorSet() const override { return m_presenting; }
  bool isMobile() const override { return m_mobile; }
  std::string getOutOfOfficeText() const override { return m_outOfOffice; }
  // Shared as const: a change of location replaces the whole object through setLocation, and
  // whoever still holds the earlier one keeps reading the earlier values.
  std::shared_ptr<const OndraUnified::Location> getLocation() const override { return m_location; }
  std::shared_ptr<OndraUnified::PresenceNotifiers> getNotifiers() const override { return m_notifiers; }

  // Seeding without notifications.
  void seed(int state, const std::string& statusText, const std::string& customText = {});
  // Changes fire the matching notifier (state: presence; texts: status).
  void setState(int state);
  void setStatusText(const std::string& statusText);
  void setCustomText(const std::string& customText);
  void setStateFlag(bool flag);
  void setAllowsAlertOnAvailable(bool allows);
  // Takes all four indicators together, so a caller that wants to change one passes the current
  // values of the other three.
  void setIndicators(bool meeting, bool secondMeeting, bool call, bool presenting);
  void setMobile(bool mobile);
  void setOutOfOfficeText(const std::string& text);
  // Null stands for a contact that shares no location.
  void setLocation(std::shared_ptr<const OndraUnified::Location> location);
  // The notifiers of the contact whose presence this is (told of state changes too).
  void setOwnerNotifiers(std::weak_ptr<OndraUnified::ContactNotifiers> owner) { m_ownerNotifiers = std::move(owner); }

 private:
  int m_state = OndraUnified::PresenceStateEnum::Available;
  bool m_stateFlag = false;
  std::string m_statusText;
  std::string m_customText;
  bool m_allowsAlert = true;
  bool m_meeting = false;
  bool m_secondMeeting = false;
  bool m_call = false;
  bool m_presenting = false;
  bool m_mobile = false;
  std::string m_outOfOffice;
  std::shared_ptr<const OndraUnified::Location> m_location;
  std::shared_ptr<OndraUnified::PresenceNotifiers> m_notifiers;
  // Weak, so that a presence still held elsewhere does not keep the notifiers of a vanished
  // contact alive. Lock it and test the result before each use.
  std::weak_ptr<OndraUnified::ContactNotifiers> m_ownerNotifiers;
};

// Must be owned by a shared pointer before shared_from_this is used; inside the constructor that
// call would throw. Live values and the values of an open edit session are stored side by side, in
// separate members.
class SimContact : public OndraUnified::Contact, public std::enable_shared_from_this<SimContact> {
 public:
  SimContact(std::weak_ptr<SimFramework> framework, std::string id);

  std::string getId() const override { return m_id; }
  // Falls back to the contact's own id while no unified id is set: id "a" with an empty unified id
  // answers "a", and after setUnifiedId("u1") it answers "u1". In the fallback case assignId
  // changes this answer too.
  std::string getUnifiedId() const override { return m_unifiedId.empty() ? m_id : m_unifiedId; }
  std::string getUri() const override { return m_uri; }
  int getType() const override { return m_type; }
  std::string getDisplayName() const override;
  // E-mail address, job title and company have no members of their own. They are read from the
  // properties, so a change to the property shows here without further work.
  std::string getEmail() const override { return getProperty(OndraUnified::ContactPropertyTypeEnum::EmailAddress); }
  std::string getEmailAddress() const override { return getEmail(); }
  std::string getFirstDetail() const override { return getProperty(OndraUnified::ContactPropertyTypeEnum::JobTitle); }
  std::string getSecondDetail() const override { return getProperty(OndraUnified::ContactPropertyTypeEnum::Company); }
  std::string getMarvistoAddress() const override { return m_marvistoAddress; }
  std::string getInitials() const override;
  std::string getProperty(int propertyType) const override;

  // Null for a contact whose presence the framework does not know.
  std::shared_ptr<OndraUnified::Presence> getPresence() const override {
    // The flag only hides the presence. The object lives on with its state and listeners, so
    // setting the flag again hands out the same one.
    return m_presenceKnown ? m_presence : nullptr;
  }
  OndraUnified::SharedList<OndraUnified::PhoneNumber> getPhoneNumbers() const override;
  std::shared_ptr<OndraUnified::ContactNotifiers> getNotifiers() const override { return m_notifiers; }

  // isDirectoryContact is the negation of this answer, so exactly one of the two holds at a time,
  // and joining or leaving the roster flips both.
  bool isInContactList() const override;
  bool isAddableA() const override { return m_addableA; }
  bool isAddableB() const override { return m_addableB; }
  bool allowsProfileEdit() const override { return m_allowsProfileEdit; }
  bool isCustomContact() const override { return m_custom; }
  bool isBot() const override { return m_bot; }
  bool isRecentContact() const override { return m_recent; }
  bool isAddressBookContact() const override { return m_addressBook; }
  // Everyone outside the roster is found in the directory.
  bool isDirectoryContact() const override { return !isInContactList(); }
  bool isPropertyEditable(int propertyType) const override;
  bool findDuplicateContact(const std::string& value, int kind) const override;
  void setModeFlag(bool modeFlag) override { m_modeFlag = modeFlag; }

  void addPhotoCallback(const std::shared_ptr<OndraUnified::ContactPhotoCallback>& callback) override;
  void removePhotoCallback(const std::shared_ptr<OndraUnified::ContactPhotoCallback>& callback) override;
  bool usesPrimaryPhotoRequest() const override { return m_primaryPhotoRequest; }
  void requestPhoto(const std::string& representationId) override;
  void requestPhotoAlternate(const std::string& representationId) override;
  void setPhotoRefreshFlag(bool refresh) override { m_photoRefresh = refresh; }
  void handlePhotoEvent() override;
  void setPhotoFromFile(const std::string& path) override;

  // Opens the edit session that ends with a commit or a cancel. The session's values have their
  // own storage (m_pending, m_pendingPhones, m_pendingPhotoPath), which lets a cancel drop them
  // without having to restore the live ones.
  void beginEdit() override;
  bool isEditing() const override { return m_editing; }
  void setProperty(int propertyType, const std::string& value) override;
  // Keep the returned object: it is what updatePhoneNumber and removePhoneNumber take. Framework
  // objects are compared by identity, so another phone object with the same digits does not stand
  // for this entry.
  std::shared_ptr<OndraUnified::PhoneNumber> addPhoneNumber(const std::string& number, int type) override;
  void updatePhoneNumber(const std::shared_ptr<OndraUnified::PhoneNumber>& phone, int type,
                         const std::string& number) override;
  void removePhoneNumber(const std::shared_ptr<OndraUnified::PhoneNumber>& phone) override;
  void commitEdit() override;
  void cancelEdit() override;
  void CommitChanges(const std::shared_ptr<OndraUnified::ContactGroup>& group) override;

  // Sim controls (outside an edit session; each fires its notifiers).
  void update(int propertyType, const std::string& value);
  // The setters written out in this class only store their value and fire no notifier. A listener
  // sees the new value when it next reads the contact, so a test that expects a reaction has to
  // cause a notification some other way.
  void setUnifiedId(const std::string& unifiedId) { m_unifiedId = unifiedId; }
  void setUri(const std::string& uri);
  void setType(int type);
  void setCustom(bool custom) { m_custom = custom; }
  void setBot(bool bot) { m_bot = bot; }
  void setRecent(bool recent) { m_recent = recent; }
  void setAddressBook(bool addressBook) { m_addressBook = addressBook; }
  void setSelf(bool self) { m_self = self; }
  bool isSelf() const { return m_self; }
  // Sets both flags in one call; pass the current value of the one that should stay.
  void setAddable(bool a, bool b) {
    m_addableA = a;
    m_addableB = b;
  }
  void setAllowsProfileEdit(bool allows) { m_allowsProfileEdit = allows; }
  void setMarvistoAddress(const std::string& address);
  void setPrimaryPhotoRequest(bool primary) { m_primaryPhotoRequest = primary; }
  void setPhoneNumbers(const std::vector<std::shared_ptr<SimPhoneNumber>>& phones);
  // The contact's picture; empty bytes: none (photo requests answer the placeholder).
  void setPhoto(std::vector<std::uint8_t> bytes,
                OndraUnified::PhotoFileTypeEnum::PhotoFileType type = OndraUnified::PhotoFileTypeEnum::Png);
  // A reference to the stored bytes, not a copy: a later setPhoto changes what it shows.
  const std::vector<std::uint8_t>& photoBytes() const { return m_photo; }
  // The presence the sim keeps for the contact, also while `getPresence` answers none.
  std::shared_ptr<SimPresence> simPresence() const { return m_presence; }
  // Affects getPresence alone; simPresence goes on answering the object, so a test can prepare a
  // state while the presence is unknown and reveal it afterwards.
  void setPresenceKnown(bool known) { m_presenceKnown = known; }
  // Reads back what setModeFlag last stored, false until then.
  bool modeFlag() const { return m_modeFlag; }
  int photoRequestCount() const { return m_photoRequests; }
  std::size_t photoCallbackCount() const;
  // Gives a custom contact its address when it is committed.
  void assignId(const std::string& id) { m_id = id; }

 private:
  void answerPhoto(const std::string& representationId);
  std::shared_ptr<SimContactService> service() const;

  // Weak, so that a contact does not keep the framework alive. Lock it and expect null when the
  // framework has ended before the contact.
  std::weak_ptr<SimFramework> m_framework;
  std::string m_id;
  std::string m_unifiedId;
  std::string m_uri;
  int m_type = 0;
  // Holds one text per property type, valid from 0 to kPropertyCount - 1. Types arrive as plain
  // int, so a value outside that range has to be turned away before it is used as an index.
  std::string m_properties[OndraUnified::ContactPropertyTypeEnum::kPropertyCount];
  std::string m_marvistoAddress;
  bool m_custom = false;
  bool m_bot = false;
  bool m_recent = false;
  bool m_addressBook = false;
  bool m_self = false;
  bool m_addableA = true;
  bool m_addableB = false;
  bool m_allowsProfileEdit = false;
  bool m_modeFlag = false;
  bool m_primaryPhotoRequest = true;
  bool m_presenceKnown = true;
  bool m_photoRefresh = false;
  int m_photoRequests = 0;
  std::vector<std::uint8_t> m_photo;
  OndraUnified::PhotoFileTypeEnum::PhotoFileType m_photoType = OndraUnified::PhotoFileTypeEnum::Unknown;
  std::vector<std::string> m_requestedRepresentations;
  // The contact does not keep its listeners alive. An owner that goes away without removing its
  // callback leaves an expired entry, which locks to null and has to be skipped.
  std::vector<std::weak_ptr<OndraUnified::ContactPhotoCallback>> m_photoCallbacks;
  std::shared_ptr<SimPresence> m_presence;
  std::vector<std::shared_ptr<SimPhoneNumber>> m_phones;
  // The same numbers under the framework's type: a vector of shared SimPhoneNumber does not
  // convert to a vector of shared PhoneNumber, so this list is built separately and must follow
  // changes to m_phones.
  OndraUnified::SharedList<OndraUnified::PhoneNumber> m_phoneList;
  std::shared_ptr<OndraUnified::ContactNotifiers> m_notifiers;

  // Edit session.
  struct PendingPhone {
    // The wanted type and number wait beside the phone object and not in it, because
    // SimPhoneNumber::set fires notifiers and would show an edit that may yet be cancelled.
    std::shared_ptr<SimPhoneNumber> phone;
    int type;
    std::string number;
  };
  bool m_editing = false;
  // The same size as m_properties, so an index means the same property in both.
  std::string m_pending[OndraUnified::ContactPropertyTypeEnum::kPropertyCount];
  std::vector<PendingPhone> m_pendingPhones;
  std::string m_pendingPhotoPath;
};

// Group kinds: the user's own groups, read-only directory groups, and the groupless group.
enum class GroupKind { User, Directory, Groupless };

class SimContactGroup : public OndraUnified::ContactGroup, public std::enable_shared_from_this<SimContactGroup> {
 public:
  SimContactGroup(std::weak_ptr<SimFramework> framework, std::string id, std::string name, GroupKind kind);

  std::string getId() const override { return m_id; }
  std::string getName() const override { return m_name; }
  // The name, unless the group was given a list text of its own.
  std::string getListText() const override { return m_listText.empty() ? m_name : m_listText; }
  // The groupless group answers false here just as a user group does; use kind() to tell those two
  // apart.
  bool isReadOnly() const override { return m_kind == GroupKind::Directory; }
  OndraUnified::SharedList<OndraUnified::Contact> getContacts() const override;
  bool addContacts(const OndraUnified::SharedList<OndraUnified::Contact>& contacts) override;
  bool addContact(const std::shared_ptr<OndraUnified::Contact>& contact) override;
  bool removeContact(const std::shared_ptr<OndraUnified::Contact>& contact) override;
  bool moveContact(const std::shared_ptr<OndraUnified::Contact>& contact,
                   const std::shared_ptr<OndraUnified::ContactGroup>& target) override;
  bool rename(const std::string& newName) override;
  std::shared_ptr<OndraUnified::ContactGroupNotifiers> getNotifiers() const override { return m_notifiers; }

  GroupKind kind() const { return m_kind; }
  // Membership goes by object, not by id: a second contact object with the same id is not a
  // member.
  bool contains(const SimContact* contact) const;
  // A reference to the live list. Copy it before a loop whose body may add or remove members, as
  // either can invalidate the iterators.
  const std::vector<std::shared_ptr<SimContact>>& members() const { return m_members; }
  // Immediate changes without notifications (seeding) and with them (the service's answers).
  void seedMember(const std::shared_ptr<SimContact>& contact);
  bool insertMember(const std::shared_ptr<SimContact>& contact);
  // The pointer serves to identify the member. The group may hold the last reference, so a caller
  // that goes on using the contact afterwards needs a shared pointer of its own.
  bool eraseMember(const SimContact* contact);
  // Stores the name alone. Renaming user group "Team" to "Crew" takes setName("Crew") and
  // setId("Crew"), and neither fires a notifier. The list text follows the new name unless the
  // group has one of its own.
  void setName(const std::string& name) { m_name = name; }
  // An empty text makes getListText answer the name again.
  void setListText(const std::string& listText) { m_listText = listText; }
  // A user group's id is its name: a rename gives it a new id.
  void setId(const std::string& id) { m_id = id; }

 private:
  std::shared_ptr<SimContactService> service() const;

  std::weak_ptr<SimFramework> m_framework;
  std::string m_id;
  std::string m_name;
  std::string m_listText;
  GroupKind m_kind;
  std::vector<std::shared_ptr<SimContact>> m_members;
  // Plain pointers, valid only while m_members holds the contacts. Change both together: a pointer
  // left here after its contact is gone could match a new contact created at the same address.
  std::unordered_set<const SimContact*> m_memberSet;  // the same members, for contains()
  // Mutable so that the const getContacts can fill it. It has the framework's element type, which
  // m_members lacks, and goes stale when the members change.
  mutable OndraUnified::SharedList<OndraUnified::Contact> m_list;
  std::shared_ptr<OndraUnified::ContactGroupNotifiers> m_notifiers;
};

}  // namespace ondrasim
