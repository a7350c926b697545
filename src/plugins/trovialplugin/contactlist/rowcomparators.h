// The orderings of the contact list. Each answers whether the first argument sorts before the
// second and is a strict weak ordering, so it can be handed to a sort: an absent argument or an
// item without a contact-tree row answers false. Names compare without regard to case in the
// user's default locale; an empty name sorts after every other. Contact rows compare the collation
// keys they keep (ContactViewItem::NameSortKey), which order exactly as collating the names does.
#pragma once

#include <memory>

#include "tuvi/treeview.h"

namespace OndraUnified {
class ContactGroup;
}

// The less-than of two tree items that the tree's sort and re-sort take.
using TreeItemLess = bool (*)(QX::ITVItem* a, QX::ITVItem* b);

// Contact rows by display name.
bool compareRowsByName(QX::ITVItem* a, QX::ITVItem* b);
// Contact rows by presence category (0, 1, 2, then 3 and 5 together, then 4), then by name.
bool compareRowsByPresence(QX::ITVItem* a, QX::ITVItem* b);
// Group header rows by group name; equal names without regard to case put the user's own group
// before a read-only one, then order by the exact text.
bool compareGroupRows(QX::ITVItem* a, QX::ITVItem* b);
// Framework groups by name (the group pickers).
bool compareGroupsByName(const std::shared_ptr<OndraUnified::ContactGroup>& a,
                         const std::shared_ptr<OndraUnified::ContactGroup>& b);
