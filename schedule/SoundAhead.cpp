// SPDX-License-Identifier: MIT
#include "schedule/SoundAhead.h"

#include "app/Unit1.h"
#include "platform/shared/sound.h"

namespace schedule {

bool announcementDue(const TriggerSettings& settings, HourMinute minute) {
    if (settings.hourly && minute.minute == 0)
        return true;
    if (settings.interval && settings.intervalText == clockText(minute))
        return true;
    return settings.reminder && settings.reminderHour == minute.hour &&
           settings.reminderMinute == minute.minute;
}

} // namespace schedule

void schedule::prepareSoundAhead(const platform::LocalTime& now) {
    // The tick of second 59 comes about a second before the minute: early enough to connect,
    // late enough for the connection still to be open at the minute.
    if (now.second != 59)
        return;
    const schedule::TriggerSettings settings{Form1->CheckBox3->Checked(), Form1->CheckBox1->Checked(),
                                             Form1->Edit3->Text(),        Form1->CheckBox2->Checked(),
                                             Form1->SpinEdit2->Value(),   Form1->SpinEdit3->Value()};
    if (schedule::announcementDue(settings, schedule::intervalStep({now.hour, now.minute}, 1)))
        platform::soundOutput().prepare();
}
