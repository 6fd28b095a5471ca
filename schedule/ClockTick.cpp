// SPDX-License-Identifier: MIT
#include "schedule/ClockTick.h"

#include "app/Unit1.h"
#include "platform/clock.h"
#include "schedule/ClockText.h"
#include "schedule/SoundAhead.h"
#include "speech/PlayClip.h"
#include "speech/SayTime.h"

std::int32_t LastMinute = 255;
const char* const CaptionPrefix = "Pelmar-Clock v2.0      Time:";

namespace {

// On a hit the next interval time is counted from the minute of the hit, so it never drifts.
bool intervalDue(const schedule::HourMinute& now) {
    if (!Form1->CheckBox1->isChecked())
        return false;
    if (Form1->Edit3->text() != QString::fromStdString(schedule::clockText(now)))
        return false;
    const schedule::HourMinute next = schedule::intervalStep(now, Form1->SpinEdit1->Value());
    Form1->Edit3->setText(QString::fromStdString(schedule::clockText(next)));
    return true;
}

bool reminderDue(const schedule::HourMinute& now) {
    return Form1->CheckBox2->isChecked() && Form1->SpinEdit2->Value() == now.hour &&
           Form1->SpinEdit3->Value() == now.minute;
}

} // namespace

void ClockTick() {
    const QString timeText = platform::clock().timeText();
    Form1->say1->setToolTip(timeText);
    Form1->PGTrayIcon951->setHint(timeText);
    Form1->setWindowTitle(QString::fromUtf8(CaptionPrefix) + timeText);

    const platform::LocalTime local = platform::clock().now();
    PrepareSoundAhead(local);
    if (local.minute == LastMinute)
        return;
    LastMinute = local.minute;
    const schedule::HourMinute now{local.hour, local.minute};

    bool announce = false;
    if (Form1->CheckBox3->isChecked() && now.minute == 0)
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
