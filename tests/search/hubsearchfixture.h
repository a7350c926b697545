// The team-messaging hub box in a host layout like the hub's: the box's parent with the space
// button after it, the hub's own content and the result area after that; over the module's
// markup, the framework sim and the recording host runtime.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/moduleuitest.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/siminstantmessageservice.h"
#include "plexa/commandmanager.h"
#include "quilloutils/stringutils.h"
#include "search/kelvarasearchboxpanel.h"
#include "search/searchresultview.h"
#include "search/searchspaceview.h"
#include "search/spacelistbox.h"
#include "tuvi/messages.h"
#include "tuvi/render.h"
#include "win32/messages.h"
#include "win32/window.h"

// Builds a search box on child windows of a host window and drives it with typed text, key presses
// and button commands, while the simulator logs the searches asked of it and the recording runtime
// keeps the host events. SetUp signs the simulator in and empties the shared command manager; a
// test then calls make, may seed spaces or people before or after it, and types. Helpers that
// reach the box, its edit, its view or its pages go through the box member, so they need make to
// have run first.
class HubSearchTest : public ModuleUiTest {
 protected:
  // Set in the constructor so that it already holds when ModuleUiTest::SetUp runs; child needs the
  // host as the parent of its windows.
  HubSearchTest() { m_makeHostWindow = true; }
  void SetUp() override {
    ModuleUiTest::SetUp();
    plexa::CommandManager::instance().reset();
    sim->signIn();
    context->setLoggedIn(true);
    sim->configService()->setConfigValue(L"PresenceServerType", L"0");
  }
  // The box is released first, while the context, runtime and host window it was built with still
  // exist. The command manager outlives a test, so it is emptied again for the next one.
  void TearDown() override {
    box.reset();
    plexa::CommandManager::instance().reset();
    ModuleUiTest::TearDown();
  }
  HWND child(const wchar_t* className, RECT rect, bool visible = true, int id = 0) {
    win32::WindowCreateInfo info;
    info.parent = host;
    info.className = className;
    info.style = WS_CHILD | (visible ? WS_VISIBLE : 0);
    info.rect = rect;
    info.id = id;
    return win32::createWindow(info);
  }
  // The result area starts hidden, which lets a test read its visibility as a sign of an open
  // search. The parameter hides the member of the same name, hence this->. Events raised during
  // set-up are dropped at the end. A second call builds the new box before the assignment releases
  // the old one, so loops reset the box themselves.
  std::shared_ptr<KelvaraSearchBoxPanel> make(const std::wstring& area = L"HubSearchArea", bool resultArea = true) {
    boxParent = child(L"BoxParent", {0, 0, 300, 34});
    spaceButton = child(L"SpaceButton", {300, 0, 334, 34});
    hubContent = child(L"HubContent", {0, 40, 282, 618});
    this->resultArea = resultArea ? child(L"ResultArea", {0, 40, 282, 618}, false) : nullptr;
    box = std::make_shared<KelvaraSearchBoxPanel>(context, kArea, area, L"Search", 0, nullptr, 7, nullptr,
                                                  this->resultArea);
    EXPECT_EQ(box->Initialize(&runtime, boxParent), 0);
    box->RegisterForServiceEvents();
    runtime.searchAreaEvents().clearCalls();
    return box;
  }
  HWND control(int id) const { return tuviGetHWND(tuviGetDlgItem(*box, id)); }
  HWND edit() const { return control(KelvaraSearchBoxPanel::kEditId); }
  // Adds to the text already in the edit: after "qu", typing "i" searches for "qui".
  void type(const std::wstring& text) {
    SetFocus(edit());
    tuvi::typeText(tuviFromHwnd(edit()), text);
  }
  // Typing, then the debounce and the answers.
  void search(const std::wstring& text) {
    type(text);
    advance(400);
    pump();
  }
  void press(int key) { tuvi::keyPress(tuviFromHwnd(edit()), key); }
  std::shared_ptr<SearchResultView> view() const { return box->GetResultView(); }
  std::shared_ptr<SearchSpaceView> spaces() const { return view()->GetSpacePage(); }
  HWND viewControl(int id) const { return tuviGetHWND(tuviGetDlgItem(*view(), id)); }
  HWND pageControl(int id) const { return tuviGetHWND(tuviGetDlgItem(*spaces(), id)); }
  static std::wstring windowText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
  }
  // A null window counts as not shown, so a missing control and a hidden one give the same answer.
  bool shown(HWND window) const { return window && IsWindowVisible(window) != FALSE; }
  void clickView(int id) { SendMessageW(tuviGetHWND(*view()), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  void clickPage(int id) {
    SendMessageW(tuviGetHWND(*spaces()), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    advance(400);
    pump();
  }
  void person(const std::string& id, const std::string& name, bool bot = false) {
    auto p = sim->contactService()->addPerson(id);
    p->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, name);
    p->update(OndraUnified::ContactPropertyTypeEnum::EmailAddress, id);
    p->setBot(bot);
  }
  // With "quillo" and 3, the rooms are room-quillo0 to room-quillo2, titled "quillo 0" to "quillo
  // 2". A second call with the same title repeats those ids.
  void spacesNamed(const std::string& title, int count, std::vector<std::uint8_t> picture = {}) {
    for (int i = 0; i < count; ++i) {
      ondrasim::SpaceSeed space;
      space.roomId = "room-" + title + std::to_string(i);
      space.title = title + " " + std::to_string(i);
      space.subtitle = "space " + std::to_string(i);
      space.picture = picture;
      sim->instantMessageService()->addSpace(space);
    }
  }
  // The searches asked of the sim from `from` on, as "operation kind query count".
  std::vector<std::string> searchesFrom(std::size_t from) const {
    // Callers pass the log size noted before their action. An entry without a query leaves its
    // place out, as in "more contacts 0 20" beside "contacts 0 quillo 20".
    std::vector<std::string> out;
    const auto& log = sim->searchLog();
    for (std::size_t i = from; i < log.size(); ++i) {
      out.push_back(log[i].operation + " " + std::to_string(log[i].kind) +
                    (log[i].query.empty() ? "" : " " + log[i].query) + " " + std::to_string(log[i].count));
    }
    return out;
  }
  std::vector<std::wstring> hostEvents() { return runtime.searchAreaEvents().calls(); }
  std::wstring wholeLog() const {
    std::wstring all;
    for (const auto& record : runtime.logRecords()) all += record.tag + L" " + record.message + L"\n";
    return all;
  }

  // Appears as the first argument in recorded host events, as in "onSearchBoxEscape 101".
  static constexpr ULONG kArea = 101;
  std::shared_ptr<KelvaraSearchBoxPanel> box;
  HWND boxParent = nullptr;
  HWND spaceButton = nullptr;
  HWND hubContent = nullptr;
  HWND resultArea = nullptr;
};
