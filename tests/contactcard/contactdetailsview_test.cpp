// The contact-details view: its window in both roles, what it shows of a contact and how it
// follows the contact, its buttons with the host's call and chat state, tab-stop mode, and the
// record and controller call of each click.
#include <gtest/gtest.h>

#include "contactcard/contactdetailsviewimpl.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "moduleuitest.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simpresenceservice.h"
#include "ondra/sim/simsystemservice.h"
#include "ondra/sim/simtelephonyservice.h"
#include "quilloutils/automationutils.h"
#include "recordingcardview.h"
#include "tuvi/app.h"
#include "tuvi/controls.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

using Lines = std::vector<std::wstring>;
using View = ContactDetailsViewImpl;

// Tests the real view against a recording controller: a test builds the view with make(), changes
// the simulated contact or sends a message to the view's window, and reads the outcome back from
// the controls, the log or controller->calls. No view exists until make() or the test itself
// creates one.
class DetailsViewTest : public ModuleUiTest {
 protected:
  DetailsViewTest() { m_makeHostWindow = true; }
  void SetUp() override {
    ModuleUiTest::SetUp();
    config().setConfigValue(L"Presence_Enabled", L"true");
    // anna starts with a name, a title, an e-mail address and a URI; a test that needs a phone,
    // photo, company or Marvisto address adds it itself.
    anna = sim->contactService()->addPerson("anna@quillo.example");
    anna->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Anna Berg");
    anna->update(OndraUnified::ContactPropertyTypeEnum::JobTitle, "Pilot");
    anna->update(OndraUnified::ContactPropertyTypeEnum::EmailAddress, "anna@quillo.example");
    anna->setUri("sip:anna@quillo.example");
    controller = std::make_shared<RecordingCardController>(context);
  }
  void TearDown() override {
    // The view goes first, as it was given the address of runtime and its window is a child of
    // host.
    view.reset();
    ModuleUiTest::TearDown();
  }
  // A view of the role, with the controller (or none) at its window's creation.
  void make(bool innerCard = false, bool withController = true) {
    view = std::make_shared<View>(&runtime, innerCard);
    // The controller must be set before create(), since the avatar's binding and the mode flag are
    // taken up at the window's creation; a controller set later does not bring them.
    if (withController) view->setController(controller);
    view->create(host);
  }
  // Goes through getHwnd() at each call, so the lookup follows the window of the current view
  // after a new make().
  HTUVIWND item(int id) const { return tuviGetDlgItem(tuviFromHwnd(view->getHwnd()), id); }
  // The window's own visibility: the docked pane's content panel may be hidden around it.
  bool shown(int id) const { return (tuviGetStyle(item(id)) & WS_VISIBLE) != 0; }
  bool enabled(int id) const { return IsWindowEnabled(tuviToHwnd(item(id))) != 0; }
  std::wstring text(int id) const { return CTuviWindow(item(id)).GetWindowText(); }
  std::wstring hint(int id) const {
    wchar_t buffer[256] = {};
    tuviGetHint(item(id), buffer, 256);
    return buffer;
  }
  // "chat shown enabled, call hidden, split hidden".
  std::string callRow() const {
    std::string out;
    for (auto [name, id] :
         {std::pair{"chat", View::kChatButtonId}, {"call", View::kCallButtonId}, {"split", View::kSplitCallButtonId}}) {
      // A hidden button reports only that; whether it is enabled does not show in the string.
      out += std::string(out.empty() ? "" : ", ") + name +
             (shown(id) ? (enabled(id) ? " shown enabled" : " shown disabled") : " hidden");
    }
    return out;
  }
  void show(const std::shared_ptr<ondrasim::SimContact>& contact) { view->setContact(contact, context); }
  // The UI-action records, each "TAG: RECORD".
  Lines uiActions() const {
    Lines out;
    for (const auto& r : runtime.logRecords())
      if (r.kind == hostsim::LogRecord::Kind::UiAction) out.push_back(r.tag + L": " + r.message);
    return out;
  }

  std::shared_ptr<ondrasim::SimContact> anna;
  std::shared_ptr<RecordingCardController> controller;
  std::shared_ptr<View> view;
};

// Takes one view through the time before create(), a repeated create() and destroy(). The calls
// made before the window exists leave no trace: after create() the placeholder shows, although
// showContent and setContact had already been called.
TEST_F(DetailsViewTest, WithoutAWindowTheViewAnswersNullAnd96AndOneCreateMakesOneWindow) {
  view = std::make_shared<View>(&runtime, false);
  EXPECT_EQ(view->getHwnd(), nullptr);
  EXPECT_EQ(view->getDpi(), 96);
  EXPECT_EQ(view->getSize().cx + view->getSize().cy, 0);
  view->setController(controller);
  // Every control operation without a window is a no-op.
  view->showContent(0, 0, 0, 0, true);
  show(anna);
  view->onAddOrUpdateToolbarButton(L"CallButton", 1, L"Call");
  view->create(host);
  HWND first = view->getHwnd();
  ASSERT_NE(first, nullptr);
  view->create(host);
  EXPECT_EQ(view->getHwnd(), first);
  EXPECT_EQ(win32::childWindows(host).size(), 1u);
  EXPECT_TRUE(shown(View::kPlaceholderPanelId));
  EXPECT_FALSE(shown(View::kContentPanelId));
  view->destroy();
  EXPECT_EQ(view->getHwnd(), nullptr);
  EXPECT_EQ(view->getDpi(), 96);
  EXPECT_TRUE(win32::childWindows(host).empty());
}

TEST_F(DetailsViewTest, ShowContentSwapsThePlaceholderAndHidesShareOnlyWhenAsked) {
  make();
  view->showContent(5, 5, 0, 0, false);
  EXPECT_FALSE(shown(View::kPlaceholderPanelId));
  EXPECT_TRUE(shown(View::kContentPanelId));
  // Made visible by hand, so that the call with false has a button to leave alone and the one with
  // true has one to hide.
  CTuviWindow(item(View::kShareButtonId)).ShowWindow(TRUE);
  view->showContent(0, 0, 0, 0, false);
  EXPECT_TRUE(shown(View::kShareButtonId)) << "hide-share false leaves the button alone";
  view->showContent(0, 0, 0, 0, true);
  EXPECT_FALSE(shown(View::kShareButtonId));
  view->showPlaceholder();
  EXPECT_TRUE(shown(View::kPlaceholderPanelId));
  EXPECT_FALSE(shown(View::kContentPanelId));
}

// Before the host has announced a button, chat is visible but disabled, and both roles agree on
// that; the default picture is what differs between them.
TEST_F(DetailsViewTest, AfterCreationChatShowsDisabledAndTheCallButtonsAreHidden) {
  for (bool innerCard : {false, true}) {
    make(innerCard);
    EXPECT_EQ(callRow(), "chat shown disabled, call hidden, split hidden") << innerCard;
    EXPECT_FALSE(shown(View::kMarvistoButtonId)) << innerCard;
    EXPECT_EQ(view->avatar()->getSetting(36), 36) << innerCard;
    EXPECT_EQ(view->avatar()->defaultPicture(), innerCard ? 5128 : 5002) << innerCard;
    view.reset();
  }
}

// Here the controller comes after create(), so neither the photo nor the mode flag reaches the
// avatar, although both are set. The texts still fill, as setContact writes them without that
// binding.
TEST_F(DetailsViewTest, WithoutAControllerAtCreationTheAvatarHasNoBindingAndShowsItsDefault) {
  sim->systemService()->setModeFlag(true);
  make(false, false);
  view->setController(controller);
  anna->setPhoto({1, 2, 3});
  show(anna);
  // Without the pump the default picture would prove little, since a photo might merely still be
  // on its way.
  pump();
  EXPECT_EQ(view->avatar()->currentContent(), L"default");
  EXPECT_EQ(view->avatar()->botBadge(), 0) << "the mode flag stayed false";
  EXPECT_EQ(text(View::kNameId), L"Anna Berg");
}

// Covers two ways in: values present at show() are written by setContact, and the changes made
// afterwards must arrive through the contact's notifiers, as show() is not called again.
TEST_F(DetailsViewTest, TheContactsTextsFillTheViewAndFollowItsChanges) {
  make();
  anna->update(OndraUnified::ContactPropertyTypeEnum::Company, "Quillo Labs");
  show(anna);
  EXPECT_EQ(text(View::kNameId), L"Anna Berg");
  EXPECT_EQ(hint(View::kNameId), L"Anna Berg");
  EXPECT_EQ(text(View::kDetailLine1Id), L"Pilot");
  EXPECT_EQ(text(View::kDetailLine2Id), L"Quillo Labs");
  EXPECT_EQ(text(View::kAddressLineId), L"anna@quillo.example");
  EXPECT_TRUE(enabled(View::kEmailButtonId));
  wchar_t acc[128] = {};
  tuviGetAccText(item(View::kChatButtonId), acc, 128);
  EXPECT_EQ(std::wstring(acc), L"chat with Anna Berg");
  anna->update(OndraUnified::ContactPropertyTypeEnum::JobTitle, "Captain");
  anna->update(OndraUnified::ContactPropertyTypeEnum::EmailAddress, "");
  EXPECT_EQ(text(View::kDetailLine1Id), L"Captain");
  EXPECT_EQ(text(View::kAddressLineId), L"");
  EXPECT_FALSE(enabled(View::kEmailButtonId)) << "no address, no e-mail";
}

TEST_F(DetailsViewTest, AChatOnlyContactShowsTheNodeAsItsNameAndItsAddressWithoutMailOrMeeting) {
  make();
  auto bot = sim->contactService()->addPerson("helper@chat.quillo.example");
  bot->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "helper@chat.quillo.example");
  bot->setType(1);
  show(bot);
  EXPECT_EQ(text(View::kNameId), L"helper");
  EXPECT_EQ(text(View::kAddressLineId), L"helper@chat.quillo.example");
  EXPECT_FALSE(shown(View::kEmailButtonId));
  EXPECT_FALSE(shown(View::kMeetingButtonId));
}

TEST_F(DetailsViewTest, ThePhoneLineTakesTheFirstNumberAndAUriOnlyWhileUriDiallingIsOn) {
  using Phone = std::shared_ptr<ondrasim::SimPhoneNumber>;
  auto uriOnly = [] {
    auto phone = std::make_shared<ondrasim::SimPhoneNumber>("", 0);
    phone->setUri("sip:desk@quillo.example");
    return phone;
  };
  struct Case {
    const char* name;
    std::vector<Phone> phones;
    bool uriDialling;
    std::wstring expected;
  };
  const Case cases[] = {
      {"no phones", {}, true, L""},
      {"a number", {std::make_shared<ondrasim::SimPhoneNumber>("+1 555 0100", 0)}, false, L"+1 555 0100"},
      {"a URI, then a number",
       {uriOnly(), std::make_shared<ondrasim::SimPhoneNumber>("+1 555 0101", 2)},
       true,
       L"+1 555 0101"},
      {"only a URI, dialling on", {uriOnly()}, true, L"sip:desk@quillo.example"},
      {"only a URI, dialling off", {uriOnly()}, false, L""},
  };
  make();
  for (const Case& c : cases) {
    sim->telephonyService()->setUriDiallingEnabled(c.uriDialling);
    anna->setPhoneNumbers(c.phones);
    EXPECT_EQ(View::getDisplayPhoneNumber(anna, context), c.expected) << c.name;
    show(anna);
    EXPECT_EQ(text(View::kPhoneLineId), c.expected) << c.name;
  }
  // The line follows the contact's numbers.
  anna->setPhoneNumbers({std::make_shared<ondrasim::SimPhoneNumber>("+1 555 0199", 0)});
  EXPECT_EQ(text(View::kPhoneLineId), L"+1 555 0199");
}

// Every row shows another contact first and then anna, so an empty line means that it was cleared,
// not that it was never filled. A URI is required: the status Busy without one gives no text.
TEST_F(DetailsViewTest, ThePresenceLineByUriSettingStatusAndLocation) {
  auto located = std::make_shared<OndraUnified::Location>();
  located->hasLocation = true;
  located->name = "Oslo";
  struct Case {
    const char* name;
    std::string uri;
    bool presenceEnabled;
    std::string status;
    std::shared_ptr<const OndraUnified::Location> location;
    std::wstring text;  // the hint is the text without its leading blank
    int picture;
  };
  const std::string longStatus = "In a very long meeting about the quarterly numbers of every region";
  const Case cases[] = {
      {"no URI", "", true, "Busy", nullptr, L"", QX::TUVI_PIC_EMPTY},
      {"a status", "sip:anna@quillo.example", true, "Lunch", nullptr, L" Lunch", 3963},
      {"a status and a location", "sip:anna@quillo.example", true, longStatus, located, L"", 3963},
      {"presence off: the line is cleared for a new contact", "sip:anna@quillo.example", false, "Lunch", nullptr, L"",
       QX::TUVI_PIC_EMPTY},
  };
  make();
  for (const Case& c : cases) {
    config().setConfigValue(L"Presence_Enabled", c.presenceEnabled ? L"true" : L"false");
    anna->setUri(c.uri);
    anna->simPresence()->setStatusText(c.status);
    anna->simPresence()->setLocation(c.location);
    // Another contact first, so that the presence line has something to keep or clear.
    auto other = sim->contactService()->addPerson("other@quillo.example");
    other->setUri("sip:other@quillo.example");
    other->simPresence()->setStatusText("Elsewhere");
    // Presence is switched on just for the other contact, so that its status does fill the line,
    // and goes back to the row's value before anna is shown.
    config().setConfigValue(L"Presence_Enabled", L"true");
    show(other);
    config().setConfigValue(L"Presence_Enabled", c.presenceEnabled ? L"true" : L"false");
    show(anna);
    const std::wstring line = text(View::kPresenceLineId);
    if (c.location) {
      // The status is cut to 116 pixels and followed by the location.
      ASSERT_GT(line.size(), 8u) << c.name;
      // The text " @ Oslo" has 7 characters, and the length check before it keeps size() - 7 from
      // wrapping around.
      EXPECT_EQ(line.substr(line.size() - 7), L" @ Oslo") << c.name;
      // Even with the location added the line is shorter than the status alone, which shows that
      // the status was cut.
      EXPECT_LT(line.size(), longStatus.size()) << c.name;
      EXPECT_EQ(line[0], L' ') << c.name;
    } else {
      EXPECT_EQ(line, c.text) << c.name;
    }
    // substr(1) throws on an empty string, hence the separate case for an empty line.
    EXPECT_EQ(hint(View::kPresenceLineId), line.empty() ? L"" : line.substr(1)) << c.name;
    EXPECT_EQ(tuvi::pictureOf(item(View::kPresenceLineId)), c.picture) << c.name;
  }
  // With presence off, a change of the shown contact's status leaves the line as it is.
  config().setConfigValue(L"Presence_Enabled", L"true");
  show(anna);
  // The last row left the status at Lunch, so the line holds that text; had the change below been
  // followed, it would speak of fishing instead.
  const std::wstring before = text(View::kPresenceLineId);
  config().setConfigValue(L"Presence_Enabled", L"false");
  anna->simPresence()->setStatusText("Gone fishing");
  EXPECT_EQ(text(View::kPresenceLineId), before);
}

// The picture depends on the state first and on the indicators second: away gets one in a meeting
// or on a call but none otherwise, while busy has one either way and a different one when
// presenting. The flag argument picks between two pictures for available.
TEST_F(DetailsViewTest, TheBadgeByStateIndicatorsAndModeFlag) {
  struct Case {
    const char* name;
    bool modeFlag;
    int state;
    bool meeting, call, presenting;
    bool flag;
    int pane;  // the docked pane's picture; 0 none
  };
  const Case cases[] = {
      {"no mode flag", false, 0, false, false, false, true, 0},
      {"available", true, 0, false, false, false, true, 9061},
      {"available, flag off", true, 0, false, false, false, false, 5117},
      {"away in a meeting", true, 1, true, false, false, true, 9065},
      {"away on a call", true, 1, false, true, false, true, 9066},
      {"away", true, 1, false, false, false, true, 0},
      {"busy presenting", true, 2, false, false, true, true, 9062},
      {"busy", true, 2, false, false, false, true, 9063},
      {"idle", true, 4, false, false, false, true, 0},
      {"out of office", true, 5, false, false, false, true, 9064},
      {"meeting state", true, 6, true, false, false, true, 0},
  };
  for (const Case& c : cases) {
    // Set before make(), because the view takes the mode flag up when its window is created.
    sim->systemService()->setModeFlag(c.modeFlag);
    make();
    auto presence = anna->simPresence();
    presence->setState(c.state);
    presence->setIndicators(c.meeting, false, c.call, c.presenting);
    QX::ITuviPic* badge = view->getPresenceBadge(presence, c.flag);
    EXPECT_EQ(badge ? badge->GetId() : 0, c.pane) << c.name;
    view.reset();
  }
}

// The badge, the overlay and the out-of-office line follow the presence while anna is shown, and
// hide() ends that. The view keeps its last texts afterwards, but the photo is freed at once.
TEST_F(DetailsViewTest, TheAvatarShowsThePhotoAndFollowsPresenceUntilHidden) {
  sim->systemService()->setModeFlag(true);
  make();
  EXPECT_EQ(view->avatar()->botBadge(), 9108);
  anna->setPhoto({1, 2, 3, 4});
  anna->simPresence()->setState(0);
  show(anna);
  pump();
  EXPECT_EQ(view->avatar()->currentContent(), L"photo");
  EXPECT_EQ(view->avatar()->badge(), 9061);
  anna->simPresence()->setOutOfOfficeText("Back Monday");
  EXPECT_EQ(view->avatar()->overlay(), 9064);
  EXPECT_EQ(text(View::kOutOfOfficeLineId), L"Back Monday");
  EXPECT_TRUE(shown(View::kOutOfOfficeLineId));
  view->hide(anna);
  EXPECT_EQ(view->avatar()->currentContent(), L"default") << "the image is freed";
  // Were the presence still followed, state 2 would bring the busy badge 9063 and the
  // out-of-office line would lose its text.
  anna->simPresence()->setState(2);
  anna->simPresence()->setOutOfOfficeText("");
  anna->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Anna Changed");
  pump();
  EXPECT_EQ(view->avatar()->badge(), 9061) << "a late change of the former contact changes nothing";
  EXPECT_EQ(text(View::kNameId), L"Anna Berg");
  EXPECT_EQ(text(View::kOutOfOfficeLineId), L"Back Monday");
}

// Covers two ways a contact stops being the view's: another takes its place, or the view itself
// ends. In both the old contact lives on and keeps notifying.
TEST_F(DetailsViewTest, AReplacedContactOrAnEndedViewIgnoresLateNotifications) {
  make();
  auto bert = sim->contactService()->addPerson("bert@quillo.example");
  bert->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Bert Nilsen");
  show(anna);
  show(bert);
  anna->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Anna Changed");
  anna->simPresence()->setStatusText("Late");
  EXPECT_EQ(text(View::kNameId), L"Bert Nilsen");
  // From here there is nothing to compare; the test passes if the updates return without touching
  // the destroyed view.
  view.reset();
  bert->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Bert Later");
  bert->setPhoneNumbers({});
  SUCCEED() << "no closure outlived the view";
}

// Every connection of a contact's and its presence's notifiers.
std::size_t connectionsOf(const std::shared_ptr<ondrasim::SimContact>& contact) {
  std::size_t count = 0;
  auto add = [&](const OndraUnified::NotifierSet& set) {
    for (std::size_t i = 0; i < set.size(); ++i) count += set.at(i)->connectionCount();
  };
  // The view follows the contact and its presence, which keep separate notifier sets, so both go
  // into the sum.
  add(*contact->getNotifiers());
  add(*contact->getPresence()->getNotifiers());
  return count;
}

// The window's controls go with it: the view stops following its contact then, not only when it
// ends itself, and a change that comes after reaches no control of the window that went.
TEST_F(DetailsViewTest, ADestroyedWindowEndsTheContactsConnections) {
  sim->systemService()->setModeFlag(true);  // the Marvisto address is followed too
  // The baseline is measured and not taken as zero, since the contact may have connections that
  // are not the view's.
  const std::size_t before = connectionsOf(anna);
  for (bool innerCard : {false, true}) {
    make(innerCard);
    show(anna);
    // If show() had made no new connection, the equality after destroy() would prove nothing.
    ASSERT_GT(connectionsOf(anna), before);
    view->destroy();
    EXPECT_EQ(connectionsOf(anna), before) << (innerCard ? "card" : "pane");
    // The view object is still alive here and only its window is gone, so these changes would
    // reach it if a connection had stayed. They touch name, title, profile address, phones and
    // presence.
    anna->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Anna Later");
    anna->update(OndraUnified::ContactPropertyTypeEnum::JobTitle, "Later");
    anna->setMarvistoAddress("anna.later");
    anna->setPhoneNumbers({});
    anna->simPresence()->setStatusText("Later");
    anna->simPresence()->setOutOfOfficeText("Away till Monday");
    view.reset();
  }
}

// In these rows a later change of address can bring the button up but not take it away. The second
// row starts hidden and gains the button with the address "later"; without the mode flag it stays
// hidden throughout.
TEST_F(DetailsViewTest, TheColleagueProfileButtonWithTheModeFlag) {
  struct Case {
    const char* name;
    bool modeFlag;
    std::string address;
    bool shownAtFirst;
  };
  const Case cases[] = {{"mode flag, address", true, "anna.berg", true},
                        {"mode flag, no address", true, "", false},
                        {"no mode flag", false, "anna.berg", false}};
  for (const Case& c : cases) {
    sim->systemService()->setModeFlag(c.modeFlag);
    make();
    anna->setMarvistoAddress(c.address);
    show(anna);
    EXPECT_EQ(shown(View::kMarvistoButtonId), c.shownAtFirst) << c.name;
    anna->setMarvistoAddress("");
    EXPECT_EQ(shown(View::kMarvistoButtonId), c.shownAtFirst) << c.name << ": an emptied address keeps it";
    anna->setMarvistoAddress("later");
    EXPECT_EQ(shown(View::kMarvistoButtonId), c.modeFlag) << c.name;
    view.reset();
  }
}

// The steps build on each other, as one view gets them all. The two call buttons exclude each
// other, the newly added one replacing the other. With a call button present the chat waits for
// the host's own chat button; with none it shows, at least disabled.
TEST_F(DetailsViewTest, TheHostsCallAndChatButtons) {
  make();
  struct Step {
    const char* what;
    bool add;
    const wchar_t* type;
    int enabled;
    std::string row;
  };
  // Once the host has removed its last button, the row is back to its state after creation, with
  // chat shown disabled.
  const Step steps[] = {
      // With a call button the chat shows only once the host has one too.
      {"call options added enabled", true, L"CallArrowButton", 1, "chat hidden, call hidden, split shown enabled"},
      {"call added disabled", true, L"CallButton", 0, "chat hidden, call shown disabled, split hidden"},
      {"chat added enabled", true, L"ChatButton", 1, "chat shown enabled, call shown disabled, split hidden"},
      {"an unknown type", true, L"VideoButton", 1, "chat shown enabled, call shown disabled, split hidden"},
      {"call removed", false, L"CallButton", 0, "chat shown enabled, call hidden, split hidden"},
      {"chat removed", false, L"ChatButton", 0, "chat shown disabled, call hidden, split hidden"},
      {"call options again", true, L"CallArrowButton", 1, "chat hidden, call hidden, split shown enabled"},
      // The call options go as the call button does.
      {"call options removed", false, L"CallArrowButton", 0, "chat shown disabled, call hidden, split hidden"},
      {"a null type", false, nullptr, 0, "chat shown disabled, call hidden, split hidden"},
  };
  for (const Step& s : steps) {
    if (s.add)
      view->onAddOrUpdateToolbarButton(s.type, s.enabled, L"tip");
    else
      view->removeToolbarButton(s.type, 0);
    EXPECT_EQ(callRow(), s.row) << s.what;
  }
  view->onAddOrUpdateToolbarButton(L"ChatButton", 1, L"Chat with her");
  EXPECT_EQ(hint(View::kChatButtonId), L"Chat with her");
}

// Focus goes to the first enabled button in the order chat, call, meeting, where call is whichever
// of the two the host announced. The docked pane gets the style bit on its buttons but takes no
// focus.
TEST_F(DetailsViewTest, TabStopModeFocusesTheFirstEnabledButtonInTheCardOnly) {
  struct Case {
    const char* name;
    bool innerCard;
    int chat, call;
    const wchar_t* callType;
    int focused;  // 0: the focus stays where it was
  };
  const Case cases[] = {
      {"card, chat enabled", true, 1, 1, L"CallButton", View::kChatButtonId},
      {"card, only the split call", true, 0, 1, L"CallArrowButton", View::kSplitCallButtonId},
      {"card, only the call", true, 0, 1, L"CallButton", View::kCallButtonId},
      {"card, no host buttons enabled", true, 0, 0, L"CallButton", View::kMeetingButtonId},
      {"docked pane", false, 1, 1, L"CallButton", 0},
  };
  for (const Case& c : cases) {
    make(c.innerCard);
    // Meeting is enabled in every card row, so a row that focuses chat or call shows that these
    // come before it, and the last card row has a button to fall back to.
    if (c.innerCard) CTuviWindow(item(View::kMeetingButtonId)).EnableWindow(TRUE);
    view->onAddOrUpdateToolbarButton(L"ChatButton", c.chat, L"");
    view->onAddOrUpdateToolbarButton(c.callType, c.call, L"");
    // Starts without focus, so that the docked pane's row can tell that nothing took it.
    SetFocus(nullptr);
    view->setTabstopEnabled(true);
    EXPECT_TRUE(view->isTabstopEnabled());
    EXPECT_NE(tuviGetStyle(item(View::kCallButtonId)) & 0x10000, 0u) << c.name;
    if (c.focused) {
      EXPECT_EQ(GetFocus(), tuviToHwnd(item(c.focused))) << c.name;
      EXPECT_TRUE(tuvi::focusCuesShownOf(item(c.focused))) << c.name;
    } else {
      EXPECT_EQ(GetFocus(), nullptr) << c.name;
    }
    view->setTabstopEnabled(false);
    EXPECT_EQ(tuviGetStyle(item(View::kCallButtonId)) & 0x10000, 0u) << c.name;
    view.reset();
  }
}

// The test stands in for the buttons by sending WM_COMMAND with the id in the low word and a
// notification code in the high word. The code rises from 0 to 7 over the rows, and each click
// must still give exactly one controller call and one record.
TEST_F(DetailsViewTest, AClickWritesItsRecordThenCallsTheControllerWhateverTheNotificationCode) {
  make();
  view->onAddOrUpdateToolbarButton(L"CallButton", 1, L"");
  view->showContent(0, 0, 0, 0, false);
  struct Case {
    int id;
    std::wstring call;  // the controller's line, up to its rectangle
    std::wstring handler;
    std::wstring phrase;
  };
  const Case cases[] = {
      {View::kCallButtonId, L"OnCallClicked ", L"onCallButtonClicked", L"Start call with someone."},
      {View::kChatButtonId, L"OnChatClicked ", L"onChatButtonClicked", L"Start chat. "},
      {View::kSplitCallButtonId, L"OnSplitCallClicked ", L"onSplitCallButtonClicked", L"Start split call. "},
      {View::kViewProfileButtonId, L"OnViewProfileClicked", L"onViewProfileButtonClicked", L"View profile. "},
      {View::kMarvistoButtonId, L"OnViewMarvistoProfileClicked", L"onViewMarvistoProfileButtonClicked",
       L"View marvisto profile. "},
      {View::kMeetingButtonId, L"OnMireloMeetingClicked", L"onMireloMeetingButtonClicked", L"Start mirelo meeting. "},
      {View::kEmailButtonId, L"OnEmailClicked", L"onEmailButtonClicked", L"Click email. "},
      {View::kShareButtonId, L"OnShareClicked", L"OnShareButtonClicked", L"Start share. "},
  };
  WPARAM code = 0;
  for (const Case& c : cases) {
    controller->calls.clear();
    runtime.clearLog();
    SendMessageW(view->getHwnd(), WM_COMMAND, MAKEWPARAM(c.id, code++), 0);
    ASSERT_EQ(controller->calls.size(), 1u) << c.id;
    EXPECT_EQ(controller->calls[0].rfind(c.call, 0), 0u) << controller->calls[0];
    // For the e-mail button, id 3869, the expected line is
    // ContactDetailsViewImpl::onEmailButtonClicked: [Quillo]-[UI_ACTION]-[COMMAND]-[3869]-[Click
    // email. ]. The whole list is compared, so a second record would fail it too.
    EXPECT_EQ(uiActions(), Lines{L"ContactDetailsViewImpl::" + c.handler + L": [Quillo]-[UI_ACTION]-[COMMAND]-[" +
                                 std::to_wstring(c.id) + L"]-[" + c.phrase + L"]"});
  }
  // The call button's rectangle is on the screen.
  RECT screen{};
  CTuviWindow call(item(View::kCallButtonId));
  // The client rectangle starts at 0,0 of the button itself; ClientToScreen then moves it in place
  // to where the button stands on the screen.
  call.GetClientRect(&screen);
  call.ClientToScreen(&screen);
  controller->calls.clear();
  SendMessageW(view->getHwnd(), WM_COMMAND, View::kCallButtonId, 0);
  EXPECT_EQ(controller->calls[0], L"OnCallClicked " + std::to_wstring(screen.left) + L"," +
                                      std::to_wstring(screen.top) + L"," + std::to_wstring(screen.right) + L"," +
                                      std::to_wstring(screen.bottom));
  // A non-zero width rules out that two empty rectangles matched.
  EXPECT_NE(screen.right - screen.left, 0);
}

// A record needs a maximum level of at least 4: the rows with 4 and 5 write it, the one with 3
// does not. Automation adds the window chain and queues a message, but only along with a record,
// as the third row has it on and gets neither.
TEST_F(DetailsViewTest, TheClickRecordByLogLevelAndAutomation) {
  struct Case {
    const char* name;
    long maxLevel;
    bool automation;
    bool recorded, chain, queued;
  };
  const Case cases[] = {{"level 4, automation off", 4, false, true, false, false},
                        {"level 4, automation on", 5, true, true, true, true},
                        {"level 4 off", 3, true, false, false, false}};
  make();
  for (const Case& c : cases) {
    runtime.settings().maxLogLevel = c.maxLevel;
    runtime.settings().uiAutomation = c.automation;
    runtime.clearLog();
    // The message queue belongs to a shared instance, so what earlier clicks left there would add
    // to the count.
    quilloutils::AutomationUtils::GetClientInstance().clear();
    controller->calls.clear();
    SendMessageW(view->getHwnd(), WM_COMMAND, View::kEmailButtonId, 0);
    EXPECT_EQ(controller->calls, Lines{L"OnEmailClicked"}) << c.name << ": the controller is called in every case";
    const auto records = uiActions();
    // An ASSERT, because the checks below read records.back(), which is undefined on an empty
    // list.
    ASSERT_EQ(!records.empty(), c.recorded) << c.name;
    if (c.recorded) {
      // The chain names the view's window by its markup element.
      EXPECT_EQ(records.back().find(L"[COMMAND]-[9033:;]-[3869]") != std::wstring::npos, c.chain) << records.back();
      EXPECT_EQ(records.back().find(L"[COMMAND]-[3869]") != std::wstring::npos, !c.chain) << records.back();
    }
    EXPECT_EQ(quilloutils::AutomationUtils::GetClientInstance().messages().size(), c.queued ? 1u : 0u) << c.name;
  }
  // A controller that is gone: the record only.
  controller.reset();
  // The last row left level 3, under which nothing would be recorded, so the level goes up again
  // first.
  runtime.settings().maxLogLevel = 5;
  runtime.settings().uiAutomation = false;
  runtime.clearLog();
  SendMessageW(view->getHwnd(), WM_COMMAND, View::kEmailButtonId, 0);
  EXPECT_EQ(uiActions().size(), 1u);
}

}  // namespace
