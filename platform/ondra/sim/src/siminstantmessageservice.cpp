/*
 * Answers conversation searches from seeded spaces, one page at a time, and hands out bookmarks
 * and the current room. A search stores its text, offset and a fresh generation per kind; a
 * request for more reuses that state and continues at the offset. runSearch collects the page at
 * once, then deliverPage splits it into batches that reach the callbacks through the framework.
 * Before each batch the generation is compared again, so results of a replaced search are not
 * reported.
 */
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

// Queued answers hold callbacks weakly, so a pending answer does not keep a client's callback
// alive.
template <class T>
std::vector<std::weak_ptr<T>> weakOf(const std::vector<std::shared_ptr<T>>& live) {
  return std::vector<std::weak_ptr<T>>(live.begin(), live.end());
}

// The page cut into `batches` parts of near-equal size, the longer ones first; a page shorter
// than that gives one part per result, an empty page one empty part.
template <class T>
std::vector<SharedList<T>> splitPage(const SharedList<T>& page, int batches) {
  const std::size_t size = page->size();
  // The lower bound 1 makes an empty page still yield one part; without it no final batch would be
  // sent and the request would never end.
  const std::size_t parts = std::clamp<std::size_t>(size, 1, static_cast<std::size_t>(std::max(batches, 1)));
  std::vector<SharedList<T>> out;
  auto next = page->begin();
  for (std::size_t i = 0; i < parts; ++i) {
    // The remainder is spread over the first parts: 7 results in 3 batches give lengths 3, 2 and
    // 2.
    const auto length = static_cast<std::ptrdiff_t>(size / parts + (i < size % parts ? 1 : 0));
    auto part = makeList<T>();
    part->insert(part->end(), next, next + length);
    next += length;
    out.push_back(std::move(part));
  }
  return out;
}
}  // namespace

// m_lastGeneration is left alone. If it restarted, a search made after reseeding could get the
// number of a pending older one and let its results through.
void SimInstantMessageService::clear() {
  m_spaces.clear();
  m_bookmarks.clear();
  m_searchState.clear();
  m_currentRoom.clear();
}

void SimInstantMessageService::addSpace(SpaceSeed space) {
  // The bookmark is built first because the next line moves the seed away. A repeated room id
  // replaces the bookmark but adds another entry to the searched spaces.
  m_bookmarks[space.roomId] = std::make_shared<SimBookmark>(space.roomId, space.title, space.picture);
  m_spaces.push_back(std::move(space));
}

void SimInstantMessageService::searchConversations(int kind, const std::string& text, int count) {
  auto framework = m_framework.lock();
  if (!framework) return;
  // Logged before the error check, so failed searches appear in the log too.
  const std::size_t record = framework->recordSearch({"conversations", kind, text, count});
  if (framework->takeInjectedError("searchConversations")) {
    framework->settleSearch(record, SimFramework::SearchRecord::State::Failed);
    return;
  }
  // Replaces any earlier search of this kind: the offset returns to 0, and the new generation
  // makes its undelivered batches stale. Searches of other kinds are untouched.
  m_searchState[kind] = SearchState{text, 0, ++m_lastGeneration};
  runSearch(kind, count, record);
}

void SimInstantMessageService::searchMoreConversations(int kind, int count) {
  auto framework = m_framework.lock();
  if (!framework) return;
  const std::size_t record = framework->recordSearch({"more conversations", kind, std::string(), count});
  // The injected error is tested first, so it is used up even when there is no earlier search to
  // continue. Without such a search the request fails, as there is no text to look for.
  if (framework->takeInjectedError("searchMoreConversations") || !m_searchState.count(kind)) {
    framework->settleSearch(record, SimFramework::SearchRecord::State::Failed);
    return;
  }
  runSearch(kind, count, record);
}

// Both callers make sure the kind has a search state; the lookup below would otherwise create an
// empty one.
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
  // A negative count is treated as 0, which gives an empty page and leaves the offset where it
  // was.
  const std::size_t last = first + static_cast<std::size_t>(std::max(count, 0));
  // Counts every match but adds only those in the range from first up to, not including, last. The
  // walk goes on past the page so that found ends as the total, which decides whether more results
  // remain.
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
  // With 45 matches and a count of 20, successive pages leave the offset at 20, 40 and 45, and
  // more is true, true, then false. The offset moves now, not on delivery, so a further request
  // may come before this page arrives.
  state.offset = std::min(last, found);
  const bool more = found > state.offset;
  const int delivered = static_cast<int>(rooms->size() + messages->size() + files->size());
  // The page ends its request with its last batch: finished, with more results while any remain.
  std::weak_ptr<SimFramework> weakFramework = framework;
  // Runs once per batch and tells whether it may still be reported. The raw pointer to the states
  // is used only after self has been locked, which keeps the service, and so the map, alive during
  // the call. A request for more keeps the generation, so pages of the same search do not cancel
  // each other.
  auto settle = [weakFramework, record, delivered, kind, generation = state.generation, states = &m_searchState,
                 self = weak_from_this()](bool last) {
    auto framework = weakFramework.lock();
    auto live = self.lock();
    if (!framework || !live) return false;
    // Superseded by a new search of the kind, or the sim was reseeded since.
    const auto current = states->find(kind);
    if (current == states->end() || current->second.generation != generation) {
      framework->settleSearch(record, SimFramework::SearchRecord::State::Dropped);
      return false;
    }
    // Only the last batch marks the record delivered, with the size of the whole page rather than
    // of that batch.
    if (last) framework->settleSearch(record, SimFramework::SearchRecord::State::Delivered, delivered);
    return true;
  };
  if (kind == ConversationSearchKindEnum::Spaces) {
    // Callbacks are captured at request time; one registered while the answer is pending does not
    // get this page.
    deliverPage(*framework, rooms, more, weakOf(m_roomCallbacks.live()), settle,
                [](RoomSearchResultsCallback& c, const auto& part, bool finished, bool hasMore) {
                  c.OnRoomSearchResultsReturned(part, finished, hasMore);
                });
  } else if (kind == ConversationSearchKindEnum::Messages) {
    deliverPage(*framework, messages, more, weakOf(m_messageCallbacks.live()), settle,
                [](MessageSearchResultsCallback& c, const auto& part, bool finished, bool hasMore) {
                  c.OnMessageSearchResultsReturned(part, finished, hasMore);
                });
  } else {
    deliverPage(*framework, files, more, weakOf(m_fileCallbacks.live()), settle,
                [](FileSearchResultsCallback& c, const auto& part, bool finished, bool hasMore) {
                  c.OnFileSearchResultsReturned(part, finished, hasMore);
                });
  }
}

template <class Result, class Callback, class Settle, class Notify>
void SimInstantMessageService::deliverPage(SimFramework& framework, const SharedList<Result>& page, bool more,
                                           std::vector<std::weak_ptr<Callback>> callbacks, Settle settle,
                                           Notify notify) const {
  // All but the last batch come unfinished; each carries the page's "more results".
  const std::vector<SharedList<Result>> parts = splitPage(page, m_answerBatches);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    // Each batch is a separate answer, so a new search can cut in between two of them. If the
    // framework drops an answer, settle does not run and the record keeps its state.
    framework.deliver([settle, callbacks, part = parts[i], last, more, notify] {
      if (!settle(last)) return;
      for (const auto& w : callbacks) {
        // Locked one at a time, so a callback released by an earlier one in the same loop is
        // skipped.
        if (auto c = w.lock()) notify(*c, part, last, more);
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
  // Tests for a leading prefix. An id of another form, or one naming an unknown room, is ignored
  // without an answer; "detail:r1" looks up "r1".
  if (detailId.rfind(prefix, 0) != 0) return;
  auto found = m_bookmarks.find(detailId.substr(prefix.size()));
  if (found == m_bookmarks.end()) return;
  // Held weakly, so if the bookmark is gone when the answer comes due, nothing is notified.
  std::weak_ptr<SimBookmark> weak = found->second;
  framework->deliver([weak] {
    if (auto b = weak.lock()) b->getNotifiers()->properties.notify();
  });
}

void SimInstantMessageService::openSpace(const std::string& roomId, int, const std::string&) {
  m_openedSpaces.push_back(roomId);
}

std::shared_ptr<Conversation> SimInstantMessageService::getCurrentConversation(std::int64_t windowValue) {
  // Only the host's conversation window shows a room; any other value names no window.
  if (m_currentRoom.empty() || m_conversationWindowValue == 0 || windowValue != m_conversationWindowValue) {
    return nullptr;
  }
  // A new object is made on each call, so compare conversations by their room id, not by pointer.
  return std::make_shared<SimConversation>(m_currentRoom);
}

}  // namespace ondrasim
