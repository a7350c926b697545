// The other asynchronous answers: directory groups, voicemail contacts, conversations, migration.
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "simtestfixture.h"

namespace {

using namespace OndraUnified;

using SimSearches = SimTest;

TEST_F(SimSearches, DirectoryGroupsAreFoundAddedAndRemovedLater) {
  struct Found : DirectoryGroupSearchCompletionCallback {
    std::vector<std::string> ids;
    void OnDirectoryGroupSearchResultsAdded(const SharedList<DirectoryGroup>& groups) override {
      // Ids are appended, so an answer delivered twice would show up as a duplicate.
      for (const auto& g : *groups) ids.push_back(g->getId());
    }
  };
  auto found = std::make_shared<Found>();
  contacts->addDirectoryGroupSearchCompletionCallback(found);
  // The answer is queued on the UI loop, so the callback stays empty until the loop runs.
  contacts->searchDirectoryGroups("fin", 20);
  EXPECT_TRUE(found->ids.empty());
  runUntilIdle();
  EXPECT_EQ(found->ids, (std::vector<std::string>{"dir-fin"}));

  std::vector<std::string> log;
  // Either list can be null, depending on whether the event adds or removes, so each is tested
  // before front() is used. Only the first group of a list is logged.
  auto h = contacts->getNotifiers()->contactGroups.connect(
      [&](bool, const SharedList<ContactGroup>& added, const SharedList<ContactGroup>& removed) {
        if (added) log.push_back("+" + added->front()->getId());
        if (removed) log.push_back("-" + removed->front()->getId());
      });
  // The first argument is the display name and the second the id; the lookup and the removal below
  // go by the id.
  contacts->addDirectoryGroup("Finance", "dir-fin");
  runUntilIdle();
  auto finance = group("dir-fin");
  ASSERT_TRUE(finance);
  EXPECT_TRUE(finance->isReadOnly());
  EXPECT_EQ(ids(finance->getContacts()), (std::vector<std::string>{"bob@test.example", "dee@test.example"}));
  // Both removals are issued before the loop runs, and the log ends with a single "-dir-fin",
  // which shows that this one raised no event of its own.
  contacts->removeContactGroup("dir-fin");  // not a user group: nothing
  contacts->removeDirectoryGroup("dir-fin");
  runUntilIdle();
  EXPECT_FALSE(group("dir-fin"));
  EXPECT_EQ(log, (std::vector<std::string>{"+dir-fin", "-dir-fin"}));
}

TEST_F(SimSearches, RemovingAUserGroupTakesItsOnlyMembersOffTheList) {
  // The contacts are fetched before the removal, so the checks below read the flags of objects a
  // caller already holds.
  auto bob = person("bob@test.example");
  auto ada = person("ada@test.example");
  contacts->removeContactGroup("g-1");
  // The removal is queued too: the group can still be found until the loop has run.
  EXPECT_TRUE(group("g-1"));
  runUntilIdle();
  EXPECT_FALSE(group("g-1"));
  // Being on the list depends on the groups that remain. Bob was only in "g-1" and drops off,
  // while Ada keeps her place through another group.
  EXPECT_FALSE(bob->isInContactList());
  EXPECT_TRUE(ada->isInContactList());  // still in "Friends"
}

TEST_F(SimSearches, VoicemailContactsAnswerLater) {
  struct Found : VoicemailContactSearchCompletionCallback {
    std::vector<std::string> names;
    void OnVoicemailContactSearchResultsAdded(const SharedList<VoicemailContact>& list) override {
      for (const auto& v : *list) names.push_back(v->getName());
    }
  };
  auto found = std::make_shared<Found>();
  auto voicemail = sim->voicemailService();
  voicemail->addVoicemailContactSearchCompletionCallback(found);
  // The query is a piece of a number while the result is noted by name, so the match does not rest
  // on the name.
  voicemail->searchVoicemailContacts("800", 20);
  EXPECT_TRUE(found->names.empty());
  runUntilIdle();
  EXPECT_EQ(found->names, (std::vector<std::string>{"Reception"}));
}

TEST_F(SimSearches, ConversationSearchesPageThroughSpacesAndMessages) {
  // Both messages contain "release", which gives the search below two matches to spread over two
  // pages.
  ondrasim::SpaceSeed space;
  space.roomId = "r1";
  space.title = "Release train";
  space.messages = {{"release is out", "ada@test.example", "Ada", 10},
                    {"release notes", "bob@test.example", "Bob", 20}};
  sim->instantMessageService()->addSpace(space);
  struct Messages : MessageSearchResultsCallback {
    // Each text is stored with the "more" flag of the page that brought it, so the expected list
    // checks paging and content together.
    std::vector<std::pair<std::string, bool>> pages;
    void OnMessageSearchResultsReturned(const SharedList<MessageSearchResult>& results, bool, bool more) override {
      for (const auto& r : *results) pages.emplace_back(r->getText(), more);
    }
  };
  auto messages = std::make_shared<Messages>();
  auto im = sim->instantMessageService();
  im->addMessageSearchResultsCallback(messages);
  // A page size of 1 forces the two matches apart: the first answer holds one message and says
  // that more follow.
  im->searchConversations(ConversationSearchKindEnum::Messages, "release", 1);
  runUntilIdle();
  // The continuation names only the kind and a page size; the query is remembered from the search
  // before. It allows 20 but gets the one message left, with "more" false.
  im->searchMoreConversations(ConversationSearchKindEnum::Messages, 20);
  runUntilIdle();
  EXPECT_EQ(messages->pages,
            (std::vector<std::pair<std::string, bool>>{{"release is out", true}, {"release notes", false}}));
  auto bookmark = im->getPersistentChatBookmark("r1");
  ASSERT_TRUE(bookmark);
  // The avatar object exists even without a picture; only its image data is missing, so callers
  // must test the data.
  EXPECT_FALSE(bookmark->getAvatar()->getImageData());  // no picture
  int changes = 0;
  auto h = bookmark->getNotifiers()->properties.connect([&] { ++changes; });
  // Details are requested by the bookmark's detail id, not by the room id. The answer comes as one
  // property change on the bookmark already held.
  im->requestSpaceDetails(bookmark->getDetailId());
  runUntilIdle();
  EXPECT_EQ(changes, 1);
}

TEST_F(SimSearches, MigrationIsCheckedAndReportsItsProgressLater) {
  struct Migration : CheckForContactMigrationCallback {
    std::vector<int> log;
    // Checks and progress share one log. A check gives 100 or 0, and a status is multiplied by
    // 1000 before the progress is added, so status 1 at 100 becomes 1100.
    void OnMigrationChecked(bool available) override { log.push_back(available ? 100 : 0); }
    void OnMigrationStatus(int status, int, int progress) override { log.push_back(status * 1000 + progress); }
  };
  // Must be set before the check, whose answer reports this flag.
  contacts->setMigrationAvailable(true);
  auto migration = std::make_shared<Migration>();
  // This callback is also the one that hears about progress: startContactMigration takes none of
  // its own.
  contacts->checkForContactMigration(migration);
  EXPECT_TRUE(migration->log.empty());
  runUntilIdle();
  contacts->startContactMigration();
  runUntilIdle();
  // First the check (100), then status 0 at 50 (50), then status 1 at 100 (1100).
  EXPECT_EQ(migration->log, (std::vector<int>{100, 50, 1100}));
}

}  // namespace

namespace {

using State = ondrasim::SimFramework::SearchRecord::State;

// Notes the size of each contact page. A null list counts as 0, so a page without results still
// leaves an entry and differs from no answer at all.
struct FoundContacts : OndraUnified::ContactSearchCompletionCallback {
  std::vector<std::size_t> pages;
  void OnContactSearchResultsAdded(int, const OndraUnified::SharedList<OndraUnified::Contact>& contacts, bool, bool,
                                   int) override {
    pages.push_back(contacts ? contacts->size() : 0);
  }
};

TEST_F(SimSearches, EverySearchIsLoggedWithWhatBecameOfItsAnswer) {
  auto found = std::make_shared<FoundContacts>();
  contacts->addContactSearchCompletionCallback(found);
  contacts->searchContacts(0, "a", 20);
  contacts->searchContacts(0, "ad", 20);  // drops the undelivered answer for "a"
  // The fault hits the next contact search, "x"; the two before it were already issued. The failed
  // search does not displace the waiting answer for "ad", which is still delivered.
  sim->injectError("searchContacts", {});
  contacts->searchContacts(0, "x", 20);
  // Directory group and voicemail searches are kinds of their own, so they leave the pending
  // contact answer alone.
  contacts->searchDirectoryGroups("fin", 5);
  sim->voicemailService()->searchVoicemailContacts("zz", 5);
  ASSERT_EQ(sim->searchLog().size(), 5u);
  // The superseded search still reads Pending here; its record says Dropped only after the loop
  // has run.
  EXPECT_EQ(sim->searchLog()[0].state, State::Pending);
  runUntilIdle();
  struct Expected {
    const char* operation;
    const char* query;
    State state;
  } expected[] = {{"contacts", "a", State::Dropped},
                  {"contacts", "ad", State::Delivered},
                  {"contacts", "x", State::Failed},
                  {"directorygroups", "fin", State::Delivered},
                  {"voicemail", "zz", State::Delivered}};
  // The log keeps the order in which the searches were issued, whatever became of them.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(sim->searchLog()[i].operation, expected[i].operation);
    EXPECT_EQ(sim->searchLog()[i].query, expected[i].query);
    EXPECT_EQ(sim->searchLog()[i].state, expected[i].state) << i;
  }
  EXPECT_EQ(found->pages.size(), 1u) << "only the newest answer of the kind arrives";
  // The logged result count has to agree with the size of the page the callback received.
  EXPECT_EQ(sim->searchLog()[1].results, static_cast<int>(found->pages.front()));
  EXPECT_EQ(sim->searchLog()[3].results, 1);
}

TEST_F(SimSearches, TheMinimumAnswerSizeWidensSmallPages) {
  auto found = std::make_shared<FoundContacts>();
  contacts->addContactSearchCompletionCallback(found);
  contacts->searchContacts(0, "test.example", 1);
  runUntilIdle();
  // Applies to later searches. The same query with page size 1 gave 1 contact before and gives 3
  // now, which needs at least three matching people in the fixture.
  sim->setMinimumAnswerSize(3);
  contacts->searchContacts(0, "test.example", 1);
  runUntilIdle();
  ASSERT_EQ(found->pages.size(), 2u);
  EXPECT_EQ(found->pages[0], 1u);
  EXPECT_EQ(found->pages[1], 3u);
}

TEST_F(SimSearches, PatternCharactersMatchOnlyThemselves) {
  auto found = std::make_shared<FoundContacts>();
  contacts->addContactSearchCompletionCallback(found);
  // These have special meaning in globs, SQL LIKE patterns or regular expressions. Read as a
  // pattern, "a%" would match anything beginning with "a", Ada included; read literally, it finds
  // nobody.
  for (const char* query : {"*", "%", "_", "?", "(", "[", "\\", ".*", "a%"}) {
    // Cleared for each query, so the size check below sees only that query's answer.
    found->pages.clear();
    contacts->searchContacts(0, query, 20);
    runUntilIdle();
    // A search without matches still delivers one answer, with an empty page.
    ASSERT_EQ(found->pages.size(), 1u) << query;
    EXPECT_EQ(found->pages.front(), 0u) << query;
  }
  // The positive case: once a name really contains the characters, the same kind of query finds
  // exactly that person.
  person("ada@test.example")->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Ada (50%)");
  found->pages.clear();
  contacts->searchContacts(0, "(50%", 20);
  runUntilIdle();
  EXPECT_EQ(found->pages, (std::vector<std::size_t>{1}));
}

TEST_F(SimSearches, ContactKindsFollowTheRosterAndTheDirectoryFile) {
  auto ada = person("ada@test.example");
  EXPECT_TRUE(ada->isInContactList());
  EXPECT_FALSE(ada->isDirectoryContact());
  // A person added by id alone, outside the roster, counts as a directory contact.
  auto outside = contacts->addPerson("new@test.example");
  EXPECT_TRUE(outside->isDirectoryContact());
  EXPECT_FALSE(outside->isRecentContact());
  const std::string path = testing::TempDir() + "/kinds_directory.json";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before it is loaded.
  std::ofstream(path)
      << R"({"people": [{"id": "r@x.example", "recent": true}, {"id": "b@x.example", "addressBook": true}]})";
  std::string error;
  ASSERT_TRUE(sim->loadDirectoryFile(path, &error)) << error;
  // The contact service obtained before the load also finds the people the load brought in.
  EXPECT_TRUE(contacts->person("r@x.example")->isRecentContact());
  EXPECT_TRUE(contacts->person("b@x.example")->isAddressBookContact());
}

}  // namespace

// Stands outside the unnamed namespaces but can still use their aliases, State and SimSearches,
// because their names are visible in the rest of this source file.
TEST_F(SimSearches, ConversationPagesEndTheirRequestAndANewSearchDropsTheOldAnswer) {
  // Three matching spaces with a page size of 2 give one full page and one page with the last
  // space.
  for (int i = 0; i < 3; ++i) {
    ondrasim::SpaceSeed space;
    space.roomId = "room" + std::to_string(i);
    space.title = "Quillo team " + std::to_string(i);
    sim->instantMessageService()->addSpace(space);
  }
  struct Rooms : RoomSearchResultsCallback {
    // size, finished, more
    std::vector<std::tuple<std::size_t, bool, bool>> pages;
    void OnRoomSearchResultsReturned(const SharedList<RoomSearchResult>& results, bool finished, bool more) override {
      pages.emplace_back(results->size(), finished, more);
    }
  };
  auto rooms = std::make_shared<Rooms>();
  auto im = sim->instantMessageService();
  im->addRoomSearchResultsCallback(rooms);
  im->searchConversations(ConversationSearchKindEnum::Spaces, "quillo", 2);
  // Even an identical query replaces the pending one; the two are not merged.
  im->searchConversations(ConversationSearchKindEnum::Spaces, "quillo", 2);  // drops the first answer
  runUntilIdle();
  im->searchMoreConversations(ConversationSearchKindEnum::Spaces, 2);
  runUntilIdle();
  im->searchConversations(ConversationSearchKindEnum::Spaces, "nothing", 2);
  // The fault makes the continuation fail without delivering a page. It does not cancel the
  // pending search for "nothing", whose empty page is the third entry below.
  sim->injectError("searchMoreConversations", {});
  im->searchMoreConversations(ConversationSearchKindEnum::Spaces, 2);
  runUntilIdle();
  using Page = std::tuple<std::size_t, bool, bool>;
  // Five requests give three pages: one was dropped and one failed. "Finished" is true on each
  // page because it ends that request, while "more" tells whether matches remain.
  EXPECT_EQ(rooms->pages, (std::vector<Page>{{2, true, true}, {1, true, false}, {0, true, false}}));
  std::vector<std::pair<std::string, State>> log;
  for (const auto& s : sim->searchLog()) log.emplace_back(s.operation, s.state);
  EXPECT_EQ(log, (std::vector<std::pair<std::string, State>>{{"conversations", State::Dropped},
                                                             {"conversations", State::Delivered},
                                                             {"more conversations", State::Delivered},
                                                             {"conversations", State::Delivered},
                                                             {"more conversations", State::Failed}}));
}
