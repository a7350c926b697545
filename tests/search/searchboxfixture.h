// The standard search box over the module's markup, the framework sim and the recording host
// runtime, in a host window; an overlay that records what the box asks of it (the overlay
// window class comes later) and a host result filter refusing listed addresses.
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
#include "search/isearchoverlaywindow.h"
#include "search/standardsearchboxpanel.h"
#include "tuvi/render.h"
#include "win32/messages.h"
#include "win32/window.h"

// Records every call as one word (or a word and its argument); keeps the records it was given
// the way the overlay window keeps them: appended until ClearSearchResults.
class RecordingOverlay : public ISearchOverlayWindow {
 public:
  std::shared_ptr<ContactTreePanel> GetSearchOverlayPanel() override { return nullptr; }
  std::shared_ptr<ContactTreePanel> GetBotsOverlayPanel() override { return nullptr; }
  void PositionWindow(LONG x, LONG y, LONG width, LONG) override {
    placed = {x, y, width};
    note("PositionWindow");
  }
  void DisplayWindow(BOOL show) override {
    visible = show != FALSE;
    note(show ? "show" : "hide");
  }
  void RefreshList() override { note("RefreshList"); }
  void AddBuddies(int, BuddyItemRecords& records, bool, bool) override {
    kept.insert(kept.end(), records.begin(), records.end());
    note("AddBuddies " + std::to_string(records.size()));
  }
  void AddBuddiesToList(const BuddyItemRecords&, bool) override {}
  void AddVoicemailBuddies(const BuddyItemRecords& records) override {
    note("AddVoicemailBuddies " + std::to_string(records.size()));
  }
  void AddVoicemailBuddiesToList(const BuddyItemRecords&) override {}
  void AddDirectoryGroupItems(const BuddyItemRecords& records) override {
    note("AddDirectoryGroupItems " + std::to_string(records.size()));
  }
  void UpdateBuddy(const std::wstring&, const std::wstring&, const std::shared_ptr<tagBuddyItemInfo>& record) override {
    note("UpdateBuddy " + std::to_string(record ? record->updateMask : 0));
  }
  void ResetContents() override { note("ResetContents"); }
  void ResetSearchState() override { note("ResetSearchState"); }
  void AddCustomButton(LONG, LONG, LONG, LONG, LONG) override {}
  void RemoveCustomButton(LONG) override {}
  void SetFocusToList() override { note("SetFocusToList"); }
  bool IsVisible() override { return visible; }
  void GetWindowRect(RECT*) override {}
  UINT GetDpi() override { return dpi; }
  void HandleKeyDown(UINT, WPARAM key, LPARAM, BOOL&) override { note("HandleKeyDown " + std::to_string(key)); }
  void SetSearchText(const std::wstring& text) override { note("SetSearchText " + quilloutils::toString(text)); }
  void ClearSearchResults() override {
    kept.clear();
    note("ClearSearchResults");
  }
  bool HasFocus() override { return false; }
  void EnableCallButton() override { note("EnableCallButton"); }
  void DisableCallButton() override { note("DisableCallButton"); }
  void SetShowActionButtons(bool) override {}
  bool FocusNextActionRow() override { return false; }
  bool FocusPreviousActionRow() override { return false; }
  bool FocusLastActionRow() override { return false; }
  bool ExecuteFocusedAction() override { return false; }
  bool IsActionRowFocused() override { return false; }
  bool FocusNextActionButton() override { return false; }
  void ResetActionFocus() override {}

  void note(std::string call) { calls.push_back(std::move(call)); }
  bool called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  // The names of the kept rows, in order.
  std::vector<std::wstring> keptNames() const {
    std::vector<std::wstring> names;
    for (const auto& row : kept) names.push_back(row->displayName);
    return names;
  }

  std::vector<std::string> calls;
  BuddyItemRecords kept;
  bool visible = false;
  UINT dpi = 96;
  struct {
    LONG x = 0, y = 0, width = 0;
  } placed;
};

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
