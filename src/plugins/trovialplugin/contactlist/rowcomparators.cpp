#include "contactlist/rowcomparators.h"

#include "contactlist/contactviewitem.h"
#include "core/cstringt.h"
#include "ondra/contactgroup.h"
#include "quilloutils/stringutils.h"

namespace {

// -1, 0 or 1 without regard to case; an empty name after every other. A failed comparison counts
// as equal, so that a failure never makes an element less than itself.
int compareNames(const std::wstring& a, const std::wstring& b) {
  int result = CStringW(a).CompareNoCase(b.empty() ? nullptr : b.c_str());
  if (result == -2) return 0;
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// compareNames of two rows' display names, from their collation keys: the keys' byte order is
// the collation's order without regard to case, and the empty name still sorts last.
int compareRowNames(const ContactViewItem& a, const ContactViewItem& b) {
  const bool emptyA = a.m_displayName.empty();
  const bool emptyB = b.m_displayName.empty();
  if (emptyA || emptyB) return emptyA == emptyB ? 0 : (emptyA ? 1 : -1);
  int result = a.NameSortKey().compare(b.NameSortKey());
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// The rank of a presence category: 5 (do not disturb) ranks with 3 (offline).
int presenceRank(int category) { return category == 5 ? 3 : category; }

}  // namespace

bool compareRowsByName(QX::ITVItem* a, QX::ITVItem* b) {
  ContactViewItem* rowA = contactViewItemOf(a);
  ContactViewItem* rowB = contactViewItemOf(b);
  if (!rowA || !rowB || rowA == rowB) return false;
  return compareRowNames(*rowA, *rowB) < 0;
}

bool compareRowsByPresence(QX::ITVItem* a, QX::ITVItem* b) {
  ContactViewItem* rowA = contactViewItemOf(a);
  ContactViewItem* rowB = contactViewItemOf(b);
  if (!rowA || !rowB) return false;
  int rankA = presenceRank(rowA->m_presenceCategory);
  int rankB = presenceRank(rowB->m_presenceCategory);
  if (rankA != rankB) return rankA < rankB;
  return compareRowNames(*rowA, *rowB) < 0;
}

bool compareGroupRows(QX::ITVItem* a, QX::ITVItem* b) {
  ContactViewItem* rowA = contactViewItemOf(a);
  ContactViewItem* rowB = contactViewItemOf(b);
  if (!rowA || !rowB) return false;
  const std::wstring& nameA = rowA->GetGroupName();
  const std::wstring& nameB = rowB->GetGroupName();
  // Names first, without regard to case; then the user's own group before a read-only one of the
  // same name; then the exact text, so that the order is total on distinct names.
  if (int byName = compareNames(nameA, nameB); byName != 0) return byName < 0;
  bool readOnlyA = rowA->GetType() == QX::VIEWITEM_DIRECTORY_GROUP;
  bool readOnlyB = rowB->GetType() == QX::VIEWITEM_DIRECTORY_GROUP;
  if (readOnlyA != readOnlyB) return readOnlyB;
  return nameA < nameB;
}

bool compareGroupsByName(const std::shared_ptr<OndraUnified::ContactGroup>& a,
                         const std::shared_ptr<OndraUnified::ContactGroup>& b) {
  if (!a || !b) return false;
  std::wstring nameA = quilloutils::toWideString(a->getName());
  std::wstring nameB = quilloutils::toWideString(b->getName());
  if (nameA == nameB) return false;
  return compareNames(nameA, nameB) < 0;
}
