/*
 * Holds the members of one contact group and turns requests to change it into deferred work. A
 * request checks its arguments at once and, if they pass, queues a closure through the framework's
 * deliver and returns true, which means accepted and not yet done. The closure calls applyAdd,
 * applyRemove or applyRename on the contact service, and these change the group and send the
 * notifications. Closures hold the group and the service weakly and do nothing if either is gone.
 * Membership is kept twice, in an ordered vector that owns the contacts and in a set of raw
 * pointers for lookup, and both must change together.
 */
#include <algorithm>

#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simframework.h"
#include "simutil.h"

namespace ondrasim {

using namespace OndraUnified;

SimContactGroup::SimContactGroup(std::weak_ptr<SimFramework> framework, std::string id, std::string name,
                                 GroupKind kind)
    : m_framework(std::move(framework)),
      m_id(std::move(id)),
      m_name(std::move(name)),
      m_kind(kind),
      m_notifiers(std::make_shared<ContactGroupNotifiers>()) {}

std::shared_ptr<SimContactService> SimContactGroup::service() const {
  auto framework = m_framework.lock();
  return framework ? framework->contactService() : nullptr;
}

SharedList<Contact> SimContactGroup::getContacts() const {
  // One list object until the membership changes.
  if (!m_list) {
    m_list = makeList<Contact>();
    for (const auto& c : m_members) m_list->push_back(c);
  }
  return m_list;
}

bool SimContactGroup::contains(const SimContact* contact) const { return m_memberSet.count(contact) != 0; }

// Takes effect at once and notifies no one, unlike addContacts.
void SimContactGroup::seedMember(const std::shared_ptr<SimContact>& contact) { insertMember(contact); }

// Returns false for a null contact or one that is already a member; applyAdd relies on this to
// announce only real additions.
bool SimContactGroup::insertMember(const std::shared_ptr<SimContact>& contact) {
  if (!contact || contains(contact.get())) return false;
  m_members.push_back(contact);
  m_memberSet.insert(contact.get());
  // The list is dropped and not edited, so a caller still holding an earlier one keeps the members
  // as they were.
  m_list.reset();
  return true;
}

bool SimContactGroup::eraseMember(const SimContact* contact) {
  if (!m_memberSet.erase(contact)) return false;
  std::erase_if(m_members, [&](auto& m) { return m.get() == contact; });
  m_list.reset();
  return true;
}

bool SimContactGroup::addContacts(const SharedList<Contact>& contacts) {
  auto service = this->service();
  auto framework = m_framework.lock();
  if (!service || !framework || isReadOnly() || !contacts || contacts->empty()) return false;
  if (framework->takeInjectedError("addContacts")) return false;
  std::vector<std::shared_ptr<SimContact>> add;
  for (const auto& c : *contacts) {
    // Contacts that are not simulator contacts are skipped; the request fails only if none are
    // left.
    if (auto sim = service->toSim(c)) add.push_back(sim);
  }
  if (add.empty()) return false;
  std::weak_ptr<SimContactGroup> weak = weak_from_this();
  std::weak_ptr<SimContactService> weakService = service;
  framework->deliver([weak, weakService, add] {
    auto self = weak.lock();
    auto service = weakService.lock();
    if (self && service) service->applyAdd(self, add);
  });
  return true;
}

bool SimContactGroup::addContact(const std::shared_ptr<Contact>& contact) {
  if (!contact) return false;
  return addContacts(makeList<Contact>({contact}));
}

bool SimContactGroup::removeContact(const std::shared_ptr<Contact>& contact) {
  auto service = this->service();
  auto framework = m_framework.lock();
  if (!service || !framework || isReadOnly()) return false;
  auto sim = service->toSim(contact);
  if (!sim || !contains(sim.get())) return false;
  if (framework->takeInjectedError("removeContact")) return false;
  std::weak_ptr<SimContactGroup> weak = weak_from_this();
  std::weak_ptr<SimContactService> weakService = service;
  // The contact is captured strongly so that it still exists when the removal runs. applyRemove
  // tests membership again, since it may have changed by then.
  framework->deliver([weak, weakService, sim] {
    auto self = weak.lock();
    auto service = weakService.lock();
    if (self && service) service->applyRemove(self, sim);
  });
  return true;
}

bool SimContactGroup::moveContact(const std::shared_ptr<Contact>& contact,
                                  const std::shared_ptr<ContactGroup>& target) {
  auto service = this->service();
  auto framework = m_framework.lock();
  if (!service || !framework || isReadOnly()) return false;
  auto sim = service->toSim(contact);
  auto to = service->toSim(target);
  if (!sim || !to || to.get() == this || to->isReadOnly() || !contains(sim.get())) return false;
  if (framework->takeInjectedError("moveContact")) return false;
  std::weak_ptr<SimContactGroup> weak = weak_from_this();
  std::weak_ptr<SimContactGroup> weakTo = to;
  std::weak_ptr<SimContactService> weakService = service;
  framework->deliver([weak, weakTo, weakService, sim] {
    auto self = weak.lock();
    auto to = weakTo.lock();
    auto service = weakService.lock();
    if (!self || !to || !service) return;
    // Add first, so that the contact never drops out of the roster on the way.
    service->applyAdd(to, {sim});
    // If this is the groupless group and the contact was new to the target, applyAdd has already
    // taken it out of here. This call then finds nothing to remove and sends no second
    // notification.
    service->applyRemove(self, sim);
  });
  return true;
}

bool SimContactGroup::rename(const std::string& newName) {
  auto service = this->service();
  auto framework = m_framework.lock();
  if (!service || !framework || m_kind != GroupKind::User || newName.empty()) return false;
  // The new name is the group's new id: no other group may have either.
  for (auto existing : {service->getContactGroupByName(newName), service->findContactGroup(newName)}) {
    // Finding this group itself is no clash, so a mere change of letter case, such as "Team" to
    // "team", is let through.
    if (existing && existing.get() != static_cast<ContactGroup*>(this)) return false;
  }
  if (framework->takeInjectedError("renameGroup")) return false;
  std::weak_ptr<SimContactGroup> weak = weak_from_this();
  std::weak_ptr<SimContactService> weakService = service;
  framework->deliver([weak, weakService, newName] {
    auto self = weak.lock();
    auto service = weakService.lock();
    if (self && service) service->applyRename(self, newName);
  });
  return true;
}

}  // namespace ondrasim
