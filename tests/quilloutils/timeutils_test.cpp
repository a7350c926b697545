/*
 * Checks that microsecond counts round down to whole seconds and that seconds become UTC date
 * text, long or short, or empty text outside the years 1 to 9999.
 */
#include "quilloutils/timeutils.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using quilloutils::TimeLocalisation;
using quilloutils::TimeUtils;

TEST(TimeUtils, MicrosecondsRoundToTheEarlierSecond) {
  EXPECT_EQ(TimeUtils::MicrosecondsToTime_t(1'700'000'000'999'999), 1'700'000'000);
  EXPECT_EQ(TimeUtils::MicrosecondsToTime_t(0), 0);
  // Division that truncates would give 0 here; one microsecond before the epoch belongs to second
  // -1.
  EXPECT_EQ(TimeUtils::MicrosecondsToTime_t(-1), -1);
  EXPECT_EQ(TimeUtils::MicrosecondsToTime_t(-1'000'000), -1);
}

TEST(TimeLocalisation, TextsAreUtcAndOutOfRangeTimesAreEmpty) {
  struct Case {
    std::time_t time;
    bool shortForm;
    const wchar_t* text;
  } cases[] = {
      {0, false, L"1 Jan 1970 00:00"},
      {1'773'480'600, false, L"14 Mar 2026 09:30"},
      {1'773'480'600, true, L"14 Mar 26"},
      {1'798'761'599, true, L"31 Dec 26"},
      {-62'135'596'800, false, L"1 Jan 0001 00:00"},
      {-62'135'596'801, false, L""},
      {253'402'300'800, true, L""},
      {std::numeric_limits<std::time_t>::max(), true, L""},
  };
  for (const Case& c : cases) {
    // Starts as true, so the call itself must write false, even when its text is empty.
    bool isRelative = true;
    EXPECT_EQ(TimeLocalisation::ConvertDateTimeToWString(c.time, isRelative, c.shortForm), c.text) << c.time;
    EXPECT_FALSE(isRelative) << c.time;
  }
}

}  // namespace
