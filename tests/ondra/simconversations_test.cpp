// Conversation answers as the hub search's pages meet them: pages cut into batches, the current
// conversation of the host's conversation window, and the shipped directory's message and file
// seeds.
#include <gtest/gtest.h>

#include <tuple>

#include "simtestfixture.h"

namespace {

using namespace OndraUnified;
using State = ondrasim::SimFramework::SearchRecord::State;
// Results in the batch, isSearchFinished, hasMoreResults.
using Batch = std::tuple<std::size_t, bool, bool>;

// Every kind's answers, recorded batch by batch with the texts they carry.
struct Answers : RoomSearchResultsCallback, MessageSearchResultsCallback, FileSearchResultsCallback {
  // One entry per callback here, while texts and rooms get one entry per result and stay in step
  // with each other. All three kinds of answer share these lists, so a test that changes kind has
  // to clear them or expect them joined.
  std::vector<Batch> batches;
  std::vector<std::string> texts;
  std::vector<std::string> rooms;
  // The three callbacks differ only in the text they take from a result, which the passed function
  // picks. The list is dereferenced unchecked, so an answer without results must still bring an
  // empty list and not null.
  template <class List, class Text>
  void add(const List& results, bool finished, bool more, Text text) {
    batches.emplace_back(results->size(), finished, more);
    for (const auto& r : *results) {
      texts.push_back(text(*r));
      rooms.push_back(r->getRoomId());
    }
  }
  void OnRoomSearchResultsReturned(const SharedList<RoomSearchResult>& results, bool finished, bool more) override {
    add(results, finished, more, [](const RoomSearchResult& r) { return r.getTitle(); });
  }
  void OnMessageSearchResultsReturned(const SharedList<MessageSearchResult>& results, bool finished,
                                      bool more) override {
    add(results, finished, more, [](const MessageSearchResult& r) { return r.getText(); });
    // Messages are kept whole as well, because looking up a sender needs both the sender's id and
    // name.
    messages.insert(messages.end(), results->begin(), results->end());
  }
  std::vector<std::shared_ptr<MessageSearchResult>> messages;
  void OnFileSearchResultsReturned(const SharedList<FileSearchResult>& results, bool finished, bool more) override {
    add(results, finished, more, [](const FileSearchResult& r) { return r.getFileName(); });
  }
};

class SimConversations : public SimTest {
 protected:
  // The base fixture has to be set up first, as the services come from its sim. One recorder is
  // registered for all three kinds, and the member keeps it alive for the whole test.
  void SetUp() override {
    SimTest::SetUp();
    im = sim->instantMessageService();
    answers = std::make_shared<Answers>();
    im->addRoomSearchResultsCallback(answers);
    im->addMessageSearchResultsCallback(answers);
    im->addFileSearchResultsCallback(answers);
  }

  // `count` spaces whose title, one message and one file each hold "match".
  void seedMatches(int count) {
    // Numbering restarts at 0 on each call, so seeding again after a clear gives the same rooms
    // and texts as before.
    for (int i = 0; i < count; ++i) {
      ondrasim::SpaceSeed space;
      space.roomId = "room" + std::to_string(i);
      space.title = "match " + std::to_string(i);
      space.messages = {{"match message " + std::to_string(i), "ada@test.example", "Ada", i}};
      space.files = {{"match-" + std::to_string(i) + ".txt", "Ada", i}};
      im->addSpace(space);
    }
  }

  // One state per request in the order of the searches, with requests for a next page counted as
  // requests of their own.
  std::vector<State> states() const {
    std::vector<State> out;
    for (const auto& record : sim->searchLog()) out.push_back(record.state);
    return out;
  }

  std::shared_ptr<ondrasim::SimInstantMessageService> im;
  std::shared_ptr<Answers> answers;
};

TEST_F(SimConversations, APageComesInTheBatchesAskedAllButTheLastUnfinished) {
  // The page holds the smaller of found and count, and it is spread evenly with the larger batches
  // first: 5 in 2 gives 3 and 2, 4 in 3 gives 2, 1 and 1. Each batch says whether results remain
  // beyond the page, but only the last one is finished. 0 batches acts like 1.
  const struct {
    int found;
    int count;
    int batches;
    std::vector<Batch> expected;
  } cases[] = {
      {5, 20, 0, {{5, true, false}}},
      {5, 20, 1, {{5, true, false}}},
      {5, 20, 2, {{3, false, false}, {2, true, false}}},
      {5, 4, 3, {{2, false, true}, {1, false, true}, {1, true, true}}},
      {2, 20, 3, {{1, false, false}, {1, true, false}}},  // no empty batches
      {0, 20, 3, {{0, true, false}}},                     // nothing found: one empty finished page
  };
  for (const auto& c : cases) {
    for (int kind : {ConversationSearchKindEnum::Spaces, ConversationSearchKindEnum::Messages,
                     ConversationSearchKindEnum::Files}) {
      SCOPED_TRACE(testing::Message() << c.found << " found, count " << c.count << ", " << c.batches
                                      << " batches, kind " << kind);
      im->clear();
      seedMatches(c.found);
      im->setAnswerBatches(c.batches);
      answers->batches.clear();
      im->searchConversations(kind, "match", c.count);
      EXPECT_TRUE(answers->batches.empty()) << "answers come later";
      runUntilIdle();
      EXPECT_EQ(answers->batches, c.expected);
      // The log keeps the records of earlier rounds even when the service is cleared, so the last
      // record is the one of this search.
      EXPECT_EQ(sim->searchLog().back().state, State::Delivered);
      // The record counts the whole page and not its batches: 5 found with a count of 4 gives 4,
      // though they came in three parts.
      EXPECT_EQ(sim->searchLog().back().results, std::min(c.found, c.count));
    }
  }
}

TEST_F(SimConversations, BatchesKeepTheOrderAndTheRulesOfWholePages) {
  seedMatches(5);
  im->setAnswerBatches(2);
  // The next page is cut too, and continues where the first ended.
  im->searchConversations(ConversationSearchKindEnum::Messages, "match", 3);
  runUntilIdle();
  im->searchMoreConversations(ConversationSearchKindEnum::Messages, 3);
  runUntilIdle();
  // The first page takes 3 of 5 results as 2 and 1, with more to come. The next one takes the
  // remaining 2 as 1 and 1, with nothing left.
  EXPECT_EQ(answers->batches,
            (std::vector<Batch>{{2, false, true}, {1, true, true}, {1, false, false}, {1, true, false}}));
  EXPECT_EQ(answers->rooms, (std::vector<std::string>{"room0", "room1", "room2", "room3", "room4"}));

  // A new search drops what is left of the earlier answer, also a batch of it already out.
  answers->batches.clear();
  im->searchConversations(ConversationSearchKindEnum::Spaces, "match", 20);
  // A single turn lets out only the first batch of three. The search that follows must stop the
  // other two, and its own answer is the one space titled "match 1".
  loop().runOnce();
  im->searchConversations(ConversationSearchKindEnum::Spaces, "match 1", 20);
  runUntilIdle();
  EXPECT_EQ(answers->batches, (std::vector<Batch>{{3, false, false}, {1, true, false}}));

  // A slow framework delays every batch; an injected failure answers nothing.
  answers->batches.clear();
  sim->setAnswerDelay(300);
  im->searchConversations(ConversationSearchKindEnum::Files, "match", 20);
  advance(299);
  EXPECT_TRUE(answers->batches.empty());
  advance(1);
  // Both batches are there after 300. The delay applies to the page once and does not add up from
  // batch to batch.
  EXPECT_EQ(answers->batches, (std::vector<Batch>{{3, false, false}, {2, true, false}}));
  sim->injectError("searchConversations", {});
  im->searchConversations(ConversationSearchKindEnum::Files, "match", 20);
  advance(300);
  EXPECT_EQ(answers->batches.size(), 2u);
  // The third request counts as dropped although its first batch was delivered, because its page
  // was never completed.
  EXPECT_EQ(states(), (std::vector<State>{State::Delivered, State::Delivered, State::Dropped, State::Delivered,
                                          State::Delivered, State::Failed}));
}

TEST_F(SimConversations, OnlyTheHostWindowsValueFindsTheRoomItShows) {
  constexpr std::int64_t kWindow = 0x51C0001;
  // A conversation is found only when the asked value equals the host's window, is not 0 and a
  // room is shown. In the fifth row both values are 0 and so equal, yet nothing may be found,
  // since 0 means that there is no window.
  const struct {
    std::int64_t windowValue;  // the host's conversation window (0: none)
    const char* shownRoom;
    std::int64_t asked;
    const char* expected;  // null: no conversation
  } cases[] = {
      {kWindow, "room-a", kWindow, "room-a"},
      {kWindow, "room-a", kWindow + 1, nullptr},
      {kWindow, "room-a", 0, nullptr},
      {kWindow, "", kWindow, nullptr},
      {0, "room-a", 0, nullptr},
      {0, "room-a", kWindow, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowValue << " showing \"" << c.shownRoom << "\", asked " << c.asked);
    // Both settings outlast a round, so each row sets both, even to 0 or to no room.
    im->setConversationWindowValue(c.windowValue);
    im->setCurrentRoom(c.shownRoom);
    auto conversation = im->getCurrentConversation(c.asked);
    if (!c.expected) {
      EXPECT_FALSE(conversation);
      continue;
    }
    ASSERT_TRUE(conversation);
    ASSERT_TRUE(conversation->getRoom());
    EXPECT_EQ(conversation->getRoom()->getId(), c.expected);
  }
  // Seeding replaces the room shown, not the host's window.
  im->setConversationWindowValue(kWindow);
  im->setCurrentRoom("room-a");
  // The seed names only a room. The answer must change from room-a to room-b while the window
  // value set before still matches.
  ASSERT_TRUE(sim->loadDirectoryJson(R"({"system": {"currentRoom": "room-b"}})"));
  auto conversation = im->getCurrentConversation(kWindow);
  ASSERT_TRUE(conversation);
  EXPECT_EQ(conversation->getRoom()->getId(), "room-b");
}

TEST_F(SimConversations, TheShippedDirectoryFindsTwoPagesOfMessagesAndOfFiles) {
  ASSERT_TRUE(sim->loadDirectoryFile(sourcePath("hostsim/data/directory.json")));
  // With 20 results on the first page, the second page sizes mean 32 messages and 30 files in all.
  // Markup, percent signs and path separators are expected back unchanged, and REPORT.XLSX shows
  // that the query ignores case. The entries of first and rooms belong together by position.
  const struct {
    int kind;
    const char* query;
    std::size_t secondPage;
    std::vector<std::string> first;  // the first results, in order
    std::vector<std::string> rooms;  // their spaces
  } cases[] = {
      {ConversationSearchKindEnum::Messages,
       "release",
       12,
       {"The release branch is cut", "Release notes are in review", "Release checklist posted",
        "<b>release</b> %s & <a href=\"http://x\">notes</a>\n", "Can we move the release retro to Friday?",
        "Who signs off the release this time?", "Release screenshots need the new icons"},
       {"room-release", "room-release", "room-release", "room-release", "room-release", "room-release", "room-design"}},
      {ConversationSearchKindEnum::Files,
       "report",
       10,
       {"Q3 report.pdf", "../../secrets/report", "C:\\Users\\Public\\report.exe", "REPORT.XLSX"},
       {"room-release", "room-design", "room-quillo-engineering", "room-quillo-engineering"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    answers->batches.clear();
    answers->texts.clear();
    answers->rooms.clear();
    // The pages ask 20 at a time.
    im->searchConversations(c.kind, c.query, 20);
    runUntilIdle();
    im->searchMoreConversations(c.kind, 20);
    runUntilIdle();
    EXPECT_EQ(answers->batches, (std::vector<Batch>{{20, true, true}, {c.secondPage, true, false}}));
    // Stops the test before the ranges below could run past the end of the recorded lists.
    ASSERT_GE(answers->texts.size(), c.first.size());
    EXPECT_EQ(std::vector<std::string>(answers->texts.begin(), answers->texts.begin() + c.first.size()), c.first);
    EXPECT_EQ(std::vector<std::string>(answers->rooms.begin(), answers->rooms.begin() + c.rooms.size()), c.rooms);
  }
}

TEST_F(SimConversations, TheShippedMessagesSendersAreFoundOrNotAsSeeded) {
  ASSERT_TRUE(sim->loadDirectoryFile(sourcePath("hostsim/data/directory.json")));
  im->searchConversations(ConversationSearchKindEnum::Messages, "release", 20);
  runUntilIdle();
  // The rows below index up to 5, so at least six messages must have arrived.
  ASSERT_GE(answers->messages.size(), 6u);
  // Each row is a position in the first page. The cases differ in how much is known of the sender:
  // nobody found, a contact with presence and photo, and a contact with neither.
  const struct {
    std::size_t row;
    const char* senderName;
    bool found;
    bool presence;
    bool photo;
  } cases[] = {
      {2, "Build system", false, false, false},
      {3, "Daniel Eriksen", true, true, true},
      {4, "Wen Xu", true, false, false},
      {5, "Former member", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.senderName);
    const auto& message = *answers->messages[c.row];
    EXPECT_EQ(message.getSenderName(), c.senderName);
    auto sender = contacts->getContactForSender(message.getSenderId(), message.getSenderName(), 0);
    ASSERT_EQ(static_cast<bool>(sender), c.found);
    // That nobody was found is already checked above, and the remaining checks need a contact.
    if (!sender) continue;
    EXPECT_EQ(static_cast<bool>(sender->getPresence()), c.presence);
    EXPECT_EQ(!person(message.getSenderId())->photoBytes().empty(), c.photo);
  }
}

}  // namespace

namespace {

// Reseeding ends every answer on the way, also one whose search a new one after it repeats;
// and a dropped answer starts no search that a next page could continue.
TEST_F(SimConversations, AnAnswerOnTheWayWhenTheSimIsReseededIsDropped) {
  seedMatches(3);
  sim->setAnswerDelay(300);
  // This answer is still waiting when the service is cleared. The same query follows, so a leaked
  // answer would show as extra texts beside the single match-0.txt.
  im->searchConversations(ConversationSearchKindEnum::Files, "match", 20);
  im->clear();
  seedMatches(1);
  im->searchConversations(ConversationSearchKindEnum::Files, "match", 20);
  advance(300);
  EXPECT_EQ(answers->texts, (std::vector<std::string>{"match-0.txt"}));
  EXPECT_EQ(states(), (std::vector<State>{State::Dropped, State::Delivered}));

  answers->texts.clear();
  im->searchConversations(ConversationSearchKindEnum::Messages, "match", 20);
  im->clear();
  advance(300);
  EXPECT_TRUE(answers->texts.empty());
  seedMatches(2);
  // Two matches exist again, so an empty answer cannot be blamed on missing data. The earlier
  // search was dropped before it was answered, which leaves nothing to continue, and the request
  // is logged as failed.
  im->searchMoreConversations(ConversationSearchKindEnum::Messages, 20);
  advance(300);
  EXPECT_TRUE(answers->texts.empty()) << "no search to continue after the reseeding";
  EXPECT_EQ(sim->searchLog().back().state, State::Failed);
}

}  // namespace
