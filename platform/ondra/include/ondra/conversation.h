// Conversations and spaces: the instant-message conversation service with its searches of
// spaces, messages and files, and the conversation service.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ondra/contact.h"
#include "ondra/notifier.h"
#include "ondra/unified.h"

namespace OndraUnified {

// The common base of search results; the result lists hold the concrete kinds.
class ConversationSearchResult {
 public:
  // The three result kinds derive from this class virtually, so a static_cast from it down to one
  // of them does not compile. The virtual destructor makes the type polymorphic, which is what
  // lets dynamic_cast (or std::dynamic_pointer_cast) do it.
  virtual ~ConversationSearchResult() = default;
  explicit ConversationSearchResult(std::string roomId) : m_roomId(std::move(roomId)) {}
  // Like the other string getters here, this answers a reference into the object: keep the result
  // alive while using it, or copy the string.
  const std::string& getRoomId() const { return m_roomId; }

 private:
  std::string m_roomId;
};

// Because the base is virtual, a class combining several result kinds holds one room id, not one
// per kind.
class RoomSearchResult : public virtual ConversationSearchResult {
 public:
  // The base initializer runs only when the object created is exactly a RoomSearchResult. A class
  // derived from it must name ConversationSearchResult(roomId) in its own constructor, since that
  // base has no default constructor; the same holds for the other two kinds.
  RoomSearchResult(std::string roomId, std::string title, std::string subtitle)
      : ConversationSearchResult(std::move(roomId)), m_title(std::move(title)), m_subtitle(std::move(subtitle)) {}
  const std::string& getTitle() const { return m_title; }
  const std::string& getSubtitle() const { return m_subtitle; }

 private:
  std::string m_title;
  std::string m_subtitle;
};

class MessageSearchResult : public virtual ConversationSearchResult {
 public:
  // The time is stored as given, without a range check: 1500000 means 1.5 seconds after the epoch,
  // so a caller holding seconds must multiply by 1000000 first.
  MessageSearchResult(std::string roomId, std::string text, std::string senderId, std::string senderName,
                      std::int64_t timeMicros)
      : ConversationSearchResult(std::move(roomId)),
        m_text(std::move(text)),
        m_senderId(std::move(senderId)),
        m_senderName(std::move(senderName)),
        m_time(timeMicros) {}
  const std::string& getText() const { return m_text; }
  const std::string& getSenderId() const { return m_senderId; }
  const std::string& getSenderName() const { return m_senderName; }
  // Microseconds since the epoch.
  std::int64_t getTime() const { return m_time; }

 private:
  std::string m_text;
  std::string m_senderId;
  std::string m_senderName;
  std::int64_t m_time;
};

class FileSearchResult : public virtual ConversationSearchResult {
 public:
  // Carries no sender id, unlike a message result, so a listener has only the sender's name to
  // show.
  FileSearchResult(std::string roomId, std::string fileName, std::string senderName, std::int64_t timeMicros)
      : ConversationSearchResult(std::move(roomId)),
        m_fileName(std::move(fileName)),
        m_senderName(std::move(senderName)),
        m_time(timeMicros) {}
  const std::string& getFileName() const { return m_fileName; }
  const std::string& getSenderName() const { return m_senderName; }
  // Same unit as MessageSearchResult::getTime, so the two compare directly.
  std::int64_t getTime() const { return m_time; }

 private:
  std::string m_fileName;
  std::string m_senderName;
  std::int64_t m_time;
};

class RoomSearchResultsCallback : public UnifiedCallback {
 public:
  // A literal that the compiler does not tie to the class: renaming the class leaves it as it is.
  std::string getTypeName() const override { return "RoomSearchResultsCallback"; }
  // Both flags are bool, so swapping them compiles silently; keep the order the same in all three
  // callbacks.
  virtual void OnRoomSearchResultsReturned(const SharedList<RoomSearchResult>& results, bool isSearchFinished,
                                           bool hasMoreResults) = 0;
};

// UnifiedCallback is a non-virtual base here, so a class implementing two of these result
// callbacks contains it twice, and converting it straight to UnifiedCallback is ambiguous.
class MessageSearchResultsCallback : public UnifiedCallback {
 public:
  std::string getTypeName() const override { return "MessageSearchResultsCallback"; }
  virtual void OnMessageSearchResultsReturned(const SharedList<MessageSearchResult>& results, bool isSearchFinished,
                                              bool hasMoreResults) = 0;
};

class FileSearchResultsCallback : public UnifiedCallback {
 public:
  std::string getTypeName() const override { return "FileSearchResultsCallback"; }
  virtual void OnFileSearchResultsReturned(const SharedList<FileSearchResult>& results, bool isSearchFinished,
                                           bool hasMoreResults) = 0;
};

class SpaceAvatar {
 public:
  // Takes over a share of the bytes instead of copying them; the const element type keeps holders
  // from altering the picture through this pointer.
  explicit SpaceAvatar(std::shared_ptr<const std::vector<std::uint8_t>> data) : m_data(std::move(data)) {}
  virtual ~SpaceAvatar() = default;
  // Null when the space has no picture.
  const std::shared_ptr<const std::vector<std::uint8_t>>& getImageData() const { return m_data; }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> m_data;
};

class PersistentChatBookmarkNotifiers : public NotifierSet {
 public:
  // at(0) then answers &properties and at(1) null. The set stores the member's raw address, which
  // stays valid because a NotifierSet cannot be copied.
  PersistentChatBookmarkNotifiers() { enroll({&properties}); }
  // Carries no arguments, so a listener has to read the title and avatar again from the bookmark.
  Notifier<> properties;  // 0: the space's title, picture or details changed
};

// A space the user belongs to.
class PersistentChatBookmark {
 public:
  virtual ~PersistentChatBookmark() = default;
  virtual std::string getRoomId() const = 0;
  virtual std::string getTitle() const = 0;
  virtual std::string getDetailId() const = 0;
  virtual std::shared_ptr<SpaceAvatar> getAvatar() const = 0;
  virtual std::shared_ptr<PersistentChatBookmarkNotifiers> getNotifiers() const = 0;
};

class ConversationRoom {
 public:
  virtual ~ConversationRoom() = default;
  virtual std::string getId() const = 0;
};

class Conversation {
 public:
  virtual ~Conversation() = default;
  virtual std::shared_ptr<ConversationRoom> getRoom() const = 0;
};

// Conversation search kinds: 0 spaces, 1 messages, 2 files.
namespace ConversationSearchKindEnum {
// Unscoped, so the values convert to the int that searchConversations takes. ContactSearchKindEnum
// converts just as silently, and there 1 means bots, not messages.
enum ConversationSearchKind { Spaces = 0, Messages = 1, Files = 2 };
}

class InstantMessageConversationService : public UnifiedService {
 public:
  std::string getServiceTypeName() const override { return serviceTypeName<InstantMessageConversationService>(); }

  virtual void startChat(const std::string& contactId) = 0;
  virtual void startChatWithContact(const std::shared_ptr<Contact>& contact) = 0;

  // Returns nothing: results come through the callback of the kind, for example
  // OnMessageSearchResultsReturned for kind 1, so add that callback before searching.
  virtual void searchConversations(int kind, const std::string& text, int count) = 0;
  // Takes no text, so it depends on an earlier searchConversations call of the same kind.
  virtual void searchMoreConversations(int kind, int count) = 0;
  virtual void addRoomSearchResultsCallback(const std::shared_ptr<RoomSearchResultsCallback>& callback) = 0;
  virtual void removeRoomSearchResultsCallback(const std::shared_ptr<RoomSearchResultsCallback>& callback) = 0;
  virtual void addMessageSearchResultsCallback(const std::shared_ptr<MessageSearchResultsCallback>& callback) = 0;
  virtual void removeMessageSearchResultsCallback(const std::shared_ptr<MessageSearchResultsCallback>& callback) = 0;
  virtual void addFileSearchResultsCallback(const std::shared_ptr<FileSearchResultsCallback>& callback) = 0;
  virtual void removeFileSearchResultsCallback(const std::shared_ptr<FileSearchResultsCallback>& callback) = 0;

  virtual std::shared_ptr<PersistentChatBookmark> getPersistentChatBookmark(const std::string& roomId) = 0;
  // Takes a detail id, whereas openSpace and getPersistentChatBookmark take a room id; both are
  // plain strings, so a mix-up compiles.
  virtual void requestSpaceDetails(const std::string& detailId) = 0;
  // Opens the space; the password is the plain text of the caller's secure string (usually empty).
  virtual void openSpace(const std::string& roomId, int flags, const std::string& password) = 0;
  // The conversation shown in the host window named by `windowValue`, or empty.
  virtual std::shared_ptr<Conversation> getCurrentConversation(std::int64_t windowValue) = 0;
};

class ConversationService : public UnifiedService {
 public:
  std::string getServiceTypeName() const override { return serviceTypeName<ConversationService>(); }
  // How many conversations are open.
  virtual int getConversationCount() const = 0;
};

}  // namespace OndraUnified
