// SPDX-License-Identifier: MIT
#pragma once
// The once-a-second tick: shows the time and, once a minute, decides whether to speak.

#include <cstdint>

/// The minute whose triggers were last evaluated; 255 (no minute) until the first tick.
extern std::int32_t LastMinute;

namespace schedule {

/// The caption's fixed part; the time text follows it directly.
inline constexpr const char* kCaptionPrefix = "Pelmar-Clock v2.0      Time:";

/// One tick: caption, Say hint and tray tooltip first, then the minute gate and the triggers.
void clockTick();

} // namespace schedule
