// SPDX-License-Identifier: MIT
#pragma once
// Putting the every-N-minutes time back on its cadence when the clock ran past it unseen, or was
// set back so far that it would wait longer than N minutes.

#include "schedule/ClockText.h"

#include <optional>

namespace schedule {

/// A minute on the local calendar: the local day number times 1440 plus the minute of that day.
/// Unlike the time of day alone, it tells a forward run over midnight from the clock set back.
using LocalMinute = long long;

LocalMinute localMinute(long long day, HourMinute time);

/// When `due` fell strictly between `lastEvaluated` and `now` on a forward run of the clock, the
/// first time due + k*n (k >= 1, from the latest such occurrence) that is later than `now`;
/// nothing otherwise: the clock stood, was set back, or skipped no occurrence of `due`.
std::optional<HourMinute> resumedIntervalTime(LocalMinute lastEvaluated, LocalMinute now, HourMinute due,
                                              int n);

/// When the clock was set back from `lastEvaluated` to `now` by more than `n` minutes, the first
/// time due - k*n (k >= 0) later than `now`, counted from the occurrence of `due` that followed
/// `lastEvaluated` (the one the interval was waiting for); nothing otherwise.
std::optional<HourMinute> rewoundIntervalTime(LocalMinute lastEvaluated, LocalMinute now, HourMinute due,
                                              int n);

} // namespace schedule
