// ContactListPanel: inserting a group's contacts, one row per turn of the UI loop.
#include <algorithm>

#include "contactlist/buddyiteminfo.h"
#include "contactlist/contactlistpanel.h"
#include "contactlist/icontacttree.h"
#include "core/addcontactbutton.h"
#include "core/constants.h"
#include "core/presencehelpers.h"
#include "core/ztcontext.h"
#include "ondra/contact.h"
#include "ondra/contactgroup.h"
#include "peltocoreutils/threadutils.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"

namespace {

// Used only while the panel is not in the large row layout.
constexpr int kInsertedCompactRowHeight = 28;

using quilloutils::toWideString;

}  // namespace

// One caller's contacts, walked by its chain; log-out releases it and the chain ends. A member
// the group loses before the chain reaches it is withdrawn, so its row is not made.
struct ContactListPanel::Batch {
  // The withdrawn flags run parallel to the contacts, index for index. Entries are flagged and not
  // erased, because the chain carries positions that must stay valid.
  Contacts contacts;
  std::string groupId;
  std::vector<bool> withdrawn;
};

std::string ContactListPanel::InterceptGrouplessContactGroup(std::string groupId) {
  if (!groupId.empty()) return groupId;
  PLEXA_LOG_INFO(m_runtime, L"ContactListPanel::InterceptGrouplessContactGroup",
                 L"ContactListPanel::InterceptGrouplessContactGroup: Empty groupId -> Setting Groupless Contact group");
  return m_context ? m_context->getGrouplessGroupName() : std::string();
}

// Starts a chain for the contacts and returns before their rows exist. The list is copied into the
// batch, so later changes to the caller's list do not shift the chain's positions.
void ContactListPanel::InsertContactsIntoGroup(ContactList contacts,
                                               std::shared_ptr<OndraUnified::ContactGroup> group) {
  if (!contacts || !group) return;
  std::string groupId = InterceptGrouplessContactGroup(group->getId());
  auto batch = std::make_shared<Batch>(Batch{*contacts, groupId, std::vector<bool>(contacts->size(), false)});
  // This is the lasting owner of the batch, as the chain holds it weakly. Taking it out of the
  // list is what stops the chain.
  m_pendingInsertions.push_back(batch);
  PLEXA_LOG_INFO(m_runtime, L"ContactListPanel::InsertContactsIntoGroup",
                 L"ContactListPanel::InsertContactsIntoGroup: Group " << toWideString(group->getName()) << L" has: "
                                                                      << contacts->size() << L" Contacts");
  // Three contacts give steps 0, 1 and 2, and then next equals end at 3 and the completion steps
  // run. An empty list goes straight to those steps.
  ContinueChain(batch, 0, batch->contacts.size(), group, groupId, "InsertContactsIntoGroup");
  if (m_tree && !IsLargeRowLayout()) m_tree->SetRowLayout(false, kInsertedCompactRowHeight);
}

// Flags the contact in each batch of the group. The flag has no effect on a position the chain has
// already passed, where the row has been made.
void ContactListPanel::WithdrawPendingContact(const ContactKey& key) {
  for (const auto& batch : m_pendingInsertions) {
    if (batch->groupId != key.second) continue;
    for (std::size_t i = 0; i < batch->contacts.size(); ++i) {
      const auto& contact = batch->contacts[i];
      if (contact && contact->getUnifiedId() == key.first) batch->withdrawn[i] = true;
    }
  }
}

// One link of the chain: a pool task that posts either the next insertion or the completion steps
// back to the UI thread. InsertContact calls it again with the next position.
void ContactListPanel::ContinueChain(const std::weak_ptr<Batch>& batch, std::size_t next, std::size_t end,
                                     const std::shared_ptr<OndraUnified::ContactGroup>& group,
                                     const std::string& groupId, const char* taskName) {
  // The pool step reads its positions only; everything else happens on the UI thread.
  peltocoreutils::ThreadUtils::runInThreadPool(taskName, [weak = weak_from_this(), batch, next, end, group, groupId] {
    // Wraps a step so that it runs only if the panel and the batch still exist when its turn
    // comes. The captures are copies, since the pool task has ended by then.
    auto post = [&](auto step) {
      quilloutils::WindowsMessageQueueHelper::dispatchForExecutionTr1([weak, batch, step] {
        auto self = weak.lock();
        if (self && !batch.expired()) step(*self);
      });
    };
    if (next != end) {
      post([batch, next, end, group, groupId](ContactListPanel& self) {
        self.InsertContact(batch, next, end, group, groupId);
      });
      return;
    }
    // The completion steps are posted separately, in this order. The one that erases the batch has
    // to come last, since each step is skipped once the batch has expired.
    post([group](ContactListPanel& self) { self.SortGroupContacts(group); });
    post([](ContactListPanel& self) { self.SortGroups(); });
    post([](ContactListPanel& self) { self.RefreshOfflineContacts(); });
    post([batch, groupId](ContactListPanel& self) {
      // The stored expanded state is applied after the rows are in, sorted and refreshed.
      self.RestoreGroupState(toWideString(groupId));
      // The chain is done: its batch, and the contacts it holds, go.
      std::erase(self.m_pendingInsertions, batch.lock());
      PLEXA_LOG_DETAIL(self.m_runtime, L"ContactListPanel::InsertContacts", L"Completed InsertContacts");
    });
  });
}

// Flags the whole batch but does not end the chain, which still walks to its end, runs the
// completion steps and releases the batch.
void ContactListPanel::WithdrawPendingGroup(const std::string& groupId) {
  for (const auto& batch : m_pendingInsertions) {
    if (batch->groupId == groupId) std::fill(batch->withdrawn.begin(), batch->withdrawn.end(), true);
  }
}

// Makes or updates the row for one position, then hands on to the next. Every path past the first
// check must call ContinueChain, or the remaining contacts and the completion steps are lost.
void ContactListPanel::InsertContact(std::weak_ptr<Batch> weakBatch, std::size_t first, std::size_t end,
                                     std::shared_ptr<OndraUnified::ContactGroup> group, std::string groupId) {
  auto batch = weakBatch.lock();
  if (!batch || first >= batch->contacts.size()) return;
  std::shared_ptr<OndraUnified::Contact> contact = batch->contacts[first];
  // Checked when the step runs, not when it was posted, so a withdrawal made in between still
  // counts.
  if (batch->withdrawn[first]) {
    ContinueChain(weakBatch, first + 1, end, group, groupId, "InsertContact");
    return;
  }
  if (!contact) {
    // One bad entry does not cost the group its other rows and its completion steps.
    PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::InsertContact", L"Contact Object is NULL");
    ContinueChain(weakBatch, first + 1, end, group, groupId, "InsertContact");
    return;
  }
  // The key joins contact and group, so a contact that is in two groups has a registration and
  // observers for each.
  const ContactKey key{contact->getUnifiedId(), groupId};
  // Rows of this group come only from here: an unregistered key has no row to find.
  const bool mayExist = m_registeredContacts.count(key) != 0;
  UnregisterReplacedContact(contact, key);
  // The same object inserted again keeps one set of observers, not one per insertion.
  DisconnectContactObservers(key);
  m_registeredContacts[key] = contact;
  ConnectContactObservers(contact, groupId, key);
  AttachPhotoListener(contact, groupId, key);

  auto record = CreateBuddyItemInfo(contact);
  const std::wstring groupRowId = toWideString(groupId);
  QX::CViewItem* row = AddContactItem(groupRowId, toWideString(contact->getId()), record, group->isReadOnly(),
                                      groupRowId, contact, mayExist);
  // This only queues the next step through the pool and the message queue.
  ContinueChain(weakBatch, first + 1, end, group, groupId, "InsertContact");
  ApplyRowAvatar(contact, row);

  // The contact is in the list now: no toolbar offers to add it any more.
  const std::string id = contact->getId();
  // Matches by contact id, so a different object for the same contact is found as well. Erasing
  // yields the next iterator, which is why the loop header does not advance.
  for (auto it = g_toolbarContactMap.begin(); it != g_toolbarContactMap.end();) {
    if (it->second && it->second->getId() == id) {
      removeAddContactButton(m_runtime, it->first);
      it = g_toolbarContactMap.erase(it);
    } else {
      ++it;
    }
  }
}

// Adds to the handles under the key without clearing them, so InsertContact disconnects the old
// ones first.
void ContactListPanel::ConnectContactObservers(const std::shared_ptr<OndraUnified::Contact>& contact,
                                               const std::string& groupId, const ContactKey& key) {
  auto& handles = m_contactObserverConnections[key];
  // The contact's notifiers keep the handler: it holds the contact weakly, so no cycle forms.
  auto observe =
      [&](OndraUnified::NotifierBase& notifier,
          void (ContactListPanel::*member)(const std::shared_ptr<OndraUnified::Contact>&, const std::string&)) {
        // The member pointer lets one lambda serve all handlers that take a contact and a group
        // id.
        handles.emplace_back(notifier.connectSignal(
            [weak = weak_from_this(), weakContact = std::weak_ptr<OndraUnified::Contact>(contact), groupId, member] {
              auto self = weak.lock();
              auto target = weakContact.lock();
              if (self && target) ((*self).*member)(target, groupId);
            }));
      };
  auto notifiers = contact->getNotifiers();
  if (notifiers) {
    observe(notifiers->displayName, &ContactListPanel::OnDisplayNameChanged);
    observe(notifiers->email, &ContactListPanel::OnEmailChanged);
    observe(notifiers->phoneNumbers, &ContactListPanel::OnPhoneNumbersChanged);
  }
  auto presence = contact->getPresence();
  auto presenceNotifiers = presence ? presence->getNotifiers() : nullptr;
  // The contact's own observers above stay connected and the insertion goes on; only the presence
  // changes go unnoticed.
  if (!presenceNotifiers) {
    PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::InsertContact", L"Presence Object on the contact is NULL");
    return;
  }
  observe(presenceNotifiers->presence, &ContactListPanel::OnPresenceChanged);
  observe(presenceNotifiers->status, &ContactListPanel::OnStatusChanged);
  // A location change runs two handlers, the one for the status and the one for the location
  // itself.
  observe(presenceNotifiers->location, &ContactListPanel::OnStatusChanged);
  observe(presenceNotifiers->location, &ContactListPanel::OnLocationChanged);
  // Connected by hand because this handler takes no group id and so does not fit observe.
  handles.emplace_back(presenceNotifiers->alertOnAvailable.connectSignal(
      [weak = weak_from_this(), weakContact = std::weak_ptr<OndraUnified::Contact>(contact)] {
        auto self = weak.lock();
        auto target = weakContact.lock();
        if (self && target) self->OnAlertOnAvailableChanged(target);
      }));
}

// Collects what a row shows into one record. A null contact still gives a record, with the default
// photo and the full update mask but no texts.
std::shared_ptr<tagBuddyItemInfo> ContactListPanel::CreateBuddyItemInfo(
    std::shared_ptr<OndraUnified::Contact> contact) {
  auto record = std::make_shared<tagBuddyItemInfo>();
  record->contact = contact;
  record->updateMask = kBuddyUpdateAll;
  record->photo = DefaultContactPhoto();
  if (!contact) return record;
  const std::string id = contact->getId();
  std::string name = contact->getDisplayName();
  // A contact without a display name is shown under its id, so the row is not left blank.
  if (name.empty()) name = id;
  record->displayName = toWideString(name);
  record->jid = toWideString(id);
  record->unifiedContactId = toWideString(contact->getUnifiedId());
  record->email = toWideString(contact->getEmail());
  fillBuddyPhoneNumbers(contact->getPhoneNumbers(), record->phoneNumbers);
  record->presenceState = getPresenceCategory(contact->getPresence());
  record->statusText = getContactPresenceText(contact);
  return record;
}
