/*
 * Keeps the simulated directory of people, their groups, and the searches and migration reports
 * built on them. People sit in a vector whose positions are the keys of the address index, so
 * between calls to clear it may only grow at the end. The roster is not stored: a contact is in it
 * while the groupless group or a listed group contains it. Requests check their input at once,
 * then queue a closure with the framework, which looks at the state again, changes it and only
 * then notifies. Membership events come from comparing roster state before and after a change, so
 * the earlier state has to be read first.
 */
#include "ondra/sim/simcontactservice.h"

#include <algorithm>
#include <cctype>

#include "ondra/sim/simframework.h"
#include "simutil.h"

namespace ondrasim {

using namespace OndraUnified;
namespace P = ContactPropertyTypeEnum;

namespace {
// Reduces a phone number to its digits, so "(555) 01-00" becomes "5550100". The loop variable is
// unsigned because isdigit is undefined for negative char values.
std::string digitsOf(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isdigit(c)) out.push_back(static_cast<char>(c));
  }
  return out;
}
}  // namespace

SimContactService::SimContactService(std::weak_ptr<SimFramework> framework)
    : m_framework(std::move(framework)), m_notifiers(std::make_shared<ContactServiceNotifiers>()) {
  m_groupless = std::make_shared<SimContactGroup>(m_framework, std::string(), std::string(), GroupKind::Groupless);
}

// Drops people, positions and addresses together, because positions index m_people and m_positions
// is keyed by raw contact pointers. The groupless group is replaced by a new object, so its old
// members go with the old one. No notification is sent from here.
void SimContactService::clear() {
  m_people.clear();
  m_byId.clear();
  m_addresses.clear();
  m_positions.clear();
  m_self.reset();
  m_groups.clear();
  m_groupless = std::make_shared<SimContactGroup>(m_framework, std::string(), std::string(), GroupKind::Groupless);
  m_directoryGroupSeeds.clear();
  m_searchState.clear();
  invalidateGroups();
}

// Returns the known contact unchanged if the id, compared without regard to ASCII case, is already
// taken.
std::shared_ptr<SimContact> SimContactService::addPerson(const std::string& id) {
  if (auto existing = person(id)) return existing;
  auto contact = std::make_shared<SimContact>(m_framework, id);
  enlist(contact);
  return contact;
}

// Gives the contact its permanent position and indexes it under its current id and addresses.
// Callers first make sure through person() that the id is free, because a second contact with the
// same id would take over its m_byId entry. A contact without an id gets no such entry and cannot
// be found by person().
void SimContactService::enlist(const std::shared_ptr<SimContact>& contact) {
  const std::size_t position = m_people.size();
  m_people.push_back(contact);
  m_positions[contact.get()] = position;
  if (!contact->getId().empty()) m_byId[lowerAscii(contact->getId())] = contact;
  m_addresses.add(AddressIndex::Uri, contact->getUri(), position);
  m_addresses.add(AddressIndex::Email, contact->getEmail(), position);
  m_addresses.add(AddressIndex::Chat, contact->getChatAddress(), position);
}

// Moves one index entry from the old address to the new one, at the contact's unchanged position.
// Changes made before enlist can be ignored, because enlist reads the addresses as they are at
// that time.
void SimContactService::addressChanged(const SimContact& contact, AddressIndex::Kind kind, const std::string& before,
                                       const std::string& after) {
  auto it = m_positions.find(&contact);
  if (it == m_positions.end()) return;  // not in the directory yet
  m_addresses.remove(kind, before, it->second);
  m_addresses.add(kind, after, it->second);
}

std::shared_ptr<SimContact> SimContactService::firstByAddress(AddressIndex::Kind kind,
                                                              const std::string& address) const {
  std::size_t at = m_addresses.first(kind, address);
  return at == AddressIndex::npos ? nullptr : m_people[at];
}

std::shared_ptr<SimContact> SimContactService::person(const std::string& id) const {
  if (id.empty()) return nullptr;
  auto it = m_byId.find(lowerAscii(id));
  return it == m_byId.end() ? nullptr : it->second;
}

void SimContactService::setSelf(const std::shared_ptr<SimContact>& self) {
  // The old flag is cleared before the new one is set, so passing the same contact again leaves it
  // marked as self. Null leaves no self contact.
  if (m_self) m_self->setSelf(false);
  m_self = self;
  if (m_self) m_self->setSelf(true);
  m_notifiers->selfContact.notify();
}

// Adds a group without announcing it; callers that need an announcement call announceGroups
// afterwards. If the id exists, that group comes back as it is, and the name and kind passed here
// are ignored.
std::shared_ptr<SimContactGroup> SimContactService::seedGroup(const std::string& id, const std::string& name,
                                                              GroupKind kind) {
  if (kind == GroupKind::Groupless || id.empty()) return m_groupless;
  if (auto existing = group(id)) return existing;
  auto g = std::make_shared<SimContactGroup>(m_framework, id, name, kind);
  m_groups.push_back(g);
  invalidateGroups();
  return g;
}

// Ids are compared exactly, while getContactGroupByName ignores case. An empty id means the
// groupless group, so callers that must not touch that group test for an empty id first.
std::shared_ptr<SimContactGroup> SimContactService::group(const std::string& id) const {
  if (id.empty()) return m_groupless;
  for (const auto& g : m_groups) {
    if (g->getId() == id) return g;
  }
  return nullptr;
}

void SimContactService::setAvailable(bool available) {
  if (available == m_available) return;
  m_available = available;
  m_notifiers->availability.notify();
}

// --- Lookups ----------------------------------------------------------------------------------

std::shared_ptr<Contact> SimContactService::getContactById(const std::string& id) { return person(id); }

// An id match wins over any address match.
std::shared_ptr<Contact> SimContactService::getContactByAddress(const std::string& address) {
  if (address.empty()) return nullptr;
  if (auto c = person(address)) return c;
  // The earlier of the first holders of the address as a URI and as an e-mail.
  std::size_t uri = m_addresses.first(AddressIndex::Uri, address);
  std::size_t email = m_addresses.first(AddressIndex::Email, address);
  // npos has to compare greater than any real position for this to work. With the URI first held
  // at position 7 and the e-mail at 3, the contact at 3 is returned; if only one is found, that
  // one wins.
  std::size_t at = std::min(uri, email);
  return at == AddressIndex::npos ? nullptr : m_people[at];
}

std::shared_ptr<Contact> SimContactService::getContactByEmail(const std::string& email) {
  return firstByAddress(AddressIndex::Email, email);
}

// A contact made here uses the address as both its id and its display name. It is in the directory
// at once but in no group, so it is not part of the roster.
std::shared_ptr<Contact> SimContactService::findOrCreateContact(const std::string& address) {
  if (address.empty()) return nullptr;
  if (auto c = getContactByAddress(address)) return c;
  auto c = addPerson(address);
  c->update(P::DisplayName, address);
  return c;
}

// Matches by id alone, not by URI or e-mail as getContactByAddress does. A known contact keeps its
// display name even if senderName differs.
std::shared_ptr<Contact> SimContactService::getContactForSender(const std::string& senderId,
                                                                const std::string& senderName, int) {
  if (senderId.empty()) return nullptr;
  if (auto c = person(senderId)) return c;
  auto c = addPerson(senderId);
  c->update(P::DisplayName, senderName.empty() ? senderId : senderName);
  return c;
}

// --- Groups -----------------------------------------------------------------------------------

SharedList<ContactGroup> SimContactService::getContactGroups() {
  if (!m_groupList) {
    m_groupList = makeList<ContactGroup>();
    for (const auto& g : m_groups) m_groupList->push_back(g);
    // The groupless group is not part of m_groups, so it is appended here and comes last.
    m_groupList->push_back(m_groupless);
  }
  return m_groupList;
}

std::shared_ptr<ContactGroup> SimContactService::findContactGroup(const std::string& id) { return group(id); }

// Searches only m_groups, so the groupless group is never found by name.
std::shared_ptr<ContactGroup> SimContactService::getContactGroupByName(const std::string& name) {
  if (name.empty()) return nullptr;
  for (const auto& g : m_groups) {
    if (equalsIgnoreCase(g->getName(), name)) return g;
  }
  return nullptr;
}

void SimContactService::announceGroups(const SharedList<ContactGroup>& added, const SharedList<ContactGroup>& removed) {
  m_notifiers->contactGroups.notify(false, added, removed);
  // Observers are called only when groups were added; a removal reaches listeners through the
  // notifier alone.
  if (added && !added->empty()) {
    for (const auto& observer : m_observers.live()) observer->onContactGroupsAdded(added, removed);
  }
}

void SimContactService::createContactGroup(const std::string& name) {
  auto framework = m_framework.lock();
  if (!framework || name.empty() || getContactGroupByName(name)) return;
  if (framework->takeInjectedError("createContactGroup")) return;
  std::weak_ptr<SimContactService> weak = weak_from_this();
  framework->deliver([weak, name] {
    auto self = weak.lock();
    // Checked again because another request may have created the group between the call and its
    // delivery. The name also becomes the id, so both must be free.
    if (!self || self->getContactGroupByName(name) || self->group(name)) return;
    auto g = self->seedGroup(name, name, GroupKind::User);
    self->announceGroups(makeList<ContactGroup>({g}), nullptr);
  });
}

void SimContactService::removeContactGroup(const std::string& id) {
  auto framework = m_framework.lock();
  auto g = id.empty() ? nullptr : group(id);
  if (!framework || !g || g->kind() != GroupKind::User) return;
  if (framework->takeInjectedError("removeContactGroup")) return;
  removeGroupLater(g);
}

// Handles directory groups only, as removeContactGroup handles user groups only; each ignores the
// other kind.
void SimContactService::removeDirectoryGroup(const std::string& id) {
  auto g = id.empty() ? nullptr : group(id);
  if (!g || g->kind() != GroupKind::Directory) return;
  removeGroupLater(g);
}

// Shared last step of both removals. A group that has already left m_groups by the time of
// delivery is ignored, so two requests for the same group announce one removal.
void SimContactService::removeGroupLater(const std::shared_ptr<SimContactGroup>& group) {
  auto framework = m_framework.lock();
  if (!framework) return;
  std::weak_ptr<SimContactService> weak = weak_from_this();
  std::weak_ptr<SimContactGroup> weakGroup = group;
  framework->deliver([weak, weakGroup] {
    auto self = weak.lock();
    auto g = weakGroup.lock();
    if (!self || !g) return;
    auto it = std::find(self->m_groups.begin(), self->m_groups.end(), g);
    if (it == self->m_groups.end()) return;
    // The group must leave m_groups before membershipChanged runs, because isInRoster scans that
    // list and would still find the members here. The local g keeps the group and its member list
    // alive for the loop.
    self->m_groups.erase(it);
    self->invalidateGroups();
    // Each member was in the roster through this group, hence true. Only those in no other group
    // and not groupless get a membership event.
    for (const auto& member : g->members()) self->membershipChanged(member, true);
    self->announceGroups(nullptr, makeList<ContactGroup>({g}));
  });
}

void SimContactService::searchDirectoryGroups(const std::string& query, int count) {
  auto framework = m_framework.lock();
  if (!framework) return;
  // Recorded before the injected error is looked at, so that a failed search also leaves a record
  // to settle.
  const std::size_t record = framework->recordSearch({"directorygroups", 0, query, count});
  if (framework->takeInjectedError("searchDirectoryGroups")) {
    framework->settleSearch(record, SimFramework::SearchRecord::State::Failed);
    return;
  }
  auto results = makeList<DirectoryGroup>();
  for (const auto& seed : m_directoryGroupSeeds) {
    // A count of zero or less means no limit.
    if (count > 0 && static_cast<int>(results->size()) >= count) break;
    if (containsIgnoreCase(seed.name, query)) {
      results->push_back(std::make_shared<DirectoryGroup>(seed.name, seed.id, seed.unifiedId));
    }
  }
  std::weak_ptr<SimContactService> weak = weak_from_this();
  std::weak_ptr<SimFramework> weakFramework = framework;
  // The results were collected at the time of the call, so seeds added later do not show up in
  // this answer.
  framework->deliver([weak, weakFramework, results, record] {
    auto self = weak.lock();
    if (!self) return;
    if (auto f = weakFramework.lock()) {
      f->settleSearch(record, SimFramework::SearchRecord::State::Delivered, static_cast<int>(results->size()));
    }
    for (const auto& callback : self->m_directoryGroupCallbacks.live()) {
      callback->OnDirectoryGroupSearchResultsAdded(results);
    }
  });
}

void SimContactService::addDirectoryGroup(const std::string& name, const std::string& id) {
  auto framework = m_framework.lock();
  if (!framework || (name.empty() && id.empty())) return;
  if (framework->takeInjectedError("addDirectoryGroup")) return;
  const DirectoryGroupSeed* seed = nullptr;
  for (const auto& s : m_directoryGroupSeeds) {
    // A given id alone decides the match; the name counts only when the id is empty. The loop runs
    // on after a hit, so the last matching seed is taken.
    if ((!id.empty() && s.id == id) || (id.empty() && equalsIgnoreCase(s.name, name))) seed = &s;
  }
  // Without a matching seed the group is made up from the arguments and has no members. Given only
  // a name, that name is also used as the id.
  DirectoryGroupSeed copy = seed ? *seed : DirectoryGroupSeed{name, id.empty() ? name : id, {}, {}};
  if (copy.name.empty()) copy.name = name;
  std::weak_ptr<SimContactService> weak = weak_from_this();
  // The closure takes a copy, since a pointer into m_directoryGroupSeeds could dangle by the time
  // it runs.
  framework->deliver([weak, copy] {
    auto self = weak.lock();
    if (!self || self->group(copy.id)) return;
    auto g = self->seedGroup(copy.id, copy.name, GroupKind::Directory);
    for (const auto& memberId : copy.memberIds) {
      if (auto member = self->person(memberId)) {
        // Must be read before insertMember, or the contact would always seem to have been in the
        // roster. Ids unknown to the directory are skipped.
        const bool was = self->isInRoster(member.get());
        g->insertMember(member);
        self->membershipChanged(member, was);
      }
    }
    self->announceGroups(makeList<ContactGroup>({g}), nullptr);
  });
}

// Walks people and not groups, so a contact in two groups counts once. With a maximum of 100, 103
// roster contacts give 3 and 90 give 0.
int SimContactService::getExcessContactCount() const {
  std::size_t count = 0;
  for (const auto& c : m_people) {
    if (isInRoster(c.get())) ++count;
  }
  return std::max(0, static_cast<int>(count) - m_maxContactCount);
}

// --- Roster -----------------------------------------------------------------------------------

bool SimContactService::isInRoster(const SimContact* contact) const {
  if (!contact) return false;
  if (m_groupless->contains(contact)) return true;
  return std::any_of(m_groups.begin(), m_groups.end(), [&](auto& g) { return g->contains(contact); });
}

// Call this after the change, with the roster state from before it. Moving between groups leaves
// the state equal and sends nothing.
void SimContactService::membershipChanged(const std::shared_ptr<SimContact>& contact, bool wasInRoster) {
  if (isInRoster(contact.get()) != wasInRoster) contact->getNotifiers()->membership.notify();
}

// Changes all the data first and notifies afterwards, so listeners see the final state. A contact
// that is already a member is not announced again. If one appears twice in the list, its second
// entry records it as already in the roster, so it gets at most one membership event.
void SimContactService::applyAdd(const std::shared_ptr<SimContactGroup>& group,
                                 const std::vector<std::shared_ptr<SimContact>>& add) {
  std::vector<std::pair<std::shared_ptr<SimContact>, bool>> was;
  auto added = makeList<Contact>();
  auto leftGroupless = makeList<Contact>();
  for (const auto& c : add) {
    was.emplace_back(c, isInRoster(c.get()));
    if (!group->insertMember(c)) continue;
    added->push_back(c);
    // A contact in a group of its own is no longer groupless.
    if (group->kind() != GroupKind::Groupless && m_groupless->eraseMember(c.get())) leftGroupless->push_back(c);
  }
  if (!leftGroupless->empty()) m_groupless->getNotifiers()->contacts.notify(false, nullptr, leftGroupless);
  if (!added->empty()) group->getNotifiers()->contacts.notify(false, added, nullptr);
  for (const auto& [c, wasIn] : was) membershipChanged(c, wasIn);
}

// Does not put the contact into the groupless group: if this was its last group, it leaves the
// roster and a membership event follows.
void SimContactService::applyRemove(const std::shared_ptr<SimContactGroup>& group,
                                    const std::shared_ptr<SimContact>& contact) {
  const bool was = isInRoster(contact.get());
  if (!group->eraseMember(contact.get())) return;
  group->getNotifiers()->contacts.notify(false, nullptr, makeList<Contact>({contact}));
  membershipChanged(contact, was);
}

void SimContactService::applyRename(const std::shared_ptr<SimContactGroup>& group, const std::string& newName) {
  if (group->getName() == newName) return;
  group->setName(newName);
  // The id of a user group follows its name, as it does at creation, so lookups by the old id fail
  // from here on. Groups of other kinds keep their id.
  if (group->kind() == GroupKind::User) group->setId(newName);
  group->getNotifiers()->changed.notify();
}

// Gives null for a null contact and for any Contact that is not a SimContact, so callers must test
// the result.
std::shared_ptr<SimContact> SimContactService::toSim(const std::shared_ptr<Contact>& contact) const {
  return std::dynamic_pointer_cast<SimContact>(contact);
}

std::shared_ptr<SimContactGroup> SimContactService::toSim(const std::shared_ptr<ContactGroup>& group) const {
  return std::dynamic_pointer_cast<SimContactGroup>(group);
}

// Tells whether another roster contact already uses the value. The contact passed as except is
// left out, so one being edited does not clash with itself, and people outside the roster do not
// count.
bool SimContactService::hasDuplicate(const SimContact* except, const std::string& value, int kind) const {
  if (value.empty()) return false;
  auto other = [&](const SimContact* c) { return c && c != except && isInRoster(c); };
  auto anyHolder = [&](AddressIndex::Kind k) {
    // All holders are tried, because the first may be the excepted contact or be outside the
    // roster while a later one counts.
    for (std::size_t at : m_addresses.holders(k, value))
      if (other(m_people[at].get())) return true;
    return false;
  };
  switch (kind) {
    case DuplicateKindEnum::ChatAddress:
      // A chat address also clashes with another contact's id.
      return other(person(value).get()) || anyHolder(AddressIndex::Chat);
    case DuplicateKindEnum::EmailAddress:
      return anyHolder(AddressIndex::Email);
    case DuplicateKindEnum::PhoneNumber: {
      const std::string digits = digitsOf(value);
      // Without this test, a value with no digits would match any stored number that has none
      // either. Formatting is ignored but prefixes are not: "555-0100" equals "5550100", yet "+1
      // 555 0100" is a different number.
      if (digits.empty()) return false;
      for (const auto& c : m_people) {
        if (!other(c.get())) continue;
        // Held here: an editing contact answers a list of its own, which the loop would outlive.
        const auto phones = c->getPhoneNumbers();
        for (const auto& phone : *phones) {
          if (digitsOf(phone->getNumber()) == digits) return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

// --- Contacts ---------------------------------------------------------------------------------

std::shared_ptr<Contact> SimContactService::createCustomContact() {
  auto contact = std::make_shared<SimContact>(m_framework, std::string());
  contact->setCustom(true);
  contact->setType(2);
  contact->setAllowsProfileEdit(true);
  return contact;
}

std::shared_ptr<Contact> SimContactService::createCustomContactFromContact(const std::shared_ptr<Contact>& source) {
  if (!source) return nullptr;
  // The static cast holds because createCustomContact makes nothing but SimContact objects.
  auto contact = std::static_pointer_cast<SimContact>(createCustomContact());
  for (int p = 0; p < P::kPropertyCount; ++p) contact->update(p, source->getProperty(p));
  // The source may answer a display name that its property does not carry, so it is asked for
  // directly.
  if (contact->getDisplayName().empty()) contact->update(P::DisplayName, source->getDisplayName());
  std::vector<std::shared_ptr<SimPhoneNumber>> phones;
  // Held for the loop: the list lives only as long as the reference the contact answers.
  const auto sourcePhones = source->getPhoneNumbers();
  for (const auto& phone : *sourcePhones) {
    // New number objects are made, so the copy shares none with its source.
    phones.push_back(std::make_shared<SimPhoneNumber>(phone->getNumber(), phone->getType(), phone->getDisplayNumber()));
  }
  contact->setPhoneNumbers(phones);
  return contact;
}

std::shared_ptr<Contact> SimContactService::createContact(const std::string& address, const std::string& displayName) {
  if (address.empty()) return nullptr;
  // Has to be asked before findOrCreateContact, after which the address would always be known. The
  // display name is applied only to a contact created here, never over an existing one.
  const bool known = getContactByAddress(address) != nullptr;
  auto contact = findOrCreateContact(address);
  if (!known && !displayName.empty()) toSim(contact)->update(P::DisplayName, displayName);
  return contact;
}

// Group names that match nothing are skipped, but the contact is created in the directory even if
// none match. Each addContact queues a change of its own.
void SimContactService::addContactToGroups(const std::string& address, const StringList& groupNames,
                                           const std::string& displayName, const StringList&) {
  if (!groupNames) return;
  auto contact = createContact(address, displayName);
  if (!contact) return;
  for (const auto& name : *groupNames) {
    if (auto g = getContactGroupByName(name)) g->addContact(contact);
  }
}

// Gives a custom contact its id if it lacks one, enters it in the directory at once and queues its
// addition to a group. A null or read-only target is replaced by the groupless group.
void SimContactService::commitCustomContact(const std::shared_ptr<SimContact>& contact,
                                            const std::shared_ptr<SimContactGroup>& target) {
  if (!contact) return;
  if (contact->getId().empty()) {
    std::string id = contact->getChatAddress();
    if (id.empty()) id = contact->getEmail();
    // An id that is missing or already taken is replaced by a generated one; the first of these is
    // "custom-1@local".
    if (id.empty() || person(id)) id = "custom-" + std::to_string(++m_customCount) + "@local";
    // The id must be set before enlist, which files the contact under it. The chat address is then
    // made equal to the id.
    contact->assignId(id);
    contact->update(P::ChatAddress, id);
  }
  // Skipped for a contact already enlisted, which would otherwise get a second position.
  if (!person(contact->getId())) enlist(contact);
  auto group = target && !target->isReadOnly() ? target : m_groupless;
  auto framework = m_framework.lock();
  if (!framework) return;
  std::weak_ptr<SimContactService> weak = weak_from_this();
  std::weak_ptr<SimContactGroup> weakGroup = group;
  // The contact is captured strongly, the group weakly: if the group disappears first, the contact
  // stays in the directory but is not added.
  framework->deliver([weak, weakGroup, contact] {
    auto self = weak.lock();
    auto g = weakGroup.lock();
    if (self && g) self->applyAdd(g, {contact});
  });
}

void SimContactService::checkForContactMigration(const std::shared_ptr<CheckForContactMigrationCallback>& callback) {
  auto framework = m_framework.lock();
  if (!framework || !callback) return;
  std::weak_ptr<SimContactService> weak = weak_from_this();
  // Kept (weakly) for the migration's status reports.
  m_migrationCallback = callback;
  // The callback is held weakly here and in m_migrationCallback, so the caller must keep it alive
  // to receive any answer.
  std::weak_ptr<CheckForContactMigrationCallback> weakCallback = callback;
  framework->deliver([weak, weakCallback] {
    auto self = weak.lock();
    auto callback = weakCallback.lock();
    // The flag is read at delivery, so a change made after the call is still reported.
    if (self && callback) callback->OnMigrationChecked(self->m_migrationAvailable);
  });
}

void SimContactService::startContactMigration() {
  auto framework = m_framework.lock();
  if (!framework) return;
  // Counts attempts, including those that fail or have no callback to report to.
  ++m_migrationStarts;
  if (framework->takeInjectedError("startContactMigration")) {
    // A failed start reports status 2 with progress 0 and leaves m_migrationAvailable as it was.
    if (auto callback = m_migrationCallback.lock()) deliverMigrationStatus(callback, 2, 0);
    return;
  }
  auto callback = m_migrationCallback.lock();
  // Cleared even if no callback is left to hear about it.
  m_migrationAvailable = false;
  if (!callback) return;
  // A successful start queues two reports, status 0 at 50 and then status 1 at 100.
  deliverMigrationStatus(callback, 0, 50);
  deliverMigrationStatus(callback, 1, 100);
}

bool SimContactService::reportMigrationAvailable() {
  auto framework = m_framework.lock();
  auto callback = m_migrationCallback.lock();
  // With no live callback the flag stays unchanged, so false means that nothing happened.
  if (!framework || !callback) return false;
  m_migrationAvailable = true;
  std::weak_ptr<CheckForContactMigrationCallback> weak = callback;
  framework->deliver([weak] {
    if (auto callback = weak.lock()) callback->OnMigrationChecked(true);
  });
  return true;
}

bool SimContactService::reportMigrationStatus(int status, int progress) {
  auto callback = m_migrationCallback.lock();
  if (!m_framework.lock() || !callback) return false;
  deliverMigrationStatus(callback, status, progress);
  return true;
}

void SimContactService::deliverMigrationStatus(const std::shared_ptr<CheckForContactMigrationCallback>& callback,
                                               int status, int progress) {
  auto framework = m_framework.lock();
  if (!framework) return;
  std::weak_ptr<CheckForContactMigrationCallback> weak = callback;
  framework->deliver([weak, status, progress] {
    if (auto callback = weak.lock()) callback->OnMigrationStatus(status, 0, progress);
  });
}

// --- Searches ---------------------------------------------------------------------------------

void SimContactService::searchContacts(int kind, const std::string& query, int count) {
  auto framework = m_framework.lock();
  if (!framework) return;
  const std::size_t record = framework->recordSearch({"contacts", kind, query, count});
  if (framework->takeInjectedError("searchContacts")) {
    framework->settleSearch(record, SimFramework::SearchRecord::State::Failed);
    return;
  }
  SearchState state;
  // A new search of the kind: its answer still on the way is dropped.
  state.generation = m_searchState[kind].generation + 1;
  for (const auto& c : m_people) {
    // A search for bots finds only bots and a search of any other kind finds none. People without
    // an id are never listed.
    if (c->isBot() != (kind == ContactSearchKindEnum::Bots) || c->getId().empty()) continue;
    if (containsIgnoreCase(c->getDisplayName(), query) || containsIgnoreCase(c->getId(), query) ||
        containsIgnoreCase(c->getEmail(), query) || containsIgnoreCase(c->getFirstName(), query) ||
        containsIgnoreCase(c->getLastName(), query)) {
      // All matches are collected now, in directory order, and later pages are cut from this list.
      // People added afterwards appear only in a new search.
      state.matches.push_back(c);
    }
  }
  m_searchState[kind] = std::move(state);
  runSearch(kind, count, record);
}

void SimContactService::searchMoreContacts(int kind, int count) {
  auto framework = m_framework.lock();
  if (!framework) return;
  const std::size_t record = framework->recordSearch({"more contacts", kind, std::string(), count});
  if (framework->takeInjectedError("searchMoreContacts")) {
    framework->settleSearch(record, SimFramework::SearchRecord::State::Failed);
    return;
  }
  // Continues with the stored matches and leaves the generation alone, so pages still on the way
  // stay valid. Without an earlier search of this kind the page is empty.
  runSearch(kind, count, record);
}

// Cuts the next page from the stored matches and queues its delivery. With 25 matches, 20 already
// handed out and a page size of 10, the end is 25, the page holds 5, more is false and total is
// 25.
void SimContactService::runSearch(int kind, int count, std::size_t record) {
  auto framework = m_framework.lock();
  if (!framework) return;
  auto& state = m_searchState[kind];
  auto page = makeList<Contact>();
  // The framework's minimum can make a page larger than was asked for, and a negative count is
  // raised to at least 0 before the cast to an unsigned type.
  const std::size_t size = static_cast<std::size_t>(std::max({count, framework->minimumAnswerSize(), 0}));
  const std::size_t end = std::min(state.matches.size(), state.offset + size);
  for (std::size_t i = state.offset; i < end; ++i) page->push_back(state.matches[i]);
  // Moved on now and not at delivery, so a second request made before the first page arrives gets
  // the following page.
  state.offset = std::max(state.offset, end);
  const bool more = state.offset < state.matches.size();
  // Counts the matches handed out so far, this page included, not all matches.
  const int total = static_cast<int>(state.offset);
  const std::uint64_t generation = state.generation;
  std::weak_ptr<SimContactService> weak = weak_from_this();
  std::weak_ptr<SimFramework> weakFramework = framework;
  framework->deliver([weak, weakFramework, kind, page, more, total, generation, record] {
    auto self = weak.lock();
    auto framework = weakFramework.lock();
    if (!self || !framework) return;
    // A newer search of the same kind has replaced the matches, so this page is settled as dropped
    // and the callbacks do not hear of it.
    if (self->m_searchState[kind].generation != generation) {
      framework->settleSearch(record, SimFramework::SearchRecord::State::Dropped);
      return;
    }
    framework->settleSearch(record, SimFramework::SearchRecord::State::Delivered, static_cast<int>(page->size()));
    for (const auto& callback : self->m_searchCallbacks.live()) {
      // Every page ends its request: finished, with more results while any remain.
      callback->OnContactSearchResultsAdded(kind, page, true, more, total);
    }
  });
}

// --- Photos and initials ----------------------------------------------------------------------

std::shared_ptr<ContactPhoto> SimContactService::getAvatarPhoto(const std::string& avatarId) {
  return std::make_shared<ContactPhoto>(avatarId, SimFramework::defaultPhotoBytes(), true, PhotoFileTypeEnum::Png);
}

std::shared_ptr<ContactPhoto> SimContactService::getDefaultContactPhoto(const std::string& representationId) {
  return std::make_shared<ContactPhoto>(representationId, SimFramework::defaultPhotoBytes(), true,
                                        PhotoFileTypeEnum::Png);
}

std::shared_ptr<ContactPhoto> SimContactService::getDefaultPhoto(const std::string& representationId) {
  return getDefaultContactPhoto(representationId);
}

// Splits on spaces and tabs and takes the first letter of the first and the last word: "mary ann
// lee" gives "ML", a single word gives one letter, and a blank name gives an empty string. Empty
// words are never stored, so front() in take always has a character to read.
std::string SimContactService::getInitials(const std::string& name) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : name) {
    if (ch == ' ' || ch == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(ch);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::string initials;
  auto take = [&](const std::string& w) {
    const unsigned char c = static_cast<unsigned char>(w.front());
    // Multi-byte letters are kept whole: take the full UTF-8 sequence.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    std::string part = w.substr(0, len);
    // Only single-byte letters are put in upper case, since toupper cannot handle a multi-byte
    // sequence.
    if (len == 1) part[0] = static_cast<char>(std::toupper(c));
    initials += part;
  };
  if (!words.empty()) take(words.front());
  if (words.size() > 1) take(words.back());
  return initials;
}

// Picks a colour by a 32-bit FNV-1a hash of the name, which relies on unsigned overflow wrapping.
// The name is lowered first, so "A" and "a" share a colour: both hash to a value that leaves 4
// when divided by 8, which picks 0x00C03A6E. Changing the order or number of palette entries
// changes the colours names get.
std::uint32_t SimContactService::getInitialsColor(const std::string& name) {
  static const std::uint32_t palette[] = {0x00B5651D, 0x003B8E2E, 0x002D6ADB, 0x008A3FB8,
                                          0x00C03A6E, 0x00197F8C, 0x004F5BD5, 0x00787878};
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : lowerAscii(name)) hash = (hash ^ c) * 16777619u;
  return palette[hash % (sizeof(palette) / sizeof(palette[0]))];
}

}  // namespace ondrasim
