// ContactListPanel: the rows' observers, re-sorting one row, presence watching of the visible
// band, and the offline filter, scroll and location capability that re-evaluate it.
#include "contactlist/buddyiteminfo.h"
#include "contactlist/contactlistpanel.h"
#include "contactlist/icontacttree.h"
#include "core/configreaders.h"
#include "core/presencehelpers.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "ondra/presenceservice.h"
#include "peltocoreutils/threadutils.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"

namespace {

using quilloutils::toWideString;

// Keeps contact rows in step with their contacts and limits presence watching to the rows in view.
// Change handlers fill a partial record and pass it to the tree, and name or presence changes can
// also move the row within its group. UpdateWatchedContacts compares the visible band with
// m_watchedContacts, watches newcomers at once and queues those that left for
// clearStopWatchingQueue. Scrolling, re-sorting, the offline filter and the location capability
// all lead back to that pass.
constexpr int kPresenceOffline = 3;

TreeItemLess sortOrder(const std::shared_ptr<ZTContext>& context) {
  // Without a context the rows are ordered by name.
  return context && isSortByPresence(context) ? compareRowsByPresence : compareRowsByName;
}

std::shared_ptr<tagBuddyItemInfo> partialRecord(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                std::uint32_t mask) {
  auto record = std::make_shared<tagBuddyItemInfo>();
  record->contact = contact;
  // The mask tells which fields the record carries, so a caller that adds a bit has to fill the
  // matching field too.
  record->updateMask = mask;
  return record;
}

void fillPresence(tagBuddyItemInfo& record, const std::shared_ptr<OndraUnified::Contact>& contact) {
  record.presenceState = getPresenceCategory(contact->getPresence());
  record.statusText = getContactPresenceText(contact);
}

}  // namespace

void ContactListPanel::UpdateRow(const std::shared_ptr<OndraUnified::Contact>& contact, const std::string& groupId,
                                 std::uint32_t mask, bool withPresence, bool refreshLayout) {
  auto record = partialRecord(contact, mask);
  // Presence follows withPresence and not the mask: a location change fills these fields although
  // only its own bit is set. Email, phone numbers and name are read only when their bits are set.
  if (withPresence) fillPresence(*record, contact);
  if (mask & kBuddyUpdateEmail) record->email = toWideString(contact->getEmail());
  if (mask & kBuddyUpdatePhoneNumbers) fillBuddyPhoneNumbers(contact->getPhoneNumbers(), record->phoneNumbers);
  if (mask & kBuddyUpdateName) record->displayName = toWideString(contact->getDisplayName());
  UpdateContactItem(toWideString(groupId), 0, record, true);
  if (refreshLayout) RefreshLayout();
}

void ContactListPanel::OnDisplayNameChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                            const std::string& groupId) {
  // Compact rows draw the presence beside the name: it is refreshed with it.
  const bool compact = !IsLargeRowLayout();
  // The same flag picks the presence bit and the filling of its fields, so the two stay in step.
  // The layout is not refreshed here because the re-sort queued next does that once it has
  // repositioned the row.
  UpdateRow(contact, groupId, compact ? kBuddyUpdateName | kBuddyUpdatePresence : kBuddyUpdateName, compact, false);
  BackGroundUpdateSortPositionForBuddy(toWideString(groupId), contact, sortOrder(m_context));
}

void ContactListPanel::OnEmailChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                      const std::string& groupId) {
  UpdateRow(contact, groupId, kBuddyUpdateEmail, false, true);
}

void ContactListPanel::OnPhoneNumbersChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                             const std::string& groupId) {
  UpdateRow(contact, groupId, kBuddyUpdatePhoneNumbers, false, true);
}

void ContactListPanel::OnStatusChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                       const std::string& groupId) {
  UpdateRow(contact, groupId, kBuddyUpdatePresence, true, true);
}

void ContactListPanel::OnLocationChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                         const std::string& groupId) {
  UpdateRow(contact, groupId, kBuddyUpdateLocation, true, false);
}

void ContactListPanel::OnPresenceChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                         const std::string& groupId) {
  if (!m_tree) return;
  auto record = partialRecord(contact, kBuddyUpdatePresence);
  fillPresence(*record, contact);
  const std::wstring wideGroupId = toWideString(groupId);
  // With the filter on, a contact that turns offline has its row hidden. Without a context the row
  // is treated as one to show.
  if (m_context && !isShowOfflineContacts(m_context) && record->presenceState == kPresenceOffline) {
    // The row keeps its new state while hidden, so a later filter pass judges it by that.
    m_tree->UpdateContactItem(wideGroupId, 0, record, false);
    m_tree->HideItem(contact, wideGroupId);
  } else {
    // A row that is not found keeps the default of true. For a row that is found, its bottom edge
    // decides: in a client area from 0 to 400, a bottom at 250 asks for a repaint when the tab is
    // visible, while one at 900 only stores the new state.
    bool invalidate = true;
    CTVItem root;
    m_tree->GetRootItem(root);
    QX::ITVItem* header = root ? m_tree->GetGroupItemByGroupID(root, wideGroupId) : nullptr;
    QX::ITVItem* item = header ? m_tree->GetContactItemInGroup(contact, wideGroupId) : nullptr;
    if (item) {
      QXRectF rect{};
      item->GetRect(&rect);
      invalidate = m_isTabVisible && rect.bottom >= m_clientRect.top && rect.bottom <= m_clientRect.bottom;
    }
    m_tree->UpdateContactItem(wideGroupId, 0, record, invalidate);
    m_tree->ShowItem(contact, wideGroupId);
  }
  if (m_context && isSortByPresence(m_context)) {
    // The re-sort runs later from the message queue, so the watch pass after this line covers the
    // rows as they stand now. UpdateSortPositionForBuddy runs its own pass after the move.
    BackGroundUpdateSortPositionForBuddy(wideGroupId, contact, compareRowsByPresence);
    UpdateWatchedContacts();
  }
}

void ContactListPanel::BackGroundUpdateSortPositionForBuddy(const std::wstring& groupId,
                                                            const std::shared_ptr<OndraUnified::Contact>& contact,
                                                            TreeItemLess less) {
  // Two hops: the pool thread only posts, and the re-sort itself runs from the message queue,
  // after the caller has returned. The group id and contact are therefore captured by value, and
  // the panel weakly, so waiting work neither prolongs its life nor touches it once it has gone.
  peltocoreutils::ThreadUtils::runInThreadPool(
      "BackGroundUpdateSortPositionForBuddy", [weak = weak_from_this(), groupId, contact, less] {
        quilloutils::WindowsMessageQueueHelper::dispatchForExecutionTr1([weak, groupId, contact, less] {
          if (auto self = weak.lock()) self->UpdateSortPositionForBuddy(groupId, contact, less);
        });
      });
}

void ContactListPanel::UpdateSortPositionForBuddy(const std::wstring& groupId,
                                                  const std::shared_ptr<OndraUnified::Contact>& contact,
                                                  TreeItemLess less) {
  if (!m_tree || !contact) return;
  // The contact's row in the group this change was heard for: a contact in several groups has
  // a set of observers, and so a re-sort, for each of them.
  CTVItem root;
  m_tree->GetRootItem(root);
  QX::ITVItem* header = root ? m_tree->GetGroupItemByGroupID(root, groupId) : nullptr;
  const bool inOrder = header && m_tree->RepositionItem(header, toWideString(contact->getId()), less);
  if (inOrder) {
    // The group was in order but for this row: what a sort of it would do after the sort.
    RefreshLayout();
    UpdateWatchedContacts();
  } else if (auto group = ServiceGroupOf(groupId)) {
    // Reached when the group has no header row or the tree could not settle the one row by itself:
    // the whole group is sorted instead. A group id the service does not know leads to no sort.
    SortGroupContacts(group);
  }
  UpdateWatchedContacts();
}

void ContactListPanel::UpdateWatchedContacts() {
  CTVItem root;
  if (m_tree) m_tree->GetRootItem(root);
  // With no window, a hidden tab or an empty tree the band cannot be judged, so the watched set
  // and the queue stay as they are.
  if (m_hWnd && m_isTabVisible && root) {
    m_visibleContacts.clear();
    // Nothing is lost by emptying the queue: its contacts are still in m_watchedContacts, and the
    // loop below queues again those that are still out of view.
    m_stopWatchingQueue.clear();
    for (CTVItem item = root.GetChild(); item; item = item.GetNextVisible()) {
      QXRectF rect{};
      item.m_pItem->GetRect(&rect);
      if (rect.bottom < m_clientRect.top) continue;
      ContactViewItem* row = contactViewItemOf(item.GetViewItem());
      // Group rows and contacts without an id are passed over. A contact shown in several groups
      // enters the set once.
      if (row && row->GetContact() && !row->GetContact()->getId().empty()) m_visibleContacts.insert(row->GetContact());
      // The test follows the insert, so the row crossing the lower edge is still watched. With a
      // client area from 0 to 400 and rows 50 high, the row ending at 400 goes on, the one ending
      // at 450 is taken and ends the walk.
      if (rect.bottom > m_clientRect.bottom) break;
    }
    for (const auto& watched : m_watchedContacts) {
      // The erase both tests and sorts out. With A and B watched and B and C visible, A is not
      // found and is queued, B is found and removed, and C is left over as the only one to start
      // watching.
      if (!m_visibleContacts.erase(watched)) m_stopWatchingQueue.insert(watched);
    }
    auto presence = m_context ? ApiWrappers::getPresenceService(m_context) : nullptr;
    for (const auto& contact : m_visibleContacts) {
      if (presence) presence->watchContacts(contact, false);
      m_watchedContacts.insert(contact);
    }
  }
  // The flag keeps a single clear pending. Later passes may rewrite the queue meanwhile, and the
  // posted call works on what it finds when it runs.
  if (m_isStopWatchingClearPosted == 0 && !m_stopWatchingQueue.empty() && m_messageQueueHelper) {
    m_messageQueueHelper->dispatchForExecution([weak = weak_from_this()] {
      if (auto self = weak.lock()) self->clearStopWatchingQueue();
    });
    m_isStopWatchingClearPosted = 1;
  }
}

void ContactListPanel::clearStopWatchingQueue() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::clearStopWatchingQueue",
                   L"Entering clearStopWatchQueue - Queue Size: " << m_stopWatchingQueue.size());
  auto presence = m_context ? ApiWrappers::getPresenceService(m_context) : nullptr;
  if (!presence) return;
  // A queued contact is still in m_watchedContacts until here: a later pass that found it in
  // the band again took it off the queue, so what is left is unwatched exactly once.
  for (const auto& contact : m_stopWatchingQueue) {
    if (m_watchedContacts.erase(contact)) presence->unwatchContacts(contact, false);
  }
  m_stopWatchingQueue.clear();
  m_isStopWatchingClearPosted = 0;
}

void ContactListPanel::stopWatchingAllContacts() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::stopWatchingAllContacts", L"Entering stopWatchingAllContacts");
  if (auto presence = m_context ? ApiWrappers::getPresenceService(m_context) : nullptr) {
    // Queued contacts are still among the watched ones: each is unwatched once.
    for (const auto& contact : m_watchedContacts) presence->unwatchContacts(contact, false);
  }
  m_watchedContacts.clear();
  // A clear that is already posted finds the queue empty and unwatches nothing more.
  m_stopWatchingQueue.clear();
}

void ContactListPanel::OnScroll(UINT, WPARAM, LPARAM lParam) {
  // The notice passes the scroll position as a pointer to a float. A null pointer, a negative
  // position or a scroll during a groups change starts no pass.
  const auto* position = reinterpret_cast<const float*>(lParam);
  // The very top is a position like any other: rows scrolled back into view are watched. The
  // notice comes before the tree has moved its rows, so the pass runs on the next turn.
  if (!m_isGroupsChangeRunning && position && *position >= 0.0f) PostUpdateWatchedContacts();
}

void ContactListPanel::OnLocationCapabilityChanged() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::OnLocationCapabilityChanged", L"OnLocationCapabilityChanged");
  auto presence = m_context ? ApiWrappers::getPresenceService(m_context) : nullptr;
  auto location = presence ? presence->getLocationNotifiers() : nullptr;
  // The pass runs on the first notice that finds location enabled; the flag, once set, holds back
  // later ones.
  if (location && location->isEnabled() && !m_isLocationCapabilityApplied) {
    m_isLocationCapabilityApplied = true;
    UpdateWatchedContacts();
  }
}

void ContactListPanel::RefreshOfflineContacts() {
  if (!m_tree) return;
  const bool showOffline = m_context && isShowOfflineContacts(m_context);
  CTVItem root;
  m_tree->GetRootItem(root);
  // GetNext and not GetNextVisible: rows hidden by an earlier pass must be reached again to be
  // shown.
  for (CTVItem item = root.GetChild(); item; item = item.GetNext()) {
    QX::CViewItem* row = item.GetViewItem();
    if (!row) continue;
    ContactViewItem* contactRow = contactViewItemOf(row);
    auto contact = contactRow ? contactRow->GetContact() : nullptr;
    const bool withoutAddress = contact && contact->getId().empty();
    // The state stored in the row is used, which OnPresenceChanged also updates for hidden rows. A
    // group row gets -1, which never equals the offline state, so headers stay visible.
    const int state = contactRow ? contactRow->m_presenceCategory : -1;
    // With offline contacts turned off, a row in state 3 is hidden if its contact has an id and
    // stays if the id is empty.
    item.SetVisible(withoutAddress || showOffline || state != kPresenceOffline);
  }
  UpdateWatchedContacts();
}

int ContactListPanel::ReDrawContactList() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::ReDrawContactList", L"ReDrawContactList");
  ContactTreePanel::ResetContent();
  // m_selectedRows holds plain row pointers, so it is read anew as soon as the reset has removed
  // the rows they pointed to.
  RefreshSelectedRows();
  auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr;
  if (auto groups = service ? service->getContactGroups() : nullptr) {
    for (const auto& group : *groups) {
      if (!group) continue;
      // The group goes in before its contacts, which are inserted under it.
      InsertGroup(group);
      InsertContactsIntoGroup(group->getContacts(), group);
    }
  }
  UpdateWatchedContacts();
  return 0;
}
