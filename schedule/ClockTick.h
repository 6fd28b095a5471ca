// SPDX-License-Identifier: MIT
#pragma once
// The once-a-second tick's decision: from the schedule settings, the clock's reading and what the
// tick remembers, what the tick does. The window reads its controls for it and applies the result.

#include "platform/shared/Clock.h"
#include "schedule/IntervalResume.h"
#include "schedule/Triggers.h"

#include <cstdint>
#include <optional>
#include <string>

namespace schedule {

/// The caption's fixed part; the time text follows it directly.
inline constexpr const char* kCaptionPrefix = "Pelmar-Clock v2.0      Time:";

/// No minute: the minute gate's value until the first tick, so that it evaluates whatever it reads.
inline constexpr std::int32_t kNoMinute = 255;

/// A step back of the wall clock by less than this (an NTP correction) is no change of time: the
/// minutes it shows again have been evaluated and are not evaluated a second time. A longer one
/// makes earlier minutes recur, and each is evaluated again.
inline constexpr long long kSmallStepBackMs = 60 * 1000;

/// The minute the tick last evaluated, as it read it.
struct EvaluatedMinute {
    LocalMinute when = 0;     ///< on the local calendar
    std::int32_t minute = 0;  ///< the minute gate's value it gave
    long long wallLeadMs = 0; ///< the local wall clock's lead over the monotonic clock then
};

/// What the tick keeps from one tick to the next.
struct TickState {
    std::int32_t lastMinute = kNoMinute; ///< the minute gate: LastMinute
    /// Where lastMinute was taken from; counts only while lastMinute still names its minute.
    std::optional<EvaluatedMinute> evaluated;
};

/// What one tick does after showing the time text, in the order the window applies it.
struct TickDecision {
    std::optional<std::string> prepare;      ///< the clip to make the sound output ready for
    TickState state;                         ///< the minute gate and the rest, for the next tick
    std::optional<std::string> intervalText; ///< Edit3's new text
    bool ring = false;                       ///< play "ring" first
    bool say = false;                        ///< say the time (after the ring)
};

/// One tick at `now`. Once a minute, on the first tick whose minute differs from the gate, the
/// triggers are evaluated in the order hourly, interval, reminder; the time is said once however
/// many hold. The every-N-minutes time goes back on its cadence after skipped minutes or a step
/// back of more than N minutes; after a step back of less than a minute, no minute is evaluated
/// until the clock has passed the last one evaluated. In the last second of a minute, the clip the
/// next minute opens with is made ready.
TickDecision decideTick(const TriggerSettings& settings, const platform::LocalTime& now,
                        const TickState& state);

} // namespace schedule
