#include "ondra/sim/siminstantmessageservice.h"

#include <algorithm>

#include "ondra/sim/simframework.h"
#include "simutil.h"

namespace ondrasim {

using namespace OndraUnified;

SimBookmark::SimBookmark(std::string roomId, std::string title, std::vector<std::uint8_t> picture)
    : m_roomId(std::move(roomId)),
      m_title(std::move(title)),
      m_avatar(std::make_shared<SpaceAvatar>(
          picture.empty() ? nullptr : std::make_shared<const std::vector<std::uint8_t>>(std::move(picture)))),
      m_notifiers(std::make_shared<PersistentChatBookmarkNotifiers>()) {}

namespace {
class SimRoom : public ConversationRoom {
 public:
  explicit SimRoom(std::string id) : m_id(std::move(id)) {}
  std::string getId() const override { return m_id; }

 private:
  std::string m_id;
};

class SimConversation : public Conversation {
 public:
  explicit SimConversation(std::string roomId) : m_room(std::make_shared<SimRoom>(std::move(roomId))) {}
  std::shared_ptr<ConversationRoom> getRoom() const override { return m_room; }

 private:
  std::shared_ptr<ConversationRoom> m_room;
};

template <class T>
std::vector<std::weak_ptr<T>> weakOf(const std::vector<std::shared_ptr<T>>& live) {
  return std::vector<std::weak_ptr<T>>(live.begin(), live.end());
}
}  // namespace

void SimInstantMessageService::clear() {
  m_spaces.clear();
  m_bookmarks.clear();
  m_searchState.clear();
  m_currentRoom.clear();
}

void SimInstantMessageService::addSpace(SpaceSeed space) {
  m_bookmarks[space.roomId] = std::make_shared<SimBookmark>(space.roomId, space.title, space.picture);
  m_spaces.push_back(std::move(space));
}

void SimInstantMessageService::searchConversations(int kind, const std::string& text, int count) {
  auto framework = m_framework.lock();
  if (!framework) return;
  const std::size_t record = framework->recordSearch({"conversations", kind, text, count});
  if (framework->takeInjectedError("searchConversations")) {
    framework->settleSearch(record, SimFramework::SearchRecord::State::Failed);
    return;
  }
  m_searchState[kind] = SearchState{text, 0, m_searchState[kind].generation + 1};
  runSearch(kind, count, record);
}

void SimInstantMessageService::searchMoreConversations(int kind, int count) {
  auto framework = m_framework.lock();
  if (!framework) return;
  const std::size_t record = framework->recordSearch({"more conversations", kind, std::string(), count});
  if (framework->takeInjectedError("searchMoreConversations") || !m_searchState.count(kind)) {
    framework->settleSearch(record, SimFramework::SearchRecord::State::Failed);
    return;
  }
  runSearch(kind, count, record);
}

void SimInstantMessageService::runSearch(int kind, int count, std::size_t record) {
  auto framework = m_framework.lock();
  if (!framework) return;
  auto& state = m_searchState[kind];
  const std::string& text = state.text;
  auto rooms = makeList<RoomSearchResult>();
  auto messages = makeList<MessageSearchResult>();
  auto files = makeList<FileSearchResult>();
  std::size_t found = 0;
  const std::size_t first = state.offset;
  const std::size_t last = first + static_cast<std::size_t>(std::max(count, 0));
  auto take = [&](auto&& add) {
    if (found >= first && found < last) add();
    ++found;
  };
  for (const auto& space : m_spaces) {
    if (kind == ConversationSearchKindEnum::Spaces) {
      if (containsIgnoreCase(space.title, text) || containsIgnoreCase(space.subtitle, text)) {
        take([&] { rooms->push_back(std::make_shared<RoomSearchResult>(space.roomId, space.title, space.subtitle)); });
      }
    } else if (kind == ConversationSearchKindEnum::Messages) {
      for (const auto& m : space.messages) {
        if (!containsIgnoreCase(m.text, text)) continue;
        take([&] {
          messages->push_back(
              std::make_shared<MessageSearchResult>(space.roomId, m.text, m.senderId, m.senderName, m.timeMicros));
        });
      }
    } else {
      for (const auto& f : space.files) {
        if (!containsIgnoreCase(f.fileName, text)) continue;
        take([&] {
          files->push_back(std::make_shared<FileSearchResult>(space.roomId, f.fileName, f.senderName, f.timeMicros));
        });
      }
    }
  }
  state.offset = std::min(last, found);
  const bool more = found > state.offset;
  const int delivered = static_cast<int>(rooms->size() + messages->size() + files->size());
  // Every page ends its request: finished, with more results while any remain.
  std::weak_ptr<SimFramework> weakFramework = framework;
  auto settled = [weakFramework, record, delivered, kind, generation = state.generation, states = &m_searchState,
                  self = weak_from_this()] {
    auto framework = weakFramework.lock();
    auto live = self.lock();
    if (!framework || !live) return false;
    if ((*states)[kind].generation != generation) {
      framework->settleSearch(record, SimFramework::SearchRecord::State::Dropped);
      return false;
    }
    framework->settleSearch(record, SimFramework::SearchRecord::State::Delivered, delivered);
    return true;
  };
  if (kind == ConversationSearchKindEnum::Spaces) {
    framework->deliver([settled, callbacks = weakOf(m_roomCallbacks.live()), rooms, more] {
      if (!settled()) return;
      for (const auto& w : callbacks) {
        if (auto c = w.lock()) c->OnRoomSearchResultsReturned(rooms, true, more);
      }
    });
  } else if (kind == ConversationSearchKindEnum::Messages) {
    framework->deliver([settled, callbacks = weakOf(m_messageCallbacks.live()), messages, more] {
      if (!settled()) return;
      for (const auto& w : callbacks) {
        if (auto c = w.lock()) c->OnMessageSearchResultsReturned(messages, true, more);
      }
    });
  } else {
    framework->deliver([settled, callbacks = weakOf(m_fileCallbacks.live()), files, more] {
      if (!settled()) return;
      for (const auto& w : callbacks) {
        if (auto c = w.lock()) c->OnFileSearchResultsReturned(files, true, more);
      }
    });
  }
}

std::shared_ptr<PersistentChatBookmark> SimInstantMessageService::getPersistentChatBookmark(const std::string& roomId) {
  auto it = m_bookmarks.find(roomId);
  return it == m_bookmarks.end() ? nullptr : it->second;
}

void SimInstantMessageService::requestSpaceDetails(const std::string& detailId) {
  auto framework = m_framework.lock();
  if (!framework) return;
  // A detail id names its room ("detail:" + room id): one lookup, not a walk of every space.
  const std::string prefix = "detail:";
  if (detailId.rfind(prefix, 0) != 0) return;
  auto found = m_bookmarks.find(detailId.substr(prefix.size()));
  if (found == m_bookmarks.end()) return;
  std::weak_ptr<SimBookmark> weak = found->second;
  framework->deliver([weak] {
    if (auto b = weak.lock()) b->getNotifiers()->properties.notify();
  });
}

void SimInstantMessageService::openSpace(const std::string& roomId, int, const std::string&) {
  m_openedSpaces.push_back(roomId);
}

std::shared_ptr<Conversation> SimInstantMessageService::getCurrentConversation(std::int64_t) {
  if (m_currentRoom.empty()) return nullptr;
  return std::make_shared<SimConversation>(m_currentRoom);
}

}  // namespace ondrasim
