// The hover card's controller over a view that records what reaches it: when the card shows and
// hides on the manual clock (a timeline per case), the host commands' show and hide, the button
// routing, the option, and callbacks after the end. The placement has its own tests
// (contactcardplacement_test.cpp); the overlay paths theirs (contactcardoverlay_test.cpp).

#include "contactcard/contactcardcontroller.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../support/moduleuitest.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simcontactservice.h"
#include "plexa/timerutils.h"
#include "recordingcardview.h"

namespace {

// A card view of a given size that also records where the card was put.
class PlacedCardView : public RecordingCardView {
 public:
  // A fixed size keeps the expected positions computable by hand.
  SIZE getSize() override { return SIZE{302, 417}; }
  void showContent(int x, int y, int, int, bool hideShare) override {
    // The arrow's two coordinates go on to the base as 0, so what it records does not vary with
    // them; the card's own position is kept in shownAt.
    RecordingCardView::showContent(x, y, 0, 0, hideShare);
    shownAt = POINT{x, y};
  }
  // Stored and given back, so a test can read the state that the last show or hide left.
  void setActivateOnShow(bool on) override { activate = on; }
  bool getActivateOnShow() override { return activate; }
  void setCardSide(int side) override { cardSide = side; }
  POINT shownAt{};
  bool activate = false;
  int cardSide = 0;
};

// card and view belong together: makeCard replaces both, so a case that calls it starts without
// the timers, contact or recorded calls of the case before.
class ContactCardControllerTest : public ModuleUiTest {
 protected:
  void SetUp() override {
    ModuleUiTest::SetUp();
    anna = sim->contactService()->addPerson("anna@quillo.example");
    bert = sim->contactService()->addPerson("bert@quillo.example");
    card = makeCard();
  }
  // Builds the controller directly, which gives a new one on every call, where createInstance can
  // hand back one that exists. Such a controller has no view until setContactCardView.
  std::shared_ptr<ContactCardController> makeCard() {
    auto made = std::make_shared<ContactCardController>(nullptr, context);
    view = std::make_shared<PlacedCardView>();
    made->setContactCardView(view);
    return made;
  }
  // A hover context placing within a 1920 x 1080 screen; extra properties as KEY=VALUE.
  static std::shared_ptr<QuilloSelectionContextStruct> selection(
      std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> properties = {}) {
    auto context = std::make_shared<QuilloSelectionContextStruct>();
    // This fixture puts the hub on no monitor, so the screen has to come from these properties;
    // without them the placement has no screen to work with.
    for (auto [key, value] : {std::pair{L"ScreenRect.left", L"0"},
                              {L"ScreenRect.top", L"0"},
                              {L"ScreenRect.right", L"1920"},
                              {L"ScreenRect.bottom", L"1080"}})
      context->SetProperty(key, value);
    for (auto [key, value] : properties) context->SetProperty(key, value);
    return context;
  }
  // Row n of a list at x 300 to 600, 40 pixels high.
  static RECT row(int n) { return RECT{300, 100 + 40 * n, 600, 140 + 40 * n}; }
  // The null last argument is the hub's rectangle, so the card is placed by the row alone. r ends
  // with this call although the show may come 1000 ms later: a controller that kept the pointer
  // would read a dead local then.
  void hover(const std::shared_ptr<OndraUnified::Contact>& contact, int n,
             std::shared_ptr<QuilloSelectionContextStruct> context) {
    const RECT r = row(n);
    card->OnContactHovered(contact, &r, 0, std::move(context), nullptr);
  }

  // Runs a timeline: "hA1" hover anna on row 1 (hB2: bert, row 2), "kA1" keyboard open, "u"
  // leave the row, "m" pointer on the card, "l" pointer off it, "H" the hide command, "T" the
  // toggle, "+N" N ms pass, "=A" / "=B" the card shows that contact, "=-" no card.
  void run(const std::string& script, const std::shared_ptr<QuilloSelectionContextStruct>& context) {
    // Steps are split at white space. The first character picks the action, the second the
    // contact, and for "h" and "k" the third is the row as one digit, '2' - '0' = 2, so rows above
    // 9 cannot be written.
    std::istringstream steps(script);
    std::string step;
    while (steps >> step) {
      SCOPED_TRACE(step);
      // 'A' is anna and any other letter bert. As a lambda it reads the letter just in the steps
      // that name a contact; "u" or "m" have none.
      const auto who = [&] { return step[1] == 'A' ? anna : bert; };
      switch (step[0]) {
        case 'h':
          hover(who(), step[2] - '0', context);
          break;
        case 'k':
          // The whole screen is given as the list's visible area, so the row lies within it and
          // the key is not refused. The row also stands in for the hub's rectangle.
          card->OnAccessibilityKeyPressed(who(), row(step[2] - '0'), RECT{0, 0, 1920, 1080}, context,
                                          row(step[2] - '0'));
          break;
        case 'u':
          card->OnContactUnhovered();
          break;
        case 'm':
          card->OnContactCardMouseMove();
          break;
        case 'l':
          card->OnContactCardMouseLeave();
          break;
        case 'H':
          card->hideContactCardFromCommand();
          break;
        case 'T':
          card->toggleContactCardWindow(context);
          break;
        case '+':
          // Moves the manual clock by the number after the plus, so timers that fall due within it
          // run before the next step is read.
          advance(std::stoi(step.substr(1)));
          break;
        case '=':
          // For "=-" the visibility alone counts; which contact a hidden controller still holds is
          // not checked.
          if (step[1] == '-') {
            EXPECT_FALSE(card->isVisible());
          } else {
            EXPECT_TRUE(card->isVisible());
            EXPECT_EQ(card->currentContact(), who());
          }
          break;
        default:
          // FAIL returns from the function, so run has to stay void; a mistyped step ends the
          // script instead of being passed over.
          FAIL() << "unknown step";
      }
    }
  }

  std::shared_ptr<OndraUnified::Contact> anna, bert;
  std::shared_ptr<PlacedCardView> view;
  std::shared_ptr<ContactCardController> card;
};

// The steps +999 and +1 enclose a deadline from both sides. In "hA1 +500 hA1 +999 =- +1 =A" the
// second hover comes at 500 ms, the card is still hidden at 1499 and shows at 1500, so the first
// hover's timer no longer counts.
TEST_F(ContactCardControllerTest, TimelinesOfHoverLeaveAndTheCard) {
  const struct {
    const char* name;
    std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> properties;
    const char* script;
  } cases[] = {
      {"a hover shows after 1000 ms", {}, "hA1 +999 =- +1 =A"},
      {"a second row hides the first at once, shows 1000 ms later", {}, "hA1 +1000 =A hB2 =- +999 =- +1 =B"},
      {"the same row again keeps the shown card", {}, "hA1 +1000 u +500 hA1 +2000 =A"},
      {"the same row again while pending restarts the delay", {}, "hA1 +500 hA1 +999 =- +1 =A"},
      {"the same contact on another row is a new hover", {}, "hA1 +1000 u +500 hA2 =- +1000 =A"},
      {"leaving before the show shows nothing", {}, "hA1 +500 u +5000 =-"},
      {"leaving hides after 1000 ms", {}, "hA1 +1000 u +999 =A +1 =-"},
      {"reaching the card keeps it, leaving it hides 1000 ms later", {}, "hA1 +1000 u +500 m +2000 =A l +999 =A +1 =-"},
      {"leaving the card while the show is pending cancels it", {}, "hA1 +300 l +5000 =-"},
      {"noTimer 1 shows at once", {{L"ContactRect.noTimer", L"1"}}, "hA1 =A"},
      {"noTimer true waits", {{L"ContactRect.noTimer", L"true"}}, "hA1 =- +1000 =A"},
      {"noTimer TRUE waits", {{L"ContactRect.noTimer", L"TRUE"}}, "hA1 =- +1000 =A"},
      {"the keyboard shows at once; the card window keeps it for no leave", {}, "hA1 kB2 =B u +999 =B +1 =-"},
      {"the hide command waits 1000 ms after a hover", {}, "hA1 +1000 H +999 =A +1 =-"},
      {"the hide command hides at once after noTimer 1", {{L"ContactRect.noTimer", L"1"}}, "hA1 H =-"},
      {"the toggle hides a shown card and opens a hidden one", {{L"ContactRect.noTimer", L"1"}}, "T =- T =- hA1 T =-"},
      // A hide timer left running by the hide or the toggle would hide the card opened again.
      {"a card hidden by command and opened again stays",
       {{L"ContactRect.noTimer", L"1"}},
       "hA1 u +500 H =- hA1 =A +1000 =A +5000 =A"},
      {"a card hidden by the toggle and opened again stays",
       {{L"ContactRect.noTimer", L"1"}},
       "hA1 u +500 T =- hA1 =A +1000 =A +5000 =A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new card for each case, so that a timer or an opener's setting left by one script cannot
    // reach into the next.
    card = makeCard();
    // One context serves the whole script, so noTimer holds for its hovers and for the toggle
    // alike. It carries no contact: in "T =- T =- hA1 T =-" the first two toggles therefore show
    // nothing, and the third hides the card that the hover opened.
    run(c.script, selection(c.properties));
  }
}

TEST_F(ContactCardControllerTest, TabStopsAndActivationFollowTheOpener) {
  const struct {
    const char* name;
    const wchar_t* tabstops;  // "ShowWithTabstopEnabled", null: absent
    bool keyboard;
    bool expected;
  } cases[] = {
      {"a plain hover", nullptr, false, false}, {"TRUE counts", L"TRUE", false, true},
      {"true counts", L"true", false, true},    {"1 does not", L"1", false, false},
      {"the keyboard", nullptr, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    card = makeCard();
    // noTimer 1 is set with or without the tab stop property, so a hovered card shows at once and
    // the assertion below needs no clock.
    auto context = c.tabstops ? selection({{L"ShowWithTabstopEnabled", c.tabstops}, {L"ContactRect.noTimer", L"1"}})
                              : selection({{L"ContactRect.noTimer", L"1"}});
    if (c.keyboard) {
      // Opening by key turns on tab stops and activation by itself; the context of this case has
      // no ShowWithTabstopEnabled.
      card->OnAccessibilityKeyPressed(anna, row(1), RECT{0, 0, 1920, 1080}, context, row(1));
    } else {
      hover(anna, 1, context);
    }
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(view->activate, c.expected) << "the card takes the focus as it shows";
    const std::wstring tabstops = c.expected ? L"setTabstopEnabled 1" : L"setTabstopEnabled 0";
    // The view records its calls as text. The entry may stand anywhere in the list, so calls made
    // before or after it do not matter.
    EXPECT_NE(std::find(view->calls.begin(), view->calls.end(), tabstops), view->calls.end());
    card->hideContactCardWindow();
    EXPECT_FALSE(view->activate) << "every hide ends the activation";
  }
}

TEST_F(ContactCardControllerTest, TheKeyboardNeedsTheWholeRowInTheListsVisibleArea) {
  auto context = selection();
  // The list's visible area starts at y 120. A row from 100 to 140 has its upper 20 pixels
  // outside, so the key does nothing; a row from 120 to 160 touches the edge and counts as inside.
  const RECT list{300, 120, 600, 600};
  card->OnAccessibilityKeyPressed(anna, RECT{300, 100, 600, 140}, list, context, RECT{300, 100, 600, 140});
  EXPECT_FALSE(card->isVisible()) << "the row is partly scrolled out";
  card->OnAccessibilityKeyPressed(anna, RECT{300, 120, 600, 160}, list, context, RECT{300, 120, 600, 160});
  EXPECT_TRUE(card->isVisible());
}

TEST_F(ContactCardControllerTest, ButtonsHideTheCardAndSomeCloseTheOverlay) {
  // Which buttons leave the card open; the overlay's part is in contactcardoverlay_test.cpp.
  const struct {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so the table can hold the click
    // itself; a capture would break that.
    void (*click)(ContactCardController&);
    bool hides;
  } cases[] = {
      {"view profile", [](ContactCardController& c) { c.OnViewProfileClicked(); }, true},
      {"colleague profile", [](ContactCardController& c) { c.OnViewMarvistoProfileClicked(); }, true},
      {"meeting", [](ContactCardController& c) { c.OnMireloMeetingClicked(); }, true},
      {"e-mail", [](ContactCardController& c) { c.OnEmailClicked(); }, true},
      {"share", [](ContactCardController& c) { c.OnShareClicked(); }, true},
      {"call", [](ContactCardController& c) { c.OnCallClicked(RECT{}); }, true},
      {"chat", [](ContactCardController& c) { c.OnChatClicked(RECT{}); }, true},
      {"split call", [](ContactCardController& c) { c.OnSplitCallClicked(RECT{}); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    card = makeCard();
    hover(anna, 1, selection({{L"ContactRect.noTimer", L"1"}}));
    ASSERT_TRUE(card->isVisible());
    // This card has had no toolbar button added, so the call and chat clicks find no host button
    // to pass to; the card hides all the same.
    c.click(*card);
    EXPECT_EQ(card->isVisible(), !c.hides);
  }
}

TEST_F(ContactCardControllerTest, TheOpenCommandPlacesBesideTheContextsRectangle) {
  auto context = selection({{L"ContactRect.noTimer", L"1"},
                            {L"ContactRect.left", L"100"},
                            {L"ContactRect.top", L"400"},
                            {L"ContactRect.right", L"400"},
                            {L"ContactRect.bottom", L"440"}});
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  entry->SetContact(bert);
  // The context takes the entry over and the local pointer is empty afterwards, so the contact has
  // to be set before this line.
  context->AddEntry(std::move(entry));
  card->openContactCardFromContext(context);
  ASSERT_TRUE(card->isVisible());
  EXPECT_EQ(card->currentContact(), bert);
  // The card stands flush with the rectangle's right edge, 400, and its top is 200 above the
  // rectangle's middle, (400 + 440) / 2 = 420.
  EXPECT_EQ(view->shownAt.x, 400);
  EXPECT_EQ(view->shownAt.y, 420 - 200);

  // Without the rectangle: a rectangle of zeros, on the screen's top edge.
  card = makeCard();
  auto bare = selection({{L"ContactRect.noTimer", L"1"}});
  bare->defaultEntry->SetContact(anna);
  card->openContactCardFromContext(bare);
  ASSERT_TRUE(card->isVisible()) << "the default entry's contact";
  EXPECT_EQ(view->shownAt.x, 0);
  // The middle of a rectangle of zeros is 0, and 200 above it would be -200, so the clamp moves
  // the card to 5 below the screen's top.
  EXPECT_EQ(view->shownAt.y, 5);
}

TEST_F(ContactCardControllerTest, NothingShowsWithoutAViewOrAContact) {
  // No view is set here. Even noTimer 1, which would show the card at once, then ends in a log
  // message.
  auto bare = std::make_shared<ContactCardController>(nullptr, context);
  const RECT r = row(1);
  bare->OnContactHovered(anna, &r, 0, selection({{L"ContactRect.noTimer", L"1"}}), nullptr);
  EXPECT_FALSE(bare->isVisible());
  EXPECT_EQ(runtime.logMessages(5).back(), L"ContactCard: m_ptrContactCardView == nullptr");

  // This context has no noTimer, so a contact would have started the show timer; the id 0 stands
  // for no timer.
  hover(nullptr, 1, selection());
  EXPECT_EQ(card->showTimerId(), 0u) << "no contact, no show timer";
}

TEST_F(ContactCardControllerTest, TheOptionOffMakesNoControllerAndKeepsOne) {
  config().setConfigValue(L"ContactCardonHover", L"false");
  EXPECT_EQ(ContactCardController::createInstance(nullptr, nullptr, nullptr, context), nullptr);
  EXPECT_EQ(runtime.logMessages(5).back(), L"ContactCard: Contact card is not enabled!");
  config().setConfigValue(L"ContactCardonHover", L"true");
  auto made = ContactCardController::createInstance(nullptr, nullptr, nullptr, context);
  ASSERT_NE(made, nullptr);
  // createInstance also gives the controller its view and that view its window, so the window can
  // be asked for before the first show.
  ASSERT_NE(made->view()->getHwnd(), nullptr) << "the card window is made hidden";
  EXPECT_FALSE(IsWindowVisible(made->view()->getHwnd()));
  // The option decides about making a controller, not about keeping one: with made still alive,
  // the call below returns it although the option is off.
  config().setConfigValue(L"ContactCardonHover", L"false");
  EXPECT_EQ(ContactCardController::createInstance(nullptr, nullptr, nullptr, context), made);
  // The view stays with the controller after this; its window handle becomes null.
  made->destroyContactCardWindow();
  EXPECT_EQ(made->view()->getHwnd(), nullptr);
}

TEST_F(ContactCardControllerTest, AnEndedCardLeavesNoTimerInTheLoop) {
  const struct {
    const char* name;
    bool showPending;  // else the hide timer waits
  } cases[] = {{"pending show", true}, {"pending hide", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    card = makeCard();
    // Without noTimer the hover leaves the show timer waiting. With noTimer 1 the card is shown
    // already, and leaving the row starts the hide timer instead.
    hover(anna, 1, c.showPending ? selection() : selection({{L"ContactRect.noTimer", L"1"}}));
    if (!c.showPending) card->OnContactUnhovered();
    // The id is copied while the controller lives, because after the reset the loop can be asked
    // by id alone.
    const UINT timer = c.showPending ? card->showTimerId() : card->hideTimerId();
    ASSERT_TRUE(plexa::TimerUtils::IsTimerPending(timer));
    // Taken from the view, which the fixture keeps alive past the reset: a strong pointer there
    // would hold the controller, and with it the timer, after card is gone.
    std::weak_ptr<IContactCardController> held = view->controller;
    card.reset();
    EXPECT_FALSE(plexa::TimerUtils::IsTimerPending(timer));
    EXPECT_TRUE(held.expired()) << "the view holds its controller weakly";
    // Goes past both 1000 ms delays, so a callback left in the loop would run here, on an ended
    // controller.
    advance(2000);
  }
}

}  // namespace
