// A picking search box (voicemail or self-populating) over the module's markup, the framework sim
// and the recording host runtime, in a host window, with a recording overlay; helpers to pick
// entries, read the chips and the host's events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/moduleuitest.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simpresenceservice.h"
#include "ondra/sim/simsystemservice.h"
#include "plexa/commandmanager.h"
#include "plexa/screenreader.h"
#include "quilloutils/stringutils.h"
#include "recordingoverlay.h"
#include "search/contactsubitem.h"
#include "search/selfpopulatingsearchboxpanel.h"
#include "search/voicemailsearchboxpanel.h"
#include "tuvi/messages.h"
#include "tuvi/render.h"
#include "win32/messages.h"
#include "win32/window.h"

// Puts one picking search box into a real host window, drives it through its edit control and
// reads back what it did. SetUp signs the sim in before a box exists; a test then calls
// makeSelfPopulating or makeVoicemail, and both pass through init, which fills box and, on
// request, overlay. Helpers that type, press keys or read chips and selection dereference box, so
// they need one of those calls first. Input travels as window focus and messages to the edit,
// while results come from the box, its selection and the calls recorded by the host runtime.
class PickingBoxTest : public ModuleUiTest {
 protected:
  // Set in the constructor so that the flag already stands when SetUp runs; init later hands the
  // host window to Initialize.
  PickingBoxTest() { m_makeHostWindow = true; }
  void SetUp() override {
    ModuleUiTest::SetUp();
    // The command manager is one instance for the whole process, so it is reset both before and
    // after a test to keep commands from leaking between tests.
    plexa::CommandManager::instance().reset();
    sim->signIn();
    context->setLoggedIn(true);
    sim->configService()->setConfigValue(L"PresenceServerType", L"0");
  }
  void TearDown() override {
    plexa::setScreenReaderRunning(false);
    // The box is released while the host window, sim and context of the base fixture still exist;
    // the base TearDown comes last.
    box.reset();
    plexa::CommandManager::instance().reset();
    ModuleUiTest::TearDown();
  }
  // Returns the concrete type it was given, so a test can call members of that class, while box
  // keeps the same object under its base type.
  template <class Box>
  std::shared_ptr<Box> init(std::shared_ptr<Box> made, bool withOverlay) {
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; after a failure
    // the set-up therefore carries on.
    EXPECT_EQ(made->Initialize(&runtime, host), 0);
    if (withOverlay) {
      overlay = std::make_shared<RecordingOverlay>();
      // With withOverlay false this is skipped and overlay stays null, so such a test must not
      // dereference it.
      made->SetOverlayWindow(overlay);
    }
    made->RegisterForServiceEvents();
    box = made;
    // Drops what the set-up itself recorded, so the first events() call holds only what the test
    // caused.
    runtime.searchAreaEvents().clearCalls();
    return made;
  }
  std::shared_ptr<SelfPopulatingSearchBoxPanel> makeSelfPopulating(int type = 1, bool withOverlay = true) {
    return init(std::make_shared<SelfPopulatingSearchBoxPanel>(context, kArea, L"PickArea", L"Add people", type,
                                                               nullptr, false),
                withOverlay);
  }
  std::shared_ptr<VoicemailSearchBoxPanel> makeVoicemail(bool withOverlay = true) {
    return init(std::make_shared<VoicemailSearchBoxPanel>(context, kArea, L"VoicemailArea", L"Add recipients", nullptr),
                withOverlay);
  }

  HWND control(int id) const { return tuviGetHWND(tuviGetDlgItem(*box, id)); }
  HWND edit() const { return control(PickingSearchBoxPanel::kEditId); }
  void type(const std::wstring& text) {
    // The edit gets the focus before the text; the focus change this may report to the host is
    // what events() filters out.
    SetFocus(edit());
    tuvi::typeText(tuviFromHwnd(edit()), text);
  }
  void press(int key) {
    SetFocus(edit());
    tuvi::keyPress(tuviFromHwnd(edit()), key);
  }
  // An empty selection from 0 to 0 puts the caret before the first character without changing the
  // text.
  void caretToStart() { SendMessageW(edit(), EM_SETSEL, 0, 0); }

  // A selection of entries by address (self-populating) with names, or by voicemail key.
  static std::shared_ptr<QuilloSelectionContextStruct> addresses(const std::vector<std::wstring>& list) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    for (const auto& address : list) {
      auto entry = std::make_unique<QuilloSelectionContextEntry>();
      entry->SetAddress(address.c_str());
      selection->AddEntry(std::move(entry));
    }
    return selection;
  }
  // Leaves the address unset, which is what makes selected() fall back to the key: the name "anna"
  // gives the key "vm-anna".
  static std::shared_ptr<QuilloSelectionContextStruct> voicemails(const std::vector<std::wstring>& names) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    for (const auto& name : names) {
      auto entry = std::make_unique<QuilloSelectionContextEntry>();
      selectioncontext_detail::replace(entry->name, name.c_str());
      selectioncontext_detail::replace(entry->voicemailDetail1, (L"vm-" + name).c_str());
      selection->AddEntry(std::move(entry));
    }
    return selection;
  }
  static std::shared_ptr<QuilloSelectionContextStruct> many(int count, bool voicemail) {
    std::vector<std::wstring> list;
    for (int i = 0; i < count; ++i) list.push_back(L"p" + std::to_wstring(i) + L"@example.com");
    return voicemail ? voicemails(list) : addresses(list);
  }

  // The chips as their labels show them, "*" after the current one and "+" after a selected one.
  std::vector<std::wstring> chips() const {
    std::vector<std::wstring> out;
    for (int i = 0; i < box->GetChipCount(); ++i) {
      PickingChip* chip = box->GetChip(i);
      std::wstring label = chip->GetLabelText();
      if (chip->IsSelected()) label += L"+";
      // Compared by pointer, so equal labels do not confuse it; a chip that is both selected and
      // current reads as "Anna+*", in that order.
      if (chip == box->GetCurrentChip()) label += L"*";
      out.push_back(label);
    }
    return out;
  }
  // The addresses (or voicemail keys) of the selection the host holds, "(temp)" after a
  // temporary entry.
  std::vector<std::wstring> selected() const {
    std::vector<std::wstring> out;
    for (const auto& entry : box->GetSelection()->entries) {
      // Only a null address falls through to the key. The length comes from the BSTR itself, so
      // embedded nulls survive.
      BSTR text = entry->address ? entry->address : entry->voicemailDetail1;
      std::wstring shown = text ? std::wstring(text, SysStringLen(text)) : L"";
      if (entry->GetAttribute(PickingSearchBoxPanel::kTemporaryAttribute)) shown += L"(temp)";
      out.push_back(shown);
    }
    return out;
  }
  std::wstring typedProperty() const {
    BSTR value = box->GetSelection()->GetProperty(PickingSearchBoxPanel::kTypedTextProperty);
    return value ? std::wstring(value, SysStringLen(value)) : L"<none>";
  }
  // The host's events since the last call, the focus changes left out.
  std::vector<std::wstring> events() {
    std::vector<std::wstring> out;
    for (const auto& call : runtime.searchAreaEvents().calls())
      if (call.rfind(L"onSearchBoxFocusChanged", 0) != 0) out.push_back(call);
    runtime.searchAreaEvents().clearCalls();
    return out;
  }
  // The same by name only (the first word of each record).
  std::vector<std::wstring> eventNames() {
    std::vector<std::wstring> out;
    // Reads through events(), so it uses the records up too: calling both in a row leaves the
    // second with nothing. A record without a space is kept whole, since substr then runs to the
    // end.
    for (const auto& call : events()) out.push_back(call.substr(0, call.find(L' ')));
    return out;
  }
  std::wstring editText() const { return CTuviWindow(tuviFromHwnd(edit())).GetWindowText(); }
  std::wstring prompt() const {
    // Zero-filled so that a hint that was never written reads as empty text.
    wchar_t hint[128] = {};
    tuviGetHint(tuviFromHwnd(edit()), hint, 128);
    return hint;
  }

  static constexpr ULONG kArea = 201;
  std::shared_ptr<PickingSearchBoxPanel> box;
  std::shared_ptr<RecordingOverlay> overlay;
};
