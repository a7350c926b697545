// The standard search box over the module's markup, the framework sim and the recording host
// runtime, in a host window, with a recording overlay, and a host result filter refusing listed
// addresses.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../support/moduleuitest.h"
#include "contactlist/buddyiteminfo.h"
#include "host/resultfilter.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simsystemservice.h"
#include "plexa/commandmanager.h"
#include "quilloutils/stringutils.h"
#include "recordingoverlay.h"
#include "search/standardsearchboxpanel.h"
#include "tuvi/render.h"
#include "win32/messages.h"
#include "win32/window.h"

class RefusingFilter : public ResultFilter {
 public:
  explicit RefusingFilter(std::set<std::wstring> refused) : m_refused(std::move(refused)) {}
  bool isResultAllowed(std::shared_ptr<QuilloSelectionContextStruct> selection) override {
    ++asked;
    if (!selection || selection->GetEntryCount() != 1) return true;
    BSTR address = selection->entries.front()->address;
    return !address || !m_refused.contains(std::wstring(address, SysStringLen(address)));
  }
  int asked = 0;

 private:
  std::set<std::wstring> m_refused;
};

class SearchBoxTest : public ModuleUiTest {
 protected:
  SearchBoxTest() { m_makeHostWindow = true; }
  void SetUp() override {
    ModuleUiTest::SetUp();
    plexa::CommandManager::instance().reset();
    sim->signIn();
    context->setLoggedIn(true);
    // The 200 ms pause unless a test asks otherwise.
    sim->configService()->setConfigValue(L"PresenceServerType", L"0");
  }
  void TearDown() override {
    box.reset();
    plexa::CommandManager::instance().reset();
    ModuleUiTest::TearDown();
  }
  // A box in its own area of the host window; with an overlay unless told otherwise.
  std::shared_ptr<StandardSearchBoxPanel> make(const std::wstring& area = L"HubSearchArea",
                                               std::shared_ptr<ResultFilter> filter = nullptr, bool overlay = true,
                                               bool alternate = false) {
    box = std::make_shared<StandardSearchBoxPanel>(context, kArea, area, 0, L"Search contacts", std::move(filter),
                                                   alternate);
    EXPECT_EQ(box->Initialize(&runtime, host), 0);
    if (overlay) {
      this->overlay = std::make_shared<RecordingOverlay>();
      box->SetOverlayWindow(this->overlay);
    }
    box->RegisterForServiceEvents();
    runtime.searchAreaEvents().clearCalls();
    return box;
  }
  HWND control(int id) const { return tuviGetHWND(tuviGetDlgItem(*box, id)); }
  HWND edit() const { return control(StandardSearchBoxPanel::kEditId); }
  void type(const std::wstring& text) {
    SetFocus(edit());
    tuvi::typeText(tuviFromHwnd(edit()), text);
  }
  void press(int key) { tuvi::keyPress(tuviFromHwnd(edit()), key); }
  std::shared_ptr<ondrasim::SimContact> person(const std::string& id, const std::string& name) {
    auto p = sim->contactService()->addPerson(id);
    p->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, name);
    return p;
  }
  // The searches the sim was asked, as "operation query count".
  std::vector<std::string> searches() const {
    std::vector<std::string> out;
    for (const auto& s : sim->searchLog()) out.push_back(s.operation + " " + s.query + " " + std::to_string(s.count));
    return out;
  }
  std::vector<std::wstring> hostEvents() { return runtime.searchAreaEvents().calls(); }
  // Every log and UI-action record's text, at every level.
  std::wstring wholeLog() const {
    std::wstring all;
    for (const auto& record : runtime.logRecords()) all += record.tag + L" " + record.message + L"\n";
    return all;
  }

  static constexpr ULONG kArea = 101;
  std::shared_ptr<StandardSearchBoxPanel> box;
  std::shared_ptr<RecordingOverlay> overlay;
};
