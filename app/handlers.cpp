// SPDX-License-Identifier: MIT
// The window's event handlers: each one a short call into speech or schedule.
#include "app/Unit1.h"
#include "platform/qt/app/PGAppWnd.h"
#include "platform/shared/shell.h"
#include "schedule/ClockTick.h"
#include "schedule/ShowNextTime.h"
#include "speech/SayTime.h"

void TForm1::say1Click(QObject*) {
    SayTime();
}

void TForm1::Timer1Timer(QObject*) {
    ClockTick();
}

void TForm1::Button2Click(QObject*) {
    platform::openAddress(QString::fromUtf8(HomePageAddress));
}

void TForm1::FormCreate(QObject*) {
    // Minimising hands the application to the tray icon, which asks for HideApp; the explicit
    // HideApp replaces that request, and the event loop carries it out once.
    Application->Minimize();
    PGTrayIcon951->ShowIcon();
    PGTrayIcon951->HideApp();
    LastMinute = 255;
}

void TForm1::PGTrayIcon951DblClick(QObject*) {
    PGTrayIcon951->ShowApp();
}

void TForm1::SpinEdit2Click(QObject*) {
    CheckBox2->setChecked(true);
}

void TForm1::SpinEdit1Click(QObject*) {
    CheckBox1->setChecked(true);
}

void TForm1::SpinEdit1Change(QObject*) {
    CheckBox1->setChecked(true);
    ShowNextTime();
}

void TForm1::CheckBox1Click(QObject*) {
    ShowNextTime();
}
