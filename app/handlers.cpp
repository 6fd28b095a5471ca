// SPDX-License-Identifier: MIT
// The window's event handlers: each one reads the controls it needs, asks speech or schedule, and
// applies the answer to the controls.
#include "app/Unit1.h"
#include "platform/components/TApplication.h"
#include "platform/shared/Clock.h"
#include "platform/shared/Shell.h"
#include "platform/shared/SoundOutput.h"
#include "schedule/ClockText.h"
#include "schedule/ClockTick.h"
#include "speech/ClipInventory.h"
#include "speech/PlayClip.h"
#include "speech/SayTime.h"

#include <optional>
#include <string>

namespace {

// The clock tick's memory beside LastMinute: the reading that minute was taken from.
std::optional<schedule::EvaluatedMinute> lastEvaluation;

schedule::TriggerSettings triggerSettings(const TForm1& form) {
    schedule::TriggerSettings settings;
    settings.hourly = form.CheckBox3->Checked();
    settings.interval = form.CheckBox1->Checked();
    settings.intervalText = form.Edit3->Text();
    settings.reminder = form.CheckBox2->Checked();
    settings.reminderHour = form.SpinEdit2->Value();
    settings.reminderMinute = form.SpinEdit3->Value();
    settings.intervalMinutes = form.SpinEdit1->Value();
    return settings;
}

} // namespace

void TForm1::say1Click(TObject*) {
    SayTime();
}

void TForm1::Timer1Timer(TObject*) {
    const std::string timeText = platform::clock().timeText();
    say1->setHint(timeText);
    PGTrayIcon951->setHint(timeText);
    setCaption(schedule::kCaptionPrefix + timeText);

    const schedule::TickDecision tick =
        schedule::decideTick(triggerSettings(*this), platform::clock().now(), {LastMinute, lastEvaluation});
    if (tick.prepare)
        platform::soundOutput().prepare(speech::clipPath(*tick.prepare));
    LastMinute = tick.state.lastMinute;
    lastEvaluation = tick.state.evaluated;
    if (tick.intervalText)
        Edit3->setText(*tick.intervalText);
    if (tick.ring)
        PlayClip(std::string(speech::kRingClip));
    if (tick.say)
        SayTime();
}

void TForm1::Button2Click(TObject*) {
    platform::openAddress(HomePageAddress);
}

void TForm1::FormCreate(TObject*) {
    // Minimising hands the application to the tray icon, which asks for HideApp; the explicit
    // HideApp replaces that request, and the event loop carries it out once.
    Application->Minimize();
    PGTrayIcon951->ShowIcon();
    PGTrayIcon951->HideApp();
    LastMinute = schedule::kNoMinute;
    lastEvaluation.reset();
}

void TForm1::PGTrayIcon951DblClick(TObject*) {
    PGTrayIcon951->ShowApp();
}

void TForm1::SpinEdit2Click(TObject*) {
    CheckBox2->setChecked(true);
}

void TForm1::SpinEdit1Click(TObject*) {
    CheckBox1->setChecked(true);
}

void TForm1::SpinEdit1Change(TObject*) {
    CheckBox1->setChecked(true);
    ShowNextTime();
}

void TForm1::CheckBox1Click(TObject*) {
    ShowNextTime();
}

void ShowNextTime() {
    if (!Form1->CheckBox1->Checked()) {
        Form1->Edit3->setText("");
        Form1->Edit3->setColor(clMenu);
        return;
    }
    Form1->Edit3->setColor(clWindow);
    const platform::LocalTime now = platform::clock().now();
    const int n = Form1->SpinEdit1->Value();
    Form1->Edit3->setText(schedule::clockText(schedule::intervalStep({now.hour, now.minute}, n)));
}
