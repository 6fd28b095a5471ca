// SPDX-License-Identifier: MIT
#include "schedule/ClockTick.h"

#include "app/Unit1.h"
#include "platform/shared/clock.h"
#include "schedule/ClockText.h"
#include "schedule/IntervalResume.h"
#include "schedule/SoundAhead.h"
#include "speech/ClipInventory.h"
#include "speech/PlayClip.h"
#include "speech/SayTime.h"

#include <optional>
#include <string>

std::int32_t LastMinute = 255;

namespace schedule {
namespace {

// The local minute LastMinute was last taken from: with the date it bounds what the clock skipped
// and tells a forward run from a step back. It counts only while LastMinute still names it.
struct EvaluatedMinute {
    LocalMinute when = 0;
    std::int32_t minute = 0;
};
std::optional<EvaluatedMinute> lastEvaluated;

std::optional<LocalMinute> previousEvaluation() {
    if (!lastEvaluated || lastEvaluated->minute != LastMinute)
        return std::nullopt;
    return lastEvaluated->when;
}

// After a sleep, a forward clock change or a blocked thread the due minute may have gone by
// unseen; the interval then goes on from it on its cadence instead of waiting for the text to
// come round again, and the missed time is not said late.
bool resumeAfterSkippedDue(LocalMinute previous, LocalMinute now) {
    const auto due = parseClockText(Form1->Edit3->Text());
    if (!due)
        return false;
    const auto resumed = resumedIntervalTime(previous, now, *due, Form1->SpinEdit1->Value());
    if (!resumed)
        return false;
    Form1->Edit3->setText(clockText(*resumed));
    return true;
}

// On a hit the next interval time is counted from the minute of the hit, so it never drifts.
bool intervalDue(const HourMinute& now, LocalMinute nowOnCalendar, std::optional<LocalMinute> previous) {
    if (!Form1->CheckBox1->Checked())
        return false;
    // The resumed time is later than now.
    if (previous && resumeAfterSkippedDue(*previous, nowOnCalendar))
        return false;
    if (Form1->Edit3->Text() != clockText(now))
        return false;
    const HourMinute next = intervalStep(now, Form1->SpinEdit1->Value());
    Form1->Edit3->setText(clockText(next));
    return true;
}

bool reminderDue(const HourMinute& now) {
    return Form1->CheckBox2->Checked() && Form1->SpinEdit2->Value() == now.hour &&
           Form1->SpinEdit3->Value() == now.minute;
}

} // namespace

void clockTick() {
    const std::string timeText = platform::clock().timeText();
    Form1->say1->setHint(timeText);
    Form1->PGTrayIcon951->setHint(timeText);
    Form1->setCaption(kCaptionPrefix + timeText);

    const platform::LocalTime local = platform::clock().now();
    prepareSoundAhead(local);
    if (local.minute == LastMinute)
        return;
    const std::optional<LocalMinute> previous = previousEvaluation();
    LastMinute = local.minute;
    const HourMinute now{local.hour, local.minute};
    const LocalMinute nowOnCalendar = localMinute(local.day, now);
    lastEvaluated = EvaluatedMinute{nowOnCalendar, LastMinute};

    bool announce = false;
    if (Form1->CheckBox3->Checked() && now.minute == 0)
        announce = true;
    if (intervalDue(now, nowOnCalendar, previous))
        announce = true;
    if (reminderDue(now)) {
        PlayClip(std::string(speech::kRingClip));
        announce = true;
    }
    if (announce)
        SayTime();
}

} // namespace schedule
