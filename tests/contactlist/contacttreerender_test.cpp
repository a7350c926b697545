/*
 * Builds a contact tree of two groups and four contacts, changes one contact's presence, and
 * compares the whole tree with an expected text rendering. A record from record() passes through
 * fill(), which turns it into a row with an icon and two labels. Groups go in before the rows that
 * name them, sorting and counting follow once the rows and members are there, and the presence
 * update comes last, just before rendering.
 */
#include "contacttreefixture.h"

namespace {

// A roster filled from row records, the way a panel fills one: a row per record under its group,
// its name and status labels, the presence icon, then the group counts.
class ContactTreeRenderTest : public ContactTreeTest {
 protected:
  void fill(const std::shared_ptr<tagBuddyItemInfo>& record, const std::wstring& groupId) {
    ContactViewItem* row = tree->AddUser(record->contact, groupId, groupId, record->jid, record->unifiedContactId,
                                         record->displayName, record->email, record->phoneNumbers, nullptr, true);
    // An ASSERT failure leaves fill() but not the test that called it, so the caller carries on
    // with the next record. The macro also needs fill() to return void.
    ASSERT_NE(row, nullptr);
    row->m_presenceCategory = record->presenceState;
    tree->AddButtonIconSubItem(row, 1, 1, 9, 10,
                               tree->GetPresencePictureId(record->presenceState, record->contact, false),
                               record->presenceState, kSubItemPresenceIcon, 1, 0, L"", L"");
    tree->AddLabelSubItem(row, record->displayName, 500, 28, 1, 1, 21, kSubItemName, L"");
    tree->AddPresenceSubItem(row, record->statusText, 0, 28, record->badgeState, 1, 1, 80, 0);
  }
  std::shared_ptr<tagBuddyItemInfo> record(const std::string& id, const std::string& name, int category,
                                           const std::wstring& status) {
    auto contact = person(id, name);
    auto r = std::make_shared<tagBuddyItemInfo>();
    r->contact = contact;
    r->jid = wide(id);
    r->unifiedContactId = wide(contact->getUnifiedId());
    r->displayName = wide(name);
    r->presenceState = category;
    r->statusText = status;
    return r;
  }
};

TEST_F(ContactTreeRenderTest, AFilledTreeRendersGroupsRowsCountsAndPresence) {
  config().setConfigValue(L"sortPreference", L"sortByPresence");
  auto& service = *sim->contactService();
  auto friends = service.seedGroup("Friends", "Friends", ondrasim::GroupKind::User);
  auto work = service.seedGroup("Work", "Work", ondrasim::GroupKind::User);
  tree->AddGroupItem(L"Friends", L"Friends", 0, true);
  tree->AddGroupItem(L"Work", L"Work", 0, true);
  // Zoe (3), Anna (0) and Bob (2) go in out of order on purpose: after SortGroup the rendering
  // must list them as 0, 2, 3, that is Anna, Bob, Zoe.
  for (auto [id, name, category, status, group] : {std::tuple{"zoe@example.com", "Zoe", 3, L"Offline", friends},
                                                   std::tuple{"anna@example.com", "Anna", 0, L"Available", friends},
                                                   std::tuple{"bob@example.com", "Bob", 2, L"In a meeting", friends},
                                                   std::tuple{"carl@example.com", "Carl", 1, L"Away", work}}) {
    auto r = record(id, name, category, status);
    fill(r, wide(group->getId()));
    // The contact joins the service's group as well as the tree, because UpdateGroupCount is
    // handed the service's group and not the tree's row.
    group->seedMember(service.person(id));
  }
  tree->SortGroup(L"Friends");
  tree->UpdateGroupCount(friends);
  tree->UpdateGroupCount(work);
  // Carl goes offline.
  auto update = std::make_shared<tagBuddyItemInfo>();
  update->contact = service.person("carl@example.com");
  update->presenceState = 3;
  update->statusText = L"Offline";
  // The mask names presence, and the update carries no display name, so the rendering must still
  // show "Carl".
  update->updateMask = kBuddyUpdatePresence;
  ASSERT_EQ(tree->UpdateContactItem(L"Work", 0, update, true), 1);
  tree->FindContactItemInGroup(update->contact, L"Work")->GetItemByCtrlID(kSubItemStatus)->m_text = L"Offline";

  EXPECT_EQ(tuvi::renderText(treeWindow),
            L"tree #9001\n"
            L"  v Friends | 3\n"
            L"    - Anna | Available\n"
            L"    - Bob | In a meeting\n"
            L"    - Zoe | Offline\n"
            L"  v Work | 1\n"
            L"    - Carl | Offline\n");
}

}  // namespace
