/*
 * Answers questions about contact groups through the contact service taken from the context on
 * each call, and filters or sorts groups handed in by the caller. The count and member queries
 * share one lookup that folds a missing context or service into a null group, and both then check
 * the member list for null as well. The name check walks the service's whole group list instead,
 * while the last two functions need no context.
 */
#include "core/grouphelpers.h"

#include <algorithm>
#include <utility>

#include "core/constants.h"
#include "core/serviceaccessors.h"
#include "ondra/contactgroup.h"
#include "ondra/contactservice.h"
#include "quilloutils/stringutils.h"
#include "win32/oleauto.h"

namespace {

std::shared_ptr<OndraUnified::ContactGroup> findGroup(const std::wstring& groupId,
                                                      const std::shared_ptr<ZTContext>& context) {
  if (!context) return nullptr;
  auto contacts = ApiWrappers::getContactService(context);
  return contacts ? contacts->findContactGroup(quilloutils::toString(groupId)) : nullptr;
}

}  // namespace

std::size_t getGroupContactCount(const std::wstring& groupId, const std::wstring& groupKind,
                                 const std::shared_ptr<ZTContext>& context) {
  // Tested before the lookup, so another kind, even "group" in lower case, gives 0 without asking
  // the service.
  if (groupKind != L"GROUP" && groupKind != L"ENTERPRISEGROUP") return 0;
  auto group = findGroup(groupId, context);
  auto members = group ? group->getContacts() : nullptr;
  return members ? members->size() : 0;
}

OndraUnified::SharedList<OndraUnified::Contact> getGroupContacts(const std::wstring& groupId,
                                                                 const std::shared_ptr<ZTContext>& context) {
  auto group = findGroup(groupId, context);
  auto members = group ? group->getContacts() : nullptr;
  return members ? members : OndraUnified::makeList<OndraUnified::Contact>();
}

bool isExistingGroupName(const std::wstring& name, const std::shared_ptr<ZTContext>& context) {
  if (!context) return false;
  auto contacts = ApiWrappers::getContactService(context);
  auto groups = contacts ? contacts->getContactGroups() : nullptr;
  if (!groups) return false;
  const std::string wanted = quilloutils::toString(name);
  for (const auto& group : *groups) {
    if (group && !group->isReadOnly() && quilloutils::caseInsensitiveStringCompare(group->getName(), wanted) == 0) {
      return true;
    }
  }
  return false;
}

bool isSelectableGroup(const std::shared_ptr<OndraUnified::ContactGroup>& group) {
  // The null test has to stay first, as the tests after it dereference the group.
  return group && !group->isReadOnly() && !group->getId().empty() &&
         !quilloutils::caseInsensitiveStringEquals(group->getName(), std::string(kBotGroupNameNarrow));
}

std::vector<std::shared_ptr<OndraUnified::ContactGroup>> groupsInNameOrder(
    const OndraUnified::SharedList<OndraUnified::ContactGroup>& groups) {
  // Sort record. The rank is needed because an empty key compares lower than all others and would
  // put unnamed and null groups first.
  struct Keyed {
    int rank;  // 0 a named group, 1 the empty name, 2 no group
    std::string key;
    std::shared_ptr<OndraUnified::ContactGroup> group;
  };
  if (!groups) return {};
  std::vector<Keyed> keyed;
  keyed.reserve(groups->size());
  for (const auto& group : *groups) {
    if (!group) {
      keyed.push_back({2, {}, group});
      continue;
    }
    std::wstring name = quilloutils::toWideString(group->getName());
    if (name.empty()) {
      keyed.push_back({1, {}, group});
      continue;
    }
    keyed.push_back({0, win32::sortKey(NORM_IGNORECASE, name.c_str()), group});
  }
  // Keys are compared only within one rank, and stability keeps ties in input order: "beta", null,
  // "", "Alpha" becomes "Alpha", "beta", "", null.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return a.rank != b.rank ? a.rank < b.rank : a.key < b.key; });
  std::vector<std::shared_ptr<OndraUnified::ContactGroup>> ordered;
  ordered.reserve(keyed.size());
  for (Keyed& entry : keyed) ordered.push_back(std::move(entry.group));
  return ordered;
}
