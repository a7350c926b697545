// The hub box with its Messages page shown, over the framework sim: messages seeded in spaces,
// senders seeded as people with addresses (or without presence), the host's conversation window
// as a small fake, and readers of what the list painted and asked.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/conversationwindow.h"
#include "host/selectioncontext.h"
#include "hubsearchfixture.h"
#include "ondra/sim/simpresenceservice.h"
#include "plexa/avatarcache.h"
#include "quilloutils/fileutils.h"
#include "search/messagelistbox.h"
#include "search/searchmessageview.h"

// The host's conversation window: one id, and the value it names.
class FakeConversationWindow : public IQuilloConversationWindow {
 public:
  static constexpr ULONG kId = 1;
  static constexpr LONGLONG kValue = 4242;

  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IQuilloConversationWindow) {
      *out = static_cast<IQuilloConversationWindow*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT getWindowValue(ULONG windowId, LONGLONG* value) override {
    if (!value || windowId != kId) return E_INVALIDARG;
    *value = kValue;
    return S_OK;
  }
};

// A person the framework knows without any presence.
class PresencelessContact : public ondrasim::SimContact {
 public:
  using SimContact::SimContact;
  std::shared_ptr<OndraUnified::Presence> getPresence() const override { return nullptr; }
};

// The sim's contact service, except that the senders named here are answered without presence.
class PresencelessSenders : public ondrasim::SimContactService {
 public:
  PresencelessSenders(std::weak_ptr<ondrasim::SimFramework> framework, std::shared_ptr<SimContactService> sim)
      : SimContactService(framework), m_framework(std::move(framework)), m_sim(std::move(sim)) {}
  std::shared_ptr<PresencelessContact> add(const std::string& id) {
    auto contact = std::make_shared<PresencelessContact>(m_framework, id);
    contact->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, id);
    m_people[id] = contact;
    return contact;
  }
  std::shared_ptr<OndraUnified::Contact> getContactForSender(const std::string& senderId, const std::string& senderName,
                                                             int flags) override {
    auto found = m_people.find(senderId);
    return found != m_people.end() ? found->second : m_sim->getContactForSender(senderId, senderName, flags);
  }

 private:
  std::weak_ptr<ondrasim::SimFramework> m_framework;
  std::shared_ptr<SimContactService> m_sim;
  std::map<std::string, std::shared_ptr<PresencelessContact>> m_people;
};

class MessageListTest : public HubSearchTest {
 protected:
  void SetUp() override {
    HubSearchTest::SetUp();
    if (HasFatalFailure()) return;
    presenceless = std::make_shared<PresencelessSenders>(sim, sim->contactService());
    sim->overrideService(OndraUnified::serviceTypeName<OndraUnified::ContactService>(), presenceless);
    plexa::AvatarCache::instance()->clear();
  }
  void TearDown() override {
    plexa::AvatarCache::instance()->clear();
    HubSearchTest::TearDown();
  }
  // The hub box with the host's conversation window (or none).
  void makeHub(bool withConversationWindow = true) {
    boxParent = child(L"BoxParent", {0, 0, 300, 34});
    resultArea = child(L"ResultArea", {0, 40, 282, 618}, false);
    box = std::make_shared<KelvaraSearchBoxPanel>(context, kArea, L"HubSearchArea", L"Search",
                                                  withConversationWindow ? FakeConversationWindow::kId : 0,
                                                  withConversationWindow ? &window : nullptr, 7, nullptr, resultArea);
    ASSERT_EQ(box->Initialize(&runtime, boxParent), 0);
    box->RegisterForServiceEvents();
  }
  // A person with a presence address ("sip:" and the id).
  std::shared_ptr<ondrasim::SimContact> sender(const std::string& id, int state = 0) {
    auto p = sim->contactService()->addPerson(id);
    p->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, id);
    p->setUri("sip:" + id);
    sim->presenceService()->setPresence(p, state);
    return p;
  }
  // `count` messages "release note N" in one space, sent in turn by the given senders.
  void messages(int count, const std::vector<std::string>& senders, const std::string& room = "room-release") {
    ondrasim::SpaceSeed space;
    space.roomId = room;
    space.title = "Release planning";
    for (int i = 0; i < count; ++i) {
      const std::string& from = senders.empty() ? std::string() : senders[static_cast<std::size_t>(i) % senders.size()];
      space.messages.push_back({"release note " + std::to_string(i), from, from.empty() ? "Build system" : from,
                                1'700'000'000'000'000LL + i * 60'000'000LL});
    }
    sim->instantMessageService()->addSpace(space);
  }
  // Searches `text` on the Messages tab and delivers the first page.
  void searchMessages(const std::wstring& text = L"release") {
    search(text);
    clickView(SearchResultView::kMessagesTabId);
    pump();
  }
  SearchMessageView& page() const { return *static_cast<SearchMessageView*>(view()->GetMessagesPage().get()); }
  MessageListBox& list() const { return *page().GetMessageList(); }
  HWND listWindow() const { return tuviGetHWND(list()); }
  void scrollTo(float offset) { SendMessageW(listWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&offset)); }
  // Scrolls and lets the pause pass, with the sim's answers.
  void scrollAndSettle(float offset) {
    scrollTo(offset);
    advance(MessageListBox::kVisibleRowsDelayMs);
    pump();
  }
  std::set<std::string> subscribedAddresses() const {
    std::set<std::string> out;
    for (const auto& s : list().SubscribedSenders()) {
      if (sim->presenceService()->isSubscribed(s->getUri())) out.insert(s->getUri());
    }
    return out;
  }
  // The rows on screen at the top of an unscrolled list.
  int rowsOnScreen() const {
    RECT client{};
    GetClientRect(listWindow(), &client);
    return static_cast<int>((static_cast<float>(client.bottom) + MessageListBox::kRowHeight - 1) /
                            MessageListBox::kRowHeight);
  }
  std::vector<std::string> commandRuns() const {
    std::vector<std::string> out;
    for (const auto& run : plexa::CommandManager::instance().runs()) {
      BSTR room = run.context ? run.context->GetProperty(L"roomId") : nullptr;
      out.push_back(run.name + (room ? " roomId=" + quilloutils::toString(std::wstring(room)) : ""));
    }
    return out;
  }

  FakeConversationWindow window;
  std::shared_ptr<PresencelessSenders> presenceless;
};
