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
  // "YYYY-MM-DD HH:MM" in UTC, never relative to today, so that a text is the same wherever and
  // whenever it is made (`isRelative` is always set false). A time outside the years 1 to 9999
  // gives an empty text. `withTime` false leaves the time of day out.
  static std::wstring ConvertDateTimeToWString(std::time_t time, bool& isRelative, bool withTime);
};

}  // namespace quilloutils
