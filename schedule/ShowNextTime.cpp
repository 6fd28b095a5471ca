// SPDX-License-Identifier: MIT
#include "schedule/ShowNextTime.h"

#include "app/Unit1.h"
#include "platform/shared/clock.h"
#include "schedule/ClockText.h"

// Fills Edit3 with the text that triggersAt compares with a minute's clock text, so it must come
// from clockText; with CheckBox1 unticked it returns before reading the clock.
void ShowNextTime() {
    if (!Form1->CheckBox1->Checked()) {
        Form1->Edit3->setText("");
        Form1->Edit3->setColor(clMenu);
        return;
    }
    Form1->Edit3->setColor(clWindow);
    const platform::LocalTime now = platform::clock().now();
    const int n = Form1->SpinEdit1->Value();
    const schedule::HourMinute next = schedule::intervalStep({now.hour, now.minute}, n);
    Form1->Edit3->setText(schedule::clockText(next));
}
