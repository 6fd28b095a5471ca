// SPDX-License-Identifier: MIT
#include "schedule/ClockTick.h"

#include "schedule/SoundAhead.h"

namespace schedule {
namespace {

constexpr long long kMsPerDay = 24LL * 60 * 60 * 1000;

// The local wall clock in ms on the local calendar; against the monotonic clock it shows a step.
long long wallMs(const platform::LocalTime& time) {
    return time.day * kMsPerDay + ((time.hour * 60LL + time.minute) * 60 + time.second) * 1000;
}

// The tick's decision for the minute it reads, without the sound made ready ahead.
struct MinuteOutcome {
    TickState state;
    std::optional<std::string> intervalText;
    bool ring = false;
    bool say = false;
};

std::optional<EvaluatedMinute> previousEvaluation(const TickState& state) {
    if (!state.evaluated || state.evaluated->minute != state.lastMinute)
        return std::nullopt;
    return state.evaluated;
}

// After a sleep, a forward clock change or a blocked thread the due minute may have gone by
// unseen; after the clock was set back far, it lies far ahead. The interval then goes on on its
// cadence instead of waiting for the text to come round, and a missed time is not said late.
std::optional<HourMinute> intervalOnCadence(const TriggerSettings& settings, LocalMinute previous,
                                            LocalMinute now) {
    const auto due = parseClockText(settings.intervalText);
    if (!due)
        return std::nullopt;
    if (const auto resumed = resumedIntervalTime(previous, now, *due, settings.intervalMinutes))
        return resumed;
    return rewoundIntervalTime(previous, now, *due, settings.intervalMinutes);
}

MinuteOutcome atMinute(const TriggerSettings& settings, const platform::LocalTime& now,
                       const TickState& state) {
    MinuteOutcome outcome{state, std::nullopt, false, false};
    if (now.minute == state.lastMinute)
        return outcome;
    const HourMinute minute{now.hour, now.minute};
    const LocalMinute when = localMinute(now.day, minute);
    const long long lead = wallMs(now) - now.monotonicMs;
    const std::optional<EvaluatedMinute> previous = previousEvaluation(state);
    // An earlier minute than the one evaluated shows only after the clock went back; by less than
    // a minute, it is a minute evaluated already, shown again.
    if (previous && when < previous->when && lead - previous->wallLeadMs > -kSmallStepBackMs)
        return outcome;
    outcome.state = TickState{now.minute, EvaluatedMinute{when, now.minute, lead}};

    const Triggers holding = triggersAt(settings, minute);
    bool intervalHit = false;
    if (settings.interval) {
        const std::optional<HourMinute> moved =
            previous ? intervalOnCadence(settings, previous->when, when) : std::nullopt;
        if (moved) {
            // The moved time is later than now.
            outcome.intervalText = clockText(*moved);
        } else if (holding.interval) {
            // Counted from the minute of the hit, so that the announcements never drift.
            outcome.intervalText = clockText(intervalStep(minute, settings.intervalMinutes));
            intervalHit = true;
        }
    }
    outcome.ring = holding.reminder;
    outcome.say = holding.hourly || intervalHit || holding.reminder;
    return outcome;
}

// What the tick at the start of the next minute will play first if the clock runs on to it: the
// same decision, taken ahead of time on what this tick leaves.
std::optional<std::string> clipAhead(const TriggerSettings& settings, const platform::LocalTime& now,
                                     const MinuteOutcome& outcome) {
    TriggerSettings after = settings;
    if (outcome.intervalText)
        after.intervalText = *outcome.intervalText;
    const HourMinute nextMinute = intervalStep({now.hour, now.minute}, 1);
    platform::LocalTime next = now;
    next.hour = nextMinute.hour;
    next.minute = nextMinute.minute;
    next.second = 0;
    if (nextMinute.hour == 0 && nextMinute.minute == 0)
        next.day += 1;
    next.monotonicMs += (60 - now.second) * 1000LL;
    const MinuteOutcome ahead = atMinute(after, next, outcome.state);
    if (!ahead.say)
        return std::nullopt;
    return openingClip(ahead.ring, nextMinute);
}

} // namespace

TickDecision decideTick(const TriggerSettings& settings, const platform::LocalTime& now,
                        const TickState& state) {
    const MinuteOutcome outcome = atMinute(settings, now, state);
    TickDecision decision;
    // The tick of second 59 comes about a second before the minute: early enough to connect,
    // late enough for the connection still to be open at the minute.
    if (now.second == kSecondBeforeTheMinute)
        decision.prepare = clipAhead(settings, now, outcome);
    decision.state = outcome.state;
    decision.intervalText = outcome.intervalText;
    decision.ring = outcome.ring;
    decision.say = outcome.say;
    return decision;
}

} // namespace schedule
