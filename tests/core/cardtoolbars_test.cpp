// The card controllers' toolbars in the host: loading them once with fresh ids, the host's edits
// routed by the toolbar manager to the controller whose toolbar carries the id, the controllers'
// own view-profile and e-mail buttons, and clicks sent back to the host.
#include <gtest/gtest.h>

#include "../contactcard/recordingcardview.h"
#include "contactcard/contactcardcontroller.h"
#include "contactcard/contactdetailscontroller.h"
#include "core/selectioncontextbuilders.h"
#include "pluginfixture.h"
#include "uithreadviolations.h"

namespace {

using Lines = std::vector<std::wstring>;
using Selection = std::shared_ptr<QuilloSelectionContextStruct>;

// Tests act either as the user, by hovering or selecting a contact, or as the host, by calling the
// plug-in. The recording views and the host's logs are then compared line by line.
class CardToolbarsTest : public PluginTest {
 protected:
  // The hover setting is written before the session starts, so the session finds it in place. A
  // failed ASSERT_NE here ends SetUp and gtest skips the test body, so no test dereferences a null
  // controller.
  void SetUp() override {
    PluginTest::SetUp();
    config().setConfigValue(L"ContactCardonHover", L"true");
    startSession();
    anna = sim().contactService()->addPerson("anna@quillo.example");
    bert = sim().contactService()->addPerson("bert@quillo.example");
    card = ContactCardController::getInstance();
    details = ContactDetailsController::getInstance();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(details, nullptr);
    // What reaches the views, not how the pane's window shows it.
    card->setView(cardView);
    details->setView(detailsView);
    runtime().toolbarEvents().clearCalls();
    runtime().toolbar().clearCalls();
  }
  void TearDown() override {
    // The controllers hold the host's toolbar interfaces: they go before the host.
    card.reset();
    details.reset();
    PluginTest::TearDown();
  }
  Selection one(const std::shared_ptr<ondrasim::SimContact>& contact) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    addContactToSelectionContext(L"", false, contact, selection);
    return selection;
  }
  // The card view's log is emptied after the hover, so a test that hovers first sees just the
  // calls its own edits cause.
  void hover(const std::shared_ptr<ondrasim::SimContact>& contact) {
    const RECT row{0, 0, 100, 32};
    card->OnContactHovered(contact, &row, 0, one(contact), nullptr);
    // What the hover itself tells the view is the controller's tests' matter.
    cardView->calls.clear();
  }
  // Unlike hover, this leaves the view's log as it is, so the tests that select first and compare
  // detailsView's calls clear it themselves.
  void select(const std::shared_ptr<ondrasim::SimContact>& contact) {
    details->OnContactSelected(contact, one(contact));
  }
  void showBoth(const std::shared_ptr<ondrasim::SimContact>& contact) {
    hover(contact);
    select(contact);
  }
  // Plays the host adding a button through the plug-in, so routing is part of the test. The
  // toolbar name is a fixed "any", so only the toolbar id can lead to the right controller.
  HRESULT add(ULONG toolbarId, ULONG buttonId, const wchar_t* buttonName, bool enabled = true,
              const wchar_t* tooltip = L"tip") {
    ToolbarButtonInfo info;
    info.tooltip = SysAllocString(tooltip);
    info.enabled = enabled ? 1 : 0;
    win32::ScopedBstr name = win32::ScopedBstr::copyOf(buttonName);
    win32::ScopedBstr toolbar = win32::ScopedBstr::copyOf(L"any");
    return plugin->addToolbarButton(toolbarId, toolbar.get(), buttonId, 0, name.get(), info, nullptr, 0, 0);
  }
  HRESULT loaded(ULONG toolbarId, const wchar_t* toolbarName) {
    win32::ScopedBstr name = win32::ScopedBstr::copyOf(toolbarName);
    return plugin->onToolbarLoaded(toolbarId, nullptr, 2, name.get(), 0);
  }
  // Returns the recorder's log by reference, not a copy: the range built below from begin() of one
  // call and end() of another needs both to come from the same vector.
  const Lines& eventCalls() { return runtime().toolbarEvents().calls(); }

  std::shared_ptr<ondrasim::SimContact> anna, bert;
  // A second hold on the controllers besides the static instances. It keeps the objects usable in
  // the test that resets those instances.
  std::shared_ptr<ContactCardController> card;
  std::shared_ptr<ContactDetailsController> details;
  std::shared_ptr<RecordingCardView> cardView = std::make_shared<RecordingCardView>();
  std::shared_ptr<RecordingCardView> detailsView = std::make_shared<RecordingCardView>();
};

std::wstring num(ULONG value) { return std::to_wstring(value); }

TEST_F(CardToolbarsTest, EachControllerLoadsItsTwoToolbarsOnceUnderItsNamesThenOnlyTellsTheContext) {
  struct Case {
    const char* name;
    bool isCard;
    const wchar_t* toolbarName;
    const wchar_t* staticName;
  };
  const Case cases[] = {
      {"hover card", true, L"ContactCardToolbarButtons", L"ContactCardStaticToolbar"},
      {"details pane", false, L"ContactDetailsToolbarButtons", L"ContactDetailsStaticToolbar"},
  };
  for (const Case& c : cases) {
    runtime().toolbarEvents().clearCalls();
    IContactCardControllerImpl& controller = c.isCard ? static_cast<IContactCardControllerImpl&>(*card) : *details;
    auto show = [&](const std::shared_ptr<ondrasim::SimContact>& contact) {
      c.isCard ? hover(contact) : select(contact);
    };
    EXPECT_FALSE(controller.isToolbarLoaded()) << c.name;
    show(anna);
    const ULONG buttons = controller.toolbarId();
    const ULONG fixed = controller.staticToolbarId();
    EXPECT_NE(buttons, 0u) << c.name;
    EXPECT_NE(fixed, buttons) << c.name;
    EXPECT_TRUE(controller.isToolbarLoaded() && controller.isStaticToolbarLoaded()) << c.name;
    const std::wstring t = c.toolbarName, s = c.staticName;
    // The order counts: both loads come before either context report, and within each pair the
    // button toolbar precedes the static one.
    const Lines first{
        L"onToolbarLoaded " + num(buttons) + L" " + t + L" 2", L"onToolbarLoaded " + num(fixed) + L" " + s + L" 2",
        L"onToolbarContextChanged " + num(buttons) + L" " + t, L"onToolbarContextChanged " + num(fixed) + L" " + s};
    EXPECT_EQ(eventCalls(), first) << c.name << ": button toolbar first";
    show(bert);
    EXPECT_EQ(controller.toolbarId(), buttons) << c.name;
    // After the second contact the log has six lines. Skipping the first four leaves two, which
    // must equal lines three and four of the first round: the same ids and names, with no new
    // onToolbarLoaded.
    EXPECT_EQ(Lines(eventCalls().begin() + 4, eventCalls().end()), Lines(first.begin() + 2, first.end())) << c.name;
  }
}

// A null selection still costs an id but loads neither toolbar, so the loaded flags stay false and
// the next selection with a context tries again under a higher id.
TEST_F(CardToolbarsTest, ALoadWithoutASelectionContextUsesUpItsIdAndIsTriedAgain) {
  details->OnContactSelected(anna, nullptr);
  const ULONG spent = details->toolbarId();
  EXPECT_NE(spent, 0u);
  EXPECT_FALSE(details->isToolbarLoaded());
  EXPECT_FALSE(details->isStaticToolbarLoaded());
  // rfind with position 0 can match at the start only, so it returns 0 exactly when the line
  // begins with onToolbarLoaded.
  for (const std::wstring& call : eventCalls()) EXPECT_NE(call.rfind(L"onToolbarLoaded", 0), 0u) << call;
  select(bert);
  EXPECT_TRUE(details->isToolbarLoaded());
  EXPECT_GT(details->toolbarId(), spent) << "a fresh id";
}

// Requests carry the toolbar id and must reach the one controller that owns it. An add for an id
// nobody owns is still answered with S_OK, and neither view hears of it.
TEST_F(CardToolbarsTest, HostEditsReachTheControllerWhoseToolbarHasTheId) {
  showBoth(anna);
  struct Case {
    const char* name;
    ULONG toolbarId;
    bool toCard, toDetails;
  };
  const Case cases[] = {
      {"card's button toolbar", card->toolbarId(), true, false},
      {"details' button toolbar", details->toolbarId(), false, true},
      {"an unknown id", 99999, false, false},
  };
  // Counts up before use, giving 501, 502 and 503, so a button left over from one case cannot
  // satisfy the lookup of the next.
  ULONG button = 500;
  for (const Case& c : cases) {
    ++button;
    cardView->calls.clear();
    detailsView->calls.clear();
    EXPECT_EQ(add(c.toolbarId, button, L"CallButton", false, L"Call him"), S_OK) << c.name;
    EXPECT_EQ(card->findToolbarButtonId(L"CallButton") == button, c.toCard) << c.name;
    EXPECT_EQ(details->findToolbarButtonId(L"CallButton") == button, c.toDetails) << c.name;
    auto& target = c.toCard ? static_cast<IContactCardControllerImpl&>(*card) : *details;
    if (c.toCard || c.toDetails) {
      EXPECT_EQ(plugin->setToolbarButtonEnabled(c.toolbarId, button, 0, TRUE), S_OK);
      EXPECT_EQ(plugin->removeToolbarButton(c.toolbarId, button), S_OK);
      EXPECT_EQ(target.findToolbarButtonId(L"CallButton"), 0u) << c.name;
    }
    // The add is logged with the name, 0 for disabled and the tooltip. The removal names the
    // button although the host passed just its id, so the controller has to look the name up.
    const Lines reached{L"onAddOrUpdateToolbarButton CallButton 0 Call him", L"setCallButtonEnabled 1",
                        L"removeToolbarButton CallButton"};
    EXPECT_EQ(cardView->calls, c.toCard ? reached : Lines{}) << c.name;
    EXPECT_EQ(detailsView->calls, c.toDetails ? reached : Lines{}) << c.name;
  }
}

// When the host reports the static toolbar under its exact name, the module adds its two buttons
// to it. Their ids become known to the controller later, when the host reports the buttons back
// through addToolbarButton.
TEST_F(CardToolbarsTest, TheStaticToolbarGetsTheModulesOwnTwoButtonsAndLearnsTheirIdsFromTheHost) {
  showBoth(anna);
  cardView->calls.clear();
  detailsView->calls.clear();
  win32::ScopedBstr staticName = win32::ScopedBstr::copyOf(L"ContactCardStaticToolbar");
  // Not yet: another name, and an excluded host toolbar, get nothing.
  EXPECT_EQ(loaded(card->staticToolbarId(), L"Transfer"), S_OK);
  EXPECT_EQ(loaded(card->staticToolbarId(), L"ContactDetailsToolbarButtons"), S_OK);
  EXPECT_TRUE(runtime().toolbar().calls().empty());
  EXPECT_EQ(loaded(card->staticToolbarId(), L"ContactCardStaticToolbar"), S_OK);
  const auto& held = runtime().toolbar().buttons().at(card->staticToolbarId());
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].name, L"ContactCardInfo");
  EXPECT_EQ(held[0].tooltip, L"View profile");
  EXPECT_FALSE(held[0].enabled) << "the view enables its own buttons";
  EXPECT_EQ(held[1].name, L"ContactCardEmail");
  EXPECT_EQ(held[1].tooltip, L"Email");
  EXPECT_NE(held[0].id, held[1].id);
  EXPECT_EQ(card->viewProfileButtonId(), 0u) << "known only once the host reports it";
  // The host reports both back, and adds its own meeting and share buttons.
  const ULONG fixed = card->staticToolbarId();
  // The ids the host holds are passed back with the names; the name decides which of the
  // controller's button ids is set.
  EXPECT_EQ(add(fixed, held[0].id, L"ContactCardInfo", false, L"View profile"), S_OK);
  EXPECT_EQ(add(fixed, held[1].id, L"ContactCardEmail", false, L"Email"), S_OK);
  EXPECT_EQ(add(fixed, 61, L"AddMeetingButton", false, L"Meet"), S_OK);
  EXPECT_EQ(add(fixed, 62, L"Share", false, L"Share it"), S_OK);
  EXPECT_EQ(add(fixed, 63, L"SomethingElse"), S_OK);
  EXPECT_EQ(card->viewProfileButtonId(), held[0].id);
  EXPECT_EQ(card->emailButtonId(), held[1].id);
  EXPECT_EQ(card->meetingButtonId(), 61u);
  EXPECT_EQ(card->shareButtonId(), 62u);
  EXPECT_EQ(details->viewProfileButtonId(), 0u) << "the details pane's static toolbar has another id";
  // Tooltip changes reach only the host's two; the answer stays E_NOTIMPL.
  win32::ScopedBstr tip = win32::ScopedBstr::copyOf(L"Meet now");
  EXPECT_EQ(plugin->setToolbarButtonTooltip(fixed, 61, tip.get(), 0), E_NOTIMPL);
  EXPECT_EQ(plugin->setToolbarButtonTooltip(fixed, held[0].id, tip.get(), 0), E_NOTIMPL);
  EXPECT_EQ(plugin->setToolbarButtonEnabled(fixed, 62, 0, TRUE), S_OK);
  // Four adds give four tooltip lines, the meeting button's new tooltip the fifth and the share
  // button's enable request the sixth. SomethingElse and the profile button's tooltip change leave
  // nothing.
  EXPECT_EQ(cardView->calls, (Lines{L"setViewProfileButtonTooltip View profile", L"setEmailButtonTooltip Email",
                                    L"setMireloMeetingButtonTooltip Meet", L"setShareButtonTooltip Share it",
                                    L"setMireloMeetingButtonTooltip Meet now", L"setShareButtonEnabled 1"}));
  EXPECT_TRUE(detailsView->calls.empty());
}

// The view's log is compared once at the end for the whole sequence, so a request that has no
// effect shows up as a missing line.
TEST_F(CardToolbarsTest, ButtonToolbarRulesForTheHostsButtons) {
  hover(anna);
  const ULONG id = card->toolbarId();
  // Chat: an enable request changes nothing; adding it again does.
  add(id, 71, L"ChatButton", false);
  plugin->setToolbarButtonEnabled(id, 71, 0, TRUE);
  add(id, 71, L"ChatButton", true);
  // Any other name reaches the view but gets no entry, so no click can reach it.
  add(id, 72, L"VideoButton");
  EXPECT_EQ(card->toolbarButtons().count(72), 0u);
  // Removing an id without an entry tells the view of no name and leaves the map as it was.
  const std::size_t before = card->toolbarButtons().size();
  plugin->removeToolbarButton(id, 999);
  EXPECT_EQ(card->toolbarButtons().size(), before);
  EXPECT_EQ(cardView->calls,
            (Lines{L"onAddOrUpdateToolbarButton ChatButton 0 tip", L"onAddOrUpdateToolbarButton ChatButton 1 tip",
                   L"onAddOrUpdateToolbarButton VideoButton 1 tip", L"removeToolbarButton (null)"}))
      << "the chat button's enable request changes nothing";
  // Two entries of one name: the higher id wins.
  add(id, 80, L"CallButton");
  // The lower id is added last, so the answer 80 shows that order of arrival does not decide.
  add(id, 75, L"CallButton");
  EXPECT_EQ(card->findToolbarButtonId(L"CallButton"), 80u);
}

// Unset ids are 0, so a plain comparison would match button id 0 with a button not yet reported,
// and toolbar id 0 with the pane's unloaded toolbars. Such requests keep their usual answers but
// reach no view.
TEST_F(CardToolbarsTest, EditsOfStaticButtonsTheHostNeverReportedChangeNothing) {
  hover(anna);  // the card's toolbars are loaded; the details pane's are not (ids 0)
  struct Case {
    const char* name;
    ULONG toolbarId;
  };
  const Case cases[] = {{"card's static toolbar", card->staticToolbarId()}, {"toolbar id 0", 0}};
  win32::ScopedBstr tip = win32::ScopedBstr::copyOf(L"Meet now");
  for (const Case& c : cases) {
    // Button id 0: the meeting and share ids before the host reported those buttons.
    EXPECT_EQ(plugin->setToolbarButtonTooltip(c.toolbarId, 0, tip.get(), 0), E_NOTIMPL) << c.name;
    EXPECT_EQ(plugin->setToolbarButtonEnabled(c.toolbarId, 0, 0, TRUE), S_OK) << c.name;
    EXPECT_TRUE(cardView->calls.empty()) << c.name;
    EXPECT_TRUE(detailsView->calls.empty()) << c.name;
  }
}

// The host's enable request is not passed on unchanged: the view is told 1 only when a contact is
// shown and that contact is not custom, and 0 otherwise.
TEST_F(CardToolbarsTest, TheMeetingButtonStaysDisabledForACustomContactOrNoContact) {
  struct Case {
    const char* name;
    bool custom;
    bool showContact;
    bool expected;
  };
  const Case cases[] = {{"plain contact", false, true, true},
                        {"custom contact", true, true, false},
                        {"no contact shown", false, false, false}};
  int n = 0;
  for (const Case& c : cases) {
    // A new controller for each case, built directly and not the session's instance, so no contact
    // or button id carries over.
    auto controller =
        std::make_shared<ContactDetailsController>(nullptr, plugin->getContext(), host->runtime().hub().detailsArea());
    auto view = std::make_shared<RecordingCardView>();
    controller->setView(view);
    auto person = sim().contactService()->addPerson("meeting" + std::to_string(++n) + "@quillo.example");
    person->setCustom(c.custom);
    if (c.showContact) controller->OnContactSelected(person, one(person));
    // This ties id 61 to the meeting button by its name; without it the enable request below would
    // concern an id the controller does not know.
    controller->setStaticToolbarButtonTooltip(61, win32::ScopedBstr::copyOf(L"AddMeetingButton").get(), nullptr);
    controller->setStaticToolbarButtonEnabled(61, true);
    EXPECT_EQ(view->calls.back(), c.expected ? L"setMireloMeetingButtonEnabled 1" : L"setMireloMeetingButtonEnabled 0")
        << c.name;
  }
}

// The button's id is looked up at the moment of the click, so the same call click is silent before
// the host has added the button and is reported afterwards.
TEST_F(CardToolbarsTest, ClicksGoBackToTheHostAsClicksOfItsButtons) {
  hover(anna);
  const ULONG id = card->toolbarId();
  runtime().toolbarEvents().clearCalls();
  card->OnCallClicked(RECT{1, 2, 3, 4});
  card->OnMireloMeetingClicked();
  // The host names the button by what its toolbar holds: these were added past it.
  EXPECT_EQ(eventCalls(),
            (Lines{L"onToolbarButtonClicked 0 " + num(card->staticToolbarId()) + L" ? ContactCardStaticToolbar"}))
      << "no call button yet: no host call; the meeting click goes with id 0";
  add(id, 90, L"CallButton");
  add(id, 91, L"ChatButton");
  add(id, 92, L"CallArrowButton");
  runtime().toolbarEvents().clearCalls();
  card->OnCallClicked(RECT{1, 2, 3, 4});
  card->OnChatClicked(RECT{});
  card->OnSplitCallClicked(RECT{});
  const std::wstring names = L" ? ContactCardToolbarButtons";
  // Call, chat and split call map to CallButton 90, ChatButton 91 and CallArrowButton 92, in the
  // order clicked.
  EXPECT_EQ(eventCalls(),
            (Lines{L"onToolbarButtonClicked 90 " + num(id) + names, L"onToolbarButtonClicked 91 " + num(id) + names,
                   L"onToolbarButtonClicked 92 " + num(id) + names}));
}

// A click from one of the hover card's toolbars clears the search box and then hides its overlay,
// in that order. The same click from the details pane leaves the box alone.
TEST_F(CardToolbarsTest, AnAddContactClickOnTheHoverCardsToolbarsHandsOverFromTheSearch) {
  hover(anna);
  select(anna);
  auto box = std::make_shared<RecordingSearchBox>(7, L"HubSearchArea");
  plugin->AppendSearchBox(box);
  struct Case {
    const char* name;
    ULONG toolbarId;
    bool handsOver;
  };
  // The first id has bits 24 and 26 set on top of the card's own id. It must still match, so the
  // comparison has to ignore those bits.
  const Case cases[] = {
      {"card's button toolbar, top bits set", card->toolbarId() | 0x5000000u, true},
      {"card's static toolbar", card->staticToolbarId(), true},
      {"details pane's toolbar", details->toolbarId(), false},
  };
  for (const Case& c : cases) {
    box->calls.clear();
    EXPECT_EQ(plugin->onToolbarButtonClicked(2, c.toolbarId, nullptr, 0, 0, 0, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(box->calls,
              c.handsOver ? (std::vector<std::string>{"ClearSearchBox", "HideOverlay"}) : std::vector<std::string>{})
        << c.name;
  }
}

TEST_F(CardToolbarsTest, AnAddContactClickBeforeTheCardsToolbarsAreLoadedHandsNothingOver) {
  // The card exists but has shown no contact: its toolbar ids are still 0.
  ASSERT_EQ(card->toolbarId(), 0u);
  ASSERT_EQ(card->staticToolbarId(), 0u);
  auto box = std::make_shared<RecordingSearchBox>(7, L"HubSearchArea");
  plugin->AppendSearchBox(box);
  // With the upper bits dropped, 0x1000000 becomes 0 as well, so both values equal the card's
  // unset ids. A plain comparison would take them for the card's toolbar and clear the box.
  for (ULONG toolbarId : {0u, 0x1000000u}) {
    EXPECT_EQ(plugin->onToolbarButtonClicked(2, toolbarId, nullptr, 0, 0, 0, 0, nullptr, nullptr), S_OK);
    EXPECT_TRUE(box->calls.empty()) << toolbarId;
  }
}

// With the static instances reset the manager finds no controller, while the fixture's pointers
// keep both objects alive, so the card still loads its toolbars with real ids.
TEST_F(CardToolbarsTest, WithoutControllersEditsEndQuietly) {
  ContactCardController::s_instance.reset();
  ContactDetailsController::s_instance.reset();
  hover(anna);
  const ULONG id = card->toolbarId();
  EXPECT_EQ(add(id, 5, L"CallButton"), S_OK);
  EXPECT_EQ(plugin->setToolbarButtonEnabled(id, 5, 0, TRUE), S_OK);
  EXPECT_EQ(plugin->setToolbarButtonTooltip(id, 5, nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(plugin->removeToolbarButton(id, 5), S_OK);
  // The right id and name would normally make the module add its two buttons; without an instance
  // the host's toolbar gets no call.
  EXPECT_EQ(loaded(card->staticToolbarId(), L"ContactCardStaticToolbar"), S_OK);
  EXPECT_EQ(card->findToolbarButtonId(L"CallButton"), 0u);
  EXPECT_TRUE(runtime().toolbar().calls().empty());
}

// The same four calls run twice, first on the test's thread and then off the UI thread. The second
// round must report one violation per call, in call order, under the name each check gives.
TEST_F(CardToolbarsTest, TheManagersHostCalledOperationsReportCallsOffTheUiThread) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled in debug builds only";
#else
  UiThreadViolations violations;
  // Unknown ids: nothing is touched.
  auto calls = [this] {
    plugin->setToolbarButtonEnabled(99999, 1, 0, TRUE);
    plugin->removeMenuItem(99999, 1);
    plugin->addContact(nullptr);
    plugin->OpenProfileWindow(nullptr, false, false);
  };
  calls();
  EXPECT_TRUE(violations.names.empty());
  UiThreadViolations::offUiThread(calls);
  EXPECT_EQ(violations.names,
            (std::vector<std::string>{"ToolbarManager::setToolbarButtonEnabled", "ShellMenuManager::removeMenuItem",
                                      "AddContactWindowManager::addContact", "OpenProfileWindow"}));
#endif
}

}  // namespace
