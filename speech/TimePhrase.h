// SPDX-License-Identifier: MIT
#pragma once
// The clips that say a clock time in Russian: hour numeral, hour word, minute numeral, minute word.

#include <string>
#include <vector>

namespace speech {

/// Clip names for the hour numeral of `hour` (0..23): masculine "1"/"2", tens split off above 20.
std::vector<std::string> hourNumeral(int hour);
/// "chas1", "chas3" or "chas2": the form of the word for hour that `hour` needs.
std::string hourWord(int hour);
/// Clip names for the minute numeral of `minute` (0..59): feminine "01"/"02", tens split off.
std::vector<std::string> minuteNumeral(int minute);
/// "min3", "min2" or "min1": the form of the word for minute that `minute` needs.
std::string minuteWord(int minute);

/// The whole phrase, 4 to 6 clips. A value outside its range leaves its two groups out.
std::vector<std::string> timePhrase(int hour, int minute);

} // namespace speech
