// SPDX-License-Identifier: MIT
#pragma once
// When a timer that shows seconds ticks: just after each wall-clock second begins.

namespace platform::seconds {

/// A tick that comes back this close before a boundary is early (timers round to their own
/// resolution, 10-16 ms on Windows), and waits for the rest rather than show a second twice.
inline constexpr int kEarlyToleranceMs = 50;

/// Milliseconds from a moment `usIntoSecond` (0..999999 µs) into the wall clock's second to the
/// next tick of a timer of `intervalMs`: rounded up, so that a timer that never fires early lands
/// in the first millisecond of the second, when the clock already reads it. The minute's phrase
/// starts from that tick, so every millisecond later is heard. Only whole seconds are aligned;
/// other intervals run freely.
int delayToNextTick(long usIntoSecond, int intervalMs);

/// The same delay to the microsecond, for a timer that keeps time that finely: it then lands on
/// the boundary itself rather than up to a millisecond (or a poll's rounding more) after it.
long long usToNextTick(long usIntoSecond, int intervalMs);

/// True when a tick that fires `usIntoSecond` into its second came before the boundary it was
/// armed for.
bool tickIsEarly(long usIntoSecond, int intervalMs);

} // namespace platform::seconds
