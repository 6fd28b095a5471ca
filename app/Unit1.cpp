// SPDX-License-Identifier: MIT
#include "app/Unit1.h"

#include "app/BuildSettings.h"
#include "schedule/ClockTick.h"
#include "speech/PlayClip.h"

TForm1* Form1 = nullptr;
std::int32_t LastMinute = schedule::kNoMinute;
const char* const HomePageAddress = PELMAR_HOME_PAGE_ADDRESS;

TForm1::TForm1() {
    Form1 = this;
    // Every stored value is in place before any handler is bound, so building notifies nothing.
    window_ = app::createForm1Window(*this);
    bindHandlers();
    speech::setPlayingSignal([this](bool playing) { say1->setEnabled(!playing); });
    // Loading ends: the tray icon, Active since it was built, goes into the tray now.
    window_->loaded();
    FormCreate(this);
}

TForm1::~TForm1() {
    if (Form1 == this) {
        speech::setPlayingSignal({});
        Form1 = nullptr;
    }
}

void TForm1::bindHandlers() {
    say1->OnClick = [this](TObject* sender) { say1Click(sender); };
    SpinEdit1->OnChange = [this](TObject* sender) { SpinEdit1Change(sender); };
    SpinEdit1->OnClick = [this](TObject* sender) { SpinEdit1Click(sender); };
    CheckBox1->OnClick = [this](TObject* sender) { CheckBox1Click(sender); };
    SpinEdit2->OnChange = [this](TObject* sender) { SpinEdit2Click(sender); };
    SpinEdit2->OnClick = [this](TObject* sender) { SpinEdit2Click(sender); };
    SpinEdit3->OnChange = [this](TObject* sender) { SpinEdit2Click(sender); };
    SpinEdit3->OnClick = [this](TObject* sender) { SpinEdit2Click(sender); };
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
    PGTrayIcon951->OnClick = [this](TObject* sender) { say1Click(sender); };
    PGTrayIcon951->OnDblClick = [this](TObject* sender) { PGTrayIcon951DblClick(sender); };
}
