#include "import/importcontacts.h"

#include <algorithm>

#include "quilloutils/stringutils.h"

void ImportContact::addGroup(const std::string& group) {
  if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The index key: ASCII addresses, by far the most common, are lowered byte by byte.
std::string foldAddress(const std::string& address) {
  std::string key = address;
  for (char& c : key) {
    if (static_cast<unsigned char>(c) >= 0x80) return quilloutils::toLowercase(address);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

std::string trimAddress(std::string_view address) {
  std::size_t from = 0, to = address.size();
  while (from < to && isBlank(address[from])) ++from;
  while (to > from && isBlank(address[to - 1])) --to;
  return std::string(address.substr(from, to - from));
}

ImportContact* ImportContacts::findContact(const std::string& address) {
  auto known = m_byFoldedAddress.find(foldAddress(address));
  return known == m_byFoldedAddress.end() ? nullptr : &m_contacts[known->second];
}

void ImportContacts::reserve(std::size_t more) {
  m_contacts.reserve(m_contacts.size() + more);
  m_byFoldedAddress.reserve(m_byFoldedAddress.size() + more);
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
  m_byFoldedAddress.emplace(foldAddress(address), m_contacts.size());
  m_contacts.push_back(ImportContact{address, displayName, {group}});
}

bool ImportRules::acceptsAddress(const std::string& address) const {
  if (address.empty()) return false;
  return !isValidEmail || isValidEmail(address);
}
