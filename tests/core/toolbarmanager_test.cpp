// The toolbar manager: the add-contact button on the host's toolbars, its clicks, and the host's
// buttons on the module's own toolbars.
#include <gtest/gtest.h>

#include "contactlist/contactlistpanel.h"
#include "core/addcontactbutton.h"
#include "core/constants.h"
#include "core/selectioncontextbuilders.h"
#include "modalruns.h"
#include "pluginfixture.h"

namespace {

using Lines = std::vector<std::wstring>;

// Matches whole lines, so a log line with extra text around the expected one does not count.
bool contains(const Lines& lines, const std::wstring& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Calls the plugin's toolbar callbacks as a host would and reads the outcome from the simulated
// toolbar's buttons and its list of recorded calls. The map from toolbar to contact is global, so
// it is cleared before and after a test to keep entries from reaching the next one.
class ToolbarTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    startSession();
    stranger = sim().contactService()->addPerson("zed@example.com");
    stranger->setAddable(true, false);
    g_toolbarContactMap.clear();
  }
  void TearDown() override {
    g_toolbarContactMap.clear();
    PluginTest::TearDown();
  }
  // Builds a one-entry selection with the flag false, the shape that earns a button; two entries
  // or a true flag are refused in the tests below.
  std::shared_ptr<QuilloSelectionContextStruct> one(const std::shared_ptr<ondrasim::SimContact>& contact) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    addContactToSelectionContext(L"", false, contact, selection);
    return selection;
  }
  // The name is freed as soon as the callback returns, so the plugin cannot rely on the pointer
  // afterwards.
  HRESULT load(ULONG id, const wchar_t* name, std::shared_ptr<QuilloSelectionContextStruct> context) {
    BSTR text = SysAllocString(name);
    HRESULT hr = plugin->onToolbarLoaded(id, std::move(context), 0, text, 0);
    SysFreeString(text);
    return hr;
  }
  HRESULT change(ULONG id, const wchar_t* name, std::shared_ptr<QuilloSelectionContextStruct> before,
                 std::shared_ptr<QuilloSelectionContextStruct> after) {
    BSTR text = SysAllocString(name);
    HRESULT hr = plugin->onToolbarContextChanged(id, text, std::move(before), std::move(after), 0);
    SysFreeString(text);
    return hr;
  }
  // Returns a reference into the simulated toolbar's current state, or the static empty list for
  // an id without an entry, so a test can check for no buttons on an unknown toolbar.
  const std::vector<hostsim::HostToolbar::Button>& buttonsOf(ULONG id) {
    static const std::vector<hostsim::HostToolbar::Button> none;
    auto it = runtime().toolbar().buttons().find(id);
    return it == runtime().toolbar().buttons().end() ? none : it->second;
  }

  std::shared_ptr<ondrasim::SimContact> stranger;
};

TEST_F(ToolbarTest, LoadedToolbarsGetTheButtonWithTheirPictureAndNumber) {
  struct Case {
    const wchar_t* name;
    UINT picture;
    LONG trailing;
  } cases[] = {{L"IMWindowActionToolbar", 4107, 4}, {L"ContactCardToolbar", 5073, 0}};
  ULONG id = 70;
  for (const auto& c : cases) {
    // Ids 71 and 72 give each name a toolbar of its own, so the expected count of one is not
    // affected by the previous round.
    ASSERT_EQ(load(++id, c.name, one(stranger)), S_OK);
    ASSERT_EQ(buttonsOf(id).size(), 1u) << c.name;
    const auto& button = buttonsOf(id)[0];
    EXPECT_EQ(button.id, 2u);
    EXPECT_EQ(button.name, L"AddContactButton");
    EXPECT_EQ(button.tooltip, L"Add");
    EXPECT_EQ(button.pictureId, c.picture) << c.name;
    EXPECT_EQ(button.trailing, c.trailing) << c.name;
  }
  EXPECT_TRUE(contains(runtime().logMessages(5), L"Adding AddContactButton to Toolbar type List"));
}

TEST_F(ToolbarTest, ExcludedNamesAndUnqualifiedContextsGetNothing) {
  // IMWindowToolbar is refused although IMWindowActionToolbar gets a button in other tests, so a
  // shared prefix does not decide. The contact is the addable one, which leaves the name as the
  // reason for the refusal.
  for (const wchar_t* name :
       {L"Transfer", L"AddContactSearch", L"ConferenceWith", L"GroupChatRosterItem", L"IMWindowToolbar"}) {
    load(80, name, one(stranger));
    change(80, name, nullptr, one(stranger));
  }
  EXPECT_TRUE(runtime().toolbar().calls().empty());
  EXPECT_TRUE(g_toolbarContactMap.empty());
  auto two = one(stranger);
  addContactToSelectionContext(L"", false, sim().contactService()->addPerson("amy@example.com"), two);
  auto noContact = std::make_shared<QuilloSelectionContextStruct>(false);
  noContact->AddEntry(std::make_unique<QuilloSelectionContextEntry>());
  auto flagged = std::make_shared<QuilloSelectionContextStruct>(true);
  addContactToSelectionContext(L"", false, stranger, flagged);
  // The contexts are two contacts, an entry without a contact, a true flag around a good contact,
  // and null. They must end without a call to the toolbar, not even a removal.
  for (auto context : {two, noContact, flagged, std::shared_ptr<QuilloSelectionContextStruct>()})
    load(81, L"X", context);
  EXPECT_TRUE(runtime().toolbar().calls().empty());
}

// The steps build on each other: a good contact on an empty toolbar inserts the button, a second
// good contact updates it, and a two-entry selection removes it.
TEST_F(ToolbarTest, ContextChangesInsertUpdateAndRemoveTheButton) {
  auto other = sim().contactService()->addPerson("amy@example.com");
  other->setAddable(true, false);
  ASSERT_EQ(change(90, L"IMWindowActionToolbar", nullptr, one(stranger)), S_OK);
  ASSERT_EQ(buttonsOf(90).size(), 1u);
  EXPECT_EQ(buttonsOf(90)[0].pictureId, 4107u);
  EXPECT_EQ(buttonsOf(90)[0].trailing, 0) << "an insert from a change uses 0";
  EXPECT_EQ(g_toolbarContactMap.at(90), stranger);
  runtime().toolbar().clearCalls();
  change(90, L"IMWindowActionToolbar", one(stranger), one(other));
  EXPECT_EQ(runtime().toolbar().calls(), (Lines{L"updateToolbarButton 90 2 1"})) << "no second insert";
  EXPECT_EQ(g_toolbarContactMap.at(90), other);
  auto two = one(stranger);
  addContactToSelectionContext(L"", false, other, two);
  runtime().toolbar().clearCalls();
  change(90, L"IMWindowActionToolbar", one(other), two);
  EXPECT_EQ(runtime().toolbar().calls(), (Lines{L"removeToolbarButton 90 2"}));
  // After the removal the map still holds the last contact, so an entry there is no proof that the
  // toolbar shows the button.
  EXPECT_EQ(g_toolbarContactMap.at(90), other) << "a two-entry context leaves the map entry";
  EXPECT_TRUE(buttonsOf(90).empty());
}

TEST_F(ToolbarTest, ClickOpensTheAddContactDialogOnALaterTurnAndIgnoresOtherButtons) {
  ModalRuns shown;
  EXPECT_EQ(plugin->onToolbarButtonClicked(3, 90, one(stranger), 0, 0, 0, 0, nullptr, nullptr), S_OK);
  runUntilIdle();
  EXPECT_EQ(shown.runs, 0);
  EXPECT_EQ(plugin->onToolbarButtonClicked(2, 90, one(stranger), 0, 0, 0, 0, nullptr, nullptr), S_OK);
  // The count is still 0 right after the click, so the callback returns before the dialog starts;
  // the dialog runs once pending work is processed.
  EXPECT_EQ(shown.runs, 0);
  runUntilIdle();
  EXPECT_EQ(shown.runs, 1);
}

// With large rows off, button 5 on ContactListToolbar takes picture 12, while button 6 on the
// group header keeps 11. A later image change does not make that distinction and gives button 6
// the compact 22.
TEST_F(ToolbarTest, HostButtonsOnTheListTakeTheCompactPictureOnlyOnTheRowToolbar) {
  auto list = plugin->contactListPanel();
  list->SetLargeRowLayout(false);
  ULONG id = list->GetToolbarId();
  auto add = [&](const wchar_t* toolbar, ULONG button) {
    ToolbarButtonInfo info;
    info.pictureId = 11;
    info.compactPictureId = 12;
    info.enabled = 1;
    BSTR name = SysAllocString(toolbar);
    BSTR buttonName = SysAllocString(L"CallButton");
    plugin->addToolbarButton(id, name, button, 0, buttonName, info, nullptr, 0, 0);
    SysFreeString(name);
    SysFreeString(buttonName);
  };
  add(L"ContactListToolbar", 5);
  add(L"GroupHeaderCallIMToolbar", 6);
  EXPECT_EQ(list->GetHoverToolbarButtons().at(5).pictureId, 12u);
  EXPECT_EQ(list->GetHoverToolbarButtons().at(6).pictureId, 11u);
  // The helper has already freed the name string, so the list must hold its own copy.
  EXPECT_EQ(list->GetHoverToolbarButtons().at(5).name, L"CallButton");
  plugin->setToolbarButtonImage(id, 6, 21, 22, nullptr, 0);
  EXPECT_EQ(list->GetHoverToolbarButtons().at(6).pictureId, 22u) << "whatever the name";
  plugin->setToolbarButtonEnabled(id, 5, 0, FALSE);
  // Disabling leaves the button in the list with its flag off; removal is what takes the entry
  // out.
  EXPECT_FALSE(list->GetHoverToolbarButtons().at(5).enabled);
  EXPECT_EQ(plugin->setToolbarButtonTooltip(id, 5, nullptr, 0), E_NOTIMPL);
  plugin->removeToolbarButton(id, 5);
  EXPECT_EQ(list->GetHoverToolbarButtons().count(5), 0u);
  plugin->removeToolbarButton(id + 1000, 6);
  EXPECT_EQ(list->GetHoverToolbarButtons().count(6), 1u) << "an unknown toolbar id changes nothing";
}

TEST(AddContactButtonTest, HelpersAnswerFalseWithoutAHostToolbar) {
  EXPECT_FALSE(removeAddContactButton(nullptr, 1));
  EXPECT_FALSE(updateAddContactButton(nullptr, 1, nullptr, 0, nullptr, nullptr, 0, 1, nullptr, 0));
  hostsim::SimHost local;
  local.runtime().setInterfaceAvailable(IID_IQuilloToolbar, false);
  EXPECT_FALSE(removeAddContactButton(&local.runtime(), 1));
  local.runtime().setInterfaceAvailable(IID_IQuilloToolbar, true);
  // This test adds no button to the local host, so true means that the toolbar interface was
  // reached, not that a button went away.
  EXPECT_TRUE(removeAddContactButton(&local.runtime(), 1));
  EXPECT_EQ(local.runtime().toolbar().refCount(), 0u) << "released after the call";
}

}  // namespace
