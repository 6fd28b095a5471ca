// SPDX-License-Identifier: MIT
// The window's event handlers: each one a short call into speech or schedule.
#include "app/Unit1.h"
#include "platform/components/TApplication.h"
#include "platform/shared/shell.h"
#include "schedule/ClockTick.h"
#include "schedule/ShowNextTime.h"
#include "speech/SayTime.h"

void TForm1::say1Click(TObject*) {
    SayTime();
}

void TForm1::Timer1Timer(TObject*) {
    schedule::clockTick();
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
    LastMinute = 255;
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
