// The card's host commands: open with the option, toggle without it, hide by the opener's
// "noTimer", the add-contact command's three ways, and the colleague profile's address.

#include "contactcard/contactcardcommands.h"

#include <gtest/gtest.h>

#include "../support/moduleuitest.h"
#include "contactcard/marvistodialog.h"
#include "contactcard/marvistomgr.h"
#include "core/iaddcontactwindowmanager.h"
#include "core/iviewprofilewindowmanager.h"
#include "core/selectioncontextbuilders.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simcontactservice.h"

namespace {

// Runs the card's commands through execute with contexts built by of(), and checks either the
// card's visibility or the calls that reached a recording manager. The open, toggle and hide
// commands are not handed the controller: they have to find the one SetUp made with
// createInstance, so what they do shows on card. One object plays both window managers, so a
// single vector holds the calls to either in their order.
class RecordingManagers : public IAddContactWindowManager, public IViewProfileWindowManager {
 public:
  void ShowAddContactWindow(std::shared_ptr<AddContactWindow>) override { calls.push_back("show add"); }
  void PostShowAddContactWindow(std::shared_ptr<AddContactWindow>) override { calls.push_back("post add"); }
  void OpenProfileWindow(std::shared_ptr<QuilloSelectionContextStruct> context, bool edit, bool create) override {
    // std::to_string writes a bool as 0 or 1, so edit and create both true with one entry give
    // "profile 11 1"; a null context counts as 0 entries.
    calls.push_back("profile " + std::to_string(edit) + std::to_string(create) + " " +
                    std::to_string(context ? context->GetEntryCount() : 0));
  }
  std::shared_ptr<IContactListPanel> getContactListPanel() override { return nullptr; }
  std::vector<std::string> calls;
};

class CardCommandsTest : public ModuleUiTest {
 protected:
  void SetUp() override {
    ModuleUiTest::SetUp();
    anna = sim->contactService()->addPerson("anna@quillo.example");
    // of() sets no ScreenRect properties, so the placement takes its screen from the hub's
    // monitor; without one the card finds no place.
    placeHubOnMonitor();
    // With the option at false and no controller yet, createInstance returns null, so this comes
    // first.
    config().setConfigValue(L"ContactCardonHover", L"true");
    card = ContactCardController::createInstance(nullptr, nullptr, nullptr, context);
    ASSERT_NE(card, nullptr);
  }
  std::shared_ptr<QuilloSelectionContextStruct> of(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                   bool noTimer = true) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    // A null contact adds no entry, which the "no contact" case needs.
    if (contact) addContactToSelectionContext(L"", false, contact, selection);
    for (auto [key, value] : {std::pair{L"ContactRect.left", L"600"},
                              {L"ContactRect.top", L"400"},
                              {L"ContactRect.right", L"912"},
                              {L"ContactRect.bottom", L"440"}})
      selection->SetProperty(key, value);
    // The value has to be "1"; with "true" the show still waits.
    if (noTimer) selection->SetProperty(L"ContactRect.noTimer", L"1");
    return selection;
  }

  std::shared_ptr<ondrasim::SimContact> anna;
  std::shared_ptr<ContactCardController> card;
};

TEST_F(CardCommandsTest, OpenToggleAndHide) {
  OpenContactCard open(context);
  ToggleContactCard toggle(context);
  HideContactCard hide;

  config().setConfigValue(L"ContactCardonHover", L"false");
  open.execute(of(anna));
  EXPECT_FALSE(card->isVisible()) << "open asks the option";
  toggle.execute(of(anna));
  EXPECT_TRUE(card->isVisible()) << "the toggle does not";
  toggle.execute(of(anna));
  EXPECT_FALSE(card->isVisible());

  config().setConfigValue(L"ContactCardonHover", L"true");
  open.execute(of(anna));
  EXPECT_TRUE(card->isVisible());
  hide.execute(nullptr);
  EXPECT_FALSE(card->isVisible()) << "opened with noTimer 1: at once";

  // Without noTimer the show and the hide both wait. The hide command below is given a context
  // with noTimer 1, so a card still standing at kHideDelayMs - 1 shows that the opener's setting
  // counts.
  open.execute(of(anna, false));
  advance(ContactCardController::kShowDelayMs);
  ASSERT_TRUE(card->isVisible());
  hide.execute(of(anna));  // the command's own context is not read
  advance(ContactCardController::kHideDelayMs - 1);
  EXPECT_TRUE(card->isVisible());
  advance(1);
  EXPECT_FALSE(card->isVisible());
}

TEST_F(CardCommandsTest, AddContactOpensTheDialogTheCustomContactWindowOrNothing) {
  auto custom = sim->contactService()->addPerson("carl@outside.example");
  custom->setAddable(false, false);
  auto listed = sim->contactService()->addPerson("dora@quillo.example");
  // carl and dora are made not addable with the same arguments; the type set on dora alone turns
  // the profile window into no call.
  listed->setAddable(false, false);
  listed->setType(1);  // neither way takes it
  const struct {
    const char* name;
    std::shared_ptr<OndraUnified::Contact> contact;
    std::vector<std::string> calls;
  } cases[] = {
      {"the add-contact dialog takes it", anna, {"post add"}},
      {"only a custom contact can hold it", custom, {"profile 11 1"}},
      {"neither", listed, {}},
      {"no contact", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingManagers managers;
    AddContact command(context, nullptr, &managers, &managers);
    command.execute(of(c.contact));
    EXPECT_EQ(managers.calls, c.calls);
  }
}

TEST_F(CardCommandsTest, TheColleagueProfileNeedsAnAddress) {
  ViewMarvisto command(nullptr, &runtime);
  command.execute(of(anna));
  EXPECT_EQ(command.manager()->dialog(), nullptr) << "no address, no dialog";
  // The address is read when the command executes: the same command object that opened nothing
  // before now makes its dialog.
  anna->setMarvistoAddress("https://marvisto.quillo.example/p/anna");
  command.execute(of(anna));
  ASSERT_NE(command.manager()->dialog(), nullptr);
  EXPECT_TRUE(command.manager()->dialog()->hasWindow());
}

}  // namespace
