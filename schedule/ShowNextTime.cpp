// SPDX-License-Identifier: MIT
#include "schedule/ShowNextTime.h"

#include "app/Unit1.h"
#include "platform/shared/clock.h"
#include "platform/qt/widgets/colors.h"
#include "schedule/ClockText.h"

void ShowNextTime() {
    if (!Form1->CheckBox1->isChecked()) {
        Form1->Edit3->setText(QString());
        platform::paintMenuBackground(Form1->Edit3);
        return;
    }
    platform::paintWindowBackground(Form1->Edit3);
    const platform::LocalTime now = platform::clock().now();
    const int n = Form1->SpinEdit1->Value();
    const schedule::HourMinute next = schedule::intervalStep({now.hour, now.minute}, n);
    Form1->Edit3->setText(QString::fromStdString(schedule::clockText(next)));
}
