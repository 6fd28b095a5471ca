// SPDX-License-Identifier: MIT
#pragma once
// When a timer that shows seconds ticks: just after each wall-clock second begins.

namespace platform::seconds {

/// How long after the boundary a tick lands, so that the clock already reads the new second.
inline constexpr int kBoundaryLeadMs = 2;
/// A tick that comes back this close before a boundary is early (timers round to their own
/// resolution, 10-16 ms on Windows), and waits for the rest rather than show a second twice.
inline constexpr int kEarlyToleranceMs = 50;

/// Milliseconds from a moment `msIntoSecond` (0..999) into the wall clock's second to the next
/// tick of a timer of `intervalMs`. Only whole seconds are aligned; other intervals run freely.
int delayToNextTick(int msIntoSecond, int intervalMs);

/// True when a tick that fires `msIntoSecond` into its second came before the boundary it was
/// armed for.
bool tickIsEarly(int msIntoSecond, int intervalMs);

} // namespace platform::seconds
