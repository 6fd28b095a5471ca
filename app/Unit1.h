// SPDX-License-Identifier: MIT
#pragma once
// The main window: its controls (from Unit1.ui), timer and tray icon, and the bindings to the handlers.

#include "platform/qt/tray/PGTray95.h"
#include "platform/qt/widgets/SpinEditWidget.h"
#include "platform/qt/time/TTimer.h"
#include "ui_Unit1.h"

#include <QIcon>
#include <QWidget>
#include <cstdint>

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TTimer* Timer1 = nullptr;
    TPGTrayIcon95* PGTrayIcon951 = nullptr;

    // Event handlers; each takes the component that raised the event. Bodies in handlers.cpp.
    void say1Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void Button2Click(QObject* Sender);
    void FormCreate(QObject* Sender);
    void PGTrayIcon951DblClick(QObject* Sender);
    void SpinEdit2Click(QObject* Sender);
    void SpinEdit1Click(QObject* Sender);
    void SpinEdit1Change(QObject* Sender);
    void CheckBox1Click(QObject* Sender);
};

/// The one main window, set as soon as its construction begins.
extern TForm1* Form1;

/// The program's icon, for the window and the tray.
QIcon ProgramIcon();

/// The address the about tab's button opens (a build setting).
extern const char* const HomePageAddress;
