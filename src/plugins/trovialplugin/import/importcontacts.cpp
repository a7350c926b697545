#include "import/importcontacts.h"

#include <algorithm>

void ImportContact::addGroup(const std::string& group) {
  if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
}

ImportContact* ImportContacts::findContact(const std::string& address) {
  for (auto& contact : m_contacts) {
    if (contact.address == address) return &contact;
  }
  return nullptr;
}

bool ImportContacts::groupExists(const std::string& group) const {
  return std::find(m_groupNames.begin(), m_groupNames.end(), group) != m_groupNames.end();
}

void ImportContacts::addGroupName(const std::string& group) {
  if (!groupExists(group)) m_groupNames.push_back(group);
}

void ImportContacts::addContact(const std::string& address, const std::string& displayName, const std::string& group) {
  if (ImportContact* known = findContact(address)) {
    known->addGroup(group);
    return;
  }
  m_contacts.push_back(ImportContact{address, displayName, {group}});
}

bool ImportRules::acceptsAddress(const std::string& address) const {
  if (address.empty()) return false;
  return !isValidEmail || isValidEmail(address);
}
