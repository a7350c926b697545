/*
 * Exercises the contact tree directly: where rows and group headers go, how they are found,
 * updated, sorted, hidden and removed, and what they draw. Groups are added before their rows,
 * because a row for an unknown group is refused. A change goes in through a tree method and is
 * read back from the toolkit's items, from a row's sub-items or from the handler that records the
 * tree's calls. Some settings are read when the tree is made; tests that change those call
 * makeTree() and then add their groups and rows again.
 */
#include "contactlist/contacttree.h"

#include <algorithm>
#include <random>
#include <set>

#include "contacttreefixture.h"
#include "core/textmeasure.h"
#include "host/selectioncontext.h"
#include "ondra/configservice.h"
#include "ondra/contactphoto.h"
#include "ondra/voicemailcontact.h"
#include "win32/gdiplus.h"

namespace {

using ondrasim::GroupKind;

class ContactTreeRowsTest : public ContactTreeTest {};

TEST_F(ContactTreeRowsTest, RowsGoUnderTheirGroupOrTheRoot) {
  tree->AddGroupItem(L"Friends", L"Friends", 0, true);
  tree->AddGroupItem(kFederatedGroupId, kFederatedGroupId, 0, true);
  auto anna = person("anna@example.com", "Anna");
  auto typed = person("typed@example.com", "typed@example.com");
  auto loose = person("loose@example.com", "Loose");

  // The three ways a row finds its parent: a named group, the federated id and an empty id. The
  // last two both end up directly under the root.
  ContactViewItem* inGroup = addRow(anna, L"Friends");
  ContactViewItem* federated = addRow(typed, kFederatedGroupId);
  ContactViewItem* underRoot = addRow(loose, L"");
  ASSERT_TRUE(inGroup && federated && underRoot);
  EXPECT_EQ(itemOf(inGroup)->GetParent(), tree->GetGroupItemByGroupID(root(), L"Friends"));
  // "Federated" rows sit under the root even when a group of that id exists.
  EXPECT_EQ(itemOf(federated)->GetParent(), root());
  EXPECT_EQ(itemOf(underRoot)->GetParent(), root());
  EXPECT_EQ(itemOf(inGroup)->GetText(), L"Anna");
  EXPECT_EQ(inGroup->GetContact(), anna);
  EXPECT_EQ(inGroup->GetGroupID(), L"Friends");

  // Emptying the log first makes the single error below belong to the refused row alone.
  runtime.clearLog();
  EXPECT_EQ(addRow(anna, L"NoSuchGroup"), nullptr);
  auto errors = runtime.logMessages(2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], L"Add contact fails due to groupItem is NULL.");
}

TEST_F(ContactTreeRowsTest, PhoneNumberKeyTextAndRowHeights) {
  tree->AddGroupItem(L"G", L"G", 0, false);
  auto none = person("none@example.com", "None");
  auto two = person("two@example.com", "Two");
  two->setPhoneNumbers(
      {std::make_shared<ondrasim::SimPhoneNumber>("111", 1), std::make_shared<ondrasim::SimPhoneNumber>("222", 2)});
  // A semicolon follows each number, the last one included, so two numbers give "111;222;" and no
  // numbers give an empty text.
  EXPECT_EQ(addRow(none, L"G")->GetStrPhoneNumbers(), L"");
  EXPECT_EQ(addRow(two, L"G")->GetStrPhoneNumbers(), L"111;222;");

  EXPECT_EQ(tree->GetGroupItemByGroupID(root(), L"G")->GetHeight(), 44);
  tree->SetRowLayout(true, 60);
  int height = 0;
  // The height pointer receives the height the new row was given. It is 60, so the layout set
  // before applies to rows added later as well as to those already there.
  ContactViewItem* later = tree->AddUser(person("x@example.com", "X"), L"G", L"G", L"x@example.com", L"x@example.com",
                                         L"X", L"", nullptr, &height, false);
  EXPECT_EQ(height, 60);
  // The root's first child is the group G, and its children are the three contact rows.
  for (QX::ITVItem* c = root()->GetChild()->GetChild(); c; c = c->GetNextSibling()) EXPECT_EQ(c->GetHeight(), 60);
  EXPECT_TRUE(tree->IsLargeRowLayout());
  // The layout change asked the handler to refresh each row that was there, without new texts.
  ASSERT_EQ(handler->subItemInfos.size(), 2u);
  // There are two calls for three rows: X was added after the layout switch and needed no refresh.
  // State -1 means that no presence state comes with the call.
  EXPECT_EQ(handler->subItemInfos[0].state, -1);
  EXPECT_FALSE(handler->subItemInfos[0].refresh);
  EXPECT_NE(later, nullptr);
}

TEST_F(ContactTreeRowsTest, LookupsByContactAddressUnifiedIdAndGroup) {
  tree->AddGroupItem(L"A", L"A", 0, true);
  tree->AddGroupItem(L"B", L"B", 0, true);
  auto anna = person("anna@example.com", "Anna");
  anna->setUnifiedId("uid-anna");
  // The same contact has a row in each of two groups, so every lookup below has to choose: all
  // rows, the first one, or the one in a given group.
  ContactViewItem* inA = addRow(anna, L"A");
  ContactViewItem* inB = addRow(anna, L"B");

  // Twice by address (in top-level order), once as the first match.
  auto items = tree->GetItemsByJid(L"anna@example.com");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], itemOf(inA));
  EXPECT_EQ(items[1], itemOf(inB));
  EXPECT_EQ(tree->GetItemByJid(L"anna@example.com"), itemOf(inA));
  // Here the unified id is given instead of the address, and both rows are still found.
  EXPECT_EQ(tree->FindItemsByJid(L"uid-anna").size(), 2u);
  EXPECT_EQ(tree->GetItemByJidInGroup(L"uid-anna", L"B"), itemOf(inB));
  EXPECT_EQ(tree->FindContactItemInGroup(anna, L"B"), inB);
  EXPECT_EQ(tree->FindContactItem(anna), inA);
  // An unknown group gives an empty result; the lookup does not go on to the groups where the
  // contact does have rows.
  EXPECT_EQ(tree->GetItemsByJidInGroup(L"anna@example.com", L"Nope").size(), 0u);
  EXPECT_EQ(tree->GetItemByJid(L"nobody@example.com"), nullptr);

  // Another object of the same person is found by its unified id.
  auto twin = std::make_shared<ondrasim::SimContact>(sim, "anna@example.com");
  twin->setUnifiedId("uid-anna");
  // The twin is a different object, so comparing pointers cannot find the row and the ids have to
  // decide.
  EXPECT_EQ(tree->FindContactItemInGroup(twin, L"A"), inA);
  EXPECT_TRUE(tree->GroupExists(L"A"));
  EXPECT_FALSE(tree->GroupExists(L"C"));
}

TEST_F(ContactTreeRowsTest, TheWalkGivesTheRowsDirectlyUnderAnItemInOrder) {
  QX::ITVItem* a = tree->AddGroupItem(L"A", L"A", 0, true);
  QX::ITVItem* b = tree->AddGroupItem(L"B", L"B", 0, true);
  QX::ITVItem* anna = itemOf(addRow(person("anna@example.com", "Anna"), L"A"));
  QX::ITVItem* bob = itemOf(addRow(person("bob@example.com", "Bob"), L"A"));
  QX::ITVItem* loose = itemOf(addRow(person("loose@example.com", "Loose"), L""));
  // Collects a whole walk into a vector, so that each check below compares both the items and
  // their order.
  auto walked = [](QX::ITVItem* parent) {
    ContactTreeWalk walk(parent);
    return std::vector<QX::ITVItem*>(walk.begin(), walk.end());
  };
  using Items = std::vector<QX::ITVItem*>;
  // The top level holds the groups and the row added under the root, never the rows below them.
  EXPECT_EQ(walked(root()), (Items{a, b, loose}));
  EXPECT_EQ(walked(a), (Items{anna, bob}));
  EXPECT_EQ(walked(b), Items{});
  // A contact row has no children and a null parent has nothing to walk. Both give an empty range,
  // so callers need no check of their own.
  EXPECT_EQ(walked(anna), Items{});
  EXPECT_EQ(walked(nullptr), Items{});
}

TEST_F(ContactTreeRowsTest, AContactWithoutIdsIsNeverTakenForAVoicemailRow) {
  tree->AddGroupItem(L"VM", L"VM", 0, true);
  auto voicemail = std::make_shared<OndraUnified::VoicemailContact>("Front desk", "4000");
  ContactViewItem* vmRow = tree->AddVoicemailUser(voicemail, L"VM", L"", L"4000", L"Front desk", nullptr, true);
  ASSERT_NE(vmRow, nullptr);
  // The voicemail row must be findable by its own lookups first; otherwise the null results below
  // could simply mean that the row is missing.
  EXPECT_EQ(tree->FindVoicemailContactItemInGroup(voicemail, L"VM"), vmRow);
  EXPECT_EQ(tree->FindVoicemailContactItem(voicemail), vmRow);

  // This contact has neither an address nor a unified id. If empty ids were compared like others,
  // it could match a row that lacks them too, such as the voicemail row.
  auto blank = std::make_shared<ondrasim::SimContact>(sim, "");
  EXPECT_EQ(tree->FindContactItemInGroup(blank, L"VM"), nullptr);
  EXPECT_EQ(tree->FindContactItemInGroup(blank, L""), nullptr);
  auto record = std::make_shared<tagBuddyItemInfo>();
  record->contact = blank;
  record->updateMask = kBuddyUpdateName;
  record->displayName = L"Changed";
  // The result -1 says that no row was found, and the unchanged name on the next line confirms
  // that nothing was written to the voicemail row.
  EXPECT_EQ(tree->UpdateContactItem(L"VM", 0, record, true), -1);
  EXPECT_EQ(vmRow->m_displayName, L"Front desk");
}

TEST_F(ContactTreeRowsTest, RemovalSelectsTheNeighbour) {
  tree->AddGroupItem(L"One", L"One", 0, true);
  tree->AddGroupItem(L"Many", L"Many", 0, true);
  auto solo = person("solo@example.com", "Solo");
  addRow(solo, L"One");
  auto a = person("a@example.com", "A");
  auto b = person("b@example.com", "B");
  auto c = person("c@example.com", "C");
  ContactViewItem* rowA = addRow(a, L"Many");
  ContactViewItem* rowB = addRow(b, L"Many");
  addRow(c, L"Many");

  // Solo was the only row of its group, so the selection moves up to the group's header.
  EXPECT_EQ(tree->RemoveUser(L"One", solo), 0);
  EXPECT_EQ(tree->GetSelectedItem(), tree->GetGroupItemByGroupID(root(), L"One"));
  EXPECT_EQ(tree->RemoveUser(L"Many", c), 0);  // the last: the one before it
  EXPECT_EQ(tree->GetSelectedViewItem(), rowB);
  // Many now holds A and B. Removing A must leave the selection on B, the row after it.
  EXPECT_EQ(tree->RemoveUser(L"Many", a), 0);  // any other: the one after it
  EXPECT_EQ(tree->GetSelectedViewItem(), rowB);
  // Neither a contact whose row is already gone nor an unknown group is an error to stop at; both
  // are reported as -1.
  EXPECT_EQ(tree->RemoveUser(L"Many", a), -1);
  EXPECT_EQ(tree->RemoveUser(L"Nope", b), -1);
  (void)rowA;

  // B is still in the group and selected at this point. Its row goes with the group, and the
  // selection moves to the header that remains.
  tree->RemoveGroupItem(L"Many");
  EXPECT_EQ(tree->GetSelectedItem(), tree->GetGroupItemByGroupID(root(), L"One"));
  EXPECT_EQ(childNames(root()), (std::vector<std::wstring>{L"One"}));
}

TEST_F(ContactTreeRowsTest, HideShowAndCounts) {
  tree->AddGroupItem(L"G", L"Team", 0, true);
  auto a = person("a@example.com", "A");
  ContactViewItem* row = addRow(a, L"G");
  // Hiding changes only the visibility. The row stays in the tree and its pointer stays valid,
  // which is why the same row can be checked again after ShowItem.
  EXPECT_EQ(tree->HideItem(a, L"G"), 0);
  EXPECT_FALSE(itemOf(row)->IsVisible());
  EXPECT_EQ(tree->ShowItem(a, L"G"), 0);
  EXPECT_TRUE(itemOf(row)->IsVisible());
  EXPECT_EQ(tree->HideItem(person("b@example.com", "B"), L"G"), -1);
  EXPECT_EQ(tree->ShowItem(a, L"Other"), -1);

  auto& service = *sim->contactService();
  auto label = [&] {
    return tree->GetGroupItemByGroupID(root(), L"G")->GetViewItem()->GetItemByCtrlID(kSubItemGroupCount)->m_text;
  };
  // The values lie around the limit: 999 is the last count written out, and 1000 already becomes
  // "999+".
  for (int count : {0, 999, 1000}) {
    // The count comes from this group object, not from the rows in the tree: G has a single row
    // throughout. The shared id "G" is what ties the object to the header.
    auto group = std::make_shared<ondrasim::SimContactGroup>(sim, "G", "Team", GroupKind::User);
    for (int i = 0; i < count; ++i) group->seedMember(service.addPerson("m" + std::to_string(i) + "@example.com"));
    tree->UpdateGroupCount(group);
    EXPECT_EQ(label(), count > 999 ? L"999+" : std::to_wstring(count));
  }
  EXPECT_EQ(tree->SetGroupTexts(L"G", L"Renamed", L"", L"3 online"), 0);
  QX::CViewItem* header = tree->GetGroupItemByGroupID(root(), L"G")->GetViewItem();
  EXPECT_EQ(header->GetItemByCtrlID(kSubItemGroupName)->m_text, L"Renamed");
  EXPECT_EQ(header->GetItemByCtrlID(kSubItemGroupSubText)->m_text, L"3 online");
  // Here 0 means success and -1 an unknown group.
  EXPECT_EQ(tree->SetGroupTexts(L"Nope", L"x", L"", L""), -1);
}

TEST_F(ContactTreeRowsTest, UpdateAppliesTheMaskAndFindsRowsUnderTheRoot) {
  auto typed = person("typed@example.com", "typed");
  ContactViewItem* row = addRow(typed, L"");
  // The row needs a name label of its own, or the check that the new name reaches the drawn text
  // would have nothing to look at.
  tree->AddLabelSubItem(row, L"typed", 500, 28, 1, 4, 21, kSubItemName, L"");
  auto record = std::make_shared<tagBuddyItemInfo>();
  record->contact = typed;
  record->displayName = L"Typed Person";
  record->email = L"typed@example.com";
  record->presenceState = 2;
  record->statusText = L"Busy";
  record->phoneNumbers->push_back({1, "555"});
  // An empty number is left out of the row's text, so the result is "555;" and not "555;;".
  record->phoneNumbers->push_back({2, ""});
  // The mask decides which fields of the record count; a field that is filled in but not named
  // here must be ignored.
  record->updateMask = kBuddyUpdateName | kBuddyUpdateEmail | kBuddyUpdatePhoneNumbers | kBuddyUpdatePresence;
  // Missed in the named group, found under the root.
  EXPECT_EQ(tree->UpdateContactItem(L"Friends", 0, record, true), 1);
  EXPECT_EQ(row->m_displayName, L"Typed Person");
  EXPECT_EQ(row->GetItemByCtrlID(kSubItemName)->m_text, L"Typed Person");
  EXPECT_EQ(row->m_email, L"typed@example.com");
  EXPECT_EQ(row->GetStrPhoneNumbers(), L"555;");
  // The row must not share the record's list: a record that is changed or used again later would
  // otherwise alter the row too.
  EXPECT_NE(row->m_phoneNumbers, record->phoneNumbers);
  EXPECT_EQ(row->m_presenceCategory, 2);
  ASSERT_EQ(handler->subItemInfos.size(), 1u);
  EXPECT_EQ(handler->subItemInfos[0].text, L"Busy");
  EXPECT_TRUE(handler->subItemInfos[0].refresh);

  // The location bit refreshes without storing the presence state.
  handler->subItemInfos.clear();
  // The record now says 4, but the presence bit is not set, so the row keeps category 2 from the
  // update before while the handler is still asked once to refresh.
  record->presenceState = 4;
  record->updateMask = kBuddyUpdateLocation;
  EXPECT_EQ(tree->UpdateContactItem(L"", 0, record, false), 1);
  EXPECT_EQ(row->m_presenceCategory, 2);
  EXPECT_EQ(handler->subItemInfos.size(), 1u);
}

// The fallback, like the empty id, takes only a row directly under the root (a typed address),
// never the row of another group.
TEST_F(ContactTreeRowsTest, UpdateFallsBackOnlyToRowsUnderTheRoot) {
  tree->AddGroupItem(L"A", L"A", 0, true);
  tree->AddGroupItem(L"B", L"B", 0, true);
  auto anna = person("anna@example.com", "Anna");
  anna->setUnifiedId("uid-anna");
  // Another object of the same person, found by its unified id.
  auto twin = std::make_shared<ondrasim::SimContact>(sim, "anna@example.com");
  twin->setUnifiedId("uid-anna");
  ContactViewItem* inA = addRow(anna, L"A");
  auto rename = [&](const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId,
                    const std::wstring& name) {
    auto record = std::make_shared<tagBuddyItemInfo>();
    record->contact = contact;
    record->updateMask = kBuddyUpdateName;
    record->displayName = name;
    return tree->UpdateContactItem(groupId, 0, record, false);
  };
  // Six calls, each of the two objects with three group ids. All must miss, since the only row
  // sits in A and none of the ids names A.
  for (const auto& contact :
       {std::shared_ptr<OndraUnified::Contact>(anna), std::shared_ptr<OndraUnified::Contact>(twin)})
    for (const wchar_t* groupId : {L"B", L"", L"Nope"}) EXPECT_EQ(rename(contact, groupId, L"Wrong"), -1) << groupId;
  EXPECT_EQ(inA->m_displayName, L"Anna");

  // With a row directly under the root, the call for group B that failed a moment ago now
  // succeeds, and it changes this row only.
  ContactViewItem* typed = addRow(anna, L"");
  EXPECT_EQ(rename(twin, L"B", L"Typed"), 1);
  EXPECT_EQ(typed->m_displayName, L"Typed");
  EXPECT_EQ(rename(anna, L"", L"Typed Anna"), 1);
  EXPECT_EQ(typed->m_displayName, L"Typed Anna");
  EXPECT_EQ(inA->m_displayName, L"Anna");
  // A row in the named group comes before the fallback: the one in A is renamed and the one under
  // the root keeps its name.
  EXPECT_EQ(rename(anna, L"A", L"Anna in A"), 1);
  EXPECT_EQ(inA->m_displayName, L"Anna in A");
  EXPECT_EQ(typed->m_displayName, L"Typed Anna");
}

TEST_F(ContactTreeRowsTest, ReSortAfterAPresenceChangeKeepsEachRowOnce) {
  config().setConfigValue(L"sortPreference", L"sortByPresence");
  tree->AddGroupItem(L"G", L"G", 0, true);
  // The fixed seed gives the same sequence in every run, so a failing round can be repeated.
  std::mt19937 random(7);
  std::vector<std::shared_ptr<ondrasim::SimContact>> people;
  for (int i = 0; i < 60; ++i) {
    // Only 20 names and 6 presence values are shared among 60 people. Equal names are therefore
    // certain, which puts the comparison of near-equal rows to the test as well.
    auto p = person("p" + std::to_string(i) + "@example.com", "Person " + std::to_string(random() % 20));
    addRow(p, L"G", static_cast<int>(random() % 6));
    people.push_back(p);
  }
  // The whole group is sorted once; from here on, a single row is put in its place per round.
  tree->SortGroup(L"G");
  QX::ITVItem* group = tree->GetGroupItemByGroupID(root(), L"G");
  auto isSorted = [&] {
    std::vector<QX::ITVItem*> items;
    for (QX::ITVItem* c = group->GetChild(); c; c = c->GetNextSibling()) items.push_back(c);
    // Rows that compare as equal may stand in either order; only a pair in the wrong order fails.
    return std::is_sorted(items.begin(), items.end(), compareRowsByPresence);
  };
  ASSERT_TRUE(isSorted());
  for (int round = 0; round < 30; ++round) {
    auto& p = people[random() % people.size()];
    auto record = std::make_shared<tagBuddyItemInfo>();
    record->contact = p;
    record->presenceState = static_cast<int>(random() % 6);
    record->updateMask = kBuddyUpdatePresence;
    // The update changes the row's presence, and RepositionItem then moves that row, found by its
    // id, to where the comparison wants it. Checking after each round keeps a later move from
    // hiding an earlier mistake.
    ASSERT_EQ(tree->UpdateContactItem(L"G", 0, record, false), 1);
    tree->RepositionItem(group, wide(p->getId()), compareRowsByPresence);
    ASSERT_TRUE(isSorted()) << "round " << round;
  }
  // Sorted order alone would not show a lost or doubled row. A repeated address makes insert()
  // report false, and the final size shows whether all 60 are still there.
  std::set<std::wstring> seen;
  for (QX::ITVItem* c = group->GetChild(); c; c = c->GetNextSibling())
    EXPECT_TRUE(seen.insert(contactViewItemOf(c)->GetJid()).second);
  EXPECT_EQ(seen.size(), people.size());
}

TEST_F(ContactTreeRowsTest, SortFollowsThePreference) {
  tree->AddGroupItem(L"G", L"G", 0, true);
  addRow(person("b@example.com", "Bea"), L"G", 3);
  addRow(person("a@example.com", "Abe"), L"G", 4);
  addRow(person("c@example.com", "Cid"), L"G", 0);
  QX::ITVItem* group = tree->GetGroupItemByGroupID(root(), L"G");
  // No preference has been set yet, so the rows go by name.
  tree->SortGroup(L"G");
  EXPECT_EQ(childNames(group), (std::vector<std::wstring>{L"Abe", L"Bea", L"Cid"}));
  config().setConfigValue(L"sortPreference", L"sortByPresence");
  tree->SortGroup(L"G");
  // The categories are Cid 0, Bea 3 and Abe 4. The result is exactly the reverse of the order by
  // name, so the two kinds of sorting cannot be mistaken for each other.
  EXPECT_EQ(childNames(group), (std::vector<std::wstring>{L"Cid", L"Bea", L"Abe"}));
}

TEST_F(ContactTreeRowsTest, ThemeChangeKeepsTheHeaderFontSize) {
  ASSERT_TRUE(tree->GetHeaderFont());
  EXPECT_EQ(tree->GetSmallFont()->size, 12);
  EXPECT_EQ(tree->GetNameFont()->size, 14);
  EXPECT_EQ(std::wstring(tree->GetHeaderFont()->face), L"Segoe UI Semibold");
  // The fonts are read right after this call without running any messages, so the tree has to
  // react within the change itself.
  config().setConfigValue(L"ThemeSchema", L"dark");
  EXPECT_EQ(tree->GetHeaderFont()->size, 14);
  EXPECT_EQ(tree->GetSmallFont()->size, 12);
}

// The tree's theme listener ends with it: a later theme change reaches none of its objects.
TEST_F(ContactTreeRowsTest, ATreeThatIsGoneHearsNoThemeChange) {
  auto theme = config().getConfigValue(L"ThemeSchema");
  ASSERT_TRUE(theme && theme->getNotifiers());
  auto& changed = theme->getNotifiers()->valueChanged;
  const std::size_t withTree = changed.connectionCount();
  // A theme change puts the small font back to its size: the tree heard it.
  std::shared_ptr<GXFont> small = tree->GetSmallFont();
  // The size 20 serves as a marker: a tree that hears the theme change puts it back to 12, and a
  // size that stays at 20 means nobody did.
  small->size = 20;
  config().setConfigValue(L"ThemeSchema", L"dark");
  EXPECT_EQ(small->size, 12);

  small->size = 20;
  tree.reset();
  // Exactly one connection goes with the tree; any others on this setting must be left alone.
  EXPECT_EQ(changed.connectionCount(), withTree - 1);
  config().setConfigValue(L"ThemeSchema", L"light");
  EXPECT_EQ(small->size, 20);
}

TEST_F(ContactTreeRowsTest, PresencePicturesAndIcons) {
  auto anna = person("anna@example.com", "Anna");
  struct Case {
    int category;
    bool selected;
    int picture;
  };
  // For categories 0 to 3 the numbers follow 3963 + 2 * category, plus 1 when selected: category 2
  // selected gives 3963 + 4 + 1 = 3968. Values outside that range have no picture and give 0.
  for (const Case& c : {Case{0, false, 3963}, Case{0, true, 3964}, Case{1, false, 3965}, Case{2, true, 3968},
                        Case{3, false, 3969}, Case{3, true, 3970}, Case{4, false, 0}, Case{-1, false, 0}}) {
    EXPECT_EQ(tree->GetPresencePictureId(c.category, anna, c.selected), c.picture) << c.category;
  }
  // Category 1 gave 3965 for Anna. Without an address, or without a contact at all, the same
  // category gives no picture.
  EXPECT_EQ(tree->GetPresencePictureId(1, std::make_shared<ondrasim::SimContact>(sim, ""), false), 0);
  EXPECT_EQ(tree->GetPresencePictureId(1, nullptr, false), 0);

  config().setConfigValue(L"Presence_Enabled", L"true");
  makeTree();
  tree->AddGroupItem(L"G", L"G", 0, true);
  ContactViewItem* row = addRow(anna, L"G");
  auto* avatar = tree->CreatePhotoImageSubItem(0, nullptr);
  // An alpha of 10 is a marker that shows which updates touch the avatar: category -1 leaves it,
  // while a real category sets it to 255.
  avatar->SetAlpha(10);
  tree->AddSubItem(row, avatar, kSubItemAvatar, L"", 36, 36, 1, 1, TuviPicPtr(), 16, 9, 0, L"");
  tree->AddButtonIconSubItem(row, 1, 1, 9, 10, 0, 1, kSubItemPresenceIcon, 1, 0, L"", L"");
  tree->SetRowLayout(true, 60);
  tree->UpdatePresenceIcon(row, -1, false);
  // Only the layout flag is copied.
  EXPECT_EQ(avatar->m_value, 1);
  EXPECT_EQ(avatar->GetAlpha(), 10);
  EXPECT_EQ(row->GetItemByCtrlID(kSubItemPresenceIcon)->m_bkPic, 0);
  tree->UpdatePresenceIcon(row, 2, true);
  EXPECT_EQ(avatar->GetAlpha(), 255);
  // The same number as in the table above for category 2 when selected, as the last argument of
  // the update asks.
  EXPECT_EQ(row->GetItemByCtrlID(kSubItemPresenceIcon)->m_bkPic, 3968);

  // The toolkit's picture question: offline draws the offline picture without the mode flag.
  anna->simPresence()->setState(3);
  // This follows the contact's live presence, set on the line before, and not the category 2 that
  // the last update gave the row.
  EXPECT_EQ(tree->GetPresencePicture(row), 3969);
  anna->simPresence()->setState(5);
  EXPECT_EQ(tree->GetPresencePicture(row), 5005);
  EXPECT_EQ(tree->GetPresencePicture(nullptr), 4324);
  sim->systemService()->setModeFlag(true);
  // The mode flag needs a new tree to take effect. The old tree's rows are of no use to it, so the
  // group and the row are made again.
  makeTree();
  tree->AddGroupItem(L"G", L"G", 0, true);
  row = addRow(anna, L"G");
  anna->simPresence()->setState(3);
  EXPECT_EQ(tree->GetPresencePicture(row), 0);
  anna->simPresence()->setState(1);
  anna->simPresence()->setIndicators(false, false, true, false);
  // An indicator counts as well as the state: with the third one set, state 1 gives 4341.
  EXPECT_EQ(tree->GetPresencePicture(row), 4341);
}

TEST_F(ContactTreeRowsTest, AvatarsFromPhotosAndTheirFailures) {
  tree->AddGroupItem(L"G", L"G", 0, true);
  ContactViewItem* row = addRow(person("a@example.com", "A"), L"G");
  // Three bytes that are no real PNG are enough, because the tree stores the bytes as they are and
  // does not decode them here.
  auto photo = std::make_shared<OndraUnified::ContactPhoto>("r", std::vector<std::uint8_t>{1, 2, 3}, false,
                                                            OndraUnified::PhotoFileTypeEnum::Png);
  EXPECT_EQ(tree->SetAvatarPhoto(row, photo), 0);  // no avatar sub-item
  // The handler is asked to release an image even though the row has no avatar to take the photo.
  EXPECT_EQ(handler->releasedImages, 1);
  auto* avatar = tree->CreatePhotoImageSubItem(0, nullptr);
  tree->AddSubItem(row, avatar, kSubItemAvatar, L"", 36, 36, 1, 1, TuviPicPtr(), 16, 9, 0, L"");
  EXPECT_EQ(tree->SetAvatarPhoto(row, photo), 1);
  EXPECT_EQ(avatar->GetImageBytes().size(), 3u);
  EXPECT_EQ(avatar->GetPixelSize(), 32);
  // A photo without bytes is refused with 0, although the avatar sub-item is there now.
  EXPECT_EQ(tree->SetAvatarPhoto(row, std::make_shared<OndraUnified::ContactPhoto>("r", std::vector<std::uint8_t>{})),
            0);
  EXPECT_EQ(handler->releasedImages, 2);
  // Without a row there is nothing to add to, and the result is 0.
  EXPECT_EQ(tree->AddSubItem(nullptr, new QX::CViewSubItem(), 1, L"", 0, 0, 1, 1, TuviPicPtr(), 0, 0, 0, L""), 0);
}

TEST_F(ContactTreeRowsTest, AlertIconsFollowTheSettingAndTheSelection) {
  tree->AddGroupItem(L"A", L"A", 0, true);
  tree->AddGroupItem(L"B", L"B", 0, true);
  auto anna = person("anna@example.com", "Anna");
  anna->simPresence()->setAllowsAlertOnAvailable(true);
  // The same contact has two rows, and one RefreshAlertIcon call for the contact has to reach
  // both.
  std::vector<ContactViewItem*> rows{addRow(anna, L"A"), addRow(anna, L"B")};
  for (ContactViewItem* row : rows) {
    tree->AddLabelSubItem(row, L"Anna", 500, 28, 1, 4, 66, kSubItemName, L"");
    tree->AddButtonIconSubItem(row, 2, 4, 6, 10, 4255, 0, kSubItemAlertIcon, 0, 0, L"", L"");
  }
  tree->RefreshAlertIcon(anna);  // no alert set for the address: nothing shows
  EXPECT_FALSE(rows[0]->GetItemByCtrlID(kSubItemAlertIcon)->m_visible);
  EXPECT_EQ(rows[0]->m_reservedRightWidth, 0);

  // The contact allowing alerts was not enough; the icon appears only once the service also holds
  // an alert for the address.
  sim->presenceService()->addAlertOnAvailable("anna@example.com");
  tree->RefreshAlertIcon(anna);
  for (ContactViewItem* row : rows) {
    QX::CViewSubItem* icon = row->GetItemByCtrlID(kSubItemAlertIcon);
    EXPECT_TRUE(row->m_alertFlag);
    EXPECT_TRUE(icon->m_visible);
    EXPECT_EQ(icon->m_bkPic, 4255);
    EXPECT_EQ(row->m_reservedRightWidth, 21);
    // The label gets what is left of the row: 300 wide, less 21 kept free for the icon and less
    // the label's own offset of 66, which makes 213.
    EXPECT_EQ(row->GetItemByCtrlID(kSubItemName)->m_width, 300 - 21 - 66);
  }
  tree->SelectItem(itemOf(rows[1]), QX::TVSEL_TUVI_SINGLE);
  // The selected row changes to the neighbouring picture without a further refresh call, while the
  // contact's other row keeps its own.
  EXPECT_EQ(rows[1]->GetItemByCtrlID(kSubItemAlertIcon)->m_bkPic, 4256);
  EXPECT_EQ(rows[0]->GetItemByCtrlID(kSubItemAlertIcon)->m_bkPic, 4255);
  tree->ShowAlertIcon(rows[0], false);
  EXPECT_FALSE(rows[0]->GetItemByCtrlID(kSubItemAlertIcon)->m_visible);
  // Hiding the icon must also give back the width it reserved, or the label would stay short for
  // no visible reason.
  EXPECT_EQ(rows[0]->m_reservedRightWidth, 0);
}

TEST_F(ContactTreeRowsTest, WithoutAWindowNothingIsFoundOrMade) {
  // This tree is never given a window. Its methods must still be callable and answer with their
  // "nothing" value: null, false, an empty list, 0 or -1, depending on the method.
  auto loose = std::make_shared<ContactTree>(context);
  auto anna = person("anna@example.com", "Anna");
  EXPECT_EQ(loose->AddGroupItem(L"G", L"G", 0, true), nullptr);
  EXPECT_EQ(loose->AddUser(anna, L"", L"", L"a", L"a", L"A", L"", nullptr, nullptr, true), nullptr);
  EXPECT_EQ(loose->AddHeaderItem(L"Results"), nullptr);
  EXPECT_FALSE(loose->GroupExists(L"G"));
  EXPECT_EQ(loose->SetGroupExpanded(L"G", true), 0);
  EXPECT_EQ(loose->RecalcLayout(0), 0);
  EXPECT_TRUE(loose->GetItemsByJid(L"anna@example.com").empty());
  EXPECT_EQ(loose->RemoveUser(L"", anna), -1);
  EXPECT_EQ(loose->GetSelectedViewItem(), nullptr);
  // The item starts with a pointer that is not null and belongs to no real item, so a false result
  // proves that GetRootItem has overwritten it.
  CTVItem rootItem(reinterpret_cast<QX::ITVItem*>(1));
  loose->GetRootItem(rootItem);
  EXPECT_FALSE(rootItem);
}

TEST_F(ContactTreeRowsTest, GroupExpansionAndContactRows) {
  tree->AddGroupItem(L"G", L"G", 0, true);
  ContactViewItem* a = addRow(person("a@example.com", "A"), L"G");
  QX::ITVItem* header = tree->AddHeaderItem(L"Results");
  ContactViewItem* b = addRow(person("b@example.com", "B"), L"");
  itemOf(b)->SetState(QX::TVIS_TUVI_NOTSELECTABLE, QX::TVIS_TUVI_NOTSELECTABLE);
  EXPECT_EQ(contactViewItemOf(header)->GetType(), QX::VIEWITEM_HEADER);
  EXPECT_EQ(contactViewItemOf(header)->m_bkPic, 3329);
  // Only A is left: the group and the results header are not contact rows, and B was marked as not
  // selectable.
  EXPECT_EQ(tree->GetAllContactRows(), (std::vector<ContactViewItem*>{a}));

  QX::ITVItem* group = tree->GetGroupItemByGroupID(root(), L"G");
  EXPECT_EQ(tree->SetGroupExpanded(L"G", false), 1);
  EXPECT_FALSE(group->GetState() & QX::TVIS_TUVI_EXPANDED);
  EXPECT_TRUE(handler->log.empty());  // collapsing tells nobody
  EXPECT_EQ(tree->SetGroupExpanded(L"G", true), 1);
  EXPECT_TRUE(group->GetState() & QX::TVIS_TUVI_EXPANDED);
  // The handler is told of the expansion once, with the id of the group.
  EXPECT_EQ(handler->log, (std::vector<std::wstring>{L"expanded G"}));
  EXPECT_EQ(tree->SetGroupExpanded(L"Nope", true), 0);
  // Mind the result values: here 0 is success, while SetGroupExpanded above gives 1 for success
  // and 0 for an unknown group.
  EXPECT_EQ(tree->SetGroupItemHeight(L"G", 50), 0);
  EXPECT_EQ(group->GetHeight(), 50);
}

TEST_F(ContactTreeRowsTest, SelectionContextOfContactRows) {
  sim->systemService()->setModeFlag(true);
  makeTree();
  tree->AddGroupItem(L"G", L"G", 0, true);
  auto bot = person("a@example.com", "A");
  // The empty chat address is what brings the properties checked further down into the selection
  // context.
  bot->update(OndraUnified::ContactPropertyTypeEnum::ChatAddress, "");
  ContactViewItem* row = addRow(bot, L"G");
  // The row's type decides the entry's ContactType: a directory row is reported as "Enterprise",
  // the typed number as "Default".
  row->SetType(QX::VIEWITEM_DIRECTORY_CONTACT);
  ContactViewItem* typed =
      tree->AddUser(nullptr, L"", L"", L"+15551234", L"", L"+15551234", L"", nullptr, nullptr, false);
  typed->m_phoneNumbers = std::make_shared<BuddyPhoneNumbers>(BuddyPhoneNumbers{{1, "+15551234"}, {2, "999"}});
  tree->SelectItem(itemOf(row), QX::TVSEL_TUVI_SINGLE);
  // The first call selects its row alone and this one adds to it. With TVSEL_TUVI_SINGLE again,
  // the first row would be lost and the context would have one entry.
  tree->SelectItem(itemOf(typed), QX::TVSEL_TUVI_SELECT);
  // This local hides the fixture's member of the same name, so makeTree() has to be called before
  // and not through this one.
  auto context = std::make_shared<QuilloSelectionContextStruct>(false);
  tree->FillSelectionContext(context, false);
  ASSERT_EQ(context->GetEntryCount(), 2u);
  EXPECT_EQ(std::wstring(context->GetEntry(0)->GetAttribute(L"ContactType")), L"Enterprise");
  EXPECT_EQ(std::wstring(context->GetEntry(1)->GetAttribute(L"PhoneNumber")), L"+15551234");
  EXPECT_EQ(std::wstring(context->GetEntry(1)->GetAttribute(L"ContactType")), L"Default");
  // With the mode flag, a contact without a chat address carries its row's place on the screen.
  EXPECT_EQ(std::wstring(context->GetProperty(L"NoChatToast")), L"NoChatToast");
  // The expected place is worked out the way the context must hold it: the row's rectangle in the
  // window, cut to whole pixels and then turned into screen coordinates.
  QXRectF r{};
  row->GetRect(&r);
  POINT topLeft{static_cast<LONG>(r.left), static_cast<LONG>(r.top)};
  tuviClientToScreenI(treeWindow, &topLeft);
  EXPECT_EQ(std::wstring(context->GetProperty(L"ContactRect.top")), std::to_wstring(topLeft.y));
  EXPECT_EQ(std::wstring(context->GetProperty(L"SourcePlugin")), L"ContactSearch");
}

TEST_F(ContactTreeRowsTest, LabelWidths) {
  tree->AddGroupItem(L"G", L"G", 0, true);
  ContactViewItem* row = addRow(person("a@example.com", "A"), L"G");
  QX::CViewSubItem* name = tree->AddLabelSubItem(row, L"A", 500, 28, 1, 4, 66, kSubItemName, L"");
  row->m_reservedRightWidth = 21;
  // The label asked for 500 but is cut to the room that is left, 300 - 21 - 66 = 213.
  EXPECT_EQ(tree->FitLabelWidth(name, 0), 1);
  EXPECT_EQ(name->m_width, 300 - 21 - 66);
  EXPECT_EQ(tree->FitLabelWidth(nullptr, 0), 0);

  // Without the hub window nothing is measured.
  QX::CViewSubItem* location = tree->AddLabelSubItem(row, L"Somewhere", 0, 28, 1, 4, 0, 2012, L"");
  EXPECT_EQ(tree->SplitLabelWidths(name, location, 0), 0);
  // Measured on the hub window's device context, as the toolkit measures.
  ULONG_PTR gdiplus = 0;
  Gdiplus::GdiplusStartupInput input;
  // GDI+ has to be running before the first text is measured, and it is shut down only after the
  // last one.
  ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr), Gdiplus::Ok);
  context->setHubWindow(tuviToHwnd(treeWindow));
  GXFont small = *tree->GetSmallFont();
  auto width = [&](const std::wstring& t) { return tuvi::textWidth(t, small); };
  // Makes sure that the tree's way of measuring and the test's own agree, since the expected
  // widths below are computed with the latter.
  ASSERT_EQ(measureTextWidth(tuviToHwnd(treeWindow), L"Al", &small), width(L"Al"));
  // 300 - 66 - 21 = 213 available, half 106.
  name->m_text = L"Al";
  location->m_text = L"A rather long location text for the label";
  // These two are preconditions: one text must be below half of the room and the other at or above
  // it, or the cases below would not test what they are meant to.
  ASSERT_LT(width(name->m_text), 106);
  ASSERT_GE(width(location->m_text), 106);
  EXPECT_EQ(tree->SplitLabelWidths(name, location, 0), 1);
  // The short name keeps its own width and the location takes the rest. If "Al" were 12 wide, the
  // location would start at 66 + 12 = 78 and get 213 - 12 = 201.
  EXPECT_EQ(name->m_width, width(L"Al"));
  EXPECT_EQ(location->m_offsetX, 66 + width(L"Al"));
  EXPECT_EQ(location->m_width, 213 - width(L"Al"));
  std::swap(name->m_text, location->m_text);
  tree->SplitLabelWidths(name, location, 0);
  // Now the name is the long text and the location the short one. The name gets the rest, but
  // never more than it needs, hence the smaller of the two values.
  EXPECT_EQ(name->m_width, std::min(width(name->m_text), 213 - width(L"Al")));
  EXPECT_EQ(location->m_width, width(L"Al"));
  location->m_text = name->m_text;
  tree->SplitLabelWidths(name, location, 0);
  // When both texts are long, each gets half: 213 / 2 is 106 in whole pixels, and the location
  // starts at 66 + 106 = 172.
  EXPECT_EQ(name->m_width, 106);
  EXPECT_EQ(location->m_width, 106);
  EXPECT_EQ(location->m_offsetX, 66 + 106);
  Gdiplus::GdiplusShutdown(gdiplus);
}

}  // namespace
