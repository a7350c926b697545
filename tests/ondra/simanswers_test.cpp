// Answers of the sim arrive on a later turn of the UI loop, never inside the call that asked.
#include <gtest/gtest.h>

#include "simtestfixture.h"

namespace {

using namespace OndraUnified;

// Keeps one Page per callback, appended and never merged, so pages.size() also counts how often
// the service called. Contacts are reduced to their ids, which lets a test compare a whole page
// with a plain list of strings.
struct SearchRecorder : ContactSearchCompletionCallback {
  struct Page {
    int kind;
    std::vector<std::string> ids;
    bool finished;
    bool more;
  };
  std::vector<Page> pages;
  void OnContactSearchResultsAdded(int kind, const SharedList<Contact>& contacts, bool finished, bool more,
                                   int) override {
    std::vector<std::string> ids;
    for (const auto& c : *contacts) ids.push_back(c->getId());
    pages.push_back({kind, ids, finished, more});
  }
};

// Photos are kept in order of arrival without the contact they belong to, so a test that registers
// one recorder with several contacts tells the answers apart by the order of its requests.
struct PhotoRecorder : ContactPhotoCallback {
  std::vector<std::shared_ptr<ContactPhoto>> photos;
  int events = 0;
  void OnContactPhotoRetrieved(const std::shared_ptr<Contact>&, const std::shared_ptr<ContactPhoto>& photo) override {
    photos.push_back(photo);
  }
  void OnContactPhotoEvent(const std::shared_ptr<Contact>&) override { ++events; }
};

// Records names, while the notifier handler in the group test records ids. The two lists agree
// there because a newly created group has its name as its id.
struct GroupObserver : ContactServiceObserver {
  std::vector<std::string> added;
  void onContactGroupsAdded(const SharedList<ContactGroup>& groups, const SharedList<ContactGroup>&) override {
    for (const auto& g : *groups) added.push_back(g->getName());
  }
};

using SimAnswers = SimTest;

TEST_F(SimAnswers, ContactSearchesAnswerLaterAndPage) {
  auto recorder = std::make_shared<SearchRecorder>();
  contacts->addContactSearchCompletionCallback(recorder);
  // Five people match the query, which is written in another case than their addresses. The limit
  // of 2 therefore leaves three of them for the next page.
  contacts->searchContacts(ContactSearchKindEnum::Contacts, "TEST.example", 2);
  EXPECT_TRUE(recorder->pages.empty());
  runUntilIdle();
  ASSERT_EQ(recorder->pages.size(), 1u);
  // Directory order; the user's own contact is found too.
  EXPECT_EQ(recorder->pages[0].ids, (std::vector<std::string>{"me@test.example", "ada@test.example"}));
  // Each page ends its request; more results remain.
  EXPECT_TRUE(recorder->pages[0].more);
  EXPECT_TRUE(recorder->pages[0].finished);

  // No query is passed: the request continues the last search of the same kind. Its limit of 20
  // exceeds the three people left, so this page reports nothing more.
  contacts->searchMoreContacts(ContactSearchKindEnum::Contacts, 20);
  runUntilIdle();
  ASSERT_EQ(recorder->pages.size(), 2u);
  // Bots are not.
  EXPECT_EQ(recorder->pages[1].ids,
            (std::vector<std::string>{"bob@test.example", "cy@test.example", "dee@test.example"}));
  EXPECT_TRUE(recorder->pages[1].finished);
  EXPECT_FALSE(recorder->pages[1].more);

  contacts->searchContacts(ContactSearchKindEnum::Bots, "build", 20);
  runUntilIdle();
  EXPECT_EQ(recorder->pages.back().ids, (std::vector<std::string>{"bot@test.example"}));

  contacts->removeContactSearchCompletionCallback(recorder);
  contacts->searchContacts(0, "ada", 20);
  runUntilIdle();
  // Two pages of people and one of bots make three. The search made after the removal adds none.
  EXPECT_EQ(recorder->pages.size(), 3u);
}

TEST_F(SimAnswers, ACallbackThatEndedBeforeTheAnswerIsSkipped) {
  auto recorder = std::make_shared<SearchRecorder>();
  contacts->addContactSearchCompletionCallback(recorder);
  contacts->searchContacts(0, "ada", 20);
  // The weak pointer shows that neither the service nor the queued answer owns the recorder: it
  // expires as soon as the test lets go. The loop then still has an answer to run whose callback
  // is gone.
  std::weak_ptr<SearchRecorder> weak = recorder;
  recorder.reset();  // the service holds callbacks weakly
  EXPECT_TRUE(weak.expired());
  runUntilIdle();
}

TEST_F(SimAnswers, CreatingAGroupIsReportedThroughNotifierTwoAndTheObservers) {
  auto observer = std::make_shared<GroupObserver>();
  contacts->addObserver(observer);
  std::vector<std::string> added;
  auto handle = contacts->getNotifiers()->contactGroups.connect(
      [&](bool, const SharedList<ContactGroup>& a, const SharedList<ContactGroup>& removed) {
        // With nothing removed the second list is null, not empty, so a handler has to check it
        // before dereferencing.
        EXPECT_FALSE(removed);
        for (const auto& g : *a) added.push_back(g->getId());
      });
  // The numbered access and the named member must be the same notifier object, otherwise listeners
  // that connect by number would miss what is raised through the member.
  EXPECT_EQ(contacts->getNotifiers()->at(2), &contacts->getNotifiers()->contactGroups);
  // Holding the old list keeps it alive, so the new list cannot reuse its address and the pointer
  // comparison below is meaningful.
  auto before = contacts->getContactGroups();
  contacts->createContactGroup("Climbing");
  EXPECT_FALSE(group("Climbing"));
  runUntilIdle();
  ASSERT_TRUE(group("Climbing"));
  EXPECT_EQ(added, (std::vector<std::string>{"Climbing"}));
  EXPECT_EQ(observer->added, (std::vector<std::string>{"Climbing"}));
  EXPECT_NE(contacts->getContactGroups(), before);  // a changed roster is a new list

  contacts->createContactGroup("climbing");  // an existing name (any case) makes nothing
  runUntilIdle();
  EXPECT_EQ(added.size(), 1u);
}

// A user group's id is its name: renamed, it is found by the new name as its id, and no longer
// by the old one; its members stay.
TEST_F(SimAnswers, ARenamedUserGroupTakesItsNewNameAsItsId) {
  auto work = group("g-1");
  ASSERT_TRUE(work);
  int changes = 0;
  auto handle = work->getNotifiers()->changed.connect([&] { ++changes; });
  // True means only that the request was accepted. The id and the name both change on a later
  // turn, and together they raise the changed signal once.
  ASSERT_TRUE(work->rename("Crew"));
  EXPECT_EQ(work->getId(), "g-1");  // the answer comes later
  runUntilIdle();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(work->getId(), "Crew");
  EXPECT_EQ(work->getName(), "Crew");
  EXPECT_EQ(group("Crew"), work);
  EXPECT_FALSE(group("g-1"));
  EXPECT_EQ(ids(work->getContacts()), (std::vector<std::string>{"ada@test.example", "bob@test.example"}));

  // The rows depend on the rename above: "Crew" is taken by now, so Friends cannot have it, and
  // the last row tries the same clash from the other side.
  struct Refused {
    const char* group;
    const char* name;
  };
  // A directory group keeps its name; a name that is another group's name or id is refused.
  for (const Refused& r : {Refused{"dir-ops", "Ops"}, Refused{"Friends", "Crew"}, Refused{"Crew", "Friends"}}) {
    SCOPED_TRACE(std::string(r.group) + " -> " + r.name);
    auto target = group(r.group);
    ASSERT_TRUE(target);
    const std::string id = target->getId();
    EXPECT_FALSE(target->rename(r.name));
    // Running the loop before comparing ids also catches a refused rename that would still be
    // carried out on a later turn.
    runUntilIdle();
    EXPECT_EQ(target->getId(), id);
  }
}

TEST_F(SimAnswers, MembershipChangesArriveThroughTheGroupsContactsNotifier) {
  auto work = group("g-1");
  auto groupless = group("");
  auto cy = person("cy@test.example");
  // Both handlers write to one log, so it also fixes the order between groups: cy leaves the
  // groupless group before joining the other one.
  std::vector<std::string> log;
  auto onWork = work->getNotifiers()->contacts.connect(
      [&](bool, const SharedList<Contact>& added, const SharedList<Contact>& removed) {
        for (auto& id : ids(added)) log.push_back("work+" + id);
        for (auto& id : ids(removed)) log.push_back("work-" + id);
      });
  auto onGroupless = groupless->getNotifiers()->contacts.connect(
      [&](bool, const SharedList<Contact>&, const SharedList<Contact>& removed) {
        for (auto& id : ids(removed)) log.push_back("groupless-" + id);
      });

  EXPECT_TRUE(work->addContact(cy));
  EXPECT_TRUE(log.empty());
  runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"groupless-cy@test.example", "work+cy@test.example"}));
  EXPECT_TRUE(groupless->getContacts()->empty());

  log.clear();
  auto friends = group("Friends");
  EXPECT_TRUE(work->moveContact(cy, friends));
  runUntilIdle();
  // Only the removal is logged because no handler is connected to Friends. Its new member is
  // checked through its contact list instead.
  EXPECT_EQ(log, (std::vector<std::string>{"work-cy@test.example"}));
  EXPECT_EQ(ids(friends->getContacts()), (std::vector<std::string>{"ada@test.example", "cy@test.example"}));

  // Leaving the last group leaves the contact list.
  int membership = 0;
  // The move left cy in Friends only, so the removal below takes away the last group. It is also
  // why removing cy from the first group is refused at the end.
  auto onMembership = cy->getNotifiers()->membership.connect([&] { ++membership; });
  EXPECT_TRUE(friends->removeContact(cy));
  runUntilIdle();
  EXPECT_FALSE(cy->isInContactList());
  EXPECT_EQ(membership, 1);

  // Refused at once: read-only groups, contacts not in the group.
  EXPECT_FALSE(group("dir-ops")->addContact(cy));
  EXPECT_FALSE(work->removeContact(cy));
}

TEST_F(SimAnswers, PhotosArriveLaterAsPictureOrPlaceholder) {
  auto recorder = std::make_shared<PhotoRecorder>();
  auto ada = person("ada@test.example");
  auto bob = person("bob@test.example");
  ada->addPhotoCallback(recorder);
  bob->addPhotoCallback(recorder);
  ada->requestPhoto("avatar32");
  bob->requestPhotoAlternate("avatar100");
  EXPECT_TRUE(recorder->photos.empty());
  runUntilIdle();
  // Ada asked first and Bob second, so index 0 is Ada's picture and index 1 is Bob's placeholder.
  // A placeholder comes through the same callback as a picture.
  ASSERT_EQ(recorder->photos.size(), 2u);
  EXPECT_EQ(recorder->photos[0]->getRepresentationId(), "avatar32");
  EXPECT_FALSE(recorder->photos[0]->isPlaceholder());
  EXPECT_EQ(recorder->photos[0]->getData(), ada->photoBytes());
  EXPECT_TRUE(recorder->photos[1]->isPlaceholder());

  // A new picture is announced, and handling that event answers the representations asked for.
  ada->setPhoto(ondrasim::SimFramework::solidPhotoBytes(0x445566));
  runUntilIdle();
  EXPECT_EQ(recorder->events, 1);
  // The new picture alone raised just the event. Handling it repeats the one representation Ada
  // was asked for, which brings the count from two to three.
  ada->handlePhotoEvent();
  runUntilIdle();
  EXPECT_EQ(recorder->photos.size(), 3u);

  ada->removePhotoCallback(recorder);
  ada->requestPhoto("avatar32");
  runUntilIdle();
  EXPECT_EQ(recorder->photos.size(), 3u);
}

TEST_F(SimAnswers, ASlowAnswerArrivesAfterItsDelay) {
  sim->setAnswerDelay(300);
  auto recorder = std::make_shared<SearchRecorder>();
  contacts->addContactSearchCompletionCallback(recorder);
  contacts->searchContacts(0, "ada", 20);
  runUntilIdle();
  // 299 and 1 add up to exactly the delay of 300, so the test also relies on runUntilIdle not
  // moving the clock.
  advance(299);
  EXPECT_TRUE(recorder->pages.empty());
  advance(1);
  EXPECT_EQ(recorder->pages.size(), 1u);
}

TEST_F(SimAnswers, AnswersPendingAtSignOutAreDroppedUnlessInjected) {
  auto recorder = std::make_shared<SearchRecorder>();
  contacts->addContactSearchCompletionCallback(recorder);
  contacts->searchContacts(0, "ada", 20);
  EXPECT_EQ(sim->pendingAnswers(), 1u);
  sim->signOut();
  runUntilIdle();
  EXPECT_TRUE(recorder->pages.empty());
  EXPECT_EQ(sim->pendingAnswers(), 0u);

  sim->signIn();
  // The recorder stays registered through sign-out and sign-in. The single page at the end belongs
  // to the second search; the answer dropped earlier does not come back.
  sim->setDeliverAnswersAfterSignOut(true);
  contacts->searchContacts(0, "ada", 20);
  sim->signOut();
  runUntilIdle();
  EXPECT_EQ(recorder->pages.size(), 1u);
}

TEST_F(SimAnswers, AnswersOfAnEndedFrameworkAreDropped) {
  auto recorder = std::make_shared<SearchRecorder>();
  contacts->addContactSearchCompletionCallback(recorder);
  contacts->searchContacts(0, "ada", 20);
  // The test's own pointer to the service is released before the framework. The search is still
  // waiting for its turn, and when the loop runs it must neither reach the ended framework nor
  // call the recorder, which is still alive.
  contacts.reset();
  sim.reset();
  runUntilIdle();
  EXPECT_TRUE(recorder->pages.empty());
}

}  // namespace
