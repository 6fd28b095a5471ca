// SPDX-License-Identifier: MIT
#include "platform/win32/time/SystemClock.h"

#include "platform/win32/time/LocalClock.h"

#include <windows.h>

namespace platform::win32 {
namespace {

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
long long daysSinceEpoch(int year, unsigned month, unsigned day) {
    // Counts years from March, so a leap day is the last day of its year; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years too, which keeps yearOfEra within 0 to 399.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned monthFromMarch = month > 2 ? month - 3 : month + 9;
    const unsigned dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1970-01-01 becomes year 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080:
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

} // namespace

LocalTime SystemClock::now() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return {local.wHour, local.wMinute, local.wSecond, daysSinceEpoch(local.wYear, local.wMonth, local.wDay),
            static_cast<long long>(GetTickCount64())};
}

std::string SystemClock::timeText() {
    return win32::timeText(localTime());
}

} // namespace platform::win32
