/*
 * Keeps one contact's address, display name and group names, the names in order of addition and
 * without repeats.
 */
#include "import/importbuddy.h"

#include <algorithm>

namespace ImportContactsFromFile {

ImportBuddy::ImportBuddy(std::wstring uri, std::wstring displayName)
    : m_uri(std::move(uri)), m_displayName(std::move(displayName)) {}

void ImportBuddy::addGroup(const std::wstring& groupName) {
  if (std::find(m_groups.begin(), m_groups.end(), groupName) == m_groups.end()) m_groups.push_back(groupName);
}

std::wstring ImportBuddy::getGroup(int index) const {
  // A negative index becomes a huge unsigned value, so one test rejects both ends.
  if (static_cast<unsigned>(index) >= m_groups.size()) return {};
  return m_groups[static_cast<unsigned>(index)];
}

}  // namespace ImportContactsFromFile
