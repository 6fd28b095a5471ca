// SPDX-License-Identifier: MIT
#include "speech/TimePhrase.h"

namespace speech {
namespace {

// Turns an hour and a minute into the names of the Russian clips that speak them. timePhrase joins
// a numeral and a noun form for each; numeral splits the number into clips, while agreementOf
// picks the class that hourWord and minuteWord map to their own names. The public functions check
// the range, so the helpers rely on a valid value.
enum class Agreement { One, TwoToFour, Many };

// Russian agreement looks at the last two digits: 1 but not 11, 2-4 but not 12-14.
Agreement agreementOf(int number) {
    const int lastTwo = number % 100;
    const int last = number % 10;
    // Tested before the last digit, because 11 to 14 also end in 1 to 4: 12 gives Many here, while
    // 22 goes on to TwoToFour.
    if (lastTwo >= 11 && lastTwo <= 14)
        return Agreement::Many;
    if (last == 1)
        return Agreement::One;
    if (last >= 2 && last <= 4)
        return Agreement::TwoToFour;
    return Agreement::Many;
}

// Hours agree with a masculine noun, minutes with a feminine one: only 1 and 2 differ.
std::string unitsClip(int units, bool feminine) {
    if (feminine && (units == 1 || units == 2))
        return "0" + std::to_string(units);
    return std::to_string(units);
}

std::vector<std::string> numeral(int number, bool feminine) {
    // Numbers up to 20 are one clip each; above that, a feminine 42 becomes "40" and "02", and 30
    // stays "30" without a units clip.
    if (number <= 20)
        return {unitsClip(number, feminine)};
    const int tens = number / 10 * 10;
    const int units = number % 10;
    if (units == 0)
        return {std::to_string(tens)};
    return {std::to_string(tens), unitsClip(units, feminine)};
}

bool validHour(int hour) {
    return hour >= 0 && hour <= 23;
}
bool validMinute(int minute) {
    return minute >= 0 && minute <= 59;
}

} // namespace

std::vector<std::string> hourNumeral(int hour) {
    return validHour(hour) ? numeral(hour, false) : std::vector<std::string>{};
}

std::string hourWord(int hour) {
    if (!validHour(hour))
        return {};
    switch (agreementOf(hour)) {
    case Agreement::One:
        return "chas1";
    case Agreement::TwoToFour:
        return "chas3";
    case Agreement::Many:
        break;
    }
    return "chas2";
}

std::vector<std::string> minuteNumeral(int minute) {
    return validMinute(minute) ? numeral(minute, true) : std::vector<std::string>{};
}

std::string minuteWord(int minute) {
    if (!validMinute(minute))
        return {};
    switch (agreementOf(minute)) {
    case Agreement::One:
        return "min3";
    case Agreement::TwoToFour:
        return "min2";
    case Agreement::Many:
        break;
    }
    return "min1";
}

std::vector<std::string> timePhrase(int hour, int minute) {
    std::vector<std::string> clips = hourNumeral(hour);
    if (validHour(hour))
        clips.push_back(hourWord(hour));
    for (auto& clip : minuteNumeral(minute))
        clips.push_back(std::move(clip));
    // Out of range, minuteWord returns an empty string, which would otherwise enter the phrase as
    // a clip name.
    if (validMinute(minute))
        clips.push_back(minuteWord(minute));
    return clips;
}

} // namespace speech
