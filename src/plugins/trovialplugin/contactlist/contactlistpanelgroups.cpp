// ContactListPanel: group header rows, their sorting and their stored expanded state.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "contactlist/contactlistpanel.h"
#include "contactlist/icontacttree.h"
#include "core/encoding.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "ondra/configservice.h"
#include "ondra/contactgroup.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/tuvi.h"

namespace {

constexpr int kGroupItemValue = static_cast<int>(0xFFFF0003u);
constexpr wchar_t kGroupStatePrefix[] = L"Group_Header-";
constexpr wchar_t kExpanded[] = L"EXPANDED";
constexpr wchar_t kCollapsed[] = L"COLLAPSED";

using quilloutils::toWideString;

// Both header kinds count: user groups and the directory type that InsertGroup gives to read-only
// groups.
bool isGroupHeader(const QX::CViewItem& row) {
  return row.GetType() == QX::VIEWITEM_GROUP || row.GetType() == QX::VIEWITEM_DIRECTORY_GROUP;
}

}  // namespace

// The id a header is filed under in the tree and in m_headerGroups. A read-only group keeps its
// own id as it is; any other group with an empty id gets the groupless name instead.
// ServiceGroupOf goes the other way.
std::string ContactListPanel::HeaderIdOf(const OndraUnified::ContactGroup& group) {
  return group.isReadOnly() ? group.getId() : InterceptGrouplessContactGroup(group.getId());
}

// Turns a header id back into the service's group. The groupless name is mapped to the empty id
// first, because the service knows that group only without a name of its own.
std::shared_ptr<OndraUnified::ContactGroup> ContactListPanel::ServiceGroupOf(const std::wstring& headerId) {
  std::string id = quilloutils::toString(headerId);
  if (m_context && id == m_context->getGrouplessGroupName()) id.clear();
  auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr;
  return service ? service->findContactGroup(id) : nullptr;
}

// Makes the header row for a group, or only refreshes the stored group pointer when the header is
// there. Returns 0 on success and also when there is nothing to do, and -1 when the new item has
// no usable row.
int ContactListPanel::InsertGroup(std::shared_ptr<OndraUnified::ContactGroup> group) {
  if (!m_tree || !group) return 0;
  const bool readOnly = group->isReadOnly();
  const std::string id = HeaderIdOf(*group);
  const std::wstring wideId = toWideString(id);
  // A user group is shown under its id, a read-only group under its separate name.
  const std::wstring wideName = readOnly ? toWideString(group->getName()) : wideId;
  // Its listeners are connected to this object, also when the header is there already.
  m_headerGroups[wideId] = group;
  // A group reported again (a second log-in) keeps its one header.
  if (m_tree->GroupExists(wideId)) return 0;
  CTVItem header = m_tree->AddGroupItem(wideId, wideName, kGroupItemValue, true);
  auto* row = contactViewItemOf(header.GetViewItem());
  if (!row) return -1;
  QXRectF client{};
  tuviGetClientRect(m_tree->GetTreeWindow(), &client);
  // The name label gets the client width less its 28 offset: a client 300 wide gives a label of
  // 272.
  const int width = static_cast<int>(client.right - client.left);
  // The tree gives every header its name label; the panel sizes it.
  QX::CViewSubItem* name = row->GetItemByCtrlID(kSubItemGroupName);
  if (!name) {
    name = m_tree->AddLabelSubItem(row, wideName, width - 28, header.m_pItem->GetHeight(), 1, 4, 28, kSubItemGroupName,
                                   L"");
  } else {
    name->m_width = width - 28;
    name->m_height = header.m_pItem->GetHeight();
  }
  if (readOnly) {
    row->SetType(QX::VIEWITEM_DIRECTORY_GROUP);
    row->m_reservedRightWidth = 55;
    // The count label is made only when the row lacks one, and it must exist before
    // UpdateGroupCount and the font lookup below.
    if (!row->GetItemByCtrlID(kSubItemGroupCount)) {
      if (QX::CViewSubItem* count =
              m_tree->AddLabelSubItem(row, L"", 40, header.m_pItem->GetHeight(), 2, 4, 6, kSubItemGroupCount, L"")) {
        count->SetAdditionalLabelFlags(2);
      }
    }
    m_tree->UpdateGroupCount(group);
    if (QX::CViewSubItem* count = row->GetItemByCtrlID(kSubItemGroupCount); count && m_groupTextFont) {
      count->m_font = *m_groupTextFont;
    }
    if (name && m_groupHeaderFont) name->m_font = *m_groupHeaderFont;
  } else {
    row->SetType(QX::VIEWITEM_GROUP);
    row->m_reservedRightWidth = 20;
    if (name && m_groupTextFont) name->m_font = *m_groupTextFont;
    // A user group shows no count.
    row->RemoveSubItem(kSubItemGroupCount);
  }
  // Set after the type and labels are settled and before styling, so StyleGroupHeader sees the
  // finished row. MatchTreeToService later reads this group id back to find the header.
  row->SetGroup(wideId, wideName);
  m_tree->StyleGroupHeader(row);
  return 0;
}

// The stored group and the pending insertions are dropped before the tree item goes, then the
// hover state for rows in the group. Sorting, layout and selection are brought up to date last,
// once the item is gone.
void ContactListPanel::RemoveGroupHeader(const std::wstring& groupId) {
  m_headerGroups.erase(groupId);
  // A chain still inserting the group's rows makes none for the header that goes.
  WithdrawPendingGroup(quilloutils::toString(groupId));
  ForgetHoveredItemInGroup(groupId);
  if (m_tree) m_tree->RemoveGroupItem(groupId);
  SortGroups();
  RefreshLayout();
  OnSelectionChanged();
}

// Brings the tree in line with the service's present groups and members. If the service or its
// group list is not available the tree is left untouched, not emptied.
void ContactListPanel::MatchTreeToService() {
  if (!m_tree || !HasTreeWindow()) return;
  auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr;
  auto groups = service ? service->getContactGroups() : nullptr;
  if (!groups) return;
  CTVItem root;
  m_tree->GetRootItem(root);
  if (!root) return;
  std::map<std::wstring, QX::ITVItem*> headers;
  for (QX::ITVItem* item = root.m_pItem->GetChild(); item; item = item->GetNextSibling()) {
    if (QX::CViewItem* row = item->GetViewItem(); row && isGroupHeader(*row)) headers[row->GetGroupID()] = item;
  }
  auto missing = OndraUnified::makeList<OndraUnified::ContactGroup>();
  std::vector<std::pair<std::shared_ptr<OndraUnified::ContactGroup>, QX::ITVItem*>> shown;
  // Sorts the groups into shown and missing, and takes each shown one out of the header map. With
  // headers A, B and C and service groups A, a remade B and a new D, A is shown, B and D are
  // missing, and B and C stay in the map for removal.
  for (const auto& group : *groups) {
    if (!group) continue;
    auto header = headers.find(toWideString(HeaderIdOf(*group)));
    if (header == headers.end()) {
      missing->push_back(group);
      continue;
    }
    // A group made again under its id is a new object, whose notifiers nothing listens to yet.
    const auto known = m_headerGroups.find(header->first);
    // The stored pointer is weak, so a group object that has already been destroyed locks to null
    // and also counts as made again.
    if (known == m_headerGroups.end() || known->second.lock() == group) {
      shown.emplace_back(group, header->second);
      headers.erase(header);
    } else {
      // The old header stays in the map, so it is removed below before the group is handed on for
      // insertion.
      missing->push_back(group);
    }
  }
  // Every header left is a group the service no longer has, or one made again.
  if (!headers.empty()) {
    m_isGroupsChangeRunning = true;
    for (const auto& [id, item] : headers) RemoveGroupHeader(id);
    m_isGroupsChangeRunning = false;
  }
  // The kept item pointers still hold here, since the removal above touched only headers that are
  // not in this list.
  for (const auto& [group, header] : shown) MatchGroupMembers(group, header);
  // Also called with an empty list when headers were only removed.
  if (!missing->empty() || !headers.empty()) OnContactGroupsChanged(false, missing, nullptr);
}

// Compares the rows under a header with the group's members by unified id, not by object. With
// members 1, 2 and 3 and rows 2 and 4, contacts 1 and 3 are reported as added and 4 as removed.
void ContactListPanel::MatchGroupMembers(const std::shared_ptr<OndraUnified::ContactGroup>& group,
                                         QX::ITVItem* header) {
  // A null member list is treated as an empty group, so every row with a contact is reported as
  // removed.
  auto members = group->getContacts();
  std::set<std::string> memberIds;
  if (members) {
    for (const auto& contact : *members) {
      if (contact) memberIds.insert(contact->getUnifiedId());
    }
  }
  auto removed = OndraUnified::makeList<OndraUnified::Contact>();
  std::set<std::string> rowIds;
  for (QX::ITVItem* child = header->GetChild(); child; child = child->GetNextSibling()) {
    ContactViewItem* row = contactViewItemOf(child);
    const auto& contact = row ? row->GetContact() : nullptr;
    // Children that carry no contact are neither kept nor removed here.
    if (!contact) continue;
    rowIds.insert(contact->getUnifiedId());
    if (!memberIds.count(contact->getUnifiedId())) removed->push_back(contact);
  }
  auto added = OndraUnified::makeList<OndraUnified::Contact>();
  if (members) {
    for (const auto& contact : *members) {
      // A member whose insertion is still under way is inserted again, which updates its row.
      if (contact && !rowIds.count(contact->getUnifiedId())) added->push_back(contact);
    }
  }
  if (!added->empty() || !removed->empty()) OnContactsChanged(group, false, added, removed);
}

void ContactListPanel::SetGroupName(const std::wstring& groupId, const std::wstring& name) {
  if (m_tree) m_tree->SetGroupTexts(groupId, name, L"", L"");
}

// Handles a change of a group's id or name. groupId is the id from the time the connection was
// made, while the group object already holds the new one, so the header is looked up by the old id
// and then moved to the new.
void ContactListPanel::OnContactGroupChanged(const std::string& groupId,
                                             const std::shared_ptr<OndraUnified::ContactGroup>& group) {
  if (!m_tree || !group) return;
  CTVItem root;
  m_tree->GetRootItem(root);
  if (!root) return;
  const std::wstring previousId = toWideString(groupId);
  QX::ITVItem* header = m_tree->GetGroupItemByGroupID(root, previousId);
  if (!header) return;
  const std::string newId = group->getId();
  const std::wstring newName = toWideString(group->getName());
  const std::wstring wideNewId = toWideString(newId);
  // The listener carries its id by value, so it has to be made afresh with the new id; the old one
  // would look for a header that no longer exists under that key.
  if (auto handle = ConnectGroupChanged(group, newId)) {
    // Keyed by id, the key the previous connection was stored under: it is the one replaced.
    StoreGroupContactsConnection(groupId, newId, handle);
  }
  // The header goes on under the new id, made for the same group.
  m_headerGroups.erase(previousId);
  m_headerGroups[wideNewId] = group;
  // The header row still carries the old id at this point, so the texts must be set before
  // SetGroup gives it the new one.
  SetGroupName(previousId, newName);
  header->SetText(newName.c_str());
  // The contact rows hold the group id too and have to move along with their header.
  for (QX::ITVItem* child = header->GetChild(); child; child = child->GetNextSibling()) {
    if (QX::CViewItem* row = child->GetViewItem()) row->SetGroup(wideNewId, newName);
  }
  if (QX::CViewItem* row = header->GetViewItem()) row->SetGroup(wideNewId, newName);
  SortGroups();
}

// Returns null when the group has no notifiers. The handler holds panel and group weakly, so it
// does nothing once either is gone.
std::shared_ptr<OndraUnified::Connection> ContactListPanel::ConnectGroupChanged(
    const std::shared_ptr<OndraUnified::ContactGroup>& group, const std::string& groupId) {
  auto notifiers = group ? group->getNotifiers() : nullptr;
  if (!notifiers) return nullptr;
  return notifiers->changed.connect(
      [weak = weak_from_this(), groupId, weakGroup = std::weak_ptr<OndraUnified::ContactGroup>(group)] {
        auto self = weak.lock();
        auto target = weakGroup.lock();
        if (self && target) self->OnContactGroupChanged(groupId, target);
      });
}

void ContactListPanel::SortGroups() {
  if (!m_tree) return;
  CTVItem root;
  m_tree->GetRootItem(root);
  if (root) root.m_pItem->SortChildren(compareGroupRows);
}

void ContactListPanel::SortGroupContacts(std::shared_ptr<OndraUnified::ContactGroup> group) {
  if (!m_tree || !group) return;
  // The header of the group without an id is keyed by the name it is shown under.
  m_tree->SortGroup(toWideString(HeaderIdOf(*group)));
  RefreshLayout();
  UpdateWatchedContacts();
}

// The id is stored in Base64, which keeps spaces and other special characters out of the config
// key. The id "abc" becomes "YWJj", and its key "Group_Header-YWJj".
std::wstring ContactListPanel::EncodeGroupId(const std::wstring& groupId) {
  const std::string bytes = quilloutils::toString(groupId);
  return toWideString(ondra::encodeBase64(bytes.data(), bytes.size(), false));
}

std::wstring ContactListPanel::GroupStateKey(const std::wstring& groupId) const {
  return kGroupStatePrefix + EncodeGroupId(groupId);
}

// Empty when there is no config service or no stored value, which callers see as neither expanded
// nor collapsed.
std::wstring ContactListPanel::ReadGroupState(const std::wstring& groupId) const {
  auto config = m_context ? ApiWrappers::getConfigService(m_context) : nullptr;
  auto value = config ? config->getConfigValue(GroupStateKey(groupId)) : nullptr;
  return value ? value->getValue() : std::wstring();
}

void ContactListPanel::StoreGroupState(const std::wstring& groupId, const wchar_t* state) {
  if (auto config = m_context ? ApiWrappers::getConfigService(m_context) : nullptr) {
    config->setConfigValue(GroupStateKey(groupId), state);
  }
}

// Only a stored COLLAPSED closes the group; one with no stored state opens.
void ContactListPanel::RestoreGroupState(const std::wstring& groupId) {
  if (m_tree) m_tree->SetGroupExpanded(groupId, ReadGroupState(groupId) != kCollapsed);
}

// Defers the restore to a later turn of the message queue, and skips it if the panel is gone by
// then.
void ContactListPanel::PostRestoreGroupState(const std::wstring& groupId) {
  quilloutils::WindowsMessageQueueHelper::dispatchForExecutionTr1([weak = weak_from_this(), groupId] {
    if (auto self = weak.lock()) self->RestoreGroupState(groupId);
  });
}

// The state is stored at once, while the watched contacts are worked out later from the message
// queue.
void ContactListPanel::OnGroupExpanded(const std::wstring& groupId) {
  StoreGroupState(groupId, kExpanded);
  PostUpdateWatchedContacts();
}

void ContactListPanel::OnGroupCollapsed(const std::wstring& groupId) {
  StoreGroupState(groupId, kCollapsed);
  PostUpdateWatchedContacts();
}

// Answers from the stored state, not from the tree. For a group never opened or closed, both this
// and OnGroupExpandedByKey return false.
bool ContactListPanel::OnGroupCollapsedByKey(const std::wstring& groupId) {
  return ReadGroupState(groupId) == kCollapsed;
}

bool ContactListPanel::OnGroupExpandedByKey(const std::wstring& groupId) {
  return ReadGroupState(groupId) == kExpanded;
}

void ContactListPanel::PostUpdateWatchedContacts() {
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->UpdateWatchedContacts();
  });
}
