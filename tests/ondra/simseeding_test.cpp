/*
 * Checks how directory JSON becomes the people, groups, presence and configuration that the sim
 * framework serves. The fixture loads a small directory before each test, and most tests read
 * their objects from it; others load further JSON or use a framework of their own. The
 * parameterized suite passes malformed documents to the loader and expects a message and unchanged
 * contents. Expected ids, names and counts mirror the data files, so the two have to change
 * together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "simtestfixture.h"

namespace {

using namespace OndraUnified;
using ondrasim::SimFramework;

using SimSeeding = SimTest;

TEST_F(SimSeeding, PeopleCarryTheirTextsPhonesAndPresence) {
  auto ada = person("ADA@test.example");  // ids are found ignoring case
  ASSERT_TRUE(ada);
  EXPECT_EQ(ada->getDisplayName(), "Ada Lovelace");  // built from first and last name
  EXPECT_EQ(ada->getUnifiedId(), "u-ada");
  EXPECT_EQ(ada->getUri(), "sip:ada@test.example");
  EXPECT_EQ(ada->getEmail(), "ada@test.example");
  EXPECT_EQ(ada->getFirstDetail(), "Analyst");
  EXPECT_EQ(ada->getSecondDetail(), "Engines");
  auto phones = ada->getPhoneNumbers();
  // Has to be an assertion that stops the test, since index 1 is read below.
  ASSERT_EQ(phones->size(), 2u);
  EXPECT_EQ((*phones)[1]->getNumber(), "+44 77 0001");
  EXPECT_EQ((*phones)[1]->getType(), PhoneNumberTypeEnum::Mobile);
  EXPECT_EQ((*phones)[1]->getDisplayNumber(), "077 0001");
  EXPECT_EQ(ada->getPresence()->getState(), PresenceStateEnum::Busy);
  EXPECT_EQ(ada->getPresence()->getStatusText(false), "In a call");
  EXPECT_EQ(ada->getPresence()->getOutOfOfficeText(), "Away until May");
  EXPECT_FALSE(ada->photoBytes().empty());

  // Presence defaults to available, never offline.
  EXPECT_EQ(person("bob@test.example")->getPresence()->getState(), PresenceStateEnum::Available);
  EXPECT_EQ(person("dee@test.example")->getPresence()->getState(), PresenceStateEnum::Away);
  EXPECT_TRUE(person("bot@test.example")->isBot());
  EXPECT_EQ(contacts->getSelfContact()->getId(), "me@test.example");
  // Editing is a right of the signed-in person's own contact: the same property is locked on Ada.
  EXPECT_TRUE(contacts->self()->isPropertyEditable(ContactPropertyTypeEnum::JobTitle));
  EXPECT_FALSE(ada->isPropertyEditable(ContactPropertyTypeEnum::JobTitle));
}

TEST_F(SimSeeding, TheRosterHasUserGroupsADirectoryGroupAndTheGrouplessGroup) {
  auto work = group("g-1");
  ASSERT_TRUE(work);
  EXPECT_EQ(work->getName(), "Work");  // id and name differ here
  // The lookup by name ignores case and returns the same object as the lookup by id, not a copy.
  EXPECT_EQ(contacts->getContactGroupByName("work"), work);
  EXPECT_EQ(ids(work->getContacts()), (std::vector<std::string>{"ada@test.example", "bob@test.example"}));
  EXPECT_EQ(group("Friends")->getName(), "Friends");  // id == name by default
  EXPECT_EQ(group("Friends")->getListText(), "Friends (1)");
  EXPECT_EQ(work->getListText(), "Work");  // the name, when no list text is given
  EXPECT_TRUE(group("dir-ops")->isReadOnly());
  EXPECT_FALSE(work->isReadOnly());
  auto groupless = group("");
  ASSERT_TRUE(groupless);
  EXPECT_EQ(groupless->getId(), "");
  EXPECT_EQ(ids(groupless->getContacts()), (std::vector<std::string>{"cy@test.example"}));

  auto list = contacts->getContactGroups();
  // "g-1", "Friends", "dir-ops" and the groupless group, which comes last.
  ASSERT_EQ(list->size(), 4u);
  EXPECT_EQ(list->back(), groupless);
  // Compares pointers, not contents: an unchanged pointer tells a caller that the roster has not
  // changed.
  EXPECT_EQ(contacts->getContactGroups(), list);  // the same list until the roster changes
  EXPECT_EQ(work->getContacts(), work->getContacts());

  // Being without a group does not take a person off the contact list.
  EXPECT_TRUE(person("cy@test.example")->isInContactList());
  EXPECT_TRUE(person("dee@test.example")->isInContactList());
  EXPECT_FALSE(person("bot@test.example")->isInContactList());
}

TEST_F(SimSeeding, ConfigurationAndSystemValuesComeFromTheFile) {
  auto config = sim->configService();
  EXPECT_EQ(config->getConfigValue(L"sortPreference")->getValue(), L"sortByPresence");
  auto bots = config->getConfigValue(L"AdminConfiguredBot");
  EXPECT_TRUE(bots->isSet());
  EXPECT_EQ(bots->getStoreName(), "TFTPConfigStore");
  EXPECT_TRUE(sim->systemService()->getModeFlag());
  EXPECT_EQ(contacts->getContactLimit(), 50);
}

TEST_F(SimSeeding, TheDefaultDirectoryOfTheSimulatedHostLoads) {
  // A framework of its own keeps the small fixture's people out of the counts below.
  auto fresh = SimFramework::create();
  std::string error;
  ASSERT_TRUE(fresh->loadDirectoryFile(sourcePath("hostsim/data/directory.json"), &error)) << error;
  auto people = fresh->contactService()->people();
  // Lower bounds, so people and groups can be added to the default directory without touching this
  // test.
  EXPECT_GE(people.size(), 20u);
  std::vector<std::string> withoutPresence;
  for (const auto& p : people) {
    // A null presence is a valid state, so it has to be tested before it is used. Such people are
    // collected and compared with the one expected exception.
    if (auto presence = p->getPresence()) {
      EXPECT_NE(presence->getState(), PresenceStateEnum::Offline) << p->getId();
    } else {
      withoutPresence.push_back(p->getId());
    }
    EXPECT_FALSE(p->getDisplayName().empty()) << p->getId();
  }
  EXPECT_EQ(withoutPresence, std::vector<std::string>{"wen.xu@partner.example"});
  EXPECT_TRUE(fresh->contactService()->getSelfContact());
  EXPECT_GE(fresh->contactService()->getContactGroups()->size(), 3u);
}

TEST_F(SimSeeding, APersonSeededWithoutPresenceHasNoneWhereverTheFrameworkHandsThemOut) {
  // An explicit null and a missing key differ: "nop" is seeded with null and has no presence,
  // while "ada" leaves the key out and gets the default one.
  ASSERT_TRUE(sim->loadDirectoryJson(
      R"({"people": [{"id": "nop@test.example", "displayName": "No Presence", "presence": null},
                     {"id": "ada@test.example"}]})"));
  auto nop = person("nop@test.example");
  ASSERT_TRUE(nop);
  EXPECT_FALSE(nop->getPresence());
  EXPECT_TRUE(person("ada@test.example")->getPresence());
  // A sender whose id is already known leads to the existing contact, so the missing presence is
  // not papered over by a new object.
  EXPECT_EQ(contacts->getContactForSender("nop@test.example", "No Presence", 0), nop);
  struct Found : ContactSearchCompletionCallback {
    std::vector<std::shared_ptr<Contact>> contacts;
    void OnContactSearchResultsAdded(int, const SharedList<Contact>& page, bool, bool, int) override {
      contacts.insert(contacts.end(), page->begin(), page->end());
    }
  };
  auto found = std::make_shared<Found>();
  contacts->addContactSearchCompletionCallback(found);
  contacts->searchContacts(ContactSearchKindEnum::Contacts, "no presence", 20);
  runUntilIdle();
  // Guards the access to the first element below.
  ASSERT_EQ(found->contacts.size(), 1u);
  EXPECT_FALSE(found->contacts[0]->getPresence());
  // The framework's own changes of it do not reach for the missing presence.
  auto presence = sim->presenceService();
  presence->addAlertOnAvailable("nop@test.example");
  // Setting a state on someone without a presence does not create one, as the last check shows
  // after the loop has run.
  presence->setPresence(nop, PresenceStateEnum::Busy);
  presence->removeAlertOnAvailable("nop@test.example");
  runUntilIdle();
  EXPECT_FALSE(nop->getPresence());
}

// One malformed document. The description also becomes the test's name, so it has to be unique
// among the cases.
struct BadDirectory {
  const char* what;
  const char* json;
};

// Builds on the sim fixture so that each case starts with a good directory already loaded, which
// the refused load must leave intact.
class SimBadDirectory : public SimTest, public testing::WithParamInterface<BadDirectory> {};

TEST_P(SimBadDirectory, IsRefusedWithAMessageAndChangesNothing) {
  std::string error;
  EXPECT_FALSE(sim->loadDirectoryJson(GetParam().json, &error));
  EXPECT_FALSE(error.empty());
  // The framework keeps what it had.
  EXPECT_TRUE(person("ada@test.example"));
  EXPECT_TRUE(group("g-1"));
  EXPECT_EQ(sim->configService()->getConfigValue(L"sortPreference")->getValue(), L"sortByPresence");
}

// Cases that are easy to misread: "a@x" and "A@x" count as the same person because ids ignore
// case, and in the last case the byte C3 opens a two-byte UTF-8 sequence that the closing quote
// cuts short. That one is an ordinary literal because a raw string would not turn \xC3 into a
// byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimBadDirectory,
    testing::Values(BadDirectory{"not json", "{ people: "}, BadDirectory{"not an object", "[1, 2]"},
                    BadDirectory{"person without id", R"({"people": [{"displayName": "X"}]})"},
                    BadDirectory{"person twice", R"({"people": [{"id": "a@x"}, {"id": "A@x"}]})"},
                    BadDirectory{"unknown member", R"({"groups": [{"name": "G", "members": ["nobody@x"]}]})"},
                    BadDirectory{"phone type",
                                 R"({"people": [{"id": "a@x", "phones": [{"number": "1", "type": 7}]}]})"},
                    BadDirectory{"presence state", R"({"people": [{"id": "a@x", "presence": 9}]})"},
                    BadDirectory{"presence as text", R"({"people": [{"id": "a@x", "presence": "busy"}]})"},
                    BadDirectory{"colour", R"({"people": [{"id": "a@x", "photo": "red"}]})"},
                    BadDirectory{"text expected", R"({"people": [{"id": 5}]})"},
                    BadDirectory{"config value", R"({"config": {"k": 1}})"},
                    BadDirectory{"bad utf-8", "{\"config\": {\"k\": \"\xC3\"}}"}),
    [](const testing::TestParamInfo<BadDirectory>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "bad utf-8" becomes
      // "bad_utf_8". The cast matters because isalnum is undefined for negative char values.
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(SimSeeding, AMissingFileIsReported) {
  std::string error;
  EXPECT_FALSE(sim->loadDirectoryFile(sourcePath("tests/ondra/data/no-such-file.json"), &error));
  // The message has to name the file, so that a wrong path can be recognised from the output.
  EXPECT_NE(error.find("no-such-file.json"), std::string::npos);
}

}  // namespace
