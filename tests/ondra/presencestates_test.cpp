/*
 * Pins the mapping between presence state names, numbers and display texts, in both directions,
 * and the status text a SimPresence reports. The numbers have to stay fixed because the module
 * reads them directly.
 */
#include "ondra/sim/presencestates.h"

#include <gtest/gtest.h>

#include <string>

#include "ondra/presence.h"
#include "ondra/sim/simcontact.h"

namespace {

namespace S = OndraUnified::PresenceStateEnum;

// The numbering the module reads: 0 available, 1 away, 2 busy, 3 offline.
TEST(PresenceStates, NamesMapToTheFrameworksNumbersAndBack) {
  struct Case {
    const char* name;
    int state;
    const char* text;
  };
  const Case cases[] = {{"available", 0, "Available"}, {"away", 1, "Away"}, {"busy", 2, "Busy"},
                        {"offline", 3, "Offline"},     {"idle", 4, "Idle"}, {"outofoffice", 5, "Out of office"},
                        {"meeting", 6, "In a meeting"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ondrasim::presenceStateFromName(c.name), c.state) << c.name;
    EXPECT_EQ(ondrasim::presenceStateName(c.state), c.name);
    EXPECT_EQ(ondrasim::presenceStateText(c.state), c.text);
  }
  EXPECT_EQ(ondrasim::presenceStateFromName("Available"), S::Available);
  // The alias works in one direction: "dnd" gives Busy, but Busy gives back "busy".
  EXPECT_EQ(ondrasim::presenceStateFromName("dnd"), S::Busy);
  EXPECT_EQ(ondrasim::presenceStateName(S::Busy), "busy");  // the state's own name, not the alias
  EXPECT_FALSE(ondrasim::presenceStateFromName("asleep"));
  EXPECT_FALSE(ondrasim::presenceStateFromName(""));
  // 7 is one past the last state, 6 for a meeting. A state outside the range has an empty name but
  // still gets a text to show.
  EXPECT_EQ(ondrasim::presenceStateName(7), "");
  EXPECT_EQ(ondrasim::presenceStateText(-1), "Unknown");
}

TEST(PresenceStates, APresenceStartsAvailableWithTheAvailableText) {
  ondrasim::SimPresence presence;
  EXPECT_EQ(presence.getState(), S::Available);
  EXPECT_EQ(presence.getStatusText(false), "Available");
  // Seeding with an empty text makes the status fall back to the text of the state.
  presence.seed(S::Offline, "");
  EXPECT_EQ(presence.getStatusText(false), "Offline");
}

}  // namespace
