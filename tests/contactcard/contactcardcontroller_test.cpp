// The hover card's entry points: the contact it takes, when it is shown and hidden, and its two
// 1000 ms timers.

#include "contactcard/contactcardcontroller.h"

#include <gtest/gtest.h>

#include "../core/coretestfixture.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simcontactservice.h"
#include "plexa/timerutils.h"

namespace {

class ContactCardControllerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    anna = sim->contactService()->addPerson("anna@quillo.example");
    bert = sim->contactService()->addPerson("bert@quillo.example");
    card = std::make_shared<ContactCardController>(nullptr, context);
  }
  void hover(const std::shared_ptr<OndraUnified::Contact>& contact, bool noTimer = false) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>();
    if (noTimer) selection->SetProperty(L"ContactRect.noTimer", L"true");
    card->OnContactHovered(contact, RECT{0, 0, 100, 32}, 0, selection, nullptr);
  }

  std::shared_ptr<OndraUnified::Contact> anna, bert;
  std::shared_ptr<ContactCardController> card;
};

TEST_F(ContactCardControllerTest, AHoverShowsTheCardAfterTheShowTimer) {
  hover(anna);
  EXPECT_EQ(card->contact(), anna);
  EXPECT_FALSE(card->isShown());
  advance(999);
  EXPECT_FALSE(card->isShown());
  advance(1);
  EXPECT_TRUE(card->isShown());
  EXPECT_EQ(card->showTimerId(), 0u);
}

TEST_F(ContactCardControllerTest, AnEndedCardLeavesNoTimerInTheLoop) {
  struct Case {
    const char* name;
    bool showPending;  // else the hide timer waits
  } cases[] = {{"pending show", true}, {"pending hide", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    card = std::make_shared<ContactCardController>(nullptr, context);
    hover(anna, !c.showPending);
    if (!c.showPending) card->OnContactUnhovered();
    const UINT timer = c.showPending ? card->showTimerId() : card->hideTimerId();
    ASSERT_TRUE(plexa::TimerUtils::IsTimerPending(timer));
    card.reset();
    EXPECT_FALSE(plexa::TimerUtils::IsTimerPending(timer));
    advance(2000);
  }
}

TEST_F(ContactCardControllerTest, NoTimerShowsAtOnce) {
  hover(anna, true);
  EXPECT_TRUE(card->isShown());
}

TEST_F(ContactCardControllerTest, LeavingHidesAfterTheHideTimerUnlessTheSameContactComesBack) {
  hover(anna, true);
  card->OnContactUnhovered();
  advance(500);
  hover(anna);  // the same contact again: the pending hide is cancelled
  advance(2000);
  EXPECT_TRUE(card->isShown());
  card->OnContactUnhovered();
  advance(1000);
  EXPECT_FALSE(card->isShown());
  EXPECT_EQ(runtime.logMessages(4).back(), L"ContactCard: Hiding contact card window");
}

TEST_F(ContactCardControllerTest, LeavingBeforeTheCardShowsCancelsTheShow) {
  hover(anna);
  card->OnContactCardMouseLeave();
  advance(5000);
  EXPECT_FALSE(card->isShown());
  hover(bert);
  EXPECT_EQ(card->contact(), bert);
}

TEST_F(ContactCardControllerTest, TheKeyboardShowsAtOnceAndUnhoverLeavesItShown) {
  hover(anna);
  RECT r{0, 0, 10, 10};
  card->OnAccessibilityKeyPressed(bert, r, r, nullptr, r);
  EXPECT_TRUE(card->isShown());
  EXPECT_TRUE(card->isKeyboardMode());
  EXPECT_TRUE(card->activatesOnShow());
  EXPECT_EQ(card->showTimerId(), 0u);
  card->OnContactUnhovered();
  advance(5000);
  EXPECT_TRUE(card->isShown());
  card->hideContactCardWindow();
  EXPECT_FALSE(card->isShown());
  EXPECT_FALSE(card->activatesOnShow());
}

TEST_F(ContactCardControllerTest, TimersDoNothingOnceTheControllerHasGone) {
  hover(anna);
  card.reset();
  advance(5000);
}

}  // namespace
