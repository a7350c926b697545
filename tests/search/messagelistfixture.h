// The hub box with its Messages page shown, over the framework sim: messages seeded in spaces,
// senders seeded as people with addresses (or without presence), the host's conversation window,
// and readers of what the list painted and asked.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/selectioncontext.h"
#include "hostsim/conversationwindow.h"
#include "hubsearchfixture.h"
#include "ondra/sim/simpresenceservice.h"
#include "plexa/avatarcache.h"
#include "quilloutils/fileutils.h"
#include "search/messagelistbox.h"
#include "search/searchmessageview.h"

class MessageListTest : public HubSearchTest {
 protected:
  void SetUp() override {
    HubSearchTest::SetUp();
    if (HasFatalFailure()) return;
    sim->instantMessageService()->setConversationWindowValue(hostsim::ConversationWindow::kWindowValue);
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
                                                  withConversationWindow ? hostsim::ConversationWindow::kWindowId : 0,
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
  // A person whose presence the framework does not know.
  std::shared_ptr<ondrasim::SimContact> presenceless(const std::string& id) {
    auto p = sender(id);
    p->setPresenceKnown(false);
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
  // What the framework holds subscribed, whether or not the list still knows of it.
  std::set<std::string> subscribedAddresses() const {
    const auto ids = sim->presenceService()->subscribedPresenceIds();
    return {ids.begin(), ids.end()};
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

  hostsim::ConversationWindow window;
};
