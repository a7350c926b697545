/*
 * Drives a contact list panel against simulated services and checks the rows it shows, the
 * listeners it holds and the contacts it watches. Tests usually seed groups and people, log in,
 * and then run the queued work, because rows are built by pool tasks and loop turns rather than
 * inside the call. The tree is compared as one string per group, with a hidden row's name in
 * brackets. Connection and watch counts are read from the simulator's side, so a listener the
 * panel has forgotten still shows up. Many tests leave out the pump on purpose, to tell what
 * happens at once from what is deferred.
 */
#include "contactlist/contactlistpanel.h"

#include <algorithm>
#include <cstdio>

#include "contactlistpanelfixture.h"
#include "core/configreaders.h"
#include "core/encoding.h"
#include "ondra/configservice.h"
#include "tuvi/types.h"

namespace {

using ondrasim::GroupKind;
using OndraUnified::makeList;

class ContactListLoginTest : public ContactListPanelTest {};

TEST_F(ContactListLoginTest, ALogInBeforeTheWindowShowsItsRowsOnceTheWindowExists) {
  auto friends = group("Friends", "Friends");
  friends->seedMember(person("bob@example.com", "Bob"));
  friends->seedMember(person("anna@example.com", "Anna"));
  sim->contactService()->groupless()->seedMember(person("carl@example.com", "Carl"));

  panel->Login();
  pump();
  EXPECT_TRUE(panel->IsLoggedIn());
  EXPECT_EQ(root(), nullptr) << "no tree window yet";

  createWindow();
  pump();
  // Bob was seeded before Anna, so this order also shows that the rows were sorted. Carl, who is
  // in no group, lands under the "Other contacts" header.
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Friends: Anna Bob", L"Other contacts: Carl"}));
  EXPECT_TRUE(visible(ContactListPanelTestApi::treeWindow(*panel)));
  EXPECT_FALSE(visible(ContactListPanelTestApi::emptyView(*panel)));
  // Registration goes by contact and group: two under Friends and one under the groupless group
  // make three.
  EXPECT_EQ(ContactListPanelTestApi::registeredContacts(*panel), 3u);
}

TEST_F(ContactListLoginTest, AWindowMadeAgainWhileLoggedInShowsTheRowsAgain) {
  group("Friends", "Friends")->seedMember(person("anna@example.com", "Anna"));
  signIn();
  createWindow();
  pump();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Friends: Anna", L"Other contacts:"}));
  // Filling the new window must not connect a second listener beside the one from the earlier
  // fill, or each rename would be handled twice.
  EXPECT_EQ(sim->contactService()->person("anna@example.com")->getNotifiers()->displayName.connectionCount(), 1u);
}

TEST_F(ContactListLoginTest, WindowLessLogInsDeferTheGroupsSubscriptionFourTimesAPerProcess) {
  // Each log-in first ends the subscription the one before it still had pending.
  for (int login = 1; login <= 5; ++login) {
    panel->Login();
    // The first four log-ins leave the notifier without a listener for the moment; the fifth stops
    // waiting for a window and connects inside the call.
    EXPECT_EQ(groupsListeners(), login <= 4 ? 0u : 1u) << "log-in " << login;
  }
  // Running out the 500 ms delay must not add a second listener to the one the fifth log-in
  // connected.
  advance(500);
  EXPECT_EQ(groupsListeners(), 1u);
}

TEST_F(ContactListLoginTest, SignOutAndBackInWithin500msLeavesOneSubscription) {
  // The first log-in's delay would end at 500 ms. Log-out and the second log-in come at 200 ms, so
  // the new delay ends at 700 ms. At 500 ms there must be no listener yet, and at 700 ms exactly
  // one.
  panel->Login();
  advance(200);
  panel->Logout();
  panel->Login();
  advance(300);
  EXPECT_EQ(groupsListeners(), 0u) << "the first log-in's timer ended with its listeners";
  advance(200);
  EXPECT_EQ(groupsListeners(), 1u);
  panel->Logout();
  // Waits well past the delay, so a timer that outlived the log-out would show itself by
  // connecting again.
  advance(1000);
  EXPECT_EQ(groupsListeners(), 0u);
}

TEST_F(ContactListLoginTest, TwoLogInsWithTheWindowLeaveOneConnectionPerNotifier) {
  group("Friends", "Friends")->seedMember(person("anna@example.com", "Anna"));
  signIn();
  // Logs in again without a log-out between, so the panel has to replace the connections of the
  // first log-in. Counts of 2 below would mean the old ones were left behind.
  panel->Login();
  pump();
  EXPECT_EQ(groupsListeners(), 1u);
  EXPECT_EQ(sim->presenceService()->location()->getNotifiers()->capability.connectionCount(), 1u);
  EXPECT_EQ(sim->contactService()->group("Friends")->getNotifiers()->contacts.connectionCount(), 1u);
  EXPECT_EQ(sim->contactService()->group("Friends")->getNotifiers()->changed.connectionCount(), 1u);
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Friends: Anna", L"Other contacts:"}));
}

TEST_F(ContactListLoginTest, ProductModeTwoConnectsNothingAndLoadsNoGroups) {
  group("Friends", "Friends")->seedMember(person("anna@example.com", "Anna"));
  config().seed(L"ProductMode", L"phone_mode");
  createWindow();
  panel->Login();
  pump();
  // The log-in itself still counts as done in this mode; what is left out is the work on groups,
  // so the seeded group never reaches the tree.
  EXPECT_TRUE(panel->IsLoggedIn());
  EXPECT_EQ(groupsListeners(), 0u);
  EXPECT_TRUE(shown().empty());
}

TEST_F(ContactListLoginTest, LogOutDropsEveryListenerRowAndWatch) {
  auto anna = person("anna@example.com", "Anna");
  group("Friends", "Friends")->seedMember(anna);
  signIn();
  // Watches start when the tab shows. Without this call there would be none for the log-out to
  // drop, and the check on watchedContactCount would prove nothing.
  panel->OnTabShown();
  ASSERT_EQ(sim->presenceService()->watchCount("anna@example.com"), 1);
  panel->Logout();
  EXPECT_FALSE(panel->IsLoggedIn());
  // The root item outlives the log-out, as the window still exists; its children are what must go.
  EXPECT_EQ(root()->GetChild(), nullptr);
  EXPECT_EQ(groupsListeners(), 0u);
  EXPECT_EQ(anna->getNotifiers()->displayName.connectionCount(), 0u);
  EXPECT_EQ(anna->simPresence()->getNotifiers()->presence.connectionCount(), 0u);
  EXPECT_EQ(sim->presenceService()->watchedContactCount(), 0u) << "no sim watch left after sign-out";
  EXPECT_EQ(ContactListPanelTestApi::groupConnections(*panel), 0u);
}

class ContactListRegistryTest : public ContactListPanelTest {};

TEST_F(ContactListRegistryTest, RegistryRules) {
  auto anna = person("anna@example.com", "Anna");
  auto other = person("anna2@example.com", "Anna again");
  // A registration is keyed by contact id, then group id.
  const ContactListPanel::ContactKey key{"anna@example.com", "Friends"};
  struct Case {
    const char* name;
    std::shared_ptr<OndraUnified::Contact> replacement;
    std::size_t registeredAfter;
  };
  // The key picks the entry and the object decides its fate. Passing the object already registered
  // leaves the entry and its display name listener alone, so both counts stay 1; passing a
  // different one drops both to 0.
  for (const Case& c : {Case{"same object", anna, 1u}, Case{"other object", other, 0u}}) {
    createWindow();
    auto friends = group("Friends", "Friends");
    friends->seedMember(anna);
    panel->Login();
    pump();
    ASSERT_EQ(ContactListPanelTestApi::registeredContacts(*panel), 1u) << c.name;
    panel->UnregisterReplacedContact(c.replacement, key);
    EXPECT_EQ(ContactListPanelTestApi::registeredContacts(*panel), c.registeredAfter) << c.name;
    EXPECT_EQ(anna->getNotifiers()->displayName.connectionCount(), c.registeredAfter) << c.name;
    panel->Logout();
  }
  // An absent key gets an empty entry and nothing else.
  panel->DisconnectContactObservers({"nobody", "Friends"});
  EXPECT_EQ(ContactListPanelTestApi::registeredContacts(*panel), 0u);
}

TEST_F(ContactListRegistryTest, GroupConnectionsAreDroppedUnderTheFirstKeyAndStoredUnderTheSecond) {
  auto g = group("G", "G");
  auto first = g->getNotifiers()->changed.connect([] {});
  auto second = g->getNotifiers()->changed.connect([] {});
  auto third = g->getNotifiers()->changed.connect([] {});
  // Traced through the three calls: first is stored under a; the second call ends a's handle and
  // stores second under b, as happens when a rename changes a group's id. The third call finds
  // nothing under x, yet must still end second before third takes its place under b. Otherwise
  // second would stay connected with no handle left to end it.
  panel->StoreGroupContactsConnection("a", "a", first);
  panel->StoreGroupContactsConnection("a", "b", second);
  EXPECT_FALSE(first->isConnected()) << "dropped under the first key";
  panel->StoreGroupContactsConnection("x", "b", third);
  EXPECT_FALSE(second->isConnected()) << "the handle stored under the key before is the group's old listener";
  EXPECT_TRUE(third->isConnected());
  EXPECT_EQ(ContactListPanelTestApi::groupConnections(*panel), 1u);
  panel->DisconnectGroupContactsConnections();
  EXPECT_FALSE(third->isConnected());
}

class ContactListInsertionTest : public ContactListPanelTest {};

TEST_F(ContactListInsertionTest, OneRowPerLoopTurnThenTheFourCompletionSteps) {
  auto g = group("G", "G");
  for (const char* id : {"a@x", "b@x", "c@x"}) g->seedMember(person(id, id));
  createWindow();
  pump();
  // Forgets the tasks recorded so far, so the list of names checked at the end holds this
  // insertion's tasks alone.
  ThreadUtils::clearRecords();
  panel->InsertGroup(g);
  panel->InsertContactsIntoGroup(g->getContacts(), g);
  // Looks the header up again on each call and counts its direct children, so it always reads the
  // tree as it is now.
  auto rows = [&] {
    std::size_t n = 0;
    for (QX::ITVItem* c = tree->GetGroupItemByGroupID(root(), L"G")->GetChild(); c; c = c->GetNextSibling()) ++n;
    return n;
  };
  // A row takes two moves: a pool task, then a loop turn that builds the row and lets the chain go
  // on. The row count therefore trails by one after the task and catches up once the loop has run.
  for (std::size_t expected = 1; expected <= 3; ++expected) {
    ASSERT_TRUE(ThreadUtils::runNextTask());
    EXPECT_EQ(rows(), expected - 1) << "the pool step builds nothing";
    runUntilIdle();
    EXPECT_EQ(rows(), expected);
  }
  // All three rows are in, but the group state is not written until the completion steps, which
  // need one more task.
  EXPECT_EQ(config().writeCount(), 0u);
  ASSERT_TRUE(ThreadUtils::runNextTask());
  runUntilIdle();
  // Three contacts take four tasks: the one that starts the batch and three that follow the rows.
  // The last of them finds no contact left and leads to the completion steps.
  EXPECT_EQ(ThreadUtils::queuedTaskNames(),
            (std::vector<std::string>{"InsertContactsIntoGroup", "InsertContact", "InsertContact", "InsertContact"}));
  // The number passed to the encoder is the length of the id in bytes, 1 for "G".
  const std::string key = "Group_Header-" + ondra::encodeBase64("G", 1, false);
  auto value = config().getConfigValue(quilloutils::toWideString(key));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->getValue(), L"EXPANDED") << "the untouched group is expanded and stored so";
}

TEST_F(ContactListInsertionTest, ANullEntryIsLoggedAndTheRestOfTheBatchGoesIn) {
  auto g = group("G", "G");
  auto a = person("a@x", "A");
  auto b = person("b@x", "B");
  createWindow();
  panel->InsertGroup(g);
  // Empties the log so that the message looked for below must come from this batch.
  runtime.clearLog();
  // The null sits between b and a. A chain that stopped there would lose A, and one that skipped
  // the completion steps would leave the rows in the order B A.
  panel->InsertContactsIntoGroup(
      std::make_shared<ContactListPanel::Contacts>(ContactListPanel::Contacts{b, nullptr, a}), g);
  pump();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"G: A B"})) << "sorted: the completion steps ran";
  auto errors = runtime.logMessages(2);
  EXPECT_NE(std::find(errors.begin(), errors.end(), L"Contact Object is NULL"), errors.end());
}

TEST_F(ContactListInsertionTest, InsertingAContactAgainKeepsOneSetOfObservers) {
  auto g = group("G", "G");
  auto anna = person("anna@example.com", "Anna");
  createWindow();
  panel->InsertGroup(g);
  auto once = std::make_shared<ContactListPanel::Contacts>(ContactListPanel::Contacts{anna});
  panel->InsertContactsIntoGroup(once, g);
  // The second batch is queued before the first has run, so both chains reach the same contact and
  // the later one must not add a second row or a second set of listeners.
  panel->InsertContactsIntoGroup(once, g);
  pump();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"G: Anna"}));
  EXPECT_EQ(anna->getNotifiers()->displayName.connectionCount(), 1u);
  EXPECT_EQ(anna->simPresence()->getNotifiers()->location.connectionCount(), 2u) << "status and location";

  // Another object under the same key: the old one's observers go.
  auto twin = std::make_shared<ondrasim::SimContact>(sim, "anna@example.com");
  twin->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Anna");
  panel->InsertContactsIntoGroup(std::make_shared<ContactListPanel::Contacts>(ContactListPanel::Contacts{twin}), g);
  pump();
  EXPECT_EQ(anna->getNotifiers()->displayName.connectionCount(), 0u);
  EXPECT_EQ(twin->getNotifiers()->displayName.connectionCount(), 1u);
  EXPECT_EQ(ContactListPanelTestApi::registeredContacts(*panel), 1u);
  EXPECT_EQ(rowOf(twin, L"G")->GetContact(), twin) << "the row is rebound";
}

TEST_F(ContactListInsertionTest, LogOutWhileAChainRunsAddsNoMoreRows) {
  auto g = group("G", "G");
  for (const char* id : {"a@x", "b@x", "c@x"}) g->seedMember(person(id, id));
  createWindow();
  panel->InsertGroup(g);
  panel->InsertContactsIntoGroup(g->getContacts(), g);
  // One task and the loop turn after it put in the first of three contacts, so the log-out arrives
  // with the chain half done.
  ASSERT_TRUE(ThreadUtils::runNextTask());
  runUntilIdle();
  panel->Logout();
  // Gives any step still queued the chance to run. It must not add rows to the cleared tree or
  // register contacts that no later log-out would release.
  pump();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(ContactListPanelTestApi::registeredContacts(*panel), 0u);
}

TEST_F(ContactListInsertionTest, CompactLayoutRowsAre28High) {
  // Set before the sign-in, so the rows are built with the compact layout. The usual height, which
  // the watching tests below count on, is 60 pixels.
  setShowContactPictures(context, false);
  auto g = group("G", "G");
  g->seedMember(person("a@x", "A"));
  signIn();
  ContactViewItem* row = rowOf(sim->contactService()->person("a@x"), L"G");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetTVItem()->GetHeight(), 28);
}

class ContactListGroupTest : public ContactListPanelTest {};

TEST_F(ContactListGroupTest, HeadersByKindAndTheGroupStateKey) {
  auto user = group("Work", "Work");
  auto directory = group("dir-1", "Engineering", GroupKind::Directory);
  directory->seedMember(person("a@x", "A"));
  signIn();
  auto* userRow = contactViewItemOf(tree->GetGroupItemByGroupID(root(), L"Work"));
  auto* dirRow = contactViewItemOf(tree->GetGroupItemByGroupID(root(), L"dir-1"));
  ASSERT_TRUE(userRow && dirRow);
  EXPECT_EQ(userRow->GetType(), QX::VIEWITEM_GROUP);
  // A header for a user group has no count element at all, while a directory header shows its
  // number of members, here 1.
  EXPECT_EQ(userRow->GetItemByCtrlID(kSubItemGroupCount), nullptr);
  EXPECT_EQ(dirRow->GetType(), QX::VIEWITEM_DIRECTORY_GROUP);
  ASSERT_NE(dirRow->GetItemByCtrlID(kSubItemGroupCount), nullptr);
  EXPECT_EQ(dirRow->GetItemByCtrlID(kSubItemGroupCount)->m_text, L"1");
  EXPECT_EQ(dirRow->GetGroupName(), L"Engineering");

  struct Case {
    const wchar_t* stored;
    bool expanded;
    bool collapsedAnswer;
    bool expandedAnswer;
  };
  const std::wstring key = L"Group_Header-" + quilloutils::toWideString(ondra::encodeBase64("Work", 4, false));
  // The stored text is compared exactly, case included. Only "COLLAPSED" restores a closed header;
  // "collapsed" and "yes" fall back to open. The two queries are not opposites: for such unknown
  // text both answer false, although the restored header is open.
  for (const Case& c : {Case{L"COLLAPSED", false, true, false}, Case{L"collapsed", true, false, false},
                        Case{L"yes", true, false, false}, Case{L"EXPANDED", true, false, true}}) {
    config().seed(key, c.stored);
    EXPECT_EQ(panel->OnGroupCollapsedByKey(L"Work"), c.collapsedAnswer) << c.stored;
    EXPECT_EQ(panel->OnGroupExpandedByKey(L"Work"), c.expandedAnswer) << c.stored;
    panel->RestoreGroupState(L"Work");
    // Reads the state bit from the tree row itself, so it checks what RestoreGroupState did and
    // not merely what is stored.
    const bool expanded = (tree->GetGroupItemByGroupID(root(), L"Work")->GetState() & QX::TVIS_TUVI_EXPANDED) != 0;
    EXPECT_EQ(expanded, c.expanded) << c.stored;
  }
  // Ids differing only in non-ASCII letters get different keys.
  EXPECT_NE(ondra::encodeBase64("\xC3\xA4", 2, false), ondra::encodeBase64("\xC3\xB6", 2, false));
}

TEST_F(ContactListGroupTest, RenamesKeepOneConnectionPerGroupAndNoneAfterSignOut) {
  auto work = group("Work", "Work");
  work->seedMember(person("a@x", "A"));
  auto directory = group("dir-1", "Engineering", GroupKind::Directory);
  signIn();
  auto& workChanged = work->getNotifiers()->changed;
  auto& dirChanged = directory->getNotifiers()->changed;
  // Each rename of a user group also changes its id, so the panel has to move from the old header
  // to a new one and take the listener along. Doing it twice would expose a handle stored under an
  // outdated id.
  for (const char* name : {"Work 2", "Work 3"}) {
    sim->contactService()->applyRename(work, name);
    EXPECT_EQ(workChanged.connectionCount(), 1u) << name;
  }
  // A user group's id is its name: the header is the new name's.
  EXPECT_FALSE(tree->GetGroupItemByGroupID(root(), L"Work"));
  ASSERT_TRUE(tree->GetGroupItemByGroupID(root(), L"Work 3"));
  EXPECT_EQ(tree->GetGroupItemByGroupID(root(), L"Work 3")->GetText(), L"Work 3");
  sim->contactService()->applyRename(directory, "Engineering 2");
  EXPECT_EQ(dirChanged.connectionCount(), 1u);
  // Three entries: Work, the directory group and the groupless group. The renames must leave no
  // entry behind under the names Work or Work 2.
  EXPECT_EQ(ContactListPanelTestApi::groupConnections(*panel), 3u) << "with the groupless group";
  panel->Logout();
  EXPECT_EQ(workChanged.connectionCount(), 0u);
  EXPECT_EQ(dirChanged.connectionCount(), 0u);
}

class ContactListChangeTest : public ContactListPanelTest {};

TEST_F(ContactListChangeTest, RemovingTheGrouplessGroupRemovesItsHeader) {
  sim->contactService()->groupless()->seedMember(person("a@x", "A"));
  group("Work", "Work");
  signIn();
  ASSERT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts: A", L"Work:"}));
  // Calls the handler directly, with no added groups and the groupless group in the removed list.
  panel->OnContactGroupsChanged(false, nullptr,
                                makeList<OndraUnified::ContactGroup>({sim->contactService()->groupless()}));
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Work:"}));
}

TEST_F(ContactListChangeTest, TheViewFollowsTheGroups) {
  createWindow();
  // The first groups change with an empty tree shows the empty view only in mode-flag mode.
  panel->OnContactGroupsChanged(false, nullptr, nullptr);
  EXPECT_FALSE(visible(ContactListPanelTestApi::emptyView(*panel)));
  // The same call on the same empty tree now brings up the empty view, so the exception covers the
  // first change and no more.
  panel->OnContactGroupsChanged(false, nullptr, nullptr);
  EXPECT_TRUE(visible(ContactListPanelTestApi::emptyView(*panel)));
  panel->OnContactGroupsChanged(false, makeList<OndraUnified::ContactGroup>({group("Work", "Work")}), nullptr);
  EXPECT_TRUE(visible(ContactListPanelTestApi::treeWindow(*panel)));
  EXPECT_FALSE(visible(ContactListPanelTestApi::emptyView(*panel)));
}

TEST_F(ContactListChangeTest, ContactsAddedAndRemovedThroughTheGroupsNotifier) {
  auto work = group("Work", "Work");
  auto anna = person("anna@example.com", "Anna");
  work->seedMember(person("bob@example.com", "Bob"));
  signIn();
  // The change goes through the service and reaches the panel by the group's notifier, so a
  // missing connection would fail here. The pump then builds the row.
  sim->contactService()->applyAdd(work, {anna});
  pump();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts:", L"Work: Anna Bob"}));
  sim->contactService()->applyRemove(work, anna);
  pump();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts:", L"Work: Bob"}));
  // Removing the row must also end the listener on anna, who lives on in the simulator and could
  // still send changes.
  EXPECT_EQ(anna->getNotifiers()->displayName.connectionCount(), 0u);
}

class ContactListPresenceTest : public ContactListPanelTest {};

TEST_F(ContactListPresenceTest, AnOfflineRowHiddenStaysHiddenUnderALaterFilter) {
  config().seed(L"showOfflineContacts", L"false");
  auto anna = person("anna@example.com", "Anna");
  group("Work", "Work")->seedMember(anna);
  signIn();
  // There is no pump before the next check: with names as the sort order, the row is hidden inside
  // this call.
  sim->presenceService()->setPresence(anna, 3, "Offline");
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts:", L"Work: [Anna]"}));
  EXPECT_EQ(rowOf(anna, L"Work")->m_presenceCategory, 3) << "its state is stored while hidden";
  // The filter goes through the rows again and must find anna offline from what her row has
  // stored. A row that had kept its state from before it was hidden would come back here.
  panel->RefreshOfflineContacts();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts:", L"Work: [Anna]"}));
  sim->presenceService()->setPresence(anna, 1, "Available");
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts:", L"Work: Anna"}));
}

TEST_F(ContactListPresenceTest, SortedByPresenceARowMovesWithItsPresence) {
  setSortPreference(context, true);
  auto anna = person("anna@example.com", "Anna");
  auto bob = person("bob@example.com", "Bob", 2);
  auto work = group("Work", "Work");
  work->seedMember(anna);
  work->seedMember(bob);
  signIn();
  ASSERT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts:", L"Work: Anna Bob"}));
  sim->presenceService()->setPresence(anna, 5, "Do not disturb");
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts:", L"Work: Anna Bob"})) << "through the pool";
  // The new state arrives at once, but the move is a pool task with a loop turn after it, so the
  // old order holds until both have run.
  pump();
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts:", L"Work: Bob Anna"}));
}

TEST_F(ContactListPresenceTest, SortedByNameAPresenceChangeNeitherMovesNorReWatches) {
  auto anna = person("anna@example.com", "Anna");
  auto bob = person("bob@example.com", "Bob");
  auto work = group("Work", "Work");
  work->seedMember(anna);
  work->seedMember(bob);
  signIn();
  // Clears the task records before the change, so a task seen below can come only from it.
  ThreadUtils::clearRecords();
  sim->presenceService()->setPresence(anna, 5, "Do not disturb");
  EXPECT_TRUE(ThreadUtils::pendingTaskNames().empty());
  // The service's state number and the row's category are different scales: state 5 is stored as
  // category 4.
  EXPECT_EQ(rowOf(anna, L"Work")->m_presenceCategory, 4);
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Other contacts:", L"Work: Anna Bob"}));
}

class ContactListWatchingTest : public ContactListPanelTest {
 protected:
  // Twenty rows of 60 pixels: more than the 482-pixel panel shows.
  void fill() {
    auto work = group("Work", "Work");
    for (int i = 0; i < 20; ++i) {
      // Two digits keep name order and number order the same, so p00@x is the group's first row
      // and p19@x its last. With single digits, p10 would sort before p2.
      char id[16];
      std::snprintf(id, sizeof id, "p%02d@x", i);
      work->seedMember(person(id, id));
    }
    signIn();
  }
  void scrollTo(float position) {
    // The message carries the address of the position, not its value, so the variable has to live
    // until the call returns.
    tuviSendMessage(ContactListPanelTestApi::treeWindow(*panel), TUVIM_SETSCROLLPOS, 0,
                    reinterpret_cast<LPARAM>(&position));
  }
  int watches(const char* id) { return sim->presenceService()->watchCount(id); }
};

TEST_F(ContactListWatchingTest, OnlyTheVisibleBandIsWatchedAndOnlyWhileTheTabShows) {
  fill();
  EXPECT_EQ(sim->presenceService()->watchedContactCount(), 0u) << "tab hidden";
  panel->OnTabShown();
  EXPECT_EQ(watches("p00@x"), 1);
  EXPECT_EQ(watches("p19@x"), 0);
  // 482 pixels hold about eight rows of 60. The bounds are loose so that header heights do not
  // matter; what counts is that the band is neither empty nor the whole list.
  const std::size_t band = sim->presenceService()->watchedContactCount();
  EXPECT_GT(band, 3u);
  EXPECT_LT(band, 20u);
}

TEST_F(ContactListWatchingTest, ScrollPassesPostOneUnwatchStepAndTheTopReWatches) {
  fill();
  panel->OnTabShown();
  ASSERT_EQ(watches("p00@x"), 1);
  // Twenty rows take 20 x 60 = 1200 pixels. A 482-pixel view from 800 reaches 1282, so, headers
  // aside, the last row is in view and the first is far above it.
  scrollTo(800.0f);
  // Passes after the rows moved: each queues the rows that left; one step serves them all.
  panel->UpdateWatchedContacts();
  panel->UpdateWatchedContacts();
  EXPECT_TRUE(ContactListPanelTestApi::isUnwatchPosted(*panel));
  EXPECT_EQ(watches("p00@x"), 1) << "unwatched by the deferred step only";
  // Rows that came into view are watched by the pass itself; giving up the ones that left is what
  // waits for the loop.
  EXPECT_EQ(watches("p19@x"), 1);
  runUntilIdle();
  EXPECT_FALSE(ContactListPanelTestApi::isUnwatchPosted(*panel));
  EXPECT_EQ(watches("p00@x"), 0);
  // No pass is called by hand this time: the one posted by the scroll notice has to pick up the
  // first row and release the last.
  scrollTo(0.0f);
  runUntilIdle();
  EXPECT_EQ(watches("p00@x"), 1) << "the very top is watched again";
  EXPECT_EQ(watches("p19@x"), 0);
  panel->Logout();
  EXPECT_EQ(sim->presenceService()->watchedContactCount(), 0u);
}

TEST_F(ContactListWatchingTest, ARowBackInTheBandBeforeTheStepStaysWatched) {
  fill();
  panel->OnTabShown();
  scrollTo(800.0f);
  panel->UpdateWatchedContacts();
  scrollTo(0.0f);
  panel->UpdateWatchedContacts();
  // By now the first pass has queued p00@x and the second has queued p19@x, but p00@x is in view
  // again. A step that unwatched whatever was queued would leave a visible row without presence
  // updates.
  runUntilIdle();
  EXPECT_EQ(watches("p00@x"), 1);
  EXPECT_EQ(watches("p19@x"), 0) << "left the band again at the last pass";
}

TEST_F(ContactListWatchingTest, TabHiddenStopsWatchingOnlyInModeFlagMode) {
  fill();
  panel->OnTabShown();
  panel->OnTabHidden();
  // Without the mode flag, hiding the tab leaves the watches in place.
  EXPECT_GT(sim->presenceService()->watchedContactCount(), 0u);
  // The window is made again after the flag is set, with no new log-in, so its rows come from the
  // session still open.
  sim->systemService()->setModeFlag(true);
  panel->DestroyPanelWindow();
  createWindow();
  pump();
  panel->OnTabShown();
  panel->OnTabHidden();
  EXPECT_EQ(sim->presenceService()->watchedContactCount(), 0u);
}

// The scroll notices only post their passes (the loop is not run here), so a row that came into
// view is watched exactly when a capability report runs a pass of its own.
TEST_F(ContactListWatchingTest, LocationCapabilityReWatchesOnce) {
  fill();
  panel->OnTabShown();
  scrollTo(800.0f);
  ASSERT_EQ(watches("p19@x"), 0);
  sim->presenceService()->location()->setEnabled(true);
  EXPECT_EQ(watches("p19@x"), 1) << "the first report runs a pass";
  runUntilIdle();  // the posted scroll pass, and the rows that left the band unwatched
  scrollTo(0.0f);
  // Scrolling back has so far only posted its pass, so p00@x is not watched yet. Had either of the
  // two reports below run a pass directly, its count would be 1 before the loop runs.
  ASSERT_EQ(watches("p00@x"), 0);
  sim->presenceService()->location()->setEnabled(true);
  sim->presenceService()->location()->setEnabled(false);
  EXPECT_EQ(watches("p00@x"), 0) << "later reports run none";
  runUntilIdle();
  EXPECT_EQ(watches("p00@x"), 1) << "the posted scroll pass still does";
}

}  // namespace

namespace {

class ContactListMissingPartsTest : public ContactListPanelTest {};

TEST_F(ContactListMissingPartsTest, MissingServicesAreSkippedQuietly) {
  struct Case {
    const char* service;
    bool rows;
  };
  // Rows depend on the contact service alone; without presence or configuration the list is still
  // filled.
  for (const Case& c : {Case{"OndraUnified::ContactService", false}, Case{"OndraUnified::PresenceService", true},
                        Case{"OndraUnified::ConfigService", true}}) {
    sim->setServiceMissing(c.service, true);
    group("Work", "Work")->seedMember(person("anna@example.com", "Anna"));
    signIn();
    panel->OnTabShown();
    EXPECT_EQ(!shown().empty(), c.rows) << c.service;
    // Hiding, logging out and destroying all happen while the service is still missing, so the way
    // down has to cope as well as the way up. It also lets the next round start without a session
    // or window.
    panel->OnTabHidden();
    panel->Logout();
    panel->DestroyPanelWindow();
    sim->setServiceMissing(c.service, false);
    EXPECT_EQ(sim->presenceService()->watchedContactCount(), 0u) << c.service;
  }
}

TEST_F(ContactListMissingPartsTest, APanelWithoutWindowOrTreeDoesNothing) {
  // This panel has a context but no window was ever made for it, so every call below meets a
  // missing tree.
  auto bare = std::make_shared<ContactListPanel>(nullptr, context, nullptr);
  EXPECT_EQ(bare->DestroyPanelWindow(), 0);
  EXPECT_EQ(bare->SetFocus(), 0);
  bare->Login();
  bare->RefreshOfflineContacts();
  bare->UpdateWatchedContacts();
  float top = 0.0f;
  bare->OnScroll(0, 0, reinterpret_cast<LPARAM>(&top));
  // Runs whatever the calls above posted, so deferred steps meet the missing window too, before
  // the log-out.
  runUntilIdle();
  bare->Logout();
  EXPECT_EQ(bare->InsertGroup(group("Work", "Work")), 0);
  // Back to the fixture's own panel: a null parent is refused with -1.
  EXPECT_EQ(panel->CreatePanelWindow(nullptr, 1, 2), -1);
}

}  // namespace
