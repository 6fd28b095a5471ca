// SPDX-License-Identifier: MIT
#include "schedule/SoundAhead.h"

#include "app/Unit1.h"
#include "platform/shared/sound.h"
#include "speech/ClipInventory.h"
#include "speech/PlayClip.h"
#include "speech/TimePhrase.h"

#include <vector>

namespace schedule {

namespace {
bool reminderAt(const TriggerSettings& settings, HourMinute minute) {
    return settings.reminder && settings.reminderHour == minute.hour &&
           settings.reminderMinute == minute.minute;
}
} // namespace

bool announcementDue(const TriggerSettings& settings, HourMinute minute) {
    if (settings.hourly && minute.minute == 0)
        return true;
    if (settings.interval && settings.intervalText == clockText(minute))
        return true;
    return reminderAt(settings, minute);
}

std::optional<std::string> openingClip(const TriggerSettings& settings, HourMinute minute) {
    if (!announcementDue(settings, minute))
        return std::nullopt;
    if (reminderAt(settings, minute))
        return std::string(speech::kRingClip);
    const std::vector<std::string> phrase = speech::timePhrase(minute.hour, minute.minute);
    if (phrase.empty())
        return std::nullopt;
    return phrase.front();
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
    if (const auto clip = schedule::openingClip(settings, schedule::intervalStep({now.hour, now.minute}, 1)))
        platform::soundOutput().prepare(speech::clipPath(*clip));
}
