// Times of the framework's results (microseconds since the epoch) as calendar times and texts.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace quilloutils {

class TimeUtils {
 public:
  // Whole seconds since the epoch; a negative time rounds towards the earlier second.
  static std::time_t MicrosecondsToTime_t(std::int64_t microseconds);
};

class TimeLocalisation {
 public:
  // The date in UTC, never relative to today, so that a text is the same wherever and whenever it
  // is made (`isRelative` is always set false): "14 Mar 26" in the short form that result rows
  // show, "14 Mar 2026 09:30" otherwise. A time outside the years 1 to 9999 gives an empty text.
  static std::wstring ConvertDateTimeToWString(std::time_t time, bool& isRelative, bool shortForm);
};

}  // namespace quilloutils
