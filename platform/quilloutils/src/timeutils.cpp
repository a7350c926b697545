// Calendar texts of result times, in UTC.
#include "quilloutils/timeutils.h"

#include <cstdio>

namespace quilloutils {

std::time_t TimeUtils::MicrosecondsToTime_t(std::int64_t microseconds) {
  std::int64_t seconds = microseconds / 1000000;
  if (microseconds % 1000000 < 0) --seconds;
  return static_cast<std::time_t>(seconds);
}

std::wstring TimeLocalisation::ConvertDateTimeToWString(std::time_t time, bool& isRelative, bool withTime) {
  isRelative = false;
  std::tm parts{};
  if (!gmtime_r(&time, &parts)) return {};
  const long long year = static_cast<long long>(parts.tm_year) + 1900;
  if (year < 1 || year > 9999) return {};
  wchar_t text[32];
  if (withTime) {
    std::swprintf(text, 32, L"%04lld-%02d-%02d %02d:%02d", year, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                  parts.tm_min);
  } else {
    std::swprintf(text, 32, L"%04lld-%02d-%02d", year, parts.tm_mon + 1, parts.tm_mday);
  }
  return text;
}

}  // namespace quilloutils
