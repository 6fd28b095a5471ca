// SPDX-License-Identifier: MIT
#pragma once
// Every clip the program plays, by name: the one list the build, the tools and the tests read.

#include <array>
#include <string_view>

namespace speech {

/// The 32 clips of the time phrase and the reminder's "ring"; each is WAV/<name>.wav.
inline constexpr std::array<std::string_view, 33> kClipNames = {
    "0",  "1",  "2",  "3",  "4",     "5",     "6",     "7",    "8",    "9",    "10",
    "11", "12", "13", "14", "15",    "16",    "17",    "18",   "19",   "20",   "30",
    "40", "50", "01", "02", "chas1", "chas2", "chas3", "min1", "min2", "min3", "ring"};

/// The clip that opens a reminder; not part of any time phrase.
inline constexpr std::string_view kRingClip = "ring";

} // namespace speech
