/*
 * Pins how a presence turns into wide text: a note wins over the state text unless the second
 * argument is true, and a null presence gives an empty text.
 */
#include "plexa/presenceutils.h"

#include <gtest/gtest.h>

#include "ondra/sim/simcontact.h"

namespace {

TEST(PresenceUtilsTest, NoteStateTextAndMeeting) {
  auto presence = std::make_shared<ondrasim::SimPresence>();
  presence->seed(0, "Available");
  EXPECT_EQ(plexa::PresenceUtils::getPresenceText(presence, false), L"Available");
  presence->seed(6, "In a meeting", "Z\xc3\xbcrich call");
  // The note's UTF-8 bytes C3 BC come out as the one character U+00FC.
  EXPECT_EQ(plexa::PresenceUtils::getPresenceText(presence, false), L"Z\u00fcrich call");
  EXPECT_EQ(plexa::PresenceUtils::getPresenceText(presence, true), L"In a meeting");
  EXPECT_EQ(plexa::PresenceUtils::getPresenceText(nullptr, true), L"");
}

}  // namespace
