// The sim's conversations: chats started, spaces with their bookmarks, and room, message and
// file searches.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ondra/ondra.h"
#include "ondra/sim/callbacklist.h"

namespace ondrasim {

class SimFramework;

class SimBookmark : public OndraUnified::PersistentChatBookmark {
 public:
  SimBookmark(std::string roomId, std::string title, std::vector<std::uint8_t> picture);
  std::string getRoomId() const override { return m_roomId; }
  std::string getTitle() const override { return m_title; }
  std::string getDetailId() const override { return "detail:" + m_roomId; }
  std::shared_ptr<OndraUnified::SpaceAvatar> getAvatar() const override { return m_avatar; }
  std::shared_ptr<OndraUnified::PersistentChatBookmarkNotifiers> getNotifiers() const override { return m_notifiers; }
  void setTitle(const std::string& title) {
    m_title = title;
    m_notifiers->properties.notify();
  }

 private:
  std::string m_roomId;
  std::string m_title;
  std::shared_ptr<OndraUnified::SpaceAvatar> m_avatar;
  std::shared_ptr<OndraUnified::PersistentChatBookmarkNotifiers> m_notifiers;
};

struct SpaceSeed {
  std::string roomId;
  std::string title;
  std::string subtitle;
  std::vector<std::uint8_t> picture;
  struct Message {
    std::string text;
    std::string senderId;
    std::string senderName;
    std::int64_t timeMicros = 0;
  };
  std::vector<Message> messages;
  struct File {
    std::string fileName;
    std::string senderName;
    std::int64_t timeMicros = 0;
  };
  std::vector<File> files;
};

class SimInstantMessageService : public OndraUnified::InstantMessageConversationService,
                                 public std::enable_shared_from_this<SimInstantMessageService> {
 public:
  explicit SimInstantMessageService(std::weak_ptr<SimFramework> framework) : m_framework(std::move(framework)) {}

  void startChat(const std::string& contactId) override { m_startedChats.push_back(contactId); }
  void startChatWithContact(const std::shared_ptr<OndraUnified::Contact>& contact) override {
    m_startedChats.push_back(contact ? contact->getId() : std::string());
  }
  void searchConversations(int kind, const std::string& text, int count) override;
  void searchMoreConversations(int kind, int count) override;
  void addRoomSearchResultsCallback(const std::shared_ptr<OndraUnified::RoomSearchResultsCallback>& c) override {
    ++m_registrationCalls[OndraUnified::ConversationSearchKindEnum::Spaces].adds;
    m_roomCallbacks.add(c);
  }
  void removeRoomSearchResultsCallback(const std::shared_ptr<OndraUnified::RoomSearchResultsCallback>& c) override {
    ++m_registrationCalls[OndraUnified::ConversationSearchKindEnum::Spaces].removes;
    m_roomCallbacks.remove(c);
  }
  void addMessageSearchResultsCallback(const std::shared_ptr<OndraUnified::MessageSearchResultsCallback>& c) override {
    ++m_registrationCalls[OndraUnified::ConversationSearchKindEnum::Messages].adds;
    m_messageCallbacks.add(c);
  }
  void removeMessageSearchResultsCallback(
      const std::shared_ptr<OndraUnified::MessageSearchResultsCallback>& c) override {
    ++m_registrationCalls[OndraUnified::ConversationSearchKindEnum::Messages].removes;
    m_messageCallbacks.remove(c);
  }
  void addFileSearchResultsCallback(const std::shared_ptr<OndraUnified::FileSearchResultsCallback>& c) override {
    ++m_registrationCalls[OndraUnified::ConversationSearchKindEnum::Files].adds;
    m_fileCallbacks.add(c);
  }
  void removeFileSearchResultsCallback(const std::shared_ptr<OndraUnified::FileSearchResultsCallback>& c) override {
    ++m_registrationCalls[OndraUnified::ConversationSearchKindEnum::Files].removes;
    m_fileCallbacks.remove(c);
  }
  std::shared_ptr<OndraUnified::PersistentChatBookmark> getPersistentChatBookmark(const std::string& roomId) override;
  void requestSpaceDetails(const std::string& detailId) override;
  void openSpace(const std::string& roomId, int flags, const std::string& password) override;
  std::shared_ptr<OndraUnified::Conversation> getCurrentConversation(std::int64_t windowValue) override;

  // --- Sim controls -------------------------------------------------------------------------
  void clear();
  void addSpace(SpaceSeed space);
  // The room the host's conversation window shows (empty: none), and the value that window
  // names itself by to `getCurrentConversation` (0: the host has no such window). The value is
  // the host's: seeding keeps it.
  void setCurrentRoom(const std::string& roomId) { m_currentRoom = roomId; }
  const std::string& currentRoom() const { return m_currentRoom; }
  void setConversationWindowValue(std::int64_t value) { m_conversationWindowValue = value; }
  // Every answer page of a room, message or file search arrives in this many batches (at most
  // one per result; 0 or 1: whole), all but the last unfinished. Seeding keeps it.
  void setAnswerBatches(int batches) { m_answerBatches = batches; }
  int answerBatches() const { return m_answerBatches; }
  const std::vector<std::string>& startedChats() const { return m_startedChats; }
  const std::vector<std::string>& openedSpaces() const { return m_openedSpaces; }
  // The calls that added or removed a results callback of a search kind, each counted: the sim
  // keeps a callback once however often it is added, so only these tell a repeated one.
  struct RegistrationCalls {
    int adds = 0;
    int removes = 0;
  };
  RegistrationCalls registrationCalls(int kind) const {
    auto found = m_registrationCalls.find(kind);
    return found == m_registrationCalls.end() ? RegistrationCalls{} : found->second;
  }

 private:
  void runSearch(int kind, int count, std::size_t record);
  template <class Result, class Callback, class Settle, class Notify>
  void deliverPage(SimFramework& framework, const OndraUnified::SharedList<Result>& page, bool more,
                   std::vector<std::weak_ptr<Callback>> callbacks, Settle settle, Notify notify) const;

  std::weak_ptr<SimFramework> m_framework;
  std::vector<SpaceSeed> m_spaces;
  std::map<std::string, std::shared_ptr<SimBookmark>> m_bookmarks;
  CallbackList<OndraUnified::RoomSearchResultsCallback> m_roomCallbacks;
  CallbackList<OndraUnified::MessageSearchResultsCallback> m_messageCallbacks;
  CallbackList<OndraUnified::FileSearchResultsCallback> m_fileCallbacks;
  struct SearchState {
    std::string text;
    std::size_t offset = 0;
    // A new search of the kind: its answer still on the way is dropped.
    std::uint64_t generation = 0;
  };
  std::map<int, SearchState> m_searchState;
  // Never reset, not even by `clear`: an answer from before a reseeding matches no search.
  std::uint64_t m_lastGeneration = 0;
  std::string m_currentRoom;
  std::int64_t m_conversationWindowValue = 0;
  int m_answerBatches = 0;
  std::vector<std::string> m_startedChats;
  std::vector<std::string> m_openedSpaces;
  std::map<int, RegistrationCalls> m_registrationCalls;
};

}  // namespace ondrasim
