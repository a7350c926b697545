// Group lookups on the framework's contact service. A missing context, contact service or group
// answers 0, an empty list or false. The name of the group of contacts without a group is made in
// core/grouplessgroupname.h.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ondra/unified.h"

namespace OndraUnified {
class Contact;
class ContactGroup;
}  // namespace OndraUnified

class ZTContext;

// The number of contacts of the group; only for the kinds exactly "GROUP" and "ENTERPRISEGROUP".
[[nodiscard]] std::size_t getGroupContactCount(const std::wstring& groupId, const std::wstring& groupKind,
                                               const std::shared_ptr<ZTContext>& context);

// The group's contacts; never null (an empty list when there is nothing to answer).
[[nodiscard]] OndraUnified::SharedList<OndraUnified::Contact> getGroupContacts(
    const std::wstring& groupId, const std::shared_ptr<ZTContext>& context);

// Whether a group the user may change already has this name, ignoring case. Read-only
// (directory) groups do not count.
[[nodiscard]] bool isExistingGroupName(const std::wstring& name, const std::shared_ptr<ZTContext>& context);

// Whether contacts may be put into the group: it exists, is not read-only, has an id and is not
// the bot group (whatever the case of its name).
[[nodiscard]] bool isSelectableGroup(const std::shared_ptr<OndraUnified::ContactGroup>& group);

// The groups in name order without regard to case (the empty name last; names equal but for case,
// and null groups, last of all, keep the order they came in). Each name's collation key is made
// once, so a sort of n groups converts n texts, not one pair per comparison.
[[nodiscard]] std::vector<std::shared_ptr<OndraUnified::ContactGroup>> groupsInNameOrder(
    const OndraUnified::SharedList<OndraUnified::ContactGroup>& groups);
