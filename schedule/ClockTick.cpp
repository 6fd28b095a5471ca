// SPDX-License-Identifier: MIT
#include "schedule/ClockTick.h"

#include "app/Unit1.h"
#include "platform/shared/clock.h"
#include "schedule/ClockText.h"
#include "speech/PlayClip.h"
#include "speech/SayTime.h"

std::int32_t LastMinute = 255;

namespace schedule {
namespace {

// On a hit the next interval time is counted from the minute of the hit, so it never drifts.
bool intervalDue(const HourMinute& now) {
    if (!Form1->CheckBox1->Checked())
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
    if (local.minute == LastMinute)
        return;
    LastMinute = local.minute;
    const HourMinute now{local.hour, local.minute};

    bool announce = false;
    if (Form1->CheckBox3->Checked() && now.minute == 0)
        announce = true;
    if (intervalDue(now))
        announce = true;
    if (reminderDue(now)) {
        PlayClip("ring");
        announce = true;
    }
    if (announce)
        SayTime();
}

} // namespace schedule
