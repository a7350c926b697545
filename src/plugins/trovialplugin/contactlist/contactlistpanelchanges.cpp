// ContactListPanel: the contact service's group and contact changes, and which view shows.
#include "contactlist/contactlistpanel.h"
#include "contactlist/icontacttree.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "ondra/contactgroup.h"
#include "ondra/systemservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"

namespace {

using quilloutils::toWideString;

// Rows under the root, headers and contacts alike.
std::size_t countRows(CTVItem root) {
  std::size_t count = 0;
  for (CTVItem item = root.GetChild(); item; item = item.GetNext()) ++count;
  return count;
}

}  // namespace

// Additions are handled first, then removals, and only then is the view chosen, because that
// choice depends on whether any row is left. Either list may be null or empty.
void ContactListPanel::OnContactGroupsChanged(bool, const Groups& added, const Groups& removed) {
  if (added && !added->empty()) {
    // The flag marks the whole batch. Null groups are skipped with `continue`, not `return`, so
    // the line that clears it after the loop is still reached.
    m_isGroupsChangeRunning = true;
    PLEXA_LOG_INFO(m_runtime, L"ContactListPanel::OnContactGroupsChanged",
                   L"ContactListPanel::OnContactGroupsChanged - ContactGroups Added [" << added->size() << L"]");
    // This comes before the rows go in; the checks at the end of the method may still put another
    // view in its place.
    ShowTreeView();
    for (const auto& group : *added) {
      if (!group) {
        PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::OnContactGroupsChanged",
                        L"ContactListPanel::OnContactGroupsChanged - Group to add is NULL");
        continue;
      }
      // The group is connected before its contacts are inserted, so later changes go to
      // OnContactsChanged. The lambda locks both weak pointers and does nothing once the panel or
      // the group is gone.
      if (auto notifiers = group->getNotifiers()) {
        m_serviceConnections.emplace_back(notifiers->contacts.connect(
            // The group's own notifier keeps this: the group is held weakly, so no cycle forms.
            [weak = weak_from_this(), weakGroup = std::weak_ptr<OndraUnified::ContactGroup>(group)](
                bool flag, const ContactList& in, const ContactList& out) {
              auto self = weak.lock();
              auto target = weakGroup.lock();
              if (self && target) self->OnContactsChanged(target, flag, in, out);
            }));
        const std::string id = group->getId();
        auto handle = ConnectGroupChanged(group, id);
        // Keyed by id, as the change handler stores its own: a rename replaces it, not adds one.
        StoreGroupContactsConnection(id, id, handle);
      }
      // The header goes in before its contacts, which are inserted under it; sorting and layout
      // follow once the rows have been handed over.
      InsertGroup(group);
      InsertContactsIntoGroup(group->getContacts(), group);
      SortGroups();
      RefreshLayout();
      RefreshAddContactWindowGroups(group);
    }
    m_isGroupsChangeRunning = false;
  }
  if (removed && !removed->empty()) {
    m_isGroupsChangeRunning = true;
    PLEXA_LOG_INFO(m_runtime, L"ContactListPanel::OnContactGroupsChanged",
                   L"ContactListPanel::OnContactGroupsChanged - Contacts Removed [" << removed->size() << L"]");
    for (const auto& group : *removed) {
      if (!group) {
        PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::OnContactGroupsChanged",
                        L"ContactListPanel::OnContactGroupsChanged - Group to remove is NULL");
        continue;
      }
      // The groupless group's header is the one its rows were inserted under.
      const std::wstring id =
          toWideString(group->isReadOnly() ? group->getId() : InterceptGrouplessContactGroup(group->getId()));
      RemoveGroupHeader(id);
    }
    // The rows are counted after the removals and only for this log record.
    if (m_tree) {
      CTVItem root;
      m_tree->GetRootItem(root);
      PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::OnContactGroupsChanged",
                       L"Number of contacts in Contact list is: "
                           << countRows(root) << L" and number of removed contacts is: " << removed->size());
    }
    m_isGroupsChangeRunning = false;
  }
  CTVItem root;
  if (m_tree) m_tree->GetRootItem(root);
  auto system = m_context ? ApiWrappers::getSystemService(m_context) : nullptr;
  // An empty tree on the first change doesn't yet bring up the empty view, unless the system
  // service's mode flag is set. From the second change on, an empty tree is enough.
  if (!root.GetChild() && (!m_isFirstGroupsChange || (system && system->getModeFlag()))) {
    m_treeWindow.ShowWindow(FALSE);
    m_emptyView.ShowWindow(TRUE);
    m_emptyView.SetFocus();
    m_migrationView.ShowWindow(FALSE);
  }
  // This runs after the empty-view check and so overrides it: when both apply, the migration view
  // is the one left showing and focused.
  if (m_isMigrationAvailable) {
    m_getMyContactsButton.EnableWindow(TRUE);
    m_treeWindow.ShowWindow(FALSE);
    m_emptyView.ShowWindow(FALSE);
    m_migrationView.ShowWindow(TRUE);
    m_migrationView.SetFocus();
    SetMigrationState(false, 0);
  }
  UpdateWatchedContacts();
  // Cleared last, since the empty-view check above must still see the first change as the first.
  m_isFirstGroupsChange = false;
}

// Additions only need inserting, while a removed contact must leave the pending insertions, the
// registration, the hover state and the tree. The lists may be null or empty.
void ContactListPanel::OnContactsChanged(const std::shared_ptr<OndraUnified::ContactGroup>& group, bool,
                                         const ContactList& added, const ContactList& removed) {
  if (!group) return;
  // A read-only group's header count is refreshed even when both lists are empty.
  if (group->isReadOnly() && m_tree) m_tree->UpdateGroupCount(group);
  if (added && !added->empty()) {
    const auto& first = added->front();
    PLEXA_LOG_INFO(m_runtime, L"OnContactsChanged::OnContactsChanged",
                   L"OnContactsChanged::OnContactsChanged - Contacts Added ["
                       << added->size() << L"] , contact[0]:" << (first ? toWideString(first->getId()) : L""));
    InsertContactsIntoGroup(added, group);
  }
  if (removed && !removed->empty()) {
    const auto& first = removed->front();
    PLEXA_LOG_INFO(m_runtime, L"OnContactsChanged::OnContactsChanged",
                   L"OnContactsChanged::OnContactsChanged - Contacts Removed ["
                       << removed->size() << L"],contact[0]: " << (first ? toWideString(first->getId()) : L""));
    // Rows and registrations are keyed by the translated id, so the group's raw id would miss
    // those of the groupless group.
    const std::string groupId = InterceptGrouplessContactGroup(group->getId());
    const std::wstring wideGroupId = toWideString(groupId);
    for (const auto& contact : *removed) {
      if (!contact) continue;
      const ContactKey key{contact->getUnifiedId(), groupId};
      // A running insertion of the group may not have reached it yet.
      WithdrawPendingContact(key);
      // From here the order matters: the row is looked up while it is still in the tree, and the
      // hover is let go before RemoveUser, or `m_hoveredItem` would go on pointing at a removed
      // row.
      UnregisterContact(key);
      ContactViewItem* row = FindContactItem(wideGroupId, contact);
      if (row && row == m_hoveredItem) ForgetHoveredItem();
      if (m_tree) m_tree->RemoveUser(wideGroupId, contact);
    }
    // Layout and selection are brought up to date once for the whole batch, as any of the removed
    // rows may have been selected.
    RefreshLayout();
    OnSelectionChanged();
  }
  UpdateWatchedContacts();
}

// Only the contact's alert icon is refreshed; rows, groups and selection stay as they are. A null
// contact is logged and ignored.
void ContactListPanel::OnAlertOnAvailableChanged(const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!contact) {
    PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::OnAlertOnAvailableChanged",
                    L"ContactListPanel::OnAlertOnAvailableChanged - null pointer passed as argument");
    return;
  }
  if (m_tree) m_tree->RefreshAlertIcon(contact);
}
