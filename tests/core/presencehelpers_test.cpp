/*
 * Checks how a presence turns into a category number and how a contact turns into a status text.
 * The category depends on the state, a flag on the presence and a global mode flag, so a table
 * runs every state against both settings of the mode flag. The text tests drive a simulated
 * contact through its states, with and without a custom note.
 */
#include "core/presencehelpers.h"

#include <gtest/gtest.h>

#include "core/systemmodeflag.h"
#include "ondra/sim/simcontact.h"

namespace {

using ondrasim::SimContact;
using ondrasim::SimPresence;

class PresenceHelpersTest : public testing::Test {
 protected:
  // The mode flag is global, so a test that sets it would otherwise change the categories seen by
  // later tests.
  void TearDown() override { g_systemModeFlag = false; }
};

struct CategoryCase {
  int state;
  bool stateFlag;
  int beforeHubLoad;  // the mode flag clear
  int afterHubLoad;   // the mode flag found set at hub load
};

TEST_F(PresenceHelpersTest, CategoryOfEveryStateFlagAndModeFlag) {
  // State 2 with its flag set gives 2 while the mode flag is clear and 1 once it is set; state 4
  // goes from 1 to 5 whatever its own flag. States outside the known range, such as -1 and 1000,
  // give 0.
  const CategoryCase cases[] = {
      {0, false, 0, 0}, {0, true, 0, 0},  {1, false, 1, 1},  {1, true, 1, 1},    {2, false, 2, 2},
      {2, true, 2, 1},  {3, false, 3, 3}, {3, true, 3, 3},   {4, false, 1, 5},   {4, true, 1, 5},
      {5, false, 4, 4}, {5, true, 4, 4},  {6, false, 5, 5},  {6, true, 5, 5},    {7, false, 0, 0},
      {7, true, 0, 0},  {-1, true, 0, 0}, {-1, false, 0, 0}, {1000, true, 0, 0},
  };
  auto presence = std::make_shared<SimPresence>();
  for (const auto& c : cases) {
    presence->seed(c.state, "");
    presence->setStateFlag(c.stateFlag);
    g_systemModeFlag = false;
    EXPECT_EQ(getPresenceCategory(presence), c.beforeHubLoad) << "state " << c.state << " flag " << c.stateFlag;
    g_systemModeFlag = true;
    EXPECT_EQ(getPresenceCategory(presence), c.afterHubLoad) << "state " << c.state << " flag " << c.stateFlag;
  }
}

TEST_F(PresenceHelpersTest, NoPresence) {
  struct WithoutPresence : SimContact {
    using SimContact::SimContact;
    std::shared_ptr<OndraUnified::Presence> getPresence() const override { return nullptr; }
  };
  auto contact = std::make_shared<WithoutPresence>(std::weak_ptr<ondrasim::SimFramework>(), "ann@example.com");
  EXPECT_EQ(getContactPresenceText(contact), L"");
  EXPECT_EQ(getContactPresenceText(nullptr), L"");
  // The mode flag is set so that the null presence is shown to give 0 in that mode too.
  g_systemModeFlag = true;
  EXPECT_EQ(getPresenceCategory(nullptr), 0);
}

TEST_F(PresenceHelpersTest, StatusTextAsksForTheMeetingTextOnlyInState6) {
  auto contact = std::make_shared<SimContact>(std::weak_ptr<ondrasim::SimFramework>(), "ann@example.com");
  auto presence = contact->simPresence();
  // A custom note: shown in every state but 6, where the state's own text is asked for.
  for (int state = 0; state <= 7; ++state) {
    presence->seed(state, "state " + std::to_string(state), "at lunch");
    EXPECT_EQ(getContactPresenceText(contact), state == 6 ? L"state 6" : L"at lunch") << state;
  }
  // Seeded without a note, so the state's own text is the answer.
  presence->seed(2, "Away");
  EXPECT_EQ(getContactPresenceText(contact), L"Away");
}

}  // namespace
