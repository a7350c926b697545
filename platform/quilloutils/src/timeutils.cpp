// Calendar texts of result times, in UTC.
#include "quilloutils/timeutils.h"

#include <cstdio>

namespace quilloutils {

std::time_t TimeUtils::MicrosecondsToTime_t(std::int64_t microseconds) {
  std::int64_t seconds = microseconds / 1000000;
  // Division truncates toward zero, so a negative remainder steps down to the earlier second: -1
  // divides to 0 and becomes -1, while -1000000 stays -1.
  if (microseconds % 1000000 < 0) --seconds;
  return static_cast<std::time_t>(seconds);
}

std::wstring TimeLocalisation::ConvertDateTimeToWString(std::time_t time, bool& isRelative, bool shortForm) {
  static constexpr const wchar_t* kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                               L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
  // Set ahead of the early returns, so the caller's flag is defined even when the text comes back
  // empty.
  isRelative = false;
  std::tm parts{};
  if (!gmtime_r(&time, &parts)) return {};
  const long long year = static_cast<long long>(parts.tm_year) + 1900;
  if (year < 1 || year > 9999) return {};
  wchar_t text[32];
  if (shortForm) {
    // The short form keeps two year digits, zero-padded: 2005 % 100 is 5 and prints as 05.
    std::swprintf(text, 32, L"%d %ls %02lld", parts.tm_mday, kMonths[parts.tm_mon], year % 100);
  } else {
    std::swprintf(text, 32, L"%d %ls %04lld %02d:%02d", parts.tm_mday, kMonths[parts.tm_mon], year, parts.tm_hour,
                  parts.tm_min);
  }
  return text;
}

}  // namespace quilloutils
